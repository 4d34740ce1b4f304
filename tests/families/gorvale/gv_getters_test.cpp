// The Gorvale device's getters of the controls it takes from other families: built once, the
// chips without them given none.
#include <gtest/gtest.h>

#include <string>

#include "pravik/frame/pravik.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Ziben has no QVX or DC counter block: each getter logs its banner once and gives none.
TEST(GVGetters, ZibenGetsNoQvxOrDcCounterControl)
{
    ASSERT_NE(ZibenBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetQVXControl(), nullptr);
    EXPECT_EQ(device.GetDCCounterControl(), nullptr);
    EXPECT_EQ(device.GetQVXControl(), nullptr);
    EXPECT_EQ(device.GetDCCounterControl(), nullptr);
    EXPECT_EQ(LogLines("== QVX Control ==").size(), 1u);
    EXPECT_EQ(LogLines("== DC Counter Control ==").size(), 1u);
    EXPECT_EQ(LogLines("CGVGraphicsDevice:: instantiating CDCCounterControl member").size(), 1u);
}

TEST(GVGetters, BorrakBuildsEachControlOnce)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    CQVXControl* qvx = device.GetQVXControl();
    ASSERT_NE(qvx, nullptr);
    EXPECT_EQ(device.GetQVXControl(), qvx);
    EXPECT_NE(device.GetDCCounterControl(), nullptr);
    EXPECT_NE(device.GetDisplayControl(), nullptr);
    CGenericI2CFlashControl* flash = device.GetI2CFlashControl();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(device.GetI2CFlashControl(), flash);
    EXPECT_EQ(LogLines("== I2C Control ==").size(), 1u);
    EXPECT_EQ(LogLines("== I2C Flash Control ==").size(), 1u);
}

// Without driver support neither driver control exists.
TEST(GVGetters, WattmodeVoltageControlWaitsForTheDriversClockControl)
{
    ASSERT_NE(LumetBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Driver support not detected, this = ").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
