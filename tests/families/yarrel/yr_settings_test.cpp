// The Yarrel memory-controller control's option help and settings screen through the
// PRAVIK_MC_ exports, and its per-channel TX/RX DQ and DBI offsets, set and shown over the DCT
// banks of simulated Yarrel DDR3 and GDDR5 boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// Channels 0 and 1 (MCD 0) sit in DCT bank 1, channels 2 and 3 (MCD 1) in bank 0.
constexpr std::uint32_t kTile0Bank = 1;
constexpr std::uint32_t kTile1Bank = 0;
// The two pad words do not split by sub-channel. 0xDD4 holds D0's RX DQ in bits 7:0, D1's RX DQ in
// 15:8 and D0's RX DBI in 23:16, while D1's RX DBI sits in bits 23:16 of 0xDD0. Within each byte
// bit 0 marks an offset as present, bit 1 set means positive, and bits 7:2 hold the magnitude.
constexpr std::uint32_t kPadsD0 = 0xDD0;
constexpr std::uint32_t kPadsD1 = 0xDD4;

using Registers = std::vector<std::pair<std::string, std::uint32_t>>;

// CHMAP four channels, CHREMAP "A0A1B0B1", 32-bit channels; the memory type of the board and,
// every bank alike, the F2 and indexed registers given.
YarrelBoard SettingsBoard(YarrelMemory memory, const Registers& f2 = {},
                          const Registers& indexed = {})
{
    YarrelBoard board = YarrelApuBoard(memory);
    board.block["mc_registers"] = {{"0x801", 0x2321}, {"0x802", 0x688}, {"0x9D8", 0x9D}};
    board.block["d18f2"] = {{"0xE00", memory == YarrelMemory::kGddr5 ? 0x50000F00 : 0x30000300}};
    // Applied after the memory-type word, so an entry for 0xE00 in f2 would replace it.
    for (const auto& [reg, value] : f2) {
        board.block["d18f2"][reg] = value;
    }
    for (const auto& [index, value] : indexed) {
        board.block["d18f2_indexed"][index] = value;
    }
    return board;
}

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// check the content.
std::string GoldenText(const char* name)
{
    std::ifstream file(SourceDir() / "tests" / "families" / "yarrel" / "golden" / name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

sim::YarrelDramControllerBlocks& Dram()
{
    return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
}

// The cast is unchecked: a Yarrel board must have been started, and its device must have a
// memory-controller control.
CYarrelMcControl& McControl()
{
    return static_cast<CYarrelMcControl&>(*YarrelBoard::Device().GetMCControl());
}

std::string Settings(const YarrelBoard& board)
{
    const DeviceHandle handle = board.Start();
    // An ASSERT needs a function returning void, so a zero handle is only recorded here and the
    // export is still called.
    EXPECT_NE(handle, 0u);
    return CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_DisplaySettings(handle), 0u); });
}

class YRHelp : public YarrelBoards {};

TEST_P(YRHelp, PublicAndInternalListsInOrder)
{
    const DeviceHandle handle = SettingsBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    const std::string golden = GoldenText("yr_help_internal.txt");
    // This has to stop the test: with fewer newlines the find below could return npos, and npos +
    // 1 wraps to 0, which would restart the search at the top of the text.
    ASSERT_EQ(std::count(golden.begin(), golden.end(), '\n'), 61);
    std::size_t publicEnd = 0;
    // Each pass moves to the character after the next newline, so after 49 passes publicEnd is the
    // length of the first 49 lines. The public list is thus expected to be an exact prefix of the
    // 61-line internal one.
    for (int line = 0; line < 49; ++line) {
        publicEnd = golden.find('\n', publicEnd) + 1;
    }
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }),
              golden.substr(0, publicEnd));
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }), golden);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRHelp, kYarrelBoards, YarrelBoardName);

// DDR3: TX data pads termination 3 (80 ohms P, open N), drive 4, DDR3-style VREF of 50 percent
// (RX bit 7 and TX bit 0); address drive 6; YCLK edges from clock selects 15 and 0 (a field below
// 9 shows 0).
TEST(YRSettings, Ddr3Screen)
{
    // 0xD24 packs three fields: 0x40301 is 1 in bit 0 (VREF), 3 from bit 8 (termination) and 4
    // from bit 16 (drive). The write delays differ from each other, so a swapped column fails the
    // comparison: 0x120 gives 0x21, 0x128 and 0x129 give 0x1/0x2, and 0x12B, 0x12C and 0x12F give
    // 0x03, 0x04 and 0x05.
    const std::string out = Settings(SettingsBoard(YarrelMemory::kDdr3,
                                                   {{"0xD24", 0x40301},
                                                    {"0xD2C", 0x60000},
                                                    {"0xD30", 0x80},
                                                    {"0xD60", 3},
                                                    {"0xCBC", 0x25},
                                                    {"0xD74", 9},
                                                    {"0xD38", (1u << 24) | (1u << 28) | (3u << 1)},
                                                    {"0xE5C", 5u << 7},
                                                    {"0xCD8", 1u << 31}},
                                                   {{"0xC0", 15},
                                                    {"0xC8", 0},
                                                    {"0xCB", 15},
                                                    {"0xCC", 0},
                                                    {"0xCF", 15},
                                                    {"0x100", 0x12},
                                                    {"0x109", 0x34},
                                                    {"0x120", 0x21},
                                                    {"0x128", 1},
                                                    {"0x129", 2},
                                                    {"0x12B", 3},
                                                    {"0x12C", 4},
                                                    {"0x12F", 5}}));
    // Compared whole, so row order and the blanks that pad cells at the end of a row count too.
    const std::string expected =
        "Yarrel Channel A Bit[31:0] MC Setting:\n"
        "  MEM DLL: ON    SCRAMBLE: OFF   \n"
        "  =========+==== DQ ==+=== QS ===+== CLK =+== ADDR ==+== CMD =="
        "\n  P-TERM   :   080 Ohm   080 Ohm   "
        "\n  N-TERM   :   OPEN      OPEN      "
        "\n  P-DRIVE  :   060 Ohm   060 Ohm   040 Ohm   040 Ohm   "
        "\n  N-DRIVE  :   060 Ohm   060 Ohm   040 Ohm   040 Ohm   "
        "\n  YCLK Edge:   01+16     00+18     01        00        01   (1/4 HCLK)"
        "\n  WRITE DLY:   0x21      0x1/0x2   0x03      0x04      0x05"
        "\n  READ  DLY:   0x12      off/0x34"
        "\n  PSTR_OFF :   0x03(A)   0x00(m)   0x00      0x00"
        "\n  NSTR_OFF :   0x00(m)   0x00(m)   0x05      0x05"
        "\n  MC VREF  :   50%       50%       "
        "\n  MEM DRIVE:   040 Ohm   040 Ohm   "
        "\n  MEM ODT  :   ODT OFF   ODT OFF   "
        "\n";
    EXPECT_EQ(out, expected);
}

// GDDR5 in the three strobe modes: the speed or strobe line, one termination cell and no READ DLY
// row in mode 0, the TX delay of the strobe-mode register once a training microcode is loaded
// (else of F2 0xC78), and the DRAM VREF of F2 0xE30 or of the strobe-mode register.
struct StrobeCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // characters GoogleTest accepts in a name.
    const char* name;
    Registers f2;
    Registers indexed;
    // Fragments that must occur somewhere in the screen; one that starts with a newline also pins
    // its text to the start of a row.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class YRStrobeModes : public ::testing::TestWithParam<StrobeCase> {};

TEST_P(YRStrobeModes, Gddr5Screen)
{
    const StrobeCase& c = GetParam();
    const std::string out = Settings(SettingsBoard(YarrelMemory::kGddr5, c.f2, c.indexed));
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    // GDDR5 shows MEM PLL where the DDR3 screen shows MEM DLL.
    EXPECT_EQ(out.rfind("Yarrel Channel A Bit[31:0] MC Setting:\n  MEM PLL: ", 0), 0u) << out;
    EXPECT_NE(out.find("  =========+==== DQ ==+= WCK/QS =+== CLK =+== ADDR ==+== CMD =="),
              std::string::npos);
    EXPECT_EQ(out.find("YCLK Edge"), std::string::npos);
    for (const std::string& text : c.present) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    }
    for (const std::string& text : c.absent) {
        EXPECT_EQ(out.find(text), std::string::npos) << text << "\n" << out;
    }
}

// Bit 21 of F2 0xE08. The cases that set it expect a STROBE MODE line; Mode0 leaves it clear and
// expects the speed line.
constexpr std::uint32_t kStrobeOn = 1u << 21;

// Mode0's write delays are shown Gray-decoded, unlike DDR3's: 2 (010) becomes 3, 6 (110) becomes 4
// and 4 (100) becomes 7. With equal 0xE64 words, 2 from bit 24 of 0xE68 gives the LOW mode, which
// reads 0xE58, and 7 gives the HIGH mode, which reads 0xE54. In those two registers bit 8 picks 50
// over 70 percent and the four bits from bit 4 hold the VREF step, so 6 shows as +6. In Mode0 the
// step 0xE of 0xE30 is a signed nibble and shows as -2.
const StrobeCase kStrobeCases[] = {
    {"Mode0",
     {{"0xE54", 6u << 4},
      {"0xE68", 7u << 24},
      {"0xD24", 3u << 8},
      {"0xE30", (1u << 3) | (1u << 23) | (0xEu << 4)},
      {"0xE08", (1u << 24) | (2u << 6)}},
     {{"0x12B", 0x2}, {"0x12C", 0x6}, {"0x12F", 0x4}, {"0xB", 2}},
     {"  HIGH SPEED MODE (HCLK >= 400 Mhz)\n",
      "\n  P-TERM   :   080 Ohm   \n  N-TERM   :   OPEN      \n",
      "\n  WRITE DLY:                       0x03      0x04       0x07",
      "\n  MEM VREFD:   50%(-2)   50%(-2)   VREFC     VREFC      VREFC\n",
      "\n  MEM ODT  :   ODT OFF   030(+2)   "},
     {"READ  DLY", "STROBE MODE"}},
    {"Mode1NoMicrocode",
     {{"0xE08", kStrobeOn},
      {"0xE64", 5u << 16},
      {"0xE68", 2u << 24},
      {"0xC78", (5u << 2) | (1u << 10) | (3u << 16)},
      {"0xE58", 1u | (1u << 8)}},
     {},
     {"  STROBE MODE LOW (<225M) : TX_DELAY=5.1.0.c\n", "\n  READ  DLY:   0x00      off/0x00",
      "\n  MEM VREFD:   VREFD     VREFD     VREFC"},
     {"SPEED MODE"}},
    {"Mode1WithMicrocode",
     {{"0xE08", kStrobeOn},
      {"0xE64", 5u << 16},
      {"0xE68", 2u << 24},
      {"0xE58", (2u << 2) | (7u << 12) | (1u << 8) | (6u << 4)}},
     {{"0x9F", 0x0105}},
     {"  STROBE MODE LOW (<225M) : TX_DELAY=2.0.1.7\n",
      "\n  MEM VREFD:   50%(+6)   50%(+6)   VREFC"},
     {}},
    {"Mode2",
     {{"0xE08", kStrobeOn},
      {"0xE64", 5u << 16},
      {"0xE68", 7u << 24},
      {"0xE54", (1u << 2) | (1u << 10) | (15u << 16)}},
     {{"0x9F", 0x0105}},
     {"  STROBE MODE HIGH (>=225M) : TX_DELAY=1.1.0.0\n",
      "\n  MEM VREFD:   70%(+0)   70%(+0)   VREFC"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Modes, YRStrobeModes, ::testing::ValuesIn(kStrobeCases),
                         [](const ::testing::TestParamInfo<StrobeCase>& mode) {
                             return std::string(mode.param.name);
                         });

// Cells the screen does not reach through its registers.
TEST(YRSettings, SettingFieldsAndTxDelayCode)
{
    StartedYarrel(SettingsBoard(YarrelMemory::kDdr3));
    const CYarrelMcControl& control = McControl();
    struct Cell {
        std::uint32_t value, side, kind;
        const char* text;
    };
    // The results depend on side as well as value: under kind 1, 6 is 40 ohms on side 0 but open
    // on side 1. Kind 6 fits 5.625 - 0.375 * value percent: 0 prints +5.62 and 0x1F gives 5.625 -
    // 11.625 = -6.00. A kind outside the known ones, here 8, prints nothing.
    const Cell cells[] = {
        {0, 0, 1, "OPEN      "},
        {6, 0, 1, "040 Ohm   "},
        {6, 1, 1, "OPEN      "},
        {9, 1, 1, "050 Ohm   "},
        {16, 0, 1, "OPEN      "},
        {7, 0, 2, "060 Ohm   "},
        {9, 1, 2, "040 Ohm   "},
        {0, 0, 2, "OPEN      "},
        {0xAB, 0, 3, "0xab"},
        {0, 0, 4, "040 Ohm   "},
        {0, 0, 5, "ODT OFF   "},
        {0x1F, 0, 6, "-6.00% "},
        {0x00, 0, 6, "+5.62% "},
        {5, 0, 7, "(A)   "},
        {2, 0, 7, "(M)   "},
        {4, 0, 7, "(m)   "},
        {1, 0, 8, ""},
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(CapturedStdout([&] {
                      control.PrintSettingField(cell.value, cell.side, cell.kind);
                      // The cells end without a newline, so the text is pushed out while the
                      // capture is still running; left in the buffer it could turn up in the next
                      // cell's capture.
                      std::fflush(stdout);
                  }),
                  cell.text)
            << cell.value << " " << cell.kind;
    }
    // The code joins the four digits of the screen's TX_DELAY as a << 6 | b << 5 | c << 4 | d.
    // Here 5.1.0.c gives 0x140 + 0x20 + 0xC = 0x16C; the c agrees with 15 less the 3 held from bit
    // 16, as Mode2's 15 there shows as 0.
    EXPECT_EQ(CYarrelMcControl::TxDelayCode((5u << 2) | (1u << 10) | (3u << 16)), 0x16Cu);
    EXPECT_EQ(CYarrelMcControl::TxDelayCode(7u << 12), 0x17u);
}

TEST(YRSettings, VrefPercentages)
{
    struct Case {
        std::uint32_t d30, d24, f7c, data, strobe;
    };
    // With bit 7 of 0xD30 set, bit 0 of 0xD24 chooses 50 or 70 percent for both data and strobe.
    // With bits 7 and 16 clear both read 0. With bit 16 set instead, 0xF7C gives the two separate
    // values, 60 and 50.
    const Case cases[] = {
        {0x80, 1, 0, 50, 50},
        {0x80, 0, 0, 70, 70},
        {0, 0, 0, 0, 0},
        {1u << 16, 0, (1u << 16) | (3u << 5) | (2u << 1), 60, 50},
    };
    StartedYarrel(SettingsBoard(YarrelMemory::kDdr3));
    for (const Case& c : cases) {
        // All four banks get the same words, so the answer does not hang on which DCT is selected,
        // and rewriting all three registers leaves nothing of the case before.
        for (std::uint32_t bank = 0; bank < 4; ++bank) {
            Dram().Function2().Poke(bank, 0xD30, c.d30);
            Dram().Function2().Poke(bank, 0xD24, c.d24);
            Dram().Function2().Poke(bank, 0xF7C, c.f7c);
        }
        EXPECT_EQ(McControl().ReadVrefPercent(0), c.data) << c.d30 << " " << c.f7c;
        EXPECT_EQ(McControl().ReadVrefPercent(1), c.strobe) << c.d30 << " " << c.f7c;
    }
}

// The offsets of the four channels: MCD 0 with offsets of its own for D1 (IO-debug word 1 bit 0),
// MCD 1 without.
class YROffsets : public YarrelBoards {
protected:
    void SetUp() override { StartedYarrel(SettingsBoard(GetParam())); }
    static std::uint32_t F2(std::uint32_t bank, std::uint32_t reg)
    {
        return Dram().Function2().Peek(bank, reg);
    }
    static std::uint32_t Indexed(std::uint32_t bank, std::uint32_t index)
    {
        return Dram().Function2().PeekIndexed(bank, index);
    }
    static std::string Shown()
    {
        return CapturedStdout([] { EXPECT_TRUE(McControl().ShowTrainingOffsets()); });
    }
    // The three selectors that reaching a channel's registers can move. Tests compare them before
    // and after a call to prove that the control puts them back.
    static std::array<std::uint32_t, 3> Selection()
    {
        CGraphicsDevice& device = YarrelBoard::Device();
        return {Dram().Function1().Dword(kYrDctSelect), device.MMRegRead32(kYrMcConfig),
                device.MMRegRead32(kYrTileSelect)};
    }
    // MC_ARB_RAMCFG bit 8 in every copy.
    static void SixtyFourBitChannels()
    {
        // Replaces the whole word in each copy, so the width reads the same whichever copy is
        // selected.
        for (std::uint32_t copy = 0; copy < sim::YarrelDramControllerBlocks::kMcCopies; ++copy) {
            Dram().PokeMc(copy, 0x9D8, 0x100);
        }
    }
    // Sets selectors to unusual values, so that a call which restored some default instead of the
    // earlier state would be noticed. It returns what the registers read back, not the constants
    // written.
    static std::array<std::uint32_t, 3> OddSelection()
    {
        Dram().Function1().SetDword(kYrDctSelect, 0x284);
        YarrelBoard::Device().MMRegWrite32(kYrMcConfig, 0x21);
        YarrelBoard::Device().MMRegWrite32(kYrTileSelect, 0x204);
        return Selection();
    }
};

TEST_P(YROffsets, TableOfEveryChannel)
{
    // Word 1 belongs to D0 and word 9 to D1. TX DQ has its magnitude in bits 31:24 and its sign in
    // bit 10, TX DBI in bits 23:16 and bit 2; a set sign bit means positive. The 5 is therefore
    // bit 0 plus TX DBI's sign, giving +0x11, while word 9 has no sign bits and shows -0x09 and
    // -0x22.
    Dram().Function2().PokeIndexed(kTile0Bank, 1, (3u << 24) | (1u << 10) | (0x11u << 16) | 5);
    Dram().Function2().PokeIndexed(kTile0Bank, 9, (9u << 24) | (0x22u << 16));
    Dram().Function2().Poke(kTile0Bank, kPadsD1,
                            3 | (5u << 2) | (1u << 8) | (6u << 10) | (1u << 16) | (7u << 18));
    Dram().Function2().Poke(kTile0Bank, kPadsD0, (3u << 16) | (8u << 18));
    const auto before = OddSelection();
    // Channels 2 and 3 have zero registers: the TX rows show -0x00 because a clear sign bit reads
    // as negative, and the RX rows show N/A because the present bit is clear.
    EXPECT_EQ(Shown(),
              "           CH0   CH1   CH2   CH3\n\n"
              "DQTX:     0x03 -0x09 -0x00 -0x00\n"
              "DBITX:    0x11 -0x22 -0x00 -0x00\n"
              "DQRX:     0x05 -0x06   N/A   N/A\n"
              "DBIRX:   -0x07  0x08   N/A   N/A\n\n");
    EXPECT_EQ(Selection(), before);
    // 64-bit channels: no channel map.
    SixtyFourBitChannels();
    EXPECT_EQ(Shown(), "        \n\nDQTX:   \nDBITX:  \nDQRX:   \nDBIRX:  \n\n");
}

// Each mode's fields per sub-channel: values {-3, 5} on MCD 0 and {0, 7} on MCD 1; a value of 0
// is stored positive. TX DBI shares the IO-debug words with TX DQ, RX DQ the pad controls with
// RX DBI, as the table shows them.
struct OffsetCase {
    std::uint32_t mode;
    // The label is eight characters wide, and four cells of six follow it, which is why 32
    // characters are compared.
    const char* row;
    std::uint32_t word;  // IO-debug word field's low bit and sign bit, or 0 for the pads
    std::uint32_t signBit;
};

TEST_P(YROffsets, EachModeReachesItsFieldAndRow)
{
    const OffsetCase cases[] = {
        {0, "DQTX:   ", 24, 10},
        {1, "DBITX:  ", 16, 2},
        {2, "DQRX:   ", 0, 0},
        {3, "DBIRX:  ", 0, 0},
    };
    for (const OffsetCase& c : cases) {
        // Both banks start from zero for each mode, so the checks below can compare whole words
        // and no offset of the previous mode remains.
        for (const std::uint32_t bank : {kTile0Bank, kTile1Bank}) {
            for (const std::uint32_t reg : {kPadsD0, kPadsD1}) {
                Dram().Function2().Poke(bank, reg, 0);
            }
            Dram().Function2().PokeIndexed(bank, 1, 0);
            Dram().Function2().PokeIndexed(bank, 9, 0);
        }
        const auto before = OddSelection();
        // The first entry is the number of channels, followed by one offset for each.
        const std::int32_t values[] = {4, -3, 5, 0, 7};
        ASSERT_TRUE(McControl().SetChannelOffsets(c.mode, values)) << c.mode;
        EXPECT_EQ(Selection(), before);
        if (c.word != 0) {
            // For mode 0, -3 on channel 0 gives 0x03000001: magnitude 3, sign bit clear, and bit 0
            // set because setting offsets also turns on D1's own values.
            EXPECT_EQ(Indexed(kTile0Bank, 1), (3u << c.word) | 1) << c.mode;
            EXPECT_EQ(Indexed(kTile0Bank, 9), (5u << c.word) | (1u << c.signBit)) << c.mode;
            EXPECT_EQ(Indexed(kTile1Bank, 1), (1u << c.signBit) | 1) << c.mode;
            EXPECT_EQ(Indexed(kTile1Bank, 9), (7u << c.word) | (1u << c.signBit)) << c.mode;
        } else {
            // D0's two RX fields both lie in 0xDD4, at byte 0 for RX DQ and byte 2 for RX DBI.
            const unsigned low = c.mode == 2 ? 0 : 16;
            // D1's RX DQ is the second byte of the D1 pads, its RX DBI the third byte of D0's.
            const std::uint32_t d1Reg = c.mode == 2 ? kPadsD1 : kPadsD0;
            const unsigned d1Low = c.mode == 2 ? 8 : 16;
            // -3 is stored as 3 << 2 with the present bit, 0x0D; 5 adds the sign bit and becomes
            // 0x17. A 0 leaves 3, present and positive, so it shows as 0x00 and not as N/A.
            EXPECT_EQ(F2(kTile0Bank, kPadsD1) >> low & 0xFF, (3u << 2) | 1) << c.mode;
            EXPECT_EQ(F2(kTile0Bank, d1Reg) >> d1Low & 0xFF, (5u << 2) | 3) << c.mode;
            EXPECT_EQ(F2(kTile1Bank, kPadsD1) >> low & 0xFF, 3u) << c.mode;
            EXPECT_EQ(F2(kTile1Bank, d1Reg) >> d1Low & 0xFF, (7u << 2) | 3) << c.mode;
            // The pad modes set bit 0 of IO-debug word 1 too, and touch nothing else in it.
            EXPECT_EQ(Indexed(kTile0Bank, 1), 1u) << c.mode;
        }
        const std::string shown = Shown();
        const std::size_t row = shown.find(c.row);
        ASSERT_NE(row, std::string::npos);
        EXPECT_EQ(shown.substr(row, 32), std::string(c.row) + " -0x03  0x05  0x00  0x07") << c.mode;
    }
}

TEST_P(YROffsets, RefusedBeforeAnyWrite)
{
    // Marker values in the words that channel 0's offsets would go to. Several refusals below have
    // their bad value in a later channel, so writing channel by channel while checking would
    // disturb the markers.
    Dram().Function2().PokeIndexed(kTile0Bank, 1, 0x1234);
    Dram().Function2().Poke(kTile0Bank, kPadsD1, 0x5678);
    struct Refusal {
        std::uint32_t mode;
        std::array<std::int32_t, 5> values;
    };
    const Refusal refusals[] = {
        {0, {3, 1, 2, 3, 0}},     // one channel short
        {0, {5, 1, 2, 3, 4}},     // one too many
        {0, {-4, 1, 2, 3, 4}},    // a negative count
        {0, {4, 1, 256, 3, 4}},   // wider than TX DQ's byte
        {1, {4, 1, 2, -256, 4}},  // wider than TX DBI's byte
        {2, {4, 64, 2, 3, 4}},    // wider than RX DQ's six bits
        {3, {4, 1, 2, 3, -64}},   // wider than RX DBI's six bits
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(McControl().SetChannelOffsets(r.mode, r.values.data())) << r.values[0];
    }
    EXPECT_FALSE(McControl().SetChannelOffsets(0, nullptr));
    EXPECT_EQ(Indexed(kTile0Bank, 1), 0x1234u);
    EXPECT_EQ(F2(kTile0Bank, kPadsD1), 0x5678u);
    // The widest values fit; a mode past 3 writes nothing.
    const std::int32_t widest[] = {4, -255, 255, -63, 63};
    EXPECT_TRUE(McControl().SetChannelOffsets(0, widest));
    EXPECT_EQ(Indexed(kTile0Bank, 1) >> 24, 255u);
    const std::int32_t widestPads[] = {4, -63, 63, -63, 63};
    EXPECT_TRUE(McControl().SetChannelOffsets(2, widestPads));
    EXPECT_EQ(F2(kTile1Bank, kPadsD1) & 0xFF, (63u << 2) | 1);
    EXPECT_EQ(F2(kTile1Bank, kPadsD1) >> 8 & 0xFF, (63u << 2) | 3);
    const std::uint32_t pads = F2(kTile0Bank, kPadsD1);
    const std::int32_t small[] = {4, 1, 1, 1, 1};
    // An unknown mode still returns true as long as the list itself is acceptable, so the result
    // alone does not show that anything was written.
    EXPECT_TRUE(McControl().SetChannelOffsets(4, small));
    EXPECT_EQ(F2(kTile0Bank, kPadsD1), pads);
}

// Without a channel map the expected count is 0: a list holding just that count succeeds and
// changes no selection, while a count of 1 is refused.
TEST_P(YROffsets, NoChannelMapTakesOnlyAnEmptyList)
{
    SixtyFourBitChannels();
    const auto before = OddSelection();
    const std::int32_t none[] = {0};
    EXPECT_TRUE(McControl().SetChannelOffsets(0, none));
    EXPECT_EQ(Selection(), before);
    const std::int32_t one[] = {1, 5};
    EXPECT_FALSE(McControl().SetChannelOffsets(0, one));
}

TEST_P(YROffsets, OneChannelIntoTheSelectedDct)
{
    // D1's TX DBI leaves D0's bits 7:0 of the pads; RX DQ of D1 likewise.
    Dram().Function2().Poke(kTile1Bank, kPadsD1, 0xA5);
    // SetChannelOffset does not choose the DCT itself; it writes to the one selected here, which
    // holds channels 2 and 3. Its channel argument then settles the sub-channel: 3 goes to D1 and
    // 2 to D0.
    McControl().SelectChannel(1);
    McControl().SetChannelOffset(2, 3, -2);
    // -2 becomes 2 << 2 | 1 = 9 in the second byte, so the word reads 0x09A5 with D0's byte
    // intact.
    EXPECT_EQ(F2(kTile1Bank, kPadsD1), 0xA5u | (((2u << 2) | 1) << 8));
    // Outside its field the magnitude is clipped.
    McControl().SetChannelOffset(0, 2, 1000);
    // Unlike SetChannelOffsets, which refuses 256, the single-channel call cuts 1000 down to 255
    // and writes it as a positive offset.
    EXPECT_EQ(Indexed(kTile1Bank, 1), (255u << 24) | (1u << 10) | 1);
}

INSTANTIATE_TEST_SUITE_P(Boards, YROffsets, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
