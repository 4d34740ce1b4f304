// What the small control interfaces answer where a family gives no body of its own.
#include <gtest/gtest.h>

#include <string>

#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/device/controls/qvn_control.h"
#include "pravik/device/controls/qvx_control.h"
#include "pravik/device/controls/reset_control.h"

namespace {

TEST(ControlInterfaces, ClockObservationRefusesEverything)
{
    CClockObservationControl control(nullptr);
    std::string text = "kept";
    std::uint32_t measured = 7;
    EXPECT_FALSE(control.SetCGClockOutputPinControl(1, 2));
    EXPECT_FALSE(control.GetCGOutputClockDescription(1, 2, text));
    EXPECT_FALSE(control.QueryCapability());
    EXPECT_FALSE(control.QueryClockCounterCapability());
    EXPECT_EQ(control.GetClockCounterCount(), 0u);
    EXPECT_FALSE(control.GetClockMeasured(0, &measured));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(measured, 7u);
}

TEST(ControlInterfaces, DecoderStatusClearsErrorsAndReportsNothing)
{
    CQVXControl decoder(nullptr);
    EXPECT_TRUE(decoder.ClearDecodeError());
    EXPECT_FALSE(decoder.GetQVXStatus());
    EXPECT_FALSE(decoder.IsQVXPoweredOff());
    EXPECT_FALSE(decoder.IsDecodeErrorDetected());
    EXPECT_EQ(decoder.IsErrorCountEnabled(), 0);
    EXPECT_EQ(decoder.GetCounter(), 0u);
    EXPECT_FALSE(decoder.EnableErrorCount(1));
    CQVNControl encoder(nullptr);
    EXPECT_FALSE(encoder.GetQVNStatus());
    EXPECT_FALSE(encoder.IsQVNActive());
}

TEST(ControlInterfaces, ResetServesNoType)
{
    CResetControl control(nullptr);
    std::uint32_t value = 7;
    EXPECT_FALSE(control.IsResetTypeSupported(1));
    EXPECT_FALSE(control.ResetDevice(1, 0xFF));
    EXPECT_EQ(control.GetStatusCount(1), 0u);
    EXPECT_FALSE(control.GetStatus(1, 0, &value));
    EXPECT_EQ(value, 7u);
}

}  // namespace
