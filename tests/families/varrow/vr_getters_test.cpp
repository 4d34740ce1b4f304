// The Varrow device's control getters through PRAVIK_DEVICE_LoadAllControls on a simulated
// board: each banner once, the classes the device takes from the board chips and the other
// families, nothing built twice (the QVN control is not among its controls).
#include <gtest/gtest.h>

#include <string>

#include "pravik/families/gorvale/gv_qvn_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/varrow/varrow_clock_observation_control.h"
#include "pravik/frame/pravik_device.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kBanners[] = {
    "== Voltage Control ==",   "== Current Control ==",     "== Display Control ==",
    "== QVX Control ==",       "== VID Voltage Control ==", "== Clock Observation Control ==",
    "== I2C Flash Control ==", "== I2C Control ==",
};

TEST(VRGetters, LoadAllControlsBuildsEachControlOnceWithItsBanner)
{
    const DeviceHandle handle = VarrowChipBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    const std::size_t lines = LogLines().size();
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines().size(), lines) << "the second pass logs nothing";
    for (const char* banner : kBanners) {
        EXPECT_EQ(LogLines(banner).size(), 1u) << banner;
    }
    EXPECT_EQ(
        LogLines("CVarrowGraphicsDevice:: instantiating CGenericI2CFlashControl member").size(),
        1u);

    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_NE(dynamic_cast<CTamselDisplayControl*>(device.GetDisplayControl()), nullptr);
    EXPECT_NE(dynamic_cast<CUlmarQVXControl*>(device.GetQVXControl()), nullptr);
    EXPECT_NE(dynamic_cast<CGVQVNControl*>(device.GetQVNControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselI2CControl*>(device.GetI2CControl()), nullptr);
    EXPECT_NE(dynamic_cast<CVarrowClockObservationControl*>(device.GetClockObservationControl()),
              nullptr);
    EXPECT_NE(device.GetI2CFlashControl(), nullptr);
}

// Without the display driver's power-state support there is no driver voltage control; the
// board's regulator is looked for all the same.
TEST(VRGetters, NoDriverSupportGivesNoWattmodeVoltageControl)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Driver support not detected, this = ").size(), 1u);
    device.GetVoltageControl();
    EXPECT_EQ(LogLines("== Voltage Control ==").size(), 1u);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Driver support not detected, this = ").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
