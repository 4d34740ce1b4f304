// The Yarrel AC-timing dump through PRAVIK_MC_DisplayAcParams and the control on simulated Yarrel
// DDR3 and GDDR5 boards: the summary of the selected DCT's sequencer timings with the refresh
// interval of the engine clock, and the change of one timing from the console's input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr std::uint32_t kRas = 0xCA0;
constexpr std::uint32_t kMisc = 0xCA8;
constexpr std::uint32_t kMisc2 = 0xCAC;
constexpr std::uint32_t kPmg = 0xCB0;
constexpr std::uint32_t kStatus = 0xDF4;

// An SCLK of 900 MHz (3.6 GHz main PLL over DID 16) when clocked; MC_ARB_RAMCFG with eight banks
// when asked; refresh bytes 0x7F (in force with SMU 0x80000424 bit 8) and 0x10.
YarrelBoard AcBoard(YarrelMemory memory, bool clocked, bool eightBanks)
{
    YarrelBoard board = YarrelApuBoard(memory);
    if (clocked) {
        board.block["smu"] = {{"0xC0500000", 0x29}, {"0xE0003020", 36}, {"0xC05000B4", 16u << 8}};
    }
    board.block["smu"]["0x80000424"] = 0x100;
    board.block["mc_registers"] = {{"0x9D8", eightBanks ? 1 : 0}, {"0x9EC", 0x7F10}};
    return board;
}

class YRAcTiming : public YarrelBoards {
protected:
    DeviceHandle Start(bool clocked = true, bool eightBanks = true)
    {
        const DeviceHandle handle = AcBoard(GetParam(), clocked, eightBanks).Start();
        EXPECT_NE(handle, 0u);
        return handle;
    }
    static sim::YarrelDramControllerBlocks& Dram()
    {
        return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
    }
    static std::uint32_t F2(std::uint32_t reg)
    {
        return Dram().Function2().Peek(Dram().SelectedBank(), reg);
    }
    static void SetF2(std::uint32_t reg, std::uint32_t value)
    {
        Dram().Function2().Poke(Dram().SelectedBank(), reg, value);
    }
    static std::string Summary(DeviceHandle handle)
    {
        return CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplayAcParams(handle, 0), 0u); });
    }
    bool Gddr5() const { return GetParam() == YarrelMemory::kGddr5; }
    // The DRAM's write latency and CAS latency the boards' mode registers give.
    int WriteLatency() const { return Gddr5() ? 0 : 5; }
    int CasLatency() const { return Gddr5() ? 5 : 4; }
};

// Zero timings: each field shown plus one is 1, the differences 0 or below (tWTR and tWR less
// half the burst and the DRAM's write latency); t32AW only on GDDR5;
// tREF from refresh byte 0x7F at 900 MHz.
TEST_P(YRAcTiming, ZeroTimingsShowTheirFloors)
{
    const DeviceHandle handle = Start();
    const std::string text = Summary(handle);
    EXPECT_THAT(text, HasSubstr("Current Memory AC Parameters Setting (0.00M / 900.00E / S0):\n"));
    EXPECT_THAT(text, HasSubstr("   Burst Length      = 8 (ASIC) / 8 (DRAM)\n"
                                "   tRCDWR            = 1 Clock\n"
                                "   tRCDRD            = 1 Clock\n"
                                "   tRRD(or tFAW/4)   = 1 Clock\n"
                                "   tRC               = 1 Clock\n"
                                "   tWTR(tCDLR)       = " +
                                std::to_string(-3 - WriteLatency()) +
                                " Clock\n"
                                "   tRP               = 1 Clock\n"
                                "   tRAS(tRC-tRP)     = 0 Clock\n"
                                "   tWR               = " +
                                std::to_string(-4 - WriteLatency()) + " Clock (ASIC) / "));
    EXPECT_THAT(text, HasSubstr("   tFAW              = 8 Clock\n"
                                "   tRFC              = 1 Clock\n"
                                "   tPDIX(tPDEX)      = 0 Clock\n"
                                "   tCKE(_PULSE)      = 0 Clock\n"
                                "   tREF              = 9.07 us\n"));
    EXPECT_EQ(text.find("t32AW") != std::string::npos, Gddr5());
}

struct SummaryCase {
    std::uint32_t pmg;
    std::uint32_t status;
    const char* shown;
};

// tCKE joins bits 11:8 plus one and bit 23 as bit 4, rounded down to even; S is bit 16 of the
// status; tRFC and tPDIX their fields.
TEST_P(YRAcTiming, TheSummaryDecodesTheSelectedDctsRegisters)
{
    const DeviceHandle handle = Start();
    for (const SummaryCase& c : {SummaryCase{0xF00, 0, "   tCKE(_PULSE)      = 16 Clock\n"},
                                 SummaryCase{0x800500, 0, "   tCKE(_PULSE)      = 22 Clock\n"},
                                 SummaryCase{0x1F000, 0x10000, "   tPDIX(tPDEX)      = 31 Clock\n"},
                                 SummaryCase{0, 0x10000, "Setting (0.00M / 900.00E / S1):\n"}}) {
        SetF2(kPmg, c.pmg);
        SetF2(kStatus, c.status);
        SetF2(kMisc, 0x1FFu << 20);
        const std::string text = Summary(handle);
        EXPECT_THAT(text, HasSubstr(c.shown)) << text;
        EXPECT_THAT(text, HasSubstr("   tRFC              = 512 Clock\n"));
    }
}

// Four banks omit the tFAW line; without an engine clock tREF shows no value.
TEST_P(YRAcTiming, FourBanksAndNoEngineClockOmitWhatCannotBeShown)
{
    const DeviceHandle handle = Start(false, false);
    const std::string text = Summary(handle);
    EXPECT_THAT(text, Not(HasSubstr("tFAW ")));
    EXPECT_THAT(text, HasSubstr("   tREF              = N/A\n"));
    EXPECT_THAT(text, Not(HasSubstr(" us\n")));
}

struct EditCase {
    const char* name;
    const char* input;
    std::uint32_t reg;
    std::uint32_t before;
    std::uint32_t after;
    const char* printed;
    bool gddr5Only;  // on DDR3 the name is no key
};

// A key prompts with its current value and writes the field(s) it names; a value past its field
// (or 999 and up) changes nothing; keys are case-sensitive.
TEST_P(YRAcTiming, AnEditTakesOneValueFromTheConsole)
{
    const std::uint32_t ras = 0x7F000000u | (3u << 20) | (7u << 10) | 9u;
    const std::string cl = "CAS Latency (Current=" + std::to_string(CasLatency()) + "): ";
    const EditCase cases[] = {
        {"trc", "40\n", kRas, ras, (39u << 24) | (3u << 20) | (7u << 10) | 9u,
         "tRC (Current=128): Timing parameter [trc] updated.\n", false},
        {"trcdwr", "12\n", kRas, ras, (ras & ~0x3FFu) | (11u << 5) | 11u,
         "tRCDWR (Current=10): Timing parameter [trcdwr] updated.\n", false},
        {"tfaw", "21\n", kMisc2, 0, 7u << 8, "tFAW (Current=8): Timing parameter [tfaw] updated.\n",
         false},
        {"tfaw32", "33\n", kMisc2, 0, 2u << 21,
         "tFAW32 (Current=0): Timing parameter [tfaw32] updated.\n", true},
        {"tcke", "22\n", kPmg, 0, (6u << 8) | (1u << 23),
         "tCKE_PULSE (Current=0): Timing parameter [tcke] updated.\n", false},
        {"cl", "7\n", kRas, ras, ras, cl.c_str(), false},
        {"twr", "7\n", kMisc, 0, 0, "", false},
        {"TRC", "7\n", kRas, ras, ras, "Can not change timing parameter [TRC].\n", false},
        // Past the field: tRP 0 would set every bit above it, 33 reach tRFC.
        {"trp", "0\n", kMisc, 0, 0, "tRP (Current=1): ", false},
        {"trp", "33\n", kMisc, 0, 0, "tRP (Current=1): ", false},
        {"trc", "999\n", kRas, ras, ras, "tRC (Current=128): ", false},
        {"trc", "x\n", kRas, ras, ras, "tRC (Current=128): ", false},
    };
    Start();
    for (const EditCase& c : cases) {
        SetF2(c.reg, c.before);
        std::FILE* input = std::tmpfile();
        ASSERT_NE(input, nullptr);
        std::fputs(c.input, input);
        std::rewind(input);
        pravik::mc::Console().input = input;
        CYarrelMcControl& control =
            static_cast<CYarrelMcControl&>(*YarrelBoard::Device().GetMCControl());
        const std::string text =
            CapturedStdout([&] { EXPECT_TRUE(control.DisplayAcParams(c.name)); });
        pravik::mc::Console().input = stdin;
        std::fclose(input);
        const bool refused = c.gddr5Only && !Gddr5();
        EXPECT_EQ(text, refused ? "Can not change timing parameter [" + std::string(c.name) + "].\n"
                                : std::string(c.printed))
            << c.name << " " << c.input;
        EXPECT_EQ(F2(c.reg), refused ? c.before : c.after) << c.name << " " << c.input;
    }
    EXPECT_THAT(LogLines("does not fit its field"), testing::SizeIs(2));
}

INSTANTIATE_TEST_SUITE_P(Boards, YRAcTiming, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
