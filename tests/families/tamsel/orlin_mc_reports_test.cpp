// The Orlin memory-controller control's console reports on a simulated Orlin board: the help
// text, the AC timing parameters, the settings of channel A and their decoded settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Runs a report with stdout captured and splits the text at newlines. std::getline drops each
// newline and yields nothing after the last one, so "a\n\nb\n" gives three entries, the middle one
// empty; the counts and indices in the tests therefore include blank lines. GoogleTest allows one
// stdout capture at a time, so a report passed in must not start its own.
std::vector<std::string> ConsoleLines(const std::function<void()>& report)
{
    testing::internal::CaptureStdout();
    report();
    std::istringstream text(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(OrlinMcReports, HelpPrintsTheOptionsAndTheInternalOnesOnRequest)
{
    ASSERT_NE(OrlinMcBoard({}).Start(), 0u);
    const std::vector<std::string> lines = ConsoleLines([] { EXPECT_TRUE(OrlinMc().Help(0)); });
    // The count is asserted, not just expected: with fewer lines the test stops here instead of
    // indexing past the end of the vector. Index 48 is the last of the 49 lines.
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[0], "MC Functions");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[16],
              "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024MB)");
    EXPECT_EQ(lines[48], "  -mcautocal=<val>  val=on|off");
    const std::vector<std::string> all = ConsoleLines([] { EXPECT_TRUE(OrlinMc().Help(1)); });
    // Argument 1 lengthens the help by 17 lines, 66 against 49, with the heading of the internal
    // part at index 50 and its last option at 65.
    ASSERT_EQ(all.size(), 66u);
    EXPECT_EQ(all[50], "Qor Internal Only:");
    EXPECT_EQ(all[65], "  -mctuningmenu        Display tuning methods in a menu");
}

TEST(OrlinMcReports, GrayCodesBothWays)
{
    // Direction 0 turns a Gray code into its number, each bit being the XOR of itself and the
    // higher ones: 2 gives 3, and 8 (1000) gives 15 (1111). Direction 1 goes the other way with n
    // ^ (n >> 1): 3 ^ 1 = 2 and 15 ^ 7 = 8.
    EXPECT_EQ(COrlinMcControl::GrayCode4(0, 2), 3);
    EXPECT_EQ(COrlinMcControl::GrayCode4(1, 3), 2);
    EXPECT_EQ(COrlinMcControl::GrayCode4(1, 15), 8);
    EXPECT_EQ(COrlinMcControl::GrayCode4(0, 8), 15);
    // An input wider than four bits gives 16, a number that no four-bit code stands for, so a
    // caller can tell it from a real result.
    EXPECT_EQ(COrlinMcControl::GrayCode4(0, 0x1F), 16);
}

// One call of PrintSettingText and its exact output. The kind picks the decoder and the flag a
// variant of it: code 7 of kind 2 is 40 ohm with the flag and 60 ohm without. The trailing blanks
// of the text count, since they keep the report's columns aligned.
struct SettingCase {
    std::uint32_t code;
    std::uint32_t flag;
    std::uint32_t kind;
    const char* text;
};

TEST(OrlinMcReports, SettingTextsDecodeEachKind)
{
    // GDDR5 with MR1 bits 1:0 = 2 (drive 44 ohm) and bits 3:2 = 1 (termination 60 ohm).
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0}, {"2689", 0x00060000}}).Start(), 0u);
    // Kinds 4 and 5 are given code 0, so 66/44 and 060 Ohm can only come from the board: MR1 is
    // the upper half of 2689, 0x0006, which is binary 0110. The table also covers the edges: code
    // 20 prints OPEN as code 0 does, kind 3 shows the plain code in hex, and kind 8, which has no
    // decoder, prints nothing.
    const SettingCase cases[] = {
        {9, 1, 6, "-20mV  "},    {0, 0, 6, "+70mV  "},    {0, 0, 4, "66/44"},
        {0, 0, 5, "060 Ohm   "}, {3, 0, 1, "080 Ohm   "}, {3, 1, 1, "OPEN      "},
        {9, 1, 1, "050 Ohm   "}, {0, 0, 1, "OPEN      "}, {20, 0, 1, "OPEN      "},
        {2, 0, 2, "080 Ohm   "}, {3, 0, 2, "240 Ohm   "}, {5, 0, 2, "048 Ohm   "},
        {7, 1, 2, "040 Ohm   "}, {7, 0, 2, "060 Ohm   "}, {0x1A, 0, 3, "0x1a"},
        {5, 0, 7, "(A)   "},     {2, 0, 7, "(M)   "},     {4, 0, 7, "(m)   "},
        {1, 0, 8, ""},
    };
    for (const SettingCase& test : cases) {
        EXPECT_EQ(
            CapturedStdout([&] { OrlinMc().PrintSettingText(test.code, test.flag, test.kind); }),
            test.text)
            << test.code << "/" << test.flag << "/" << test.kind;
    }
}

TEST(OrlinMcReports, DramDriveAndTerminationOfDdr3FollowMr1AndTheRank)
{
    // MR1 bits 9 and 2 (n = 5: 30 ohm, halved by the rank bit), bit 1 (34 ohm).
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0}, {"2689", 0x02060000}, {"2520", 0x4}}).Start(),
              0u);
    // The upper half of 2689 is 0x0206, so bits 9, 2 and 1 are set. On DDR3 the drive is a padded
    // ohm value, unlike the unpadded "66/44" that kind 4 prints for GDDR5.
    EXPECT_EQ(CapturedStdout([] { OrlinMc().PrintSettingText(0, 0, 4); }), "034 Ohm   ");
    EXPECT_EQ(CapturedStdout([] { OrlinMc().PrintSettingText(0, 0, 5); }), "015 Ohm   ");
}

// Several fields hold one clock less than is printed. RAS 0x2A305C05 holds 5, 23, 3 and 42, shown
// as tRCDWR 6, tRCDRD 24, tRRD 4 and tRC 43; tRAS is tRC less tRP, 43 - 9 = 34. The 3 in bits 12:8
// of MISC2 becomes tFAW (3 + 1) * 4 = 16. In MR0, bits 6:3 hold 10 for CAS 10 + 5 = 15 and bits
// 11:8 hold 3 for WR 3 + 4 = 7.
TEST(OrlinMcReports, AcParametersOfGddr5)
{
    // Primary timings; RAS, CAS, MISC, MISC2 2600-2603; MR0 0x0354 (CAS 15, WL 4, WR 7).
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0},
                            {"2685", 0x10000},
                            {"2689", 0x0354},
                            {"2520", 0x1},         // 8 banks
                            {"2598", 0x00034000},  // burst code 2, DLL count 3
                            {"2600", 0x2A305C05},  // RAS
                            {"2601", 0x0B0A0000},  // CAS 11, bits 20:16 = 10
                            {"2602", 0x03240010},  // MISC: tRP 8 + 1, tRFC, tWR
                            {"2604", 0x00003500},  // tPDIX 3, tCKE 5
                            {"2699", 0x0200}},     // MR4 bit 9: no tCRCRL
                           {{"mcd_registers", {{"2603", 0x00052300}}}})
                  .Start(),  // MISC2
              0u);
    const std::vector<std::string> lines =
        ConsoleLines([] { EXPECT_TRUE(OrlinMc().DisplayAcParams(0)); });
    const std::vector<std::string> expected = {
        "Current Memory AC Parameters Setting (0.00M / 0.00E / S1):",
        "   CAS Latency      = 11 Clock(ASIC) / 15 Clock (DRAM)",
        "   Write Latency    = 0 Clock(ASIC) / 4 Clock (DRAM)",
        "   Burst Length     = 4 (ASIC) / 8 (DRAM)",
        "   tRCDWR           = 6 Clock",
        "   tRCDRD           = 24 Clock",
        "   tRRD(or tFAW/4)  = 4 Clock",
        "   tRC(or tRAS+tRP) = 43 Clock",
        "   tWTR(tCDLR)      = 5 Clock",
        "   tRP              = 9 Clock",
        "   tRAS             = 34 Clock",
        "   tWR              = 2 Clock(ASIC) / 7 Clock (Memory)",
        "   tCRCWL           = 12 Clock(ASIC) / 7 Clock (DRAM)",
        "   tRFC             = 51 Clock",
        "   tPDIX(tPDEX)     = 3 Clock",
        "   tFAW             = 16 Clock",
        "   tCKE(_PULSE)     = 6 Clock",
        "   tREF             = 0.00 us",
        "   DPM DLL_CNT      = 2048 Clock",
    };
    // Comparing the whole vector also catches an extra, missing or reordered line, which checks by
    // index could let through.
    EXPECT_EQ(lines, expected);
}

TEST(OrlinMcReports, AcParametersOfDdr3HaveNoCrcOrFawLines)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0}}).Start(), 0u);
    const std::vector<std::string> lines =
        ConsoleLines([] { EXPECT_TRUE(OrlinMc().DisplayAcParams(0)); });
    // Two lines fewer than the 19 of GDDR5: tCRCWL and tFAW are gone, which moves tRFC up from
    // index 13 to 12.
    ASSERT_EQ(lines.size(), 17u);
    // tWR is calculated from several timings, so with the timing registers at zero it falls below
    // zero and must be printed as a signed number.
    EXPECT_EQ(lines[11], "   tWR              = -9 Clock(ASIC)");
    EXPECT_EQ(lines[12], "   tRFC             = 1 Clock");
    EXPECT_EQ(lines[0], "Current Memory AC Parameters Setting (0.00M / 0.00E / S0):");
}

// In training words 1 and 9 the top byte is the TX magnitude and the next one the RX magnitude;
// bit 2 of byte 1 (TX) and of byte 0 (RX) means plus. Word 1, 0x12030405, gives +0x12 and +0x03,
// and its bit 0 lets DQ1 use word 9, whose clear sign bits give -0x05 and -0x07. With 2677 and
// 2676 at zero, DBI repeats the DQ0 offsets.
TEST(OrlinMcReports, SettingsOfGddr5WithoutStrobeModeShowTheTrainingOffsetsInOneColumn)
{
    ASSERT_NE(
        OrlinMcBoard({{"2688", kGddr5Misc0}, {"2633", 0x00030300}, {"2677", 0x0}, {"2676", 0x0}},
                     {{"training_words", {{"1", 0x12030405}, {"9", 0x05070000}}}})
            .Start(),
        0u);
    const std::vector<std::string> lines =
        ConsoleLines([] { EXPECT_TRUE(OrlinMc().DisplaySettings()); });
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Channel A Bit[31:0] MC Setting:");
    EXPECT_EQ(lines[1], "  TRAINING OFFSET:  TX DQ0=+0x12 DQ1=-0x05 DBI=+0x12");
    EXPECT_EQ(lines[2], "       WCDRRT=0x0;  RX DQ0=+0x03 DQ1=-0x07 DBI=+0x03");
    EXPECT_EQ(lines[3], "  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD ==");
    EXPECT_EQ(lines[4], "  P-TERM   :   080 Ohm   ");
    // Searches each line of the report, since a strobe delay line could also turn up after the
    // five checked above.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("READ  DLY"), std::string::npos);
    }
}

struct StrobeModeCase {
    const char* name;
    std::uint32_t clockCode;
    // The strobe register this case fills. The other one keeps the board's default, so a report
    // that reads the wrong register shows other delays or another VREFD.
    const char* reg;
    std::uint32_t value;
    const char* mode;
    const char* vrefd;
};

class OrlinMcStrobeMode : public testing::TestWithParam<StrobeModeCase> {};

// With MR3's strobe-mode flag the clock code picks the high mode (MC_SEQ_MISC5) or the low one
// (MC_SEQ_MISC6); the settings show that register's transmit delays and its VREFD: level,
// offset code in steps of two, or none while its off bit is set.
TEST_P(OrlinMcStrobeMode, SettingsOfGddr5ShowTheStrobeRegister)
{
    const StrobeModeCase& c = GetParam();
    // MR3 is the upper half of 2690, so bit 21 is its bit 5, the strobe-mode flag. The clock code
    // sits in the top byte of 2714.
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0},
                            {"2690", 1u << 21},
                            {"2713", 2u << 16},
                            {"2714", c.clockCode << 24},
                            {c.reg, c.value}})
                  .Start(),
              0u);
    const std::string text = CapturedStdout([] { EXPECT_TRUE(OrlinMc().DisplaySettings()); });
    // The newlines on both sides make the mode text match a whole line, not part of a longer one.
    EXPECT_NE(text.find(std::string("\n") + c.mode + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.vrefd), std::string::npos) << text;
}

// The last two delays are bits 19:16 and 15:12, so 0x000A3574 ends in a|3. The VREFD offset is
// bits 7:5 as a signed number, doubled: 3 gives +6 in the first value, and 5, which is -3, gives
// -6 in 0x0005C0A0. Bit 0 of 0x00000161 switches the level off, and the plain word VREFD is
// printed.
INSTANTIATE_TEST_SUITE_P(
    Registers, OrlinMcStrobeMode,
    testing::Values(StrobeModeCase{"High", 3, "2709", 0x000A3574,
                                   "  STROBE MODE HIGH (>=150M) : TX_DELAY=5.1.X.a|3",
                                   "\n  MEM VREFD:   50%(+6)   VREFC"},
                    StrobeModeCase{"Low", 1, "2710", 0x0005C0A0,
                                   "  STROBE MODE LOW (<150M) : TX_DELAY=0.0.X.5|c",
                                   "\n  MEM VREFD:   70%(-6)   VREFC"},
                    StrobeModeCase{"VrefdOff", 1, "2710", 0x00000161,
                                   "  STROBE MODE LOW (<150M) : TX_DELAY=0.0.X.0|0",
                                   "\n  MEM VREFD:   VREFD     VREFC"}),
    [](const testing::TestParamInfo<StrobeModeCase>& mode) {
        // GoogleTest builds the test name from this, so each case name must be unique and made of
        // letters, digits or underscores.
        return std::string(mode.param.name);
    });

}  // namespace
}  // namespace pravik::test
