// Bus-active-chip-off of simulated Gorvale boards through the BACO exports: the narrated entry
// and exit, the display shut-off, the link narrowed to one lane and widened again, the options,
// the refusals, and the failed checks and bounded waits that make a flow's result false.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/gorvale/gorvale_baco_blocks.h"
#include "pravik/platform/sim/gorvale/gorvale_powertune_blocks.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr std::uint32_t kBacoCntl = 0x14E5;
constexpr std::uint32_t kLinkControl = 0xA0;
constexpr std::uint16_t kConfigLink = 0x68;
constexpr std::uint32_t kBifClockSelect = 0x199;
constexpr std::uint32_t kInBaco = 1;
constexpr std::uint32_t kNotInBaco = 2;
constexpr std::uint32_t kX16 = 0x66;  // requested and current width code 6
constexpr std::uint32_t kEncoderPowered = 1u << 12;
constexpr std::uint32_t kControllers[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
const sim::PciLocation kGpu{0, 1, 0, 0};

sim::GorvaleBacoBlocks& BacoBlocks()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleBacoBlocks>();
}

sim::GorvaleBaco& ChipPower()
{
    return dynamic_cast<sim::GorvaleBaco&>(GorvaleBoard::Registers().ChipPower());
}

std::uint32_t PortRegister(std::uint32_t index)
{
    return GorvaleBoard::Registers().PortRegisters().Read(index);
}

std::uint32_t CurrentWidth()
{
    return (PortRegister(kGvWidthControl) >> 4) & 0x7;
}

// A BACO-capable board (0x14D7 bit 5) with an x16 link and, when asked, every encoder powered and
// every display controller running.
DeviceHandle StartBacoBoard(std::uint16_t deviceId, bool displaysOn = false)
{
    const DeviceHandle handle = StartGorvale(deviceId, {{"5335", "0x20"}});
    GorvaleBoard::Registers().PortRegisters().Write(kGvWidthControl, kX16);
    GorvaleBoard::Registers().PortRegisters().Write(kLinkControl, 0x77);
    if (displaysOn) {
        for (std::uint32_t n = 0; n < 6; ++n) {
            GorvaleBoard::Registers().PokeIndex(0x198A + 0x10 * n, kEncoderPowered);
            GorvaleBoard::Registers().PokeIndex(kControllers[n], (1u << 16) | 1u);
        }
    }
    return handle;
}

std::uint32_t BacoStatus(DeviceHandle handle)
{
    std::uint32_t state = 0;
    EXPECT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    return state;
}

// The export's result with its standard output.
struct Narrated {
    ExportResult result;
    std::string out;
};

Narrated Narrate(const std::function<ExportResult()>& call)
{
    CaptureStdout();
    const ExportResult result = call();
    return {result, GetCapturedStdout()};
}

class GVBacoBoard : public testing::TestWithParam<std::uint16_t> {};

TEST_P(GVBacoBoard, EntryShutsTheDisplaysOffAndNarrowsTheLinkAndTheExitRestoresIt)
{
    const DeviceHandle handle = StartBacoBoard(GetParam(), true);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(BacoStatus(handle), kNotInBaco);

    const Narrated entry = Narrate([&] { return PRAVIK_BACO_Enable2(handle, 0, 1, 0); });
    ASSERT_EQ(entry.result, PRAVIK_RESULT_OK) << entry.out;
    EXPECT_EQ(BacoStatus(handle), kInBaco);
    EXPECT_TRUE(ChipPower().Off());
    for (const char* line :
         {"BACO: start BACO entry flow...\nDisp macro off is 1\n",
          "BACO: LVDS phy and encoder is shut off\n",
          "CRTC5 PollMasterEnableState() Current Master Enable State '0' has been reached.\n",
          "BACO: Original Lnk Width = 16\n"
          "BACO: BIF_shutoff_1x function is ok. Now only one PCIE lane is working\n",
          "BACO: choose BIF CLK as 0\n", "BACO: Programming XTALIN as BIF CLK\n",
          "BACO: bif turns off regulators...\n"
          "BACO: BACO entry is done, now chip is running at BACO mode\n"}) {
        EXPECT_THAT(entry.out, HasSubstr(line));
    }
    EXPECT_THAT(entry.out, Not(HasSubstr("Error")));
    EXPECT_EQ(CurrentWidth(), 1u) << "one lane";
    // The settled BACO_CNTL requests: hang protection, baco_en, bus clock off, regulators off.
    EXPECT_EQ(RegisterWrites(kBacoCntl),
              (std::vector<std::uint32_t>{0x1F20, 0x1F21, 0x1F23, 0x1F23, 0x1F23, 0x1F2B}))
        << "the status bits as read";
    EXPECT_EQ(RegisterWrites(kBifClockSelect), (std::vector<std::uint32_t>{0xD24001, 0x530001}));

    // The link state the chip loses while it is off.
    GorvaleBoard::Registers().PortRegisters().Write(kLinkControl, 0);
    sim::ActiveMachine()->Pci().Write(kGpu, kConfigLink, 4, 0);

    const Narrated exit = Narrate([&] { return PRAVIK_BACO_DisableWithChipInit(handle); });
    ASSERT_EQ(exit.result, PRAVIK_RESULT_OK) << exit.out;
    EXPECT_EQ(BacoStatus(handle), kNotInBaco);
    EXPECT_FALSE(ChipPower().Off());
    EXPECT_THAT(exit.out, HasSubstr("BACO: RCU_BIF_CONFIG_DONE asserts. RCU reset is done\n"));
    EXPECT_THAT(exit.out, HasSubstr("BACO: Expected Lnk Width = 16\nBACO: BIF_poweron_16x function "
                                    "is ok. Now 16 PCIE lanes are working\n"));
    EXPECT_EQ(CurrentWidth(), 6u) << "x16 again";
    EXPECT_EQ(PortRegister(kLinkControl), 0x77u) << "the link state taken at entry";
    EXPECT_EQ(sim::ActiveMachine()->Pci().Read(kGpu, kConfigLink, 4), 0x1234u);
    std::uint32_t elapsed = 0;
    ASSERT_EQ(PRAVIK_BACO_GetTimeElaspedAfterFREnON(handle, &elapsed), PRAVIK_RESULT_OK);
    EXPECT_LT(elapsed, 60'000'000u) << "counted from the exit";
}

INSTANTIATE_TEST_SUITE_P(Chips, GVBacoBoard, testing::ValuesIn(kCheckedGorvaleChips));

// The bus interface's clock source and the skip flag of Enable2.
struct OptionCase {
    const char* name;
    std::uint32_t bifClk;
    std::uint32_t skipPcie;
    std::vector<std::uint32_t> clockSelects;  // writes of 0x199
    const char* programming;                  // the line of the source, or none
};

void PrintTo(const OptionCase& test, std::ostream* out)
{
    *out << test.name;
}

class GVBacoOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(GVBacoOptions, ProgramTheBifClockAndKeepOrChangeTheLinkWidth)
{
    const OptionCase& test = GetParam();
    const DeviceHandle handle = StartBacoBoard(kBorrakId);
    ASSERT_NE(handle, 0u);
    GorvaleBoard::Registers().PokeIndex(0x13E, 0x1C03);
    const Narrated entry =
        Narrate([&] { return PRAVIK_BACO_Enable2(handle, test.bifClk, 0, test.skipPcie); });
    ASSERT_EQ(entry.result, PRAVIK_RESULT_OK) << entry.out;
    EXPECT_THAT(entry.out, HasSubstr("BACO: choose BIF CLK as " + std::to_string(test.bifClk)));
    for (const char* source : {"XTALIN", "XO_IN", "XO_IN2"}) {
        const std::string line = std::string("BACO: Programming ") + source + " as BIF CLK\n";
        EXPECT_EQ(entry.out.find(line) != std::string::npos,
                  test.programming != nullptr && line.find(test.programming) != std::string::npos)
            << source;
    }
    EXPECT_EQ(RegisterWrites(kBifClockSelect), test.clockSelects);
    EXPECT_EQ(RegisterWrites(0x13E).size(), test.bifClk == 0 ? 1u : 0u) << "XTALIN's pads";
    EXPECT_EQ(CurrentWidth(), test.skipPcie != 0 ? 6u : 1u);

    const Narrated exit = Narrate([&] { return PRAVIK_BACO_Disable(handle); });
    ASSERT_EQ(exit.result, PRAVIK_RESULT_OK) << exit.out;
    EXPECT_EQ(exit.out.find("Power on 16 BIF Lanes") == std::string::npos, test.skipPcie != 0);
    EXPECT_EQ(CurrentWidth(), 6u);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GVBacoOptions,
    testing::Values(OptionCase{"Xtalin", 0, 0, {0xD24001, 0x530001}, " XTALIN "},
                    OptionCase{"XoInSkipsTheLink", 1, 1, {0xD24001}, nullptr},
                    OptionCase{"XoIn2", 2, 0, {0xD24001, 0xC64001}, " XO_IN2 "},
                    OptionCase{"OtherRewritesTheSelect", 3, 7, {0xD24001, 0xD24001}, nullptr}),
    [](const testing::TestParamInfo<OptionCase>& param) { return std::string(param.param.name); });

// Enabling in BACO and disabling outside it write nothing and warn.
TEST(GVBaco, EnableInBacoAndDisableOutsideItAreRefused)
{
    const DeviceHandle handle = StartBacoBoard(kZibenId);
    ASSERT_NE(handle, 0u);
    const Narrated outside = Narrate([&] { return PRAVIK_BACO_Disable(handle); });
    EXPECT_EQ(outside.result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(outside.out, "Currently Not in BACO Enable Mode!\n");
    EXPECT_EQ(LogLines("(Warning) Currently Not in BACO Enable Mode!").size(), 1u);
    EXPECT_TRUE(RegisterWrites(kBacoCntl).empty());

    ASSERT_EQ(Narrate([&] { return PRAVIK_BACO_Enable(handle); }).result, PRAVIK_RESULT_OK);
    const std::size_t mark = TraceLines().size();
    const Narrated inside = Narrate([&] { return PRAVIK_BACO_Enable2(handle, 0, 0, 0); });
    EXPECT_EQ(inside.result, PRAVIK_RESULT_FAILED);
    EXPECT_EQ(inside.out, "Currently already in BACO Enable Mode!\n");
    EXPECT_EQ(LogLines("(Warning) Currently already in BACO Enable Mode!").size(), 1u);
    const std::vector<std::string> trace = TraceLines();
    EXPECT_EQ(std::count_if(trace.begin() + static_cast<std::ptrdiff_t>(mark), trace.end(),
                            [](const std::string& line) {
                                return line.find(" WRITE ") != std::string::npos;
                            }),
              0);
}

// A check or bounded wait that fails: its line, a false result; the entry stops at a wait or
// at a display controller, the other checks let their flow go on.
struct FaultCase {
    const char* name;
    bool displaysOn;
    std::function<void()> arm;
    bool onExit;
    const char* line;
    bool inBaco;  // afterwards
};

void PrintTo(const FaultCase& test, std::ostream* out)
{
    *out << test.name;
}

class GVBacoFault : public testing::TestWithParam<FaultCase> {};

TEST_P(GVBacoFault, PrintsItsLineAndFailsTheFlow)
{
    const FaultCase& test = GetParam();
    const DeviceHandle handle = StartBacoBoard(kOstrelId, test.displaysOn);
    ASSERT_NE(handle, 0u);
    if (!test.onExit) {
        test.arm();
    }
    const Narrated entry =
        Narrate([&] { return PRAVIK_BACO_Enable2(handle, 1, test.displaysOn ? 1 : 0, 0); });
    Narrated flow = entry;
    if (test.onExit) {
        ASSERT_EQ(entry.result, PRAVIK_RESULT_OK) << entry.out;
        test.arm();
        flow = Narrate([&] { return PRAVIK_BACO_Disable(handle); });
    }
    EXPECT_EQ(flow.result, PRAVIK_RESULT_FAILED);
    EXPECT_THAT(flow.out, HasSubstr(std::string(test.line) + "\n"));
    EXPECT_EQ(BacoStatus(handle), test.inBaco ? kInBaco : kNotInBaco);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GVBacoFault,
    testing::Values(
        FaultCase{"LinkStaysWide", false,
                  [] { GorvaleBoard::Registers().PortRegisters().SetWidthStuck(true); }, false,
                  "BACO: Error, Now 16 PCIE lanes are working", true},
        FaultCase{"LinkReadsCode7", false,
                  [] {
                      GorvaleBoard::Registers().PortRegisters().Write(kGvWidthControl, 0x76);
                      GorvaleBoard::Registers().PortRegisters().SetWidthStuck(true);
                  },
                  false, "BACO: Error, Now 0 PCIE lanes are working", true},
        FaultCase{"DisplayControllerNeverStops", true,
                  [] { BacoBlocks().ControllerStop().SetNever(true); }, false,
                  "CRTC0 Error: PollMasterEnableState() exceeded timeout value! ExpectedValue: 0, "
                  "Timeout: 10000",
                  false},
        FaultCase{"EncoderNeverPowersDown", true,
                  [] { BacoBlocks().EncoderPowerDown().SetFault(sim::Handshake::Fault::kNever); },
                  false, "BACO: Error, timed out waiting for the encoder's power down", false},
        FaultCase{"ChipNeverPowersOff", false,
                  [] { ChipPower().SetFault(sim::Handshake::Fault::kNever); }, false,
                  "BACO: Error, timed out waiting for BACO mode", false},
        FaultCase{"ConfigDoneNeverAsserts", false, [] { ChipPower().HoldStatus(1u << 8); }, true,
                  "ERROR! RCU_BIF_CONFIG_DONE doesn't not assert during BACO exit", false},
        FaultCase{"PowerGoodNeverAsserts", false, [] { ChipPower().HoldStatus(1u << 9); }, true,
                  "BACO: Error, timed out waiting for PWRGOOD_BF", false},
        FaultCase{"LinkStaysNarrow", false,
                  [] { GorvaleBoard::Registers().PortRegisters().SetWidthStuck(true); }, true,
                  "BACO: Error, Now 1 PCIE lanes are working", false}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// The failed checks of one flow do not fail the next.
TEST(GVBaco, AFailedExitLeavesTheNextFlowsTheirOwnResults)
{
    const DeviceHandle handle = StartBacoBoard(kBorrakId);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(Narrate([&] { return PRAVIK_BACO_Enable(handle); }).result, PRAVIK_RESULT_OK);
    ChipPower().HoldStatus(1u << 8);
    ASSERT_EQ(Narrate([&] { return PRAVIK_BACO_Disable(handle); }).result, PRAVIK_RESULT_FAILED);
    ChipPower().HoldStatus(0);
    EXPECT_EQ(Narrate([&] { return PRAVIK_BACO_Enable(handle); }).result, PRAVIK_RESULT_OK);
    EXPECT_EQ(Narrate([&] { return PRAVIK_BACO_Disable(handle); }).result, PRAVIK_RESULT_OK);
}

// Without an exit the time counts from time stamp 0; the post runs even when the chip was not
// in BACO, whose exit then fails.
TEST(GVBaco, TimeBeforeAnyExitAndDisableWithChipInitOutsideBaco)
{
    const DeviceHandle handle = StartBacoBoard(kZibenId);
    ASSERT_NE(handle, 0u);
    std::uint32_t elapsed = 0;
    ASSERT_EQ(PRAVIK_BACO_GetTimeElaspedAfterFREnON(handle, &elapsed), PRAVIK_RESULT_OK);
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    GetLogTimestamp(&seconds, &microseconds);
    EXPECT_LE(seconds * 1000000u + microseconds - elapsed, 2'000'000u);

    EXPECT_EQ(Narrate([&] { return PRAVIK_BACO_DisableWithChipInit(handle); }).result,
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PortRegister(kLinkControl), 0x77u) << "no link state taken, none written";
}

// The getter builds the control once; it is capable by bit 5 of 0x14D7 alone.
TEST(GVBaco, NotCapableWithoutTheStrapBit)
{
    const DeviceHandle handle = StartGorvale(kBorrakId, {{"5335", "0xDF"}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_BACO_Capable(handle), PRAVIK_RESULT_FAILED);
    std::uint32_t state = kInBaco;
    EXPECT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 3u) << "not capable";
    EXPECT_EQ(LogLines("== Baco Control ==").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
