// The Calvik driver-backed clock control, built directly on the simulated Calvik board: the
// device keeps no power-state table for the display driver, so its getter builds none and the
// driver change itself fails; around it the dividers of VCLK, DCLK and ECLK are saved and
// written back, with bit 8 of each control register cleared. On the shipped Calvik, whose
// display driver runs the power states, the clock export goes through the driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/calvik/calvik_wattmode_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/display_protocol.h"
#include "pravik/platform/sim/calvik/calvik_clock_blocks.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/shipped_machine.h"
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

constexpr std::uint32_t kVclkClockId = 5;
constexpr std::uint32_t kSclkDpmFlag = 0x1F100;
// The HD video state's non-clock record in the driver's copy of the shipped Calvik, and its
// VCLK and DCLK.
constexpr std::size_t kVideoState = 89 + 3 * 24;
constexpr std::size_t kVideoVclk = kVideoState + 11;
constexpr std::size_t kVideoDclk = kVideoState + 15;

std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

struct DriverCase {
    const char* name;
    std::uint32_t sclkDpm;
    std::size_t uploads;
    Words vclkWrites;
    Words dclkWrites;
};

class CVWattmodeClocksMachine : public testing::TestWithParam<DriverCase> {};

// The shipped Calvik with its display driver running its power states (the shipped driver
// declines them, so that the library's back end runs there). While SCLK DPM runs, a VCLK change
// through the export follows into the driver's HD video state (the clock and its margin of 5,
// DCLK kept), the driver's restart reprograms the VCLK and DCLK dividers (to 0x1E and 0x28), and
// the control writes back the dividers the change had left. Without SCLK DPM the driver is not
// asked.
TEST_P(CVWattmodeClocksMachine, AVclkChangeFollowsIntoTheDriverAndKeepsTheDividers)
{
    const DriverCase& test = GetParam();
    sim::Machine& machine = InstallShippedMachine("calvik");
    machine.DisplayDriver().Adapter(0)->results.erase(platform::display::kPowerStateInfo);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(kSclkDpmFlag,
                                                                           test.sclkDpm);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kVclkClockId, 40000, 0), PRAVIK_RESULT_OK);
    const sim::DisplayAdapter& adapter = *machine.DisplayDriver().Adapter(0);
    ASSERT_THAT(adapter.uploads, SizeIs(test.uploads));
    EXPECT_EQ(adapter.restarts, test.uploads);
    if (test.uploads != 0) {
        EXPECT_EQ(Dword(adapter.uploads[0], kVideoVclk), 40005u);
        EXPECT_EQ(Dword(adapter.uploads[0], kVideoDclk), 40000u);
    }
    EXPECT_EQ(RegisterWrites(kVclk, from), test.vclkWrites);
    EXPECT_EQ(RegisterWrites(kDclk, from), test.dclkWrites);
    EXPECT_EQ(CalvikBoard::Registers().PeekIndex(kVclk) & 0x7F, 0x20u);
    EXPECT_THAT(LogLines(kTimeout), SizeIs(0));
}

INSTANTIATE_TEST_SUITE_P(
    SclkDpm, CVWattmodeClocksMachine,
    testing::Values(DriverCase{"On", 1, 1, {0x00, 0x20, 0x1E, 0x1E, 0x20}, {0x28, 0x28, 0x00}},
                    DriverCase{"Off", 0, 0, {0x00, 0x20}, {}}),
    [](const testing::TestParamInfo<DriverCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
