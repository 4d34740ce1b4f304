// The Varrow clock control's DPM information on a simulated Varrow board: the DPM levels' clocks
// and values the firmware keeps in SMC RAM, the two clock-information items, and the SMC-running
// query, through the clock and DPM exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/clock_control.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

DeviceHandle StartWithClockLevels()
{
    VarrowBoard board = VarrowChipBoard();
    board.block["smc_registers"] = {{"0x3F2BC", 80000u},       {"0x3FED4", "0x180"},
                                    {"0x3FF34", 30000u},       {"0x3F598", 54000u},
                                    {"0x3FF5C", "0xFFFFFFFF"}, {"0x3FF60", 12u}};
    return board.Start();
}

struct InfoCase {
    std::uint32_t exportId;  // the info id less one
    std::uint32_t level;
    ExportResult result;
    double value;
};

class VRDpmInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(VRDpmInfo, ReadsTheLevelsWordInSmcRam)
{
    const DeviceHandle handle = StartWithClockLevels();
    ASSERT_NE(handle, 0u);
    double value = -1.0;
    EXPECT_EQ(
        PRAVIK_CLOCK_GetDPMResidencyInfo(handle, GetParam().exportId, &value, GetParam().level),
        GetParam().result);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Ids, VRDpmInfo,
                         ::testing::Values(
                             // Info 1, level 7: 0x3F134 + 7 x 56, MHz.
                             InfoCase{0, 7, PRAVIK_RESULT_OK, 800.0},
                             // Info 2 holds one value, but a level past 7 is refused all the same.
                             InfoCase{1, 0, PRAVIK_RESULT_OK, 300.0},
                             InfoCase{1, 8, PRAVIK_RESULT_FAILED, -1.0},
                             // Info 3 is 8.8 fixed point.
                             InfoCase{2, 0, PRAVIK_RESULT_OK, 1.5},
                             // Info 9, level 0: DCLK of the QVX level.
                             InfoCase{8, 0, PRAVIK_RESULT_OK, 540.0}));

TEST(VRDpmInfo, UnsupportedIdsAndLevelsLogAndStoreZero)
{
    ASSERT_NE(StartWithClockLevels(), 0u);
    CClockControl& control = *VarrowBoard::Device().GetClockControl();
    double value = -1.0;
    EXPECT_FALSE(control.GetDPMResidencyInfo(4));
    EXPECT_FALSE(control.GetDPMStatesInfo(4, &value, 0));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(LogLines("CVarrowClockControl::GetDPMStatesInfo() - DPM state info id is not "
                       "supported for the hardware.")
                  .size(),
              1u);
    value = -1.0;
    EXPECT_FALSE(control.GetDPMStatesInfo(2, &value, 8));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(LogLines("CVarrowClockControl::GetDPMStatesInfo() - DPM state 8 is not supported "
                       "for the hardware.")
                  .size(),
              1u);
    EXPECT_EQ(control.ConvertSMUReg(2, 0xFFFFFFFF), 4294967295.0);
    EXPECT_EQ(control.ConvertSMUReg(3, 5), 0.0);
}

TEST(VRDpmInfo, ClockInfoItems15And16AreSmcRamWords)
{
    const DeviceHandle handle = StartWithClockLevels();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClockInfo(handle, 15), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_QueryClockInfo(handle, 14), PRAVIK_RESULT_OK);
    double value = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 15, &value, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 4294967295.0);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 16, &value, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 12.0);
}

// The SMC control comes with the Varrow power-state control: until then the query answers
// false.
TEST(VRDpmInfo, OnlyTheSmcRunningQueryIsSupported)
{
    const DeviceHandle handle = StartWithClockLevels();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_DPM_GetDPMMonitorStatus(handle, 5, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_DPM_GetDPMMonitorStatus(handle, 4, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowClockControl:GetDPMMonitorControl - unsupported.").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
