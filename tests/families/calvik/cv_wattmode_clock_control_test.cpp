// The Calvik driver-backed clock control, built directly on the simulated Calvik board: the
// device keeps no power-state table for the display driver, so its getter builds none and the
// driver change itself fails; around it the dividers of VCLK, DCLK and ECLK are saved and
// written back, with bit 8 of each control register cleared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/calvik/calvik_wattmode_clock_control.h"
#include "pravik/platform/sim/calvik/calvik_clock_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kDclk = 0x184;
constexpr std::uint32_t kVclk = 0x186;
constexpr std::uint32_t kEclk = 0x188;
constexpr std::size_t kVclkDivider = 3;
const std::string kVclkStatusReads = " READ direct offset=0x61C ";
const std::string kTimeout =
    "(Error) CCalvikWattmodeClockControl::RestoreMultiMediaClocks() - "
    "timeout while polling ";

CalvikBoard MultiMediaBoard()
{
    CalvikBoard board = CalvikApuBoard();
    board.registers = {{"0x186", 0x0000015A}, {"0x184", 0x00000133}, {"0x188", 0x00000107}};
    return board;
}

TEST(CVWattmodeClocks, AFailedDriverChangeStillLeavesTheDividersWithBit8Cleared)
{
    const DeviceHandle handle = MultiMediaBoard().Start();
    ASSERT_NE(handle, 0u);
    CCalvikWattmodeClockControl control(&CalvikBoard::Device());
    const std::size_t from = TraceLines().size();
    EXPECT_FALSE(control.SetDriverQVXClocks(40000, 30000));
    EXPECT_THAT(LogLines("Failed to obtain Wattmode table instance!"), SizeIs(1));
    EXPECT_EQ(RegisterWrites(kVclk, from), (Words{0x5A, 0x5A}));
    EXPECT_EQ(RegisterWrites(kDclk, from), (Words{0x33, 0x33}));
    EXPECT_EQ(RegisterWrites(kEclk, from), (Words{0x07, 0x07}));
    EXPECT_THAT(LogLines(kTimeout), SizeIs(0));
}

// What a driver change moved between the save and the restore goes back.
TEST(CVWattmodeClocks, RestoreWritesTheSavedDividersBack)
{
    const DeviceHandle handle = MultiMediaBoard().Start();
    ASSERT_NE(handle, 0u);
    CCalvikWattmodeClockControl control(&CalvikBoard::Device());
    EXPECT_TRUE(control.SaveMultiMediaClocks());
    sim::CalvikRegisterBlock& registers = CalvikBoard::Registers();
    registers.PokeIndex(kVclk, 0x17F);
    registers.PokeIndex(kDclk, 0x010);
    registers.PokeIndex(kEclk, 0xC140);
    EXPECT_TRUE(control.RestoreMultiMediaClocks());
    EXPECT_EQ(registers.PeekIndex(kVclk), 0x05Au);
    EXPECT_EQ(registers.PeekIndex(kDclk), 0x033u);
    EXPECT_EQ(registers.PeekIndex(kEclk), 0xC007u) << "the other bits kept";
}

struct SettleCase {
    const char* name;
    std::uint32_t unsettledReads;
    bool restored;
};

class CVWattmodeClockWait : public testing::TestWithParam<SettleCase> {};

// A status that settles on the 999th re-read is in time; one that settles on the 1000th is
// not: the restore stops at VCLK and leaves DCLK and ECLK untouched.
TEST_P(CVWattmodeClockWait, TheWaitEndsOnThe1000thReread)
{
    const SettleCase& test = GetParam();
    const DeviceHandle handle = MultiMediaBoard().Start();
    ASSERT_NE(handle, 0u);
    CCalvikWattmodeClockControl control(&CalvikBoard::Device());
    control.SaveMultiMediaClocks();
    CalvikBoard::Registers()
        .Blocks<sim::CalvikClockBlocks>()
        .Divider(kVclkDivider)
        .SetSettleReads(test.unsettledReads);
    const std::size_t reads = TraceLines(kVclkStatusReads).size();
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(control.RestoreMultiMediaClocks(), test.restored);
    if (test.restored) {
        EXPECT_THAT(LogLines(kTimeout), SizeIs(0));
        EXPECT_THAT(RegisterWrites(kEclk, from), SizeIs(2));
        return;
    }
    EXPECT_EQ(TraceLines(kVclkStatusReads).size() - reads, 1001u);
    EXPECT_THAT(LogLines(kTimeout + "VCLK status before setting VCLK"), SizeIs(1));
    EXPECT_THAT(RegisterWrites(kVclk, from), SizeIs(1));
    EXPECT_THAT(RegisterWrites(kDclk, from), SizeIs(0));
    EXPECT_THAT(RegisterWrites(kEclk, from), SizeIs(0));
}

INSTANTIATE_TEST_SUITE_P(Settling, CVWattmodeClockWait,
                         testing::Values(SettleCase{"InTime", 999, true},
                                         SettleCase{"OnTheLastReread", 1000, false}),
                         [](const testing::TestParamInfo<SettleCase>& param) {
                             return std::string(param.param.name);
                         });

// Dividers that never settle: the driver's result still decides.
TEST(CVWattmodeClocks, UnsettledDividersLogTheFirstTimeoutOnly)
{
    CalvikBoard board = MultiMediaBoard();
    board.block["dividers_unsettled"] = true;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    CCalvikWattmodeClockControl control(&CalvikBoard::Device());
    EXPECT_FALSE(control.SetDriverQVXClocks(40000, 30000));
    EXPECT_THAT(LogLines(kTimeout), SizeIs(1));
    EXPECT_THAT(LogLines(kTimeout + "VCLK status before setting VCLK"), SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
