// The Glent device's control getters: the reset and power-management controls it builds, the
// controls it has none of, each getter running its construction once, and the driver-backed
// clock control that needs the display driver to run the power states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/device/controls/power_management_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/frame/pravik_thermal.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kSoftReset = 0x2008;

class GLGetters : public ::testing::TestWithParam<std::uint16_t> {};

// Loading every control twice builds each once: one banner each, the same controls after.
TEST_P(GLGetters, LoadAllControlsBuildsEachControlOnce)
{
    const DeviceHandle handle = GlentApuBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    CGlentGraphicsDevice& device = GlentBoard::Device();
    CResetControl* reset = device.GetResetControl();
    CPowerManagementControl* power = device.GetPowerManagementControl();
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    EXPECT_NE(reset, nullptr);
    EXPECT_NE(power, nullptr);
    EXPECT_EQ(device.GetResetControl(), reset);
    EXPECT_EQ(device.GetPowerManagementControl(), power);
    EXPECT_THAT(LogLines("== Reset Control =="), SizeIs(1));
    EXPECT_THAT(LogLines("== Power Management Control =="), SizeIs(1));
    for (const char* banner : {"== Thermal Control ==", "== Display Control ==",
                               "== QVX Control ==", "== DC Counter Control =="}) {
        EXPECT_THAT(LogLines(banner), SizeIs(1)) << banner;
    }
    EXPECT_NE(device.GetThermalControl(), nullptr);
    EXPECT_NE(device.GetDisplayControl(), nullptr);
    EXPECT_NE(device.GetQVXControl(), nullptr);
    EXPECT_NE(device.GetDCCounterControl(), nullptr);
    EXPECT_THAT(LogLines("Error : "), SizeIs(0));
}

// Their controls belong to later work: the getters answer none, the exports fail.
TEST_P(GLGetters, ControlsTheDeviceHasNoneOfAnswerNull)
{
    const DeviceHandle handle = GlentApuBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    CGlentGraphicsDevice& device = GlentBoard::Device();
    EXPECT_EQ(device.GetQVNControl(), nullptr);
}

// "MEMBUS" has its four fields; their values are not served, so the field exports fail after
// the register and field were found.
TEST_P(GLGetters, MemoryBusRegisterHasFourFieldsWithoutValues)
{
    const DeviceHandle handle = GlentApuBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_PMM_GetRegFieldCount(handle, 0, &count), PRAVIK_RESULT_OK);
    ASSERT_EQ(count, 4u);
    std::vector<std::string> names;
    for (std::uint32_t field = 0; field < count; ++field) {
        char text[16] = {};
        ASSERT_EQ(PRAVIK_PMM_GetRegFieldInfo(handle, 0, field, text, sizeof text),
                  PRAVIK_RESULT_OK);
        names.emplace_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MEM_ADDR", "TSIZE", "W_R", "DATA"}));
    ASSERT_EQ(PRAVIK_PMM_ReadReg(handle, 0), PRAVIK_RESULT_OK);
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_PMM_GetRegFieldVal(handle, 0, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
    EXPECT_NE(PRAVIK_PMM_SetRegFieldVal(handle, 0, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(
        LogLines("PRAVIK_PMM_GetRegFieldVal() - failed to get field value, field_index = 3"),
        SizeIs(1));
    EXPECT_THAT(
        LogLines("PRAVIK_PMM_SetRegFieldVal() - failed to set field value, field_index = 0"),
        SizeIs(1));
    char text[16] = {};
    EXPECT_NE(PRAVIK_PMM_GetRegFieldInfo(handle, 0, 4, text, sizeof text), PRAVIK_RESULT_OK);
}

// The APU has no power numbers, power levels or gating controls of its own.
TEST_P(GLGetters, PowerManagementAnswersAsADeviceWithoutGating)
{
    const DeviceHandle handle = GlentApuBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_PM_QueryPowerNumber(handle, 1), PRAVIK_RESULT_OK);
    CPowerManagementControl& power = *GlentBoard::Device().GetPowerManagementControl();
    EXPECT_FALSE(power.SetPowerLevel(50));
    std::uint32_t level = 9;
    EXPECT_FALSE(power.GetCurrentPowerLevel(&level));
    EXPECT_EQ(level, 9u);
    EXPECT_FALSE(power.QueryClockGating(12));
}

INSTANTIATE_TEST_SUITE_P(Chips, GLGetters, ::testing::Values(kGlentId, kHobrinId));

TEST(GLGetters, ResetPulsesTheSoftResetRegister)
{
    const DeviceHandle handle = GlentApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, 1, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 12u);
    char name[PRAVIK_RESET_NAME_SIZE] = "";
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, 1, 0, name), PRAVIK_RESULT_OK);
    EXPECT_GT(std::strlen(name), 0u);
    ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, 1, 1), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> writes = RegisterWrites(kSoftReset);
    ASSERT_THAT(writes, SizeIs(2));
    EXPECT_NE(writes[0], 0u);
    EXPECT_EQ(writes[1], 0u);
}

// The memory bus's register lies behind the RCU pair: command 0x4F0, data 0x4F4.
TEST(GLGetters, MemoryBusRegisterGoesThroughTheRcuPair)
{
    GlentBoard board = GlentApuBoard();
    board.block["rcu"] = {{"0x4F0", "0x01021234"}, {"0x4F4", "0xCAFE0001"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_PMM_GetRegCount(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 1u);
    char text[16] = {};
    ASSERT_EQ(PRAVIK_PMM_GetRegName(handle, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MEMBUS");
    ASSERT_EQ(PRAVIK_PMM_ReadReg(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x40), (std::vector<std::uint32_t>{0x4F0, 0x4F4}));
    sim::IndexedStore& rcu = GlentBoard::Registers().Blocks<sim::GlentDeviceBlocks>().Rcu();
    rcu.Write(0x4F0, 0);
    rcu.Write(0x4F4, 0);
    ASSERT_EQ(PRAVIK_PMM_WriteReg(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(rcu.Read(0x4F0), 0x01021234u) << "the values read are written back";
    EXPECT_EQ(rcu.Read(0x4F4), 0xCAFE0001u);
}

// The display driver knows the APU and hands over its power-state table, but the device keeps
// no power-state table to take it: the driver does not run the power states for the library,
// so no driver-backed clock control is built and an engine-clock change under DPM is refused.
TEST(GLGetters, DriverTableWithoutADeviceTableBuildsNoDriverClockControl)
{
    GlentBoard board = GlentApuBoard();
    board.registers = {{"440", 1u << 18}};
    board.machineSections["display_driver"] = {
        {"adapters",
         {{{"index", 2},
           {"bus", 1},
           {"device", 0},
           {"function", 0},
           {"power_states", {{"levels", 2}, {"table", "0C 00 01 01"}}}}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, 0, 41000, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(TraceLines("yadx SEND adapter=2"), testing::Not(testing::IsEmpty()));
    EXPECT_EQ(GlentBoard::Device().GetWattmodeClockControl(), nullptr);
    EXPECT_THAT(LogLines("== Wattmode Clock Control =="), SizeIs(1));
    EXPECT_THAT(LogLines("Driver support not detected, this = 0x"), SizeIs(1));
    EXPECT_THAT(LogLines("Using CGlentClockControl."), SizeIs(1));
    EXPECT_THAT(LogLines("CGlentClockControl::SetSCLK() - SCLK change requested while DPM is "
                         "still on, and wattmode method not available."),
                SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
