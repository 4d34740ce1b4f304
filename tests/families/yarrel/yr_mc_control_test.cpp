// The Yarrel memory-controller control through the PRAVIK_MC_ exports on simulated Yarrel DDR3
// and GDDR5 boards: the memory it detects, the configuration items, the register table and its
// lists, the selection given back, the DCT bank each parameter write reaches and the parameter
// ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The fixture boots a board with known register contents, drives the memory-controller exports,
// and then looks straight into the simulated DCT banks and MC copies to see where values landed.
// Much of this hardware sits behind selection registers, so a call can work and still reach the
// wrong bank or leave the selection moved; many tests save the selection, act and compare. Where
// an output may have to stay untouched, it is first filled with this marker. The tests run on both
// memory types, and Gddr5() picks the expected value where the boards differ.
constexpr std::uint32_t kNone = 0xDEADBEEF;
// SetAdj and SetWdly print this to standard output. The tests compare the whole captured text,
// line breaks included.
constexpr char kSyncMessage[] = "\n\nMCLK and YCLK Synchronized !\n\n";

// CHMAP: four channels, hash nibbles 1-3; CHREMAP "A0A1B0B1"; RAMCFG: banks 1, rank, rows 3,
// columns 2, 32-bit channels; bank map nibbles B-F; F2 0xE00 type and vendor of the board.
YarrelBoard McBoard(YarrelMemory memory)
{
    YarrelBoard board = YarrelApuBoard(memory);
    board.registers = {{"0x809", 0x12345}, {"0x150A", 0x200}};
    // These keys are register indexes, while the exports take byte offsets four times as large:
    // 0x801 is reached as 0x2004 and 0x9D8 as 0x2760.
    board.block["mc_registers"] = {
        {"0x801", 0x2321}, {"0x802", 0x688}, {"0x9D8", 0x9D}, {"0x9D7", 0xFEDCB}};
    const bool gddr5 = memory == YarrelMemory::kGddr5;
    // The top digit of 0xE00 is the memory type and bits 11:8 are the vendor: 0x50000F00 is GDDR5
    // from vendor 15, 0x30000300 is DDR3 from vendor 3.
    board.block["d18f2"] = {{"0xE00", gddr5 ? 0x50000F00 : 0x30000300},
                            {"0xE04", gddr5 ? 0x00001234 : 0x00000A64},
                            {"0xE08", 0x18}};
    return board;
}

// F2 and Indexed name their bank and read the simulator directly, so they neither depend on the
// selected DCT nor change it. The control's own accesses go to the selected one, and comparing the
// two views shows whether a write reached the intended bank.
class YRMc : public McBoardTest<YarrelBoard, YarrelBoards> {
protected:
    void SetUp() override { Start(McBoard(GetParam())); }
    static sim::YarrelDramControllerBlocks& Dram() { return YarrelDram(); }
    static CYarrelMcControl& Control() { return YarrelMc(); }
    static std::uint32_t F2(std::uint32_t bank, std::uint32_t reg)
    {
        return Dram().Function2().Peek(bank, reg);
    }
    static std::uint32_t Indexed(std::uint32_t bank, std::uint32_t index)
    {
        return Dram().Function2().PeekIndexed(bank, index);
    }
    bool Gddr5() const { return GetParam() == YarrelMemory::kGddr5; }
    // Odd values in the three selection registers, for operations that must give them back.
    struct Selection {
        std::uint32_t dct;
        std::uint32_t mcConfig;
        std::uint32_t tile;
    };
    // Returns what the registers hold after the writes, not the constants, so a bit that a
    // register does not keep cannot upset the later comparison. Call it after other setup and
    // right before the operation under test.
    Selection SetOddSelection() const
    {
        Dram().Function1().SetDword(kYrDctSelect, 0x284);
        SetReg(kYrMcConfig, 0x21);
        SetReg(kYrTileSelect, 0x204);
        return ReadSelection();
    }
    Selection ReadSelection() const
    {
        return {Dram().Function1().Dword(kYrDctSelect), Reg(kYrMcConfig), Reg(kYrTileSelect)};
    }
    static void ExpectSelection(const Selection& got, const Selection& expected)
    {
        EXPECT_EQ(got.dct, expected.dct);
        EXPECT_EQ(got.mcConfig, expected.mcConfig);
        EXPECT_EQ(got.tile, expected.tile);
    }
};

TEST_P(YRMc, ConstructionDetectsTheMemoryAndKeepsTheSelection)
{
    // Bit 0 off, bits 7 and 9 on; the DCT and the MCD select given back after the detection.
    EXPECT_EQ(Dram().Function1().Dword(kYrDctSelect), 0x280u);
    EXPECT_EQ(Dram().SelectedBank(), kYrStartBank);
    EXPECT_EQ(Reg(kYrTileSelect), 0u);
    const YarrelMemoryConfig& memory = Control().Memory();
    char chip[16] = {};
    ASSERT_TRUE(Control().GetChipName(chip));
    EXPECT_STREQ(chip, "Yarrel");
    // RAMCFG 0x9D splits into bank code 1, rank bit 1, row code 3 and column code 2. Rows add 10
    // to their code and columns add 8, which gives 13 and 10.
    EXPECT_EQ(memory.geometry.rowBits, 13u);
    EXPECT_EQ(memory.geometry.columnBits, 10u);
    // Hash nibbles are stored with 8 added: the third CHMAP nibble, 3, becomes 11, and the fifth
    // bank nibble, 0xF, becomes 23.
    EXPECT_EQ(memory.hashBits[2], 11u);
    EXPECT_EQ(memory.bankHashBits[4], 0xFu + 8);
    if (Gddr5()) {
        EXPECT_STREQ(memory.memoryType, "GDDR5");
        EXPECT_STREQ(memory.vendorName, "MICRON");
        // MR0 0x1234: CAS bits 6:3 + 5, WL bits 2:0, WR bits 15:8 + 4.
        EXPECT_EQ(memory.latencies.casLatency, 6u + 5);
        EXPECT_EQ(memory.latencies.writeLatency, 4u);
        EXPECT_EQ(memory.latencies.writeRecovery, 0x12u + 4);
    } else {
        EXPECT_STREQ(memory.memoryType, "DDR3");
        EXPECT_STREQ(memory.vendorName, "ELPIDA");
        // MR0 0xA64: bit 2 + 8, bits 6:4 = 6; MR2 0x18: bits 5:3 = 3.
        EXPECT_EQ(memory.latencies.casLatency, 8u + 6 + 4);
        EXPECT_EQ(memory.latencies.writeLatency, 3u + 5);
        EXPECT_EQ(memory.latencies.burstCode, 3u);
    }
}

TEST_P(YRMc, ConfigurationItems)
{
    // Items 4 and 5 fit the 0x12345 in register 0x809: the low half 0x2345 shifted left by 24
    // leaves 0x45000000 in 32 bits, and the high half 1 shifted the same way, with the lower 24
    // bits filled, is 0x1FFFFFF. Item 20 is the vendor code from F2 0xE00.
    const std::uint32_t expected[][2] = {{1, 0x200},
                                         {3, 4u << 9},
                                         {4, 0x45000000},
                                         {5, 0x1FFFFFF},
                                         {6, 10},
                                         {7, 13},
                                         {8, 4},
                                         {9, 3},
                                         {10, 1},
                                         {11, 32},
                                         {12, 9},
                                         {13, 10},
                                         {14, 11},
                                         {15, 0xB + 8},
                                         {19, 0xF + 8},
                                         {20, Gddr5() ? 15u : 3u},
                                         {21, Gddr5() ? 5u : 48u}};
    for (const auto& [item, value] : expected) {
        std::uint32_t got = kNone;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, item, &got), 0u) << item;
        EXPECT_EQ(got, value) << item;
    }
    // An unknown item fails and leaves the caller's word alone, so the marker must survive.
    for (const std::uint32_t item : {0u, 2u, 22u}) {
        std::uint32_t got = kNone;
        EXPECT_NE(PRAVIK_MC_GetConfig(handle, item, &got), 0u) << item;
        EXPECT_EQ(got, kNone) << item;
    }
    EXPECT_NE(PRAVIK_MC_SetConfig(handle, 1, 0), 0u);
}

// A CHMAP field of 6, 7 or 8 names 10, 12 or 16 channels; four DCTs hold 8 at most.
TEST_P(YRMc, ChannelCountAndChannelText)
{
    const std::uint32_t fields[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 3},
                                       {5, 6}, {6, 8}, {7, 8}, {8, 8}, {15, 8}};
    for (const auto& [field, count] : fields) {
        // The channel field is bits 15:12 of CHMAP. Changing it after start changes the answer, so
        // the count comes from the register at the time of the call, not from the memory detected
        // at construction.
        Dram().PokeMc(0, 0x801, field << 12);
        std::uint32_t got = 0;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, 8, &got), 0u);
        EXPECT_EQ(got, count) << field;
    }
    char text[PRAVIK_MC_TEXT_SIZE];
    Dram().PokeMc(0, 0x801, 0x2000);
    // The text has two characters per channel: field 2 gives four channels and 8 characters, field
    // 8 gives the limit of eight channels and 16 characters.
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "A0A1B0B1");
    Dram().PokeMc(0, 0x801, 0x8000);
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_EQ(std::strlen(text), 16u);
    // 64-bit channels: the control writes nothing, the export gives an empty text.
    Dram().PokeMc(0, 0x9D8, 0x100);
    // Bit 8 of register 0x9D8 makes the channels 64 bits wide; the board's own 0x9D has it clear.
    // The fill tells a text left alone from one that was emptied.
    std::memset(text, 'x', sizeof text);
    ASSERT_TRUE(Control().GetChannel(text));
    EXPECT_EQ(text[0], 'x');
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_NE(PRAVIK_MC_SetChannel(handle, "A0"), 0u);
}

TEST_P(YRMc, RegisterTableLookups)
{
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    ASSERT_EQ(PRAVIK_MC_RegOffToName(handle, 0x27EC, 0xF, 0, name), 0u);
    EXPECT_STREQ(name, "MC_ARB_TCCDL4");
    std::uint32_t offset = 0;
    // Two register names share offset 0x27EC, so a name turned into an offset and back can come
    // out as the other name. The lower-case spelling is accepted here.
    ASSERT_EQ(PRAVIK_MC_RegNameToOff(handle, "mc_arb_wcdr", &offset), 0u);
    EXPECT_EQ(offset, 0x27ECu);
    EXPECT_NE(PRAVIK_MC_RegNameToOff(handle, "MC_ARB_NONE", &offset), 0u);
    EXPECT_NE(PRAVIK_MC_RegGroupNameToOff(handle, "unknown group", &offset, 1), 0u);
    EXPECT_NE(PRAVIK_MC_RegOffToGroupName(handle, 0x2760, 1, name), 0u);
    // The crossbar rows are GDDR5's only.
    EXPECT_EQ(PRAVIK_MC_RegOffToName(handle, 0x3230, 0x201, 0, name) == 0u, Gddr5());
    struct ListCase {
        std::uint32_t count;
        std::uint32_t includeAll;
        std::uint32_t listed;
    };
    // The incoming count limits the rows looked at, not the rows returned. With 9 and no
    // includeAll, two of the first nine rows are skipped and 7 come back, although the table has
    // at least 10 that qualify. The GDDR5 table is eight rows longer in both modes.
    const ListCase cases[] = {{5, 0, 5},
                              {9, 0, 7},
                              {9, 1, 9},
                              {64, 0, Gddr5() ? 18u : 10u},
                              {64, 1, Gddr5() ? 22u : 14u}};
    for (const ListCase& c : cases) {
        std::vector<std::uint32_t> offsets(c.count, kNone);
        std::vector<std::uint32_t> selectors(c.count, kNone);
        // The export replaces the count with the number listed, so it is set afresh for each case.
        std::uint32_t count = c.count;
        ASSERT_EQ(
            PRAVIK_MC_GetRegList(handle, offsets.data(), selectors.data(), c.includeAll, &count),
            0u);
        EXPECT_EQ(count, c.listed) << c.count << " " << c.includeAll;
    }
}

TEST_P(YRMc, ListsAndGroupsGiveTheSelectionBack)
{
    // Copy 1 now differs from copy 0, so the 0x9D read below shows that selector 0xF reads copy 0.
    Dram().PokeMc(1, 0x9D8, 0x1111);
    const Selection before = SetOddSelection();
    // The third offset, 0x1234, cannot be read. The call stops there with an error, the count
    // tells that two values were filled in, and the later entries are not reached.
    const std::uint32_t offsets[] = {0x2004, 0x2760, 0x1234, 0x2008};
    const std::uint32_t selectors[] = {0xF, 0xF, 0xF, 0xF};
    std::uint32_t values[4] = {kNone, kNone, kNone, kNone};
    std::uint32_t count = 4;
    EXPECT_NE(PRAVIK_MC_ReadRegList(handle, offsets, selectors, 0, values, &count), 0u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(values[0], 0x2321u);
    EXPECT_EQ(values[1], 0x9Du);
    EXPECT_EQ(values[2], kNone);
    ExpectSelection(ReadSelection(), before);
    // The list ends at the caller's count.
    count = 1;
    values[1] = kNone;
    ASSERT_EQ(PRAVIK_MC_ReadRegList(handle, offsets, selectors, 0, values, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(values[1], kNone);

    std::uint32_t groupOffsets[2] = {kNone, kNone};
    std::uint32_t groupSelectors[2] = {kNone, kNone};
    count = 2;
    ASSERT_EQ(
        PRAVIK_MC_WriteRegGroup(handle, 0x2760, 0x55, groupOffsets, groupSelectors, 0, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(groupOffsets[0], 0x2760u);
    EXPECT_EQ(groupSelectors[0], 0xFu);
    // Selector 0xF writes every MCD of the current channel.
    for (std::uint32_t copy = 0; copy < sim::YarrelDramControllerBlocks::kMcCopies; ++copy) {
        EXPECT_EQ(Dram().PeekMc(copy, 0x9D8), 0x55u) << copy;
    }
    ExpectSelection(ReadSelection(), before);
    // With no room in the arrays even the unknown group is a success. With room for two, the same
    // group is an error and the count goes back to 0.
    count = 0;
    EXPECT_EQ(
        PRAVIK_MC_ReadRegGroup(handle, 0x1234, groupOffsets, groupSelectors, 0, values, &count),
        0u);
    count = 2;
    EXPECT_NE(
        PRAVIK_MC_ReadRegGroup(handle, 0x1234, groupOffsets, groupSelectors, 0, values, &count),
        0u);
    EXPECT_EQ(count, 0u);
    ExpectSelection(ReadSelection(), before);
}

// On GDDR5 the crossbar rows of one MCC reach that MCC's copy alone; the DDR3 table has no such
// rows and writes nothing.
TEST_P(YRMc, CrossbarRowsWriteTheirMcc)
{
    const Selection before = SetOddSelection();
    const std::uint32_t offsets[] = {0x3230, 0x322C};
    // The third hex digit is the MCC: 0x201 goes to copy 2 and 0x301 to copy 3. The byte offsets
    // 0x3230 and 0x322C are registers 0xC8C and 0xC8B.
    const std::uint32_t selectors[] = {0x201, 0x301};
    const std::uint32_t values[] = {0xA2, 0xB3};
    std::uint32_t count = 2;
    EXPECT_EQ(PRAVIK_MC_WriteRegList(handle, offsets, selectors, values, &count) == 0u, Gddr5());
    EXPECT_EQ(count, Gddr5() ? 2u : 0u);
    for (std::uint32_t copy = 0; copy < 4; ++copy) {
        EXPECT_EQ(Dram().PeekMc(copy, 0xC8C), Gddr5() && copy == 2 ? 0xA2u : 0u) << copy;
        EXPECT_EQ(Dram().PeekMc(copy, 0xC8B), Gddr5() && copy == 3 ? 0xB3u : 0u) << copy;
    }
    ExpectSelection(ReadSelection(), before);
}

// Channel k's DCT is bank {1, 0, 3, 2}[k]; a parameter write reaches the selected bank alone.
TEST_P(YRMc, ParameterWritesLandInTheSelectedDct)
{
    const std::uint32_t banks[] = {1, 0, 3, 2};
    // Holds the term expected in each bank, with 0 for banks not selected so far. Looking at all
    // four banks after each write catches a write that spills into another DCT as well as one that
    // misses its own.
    std::uint32_t terms[4] = {};
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        Control().DramController().SelectDct(3, channel, 1u << channel);
        ASSERT_EQ(Dram().SelectedBank(), banks[channel]);
        std::uint32_t term = channel + 5;
        std::uint32_t drive = channel + 1;
        ASSERT_EQ(PRAVIK_MC_SetTerm(handle, &term, nullptr), 0u);
        // SetAdj prints the synchronization message, which is captured here to keep it out of the
        // test output. An ASSERT that fails inside the lambda leaves the lambda alone, so the test
        // goes on to the checks below.
        CapturedStdout(
            [&] { ASSERT_EQ(PRAVIK_MC_SetAdj(handle, nullptr, &drive, nullptr, nullptr), 0u); });
        terms[banks[channel]] = term;
        for (std::uint32_t bank = 0; bank < 4; ++bank) {
            for (const std::uint32_t reg : {0xD24u, 0xD3Cu, 0xD28u, 0xD40u}) {
                EXPECT_EQ(F2(bank, reg) >> 8 & 0xF, terms[bank]) << channel << " " << bank;
            }
        }
        // The drive is repeated in all four bytes: channel 2 writes drive 3, so bank 3 holds
        // 0x03030303.
        EXPECT_EQ(Indexed(banks[channel], 0x119), drive * 0x01010101u);
    }
}

TEST_P(YRMc, ParametersRoundTrip)
{
    std::uint32_t adj[4] = {31, 15, 9, 0xD};
    std::string out = CapturedStdout(
        [&] { EXPECT_EQ(PRAVIK_MC_SetAdj(handle, &adj[0], &adj[1], &adj[2], &adj[3]), 0u); });
    EXPECT_EQ(out, kSyncMessage);
    std::uint32_t got[7] = {};
    ASSERT_EQ(PRAVIK_MC_GetAdj(handle, &got[0], &got[1], &got[2], &got[3]), 0u);
    EXPECT_EQ(got[0], 31u);
    EXPECT_EQ(got[1], 15u);
    EXPECT_EQ(got[2], 9u);
    // Bits 2:0 twice, bit 3 into bits 3 and 7.
    EXPECT_EQ(got[3], 0xDDu);
    // The low three bits of 0xD are 5 and go to bits 22:20 and 26:24. Bit 3 is held once, in bit
    // 28, and GetAdj copies it into both digits of 0xDD.
    EXPECT_EQ(F2(kYrStartBank, 0xD4C), (5u << 20) | (5u << 24) | (1u << 28));
    EXPECT_EQ(Indexed(kYrStartBank, 0x117), 9u * 0x01010101);

    std::uint32_t drv[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(PRAVIK_MC_SetDrv(handle, &drv[0], &drv[1], &drv[2], &drv[3], &drv[4]), 0u);
    ASSERT_EQ(PRAVIK_MC_GetDrv(handle, &got[0], &got[1], &got[2], &got[3], &got[4]), 0u);
    // Drives 0 and 2 read back through one field, as do drives 3 and 4, and the later argument
    // stands: 3 replaces 1 and 5 replaces 4.
    EXPECT_EQ(got[0], 3u);
    EXPECT_EQ(got[3], 5u);
    EXPECT_EQ(F2(kYrStartBank, 0xD44) >> 16 & 0xF, 3u);

    std::uint32_t str[5] = {0x0102, 0x1F1F, 0x0304, 0x1E01, 0x021D};
    // The second strength is passed as null, so its 0x1F1F is not written. A strength packs two
    // byte-sized values, and the first reads back as the third, 0x0304.
    ASSERT_EQ(PRAVIK_MC_SetStr(handle, &str[0], nullptr, &str[2], &str[3], &str[4]), 0u);
    ASSERT_EQ(PRAVIK_MC_GetStr(handle, &got[0], &got[1], &got[2], &got[3], &got[4]), 0u);
    EXPECT_EQ(got[0], 0x0304u);
    EXPECT_EQ(got[3], 0x1E01u);
    EXPECT_EQ(got[4], 0x021Du);
    // The strength update pulse ends with bits 29:28 clear.
    for (const std::uint32_t reg : {0xD38u, 0xD50u, 0xE5Cu, 0xE60u}) {
        EXPECT_EQ(F2(kYrStartBank, reg) >> 28 & 3, 0u) << reg;
    }

    std::uint32_t term[2] = {7, 9};
    ASSERT_EQ(PRAVIK_MC_SetTerm(handle, &term[0], &term[1]), 0u);
    ASSERT_EQ(PRAVIK_MC_GetTerm(handle, &got[0], &got[1]), 0u);
    EXPECT_EQ(got[0], 7u);
    // The second term does not read back as the 9 given: both come back as 7.
    EXPECT_EQ(got[1], 7u);

    std::uint32_t wdly[7] = {1, 2, 3, 4, 5, 6, 7};
    out = CapturedStdout([&] {
        EXPECT_EQ(PRAVIK_MC_SetWdly(handle, &wdly[0], &wdly[1], &wdly[2], &wdly[3], &wdly[4],
                                    &wdly[5], &wdly[6]),
                  0u);
    });
    EXPECT_EQ(out, kSyncMessage);
    ASSERT_EQ(
        PRAVIK_MC_GetWdly(handle, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5], &got[6]),
        0u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(got[i], i + 1) << i;
    }
    // Clock in byte 0 and command in bytes 2-3 of idx 0x13B; MM 0x970 bits 1:0 cleared again.
    EXPECT_EQ(Indexed(kYrStartBank, 0x13B), 0x03030001u);
    // The second delay, 2, fills bytes 0 to 2 of this word and leaves byte 3 clear.
    EXPECT_EQ(Indexed(kYrStartBank, 0x13E), 0x00020202u);
    EXPECT_EQ(Reg(0x970) & 3, 0u);
}

// With Gray-coded pads the first five write delays go in as the positions of their codes, and
// the caller gets them back.
TEST_P(YRMc, GrayCodedWriteDelays)
{
    // Bit 16 of this register switches the write delays to Gray code for this DCT.
    Dram().Function2().Poke(kYrStartBank, 0xDCC, 1u << 16);
    std::uint32_t wdly[7] = {2, 3, 4, 12, 8, 9, 10};
    CapturedStdout([&] {
        ASSERT_EQ(PRAVIK_MC_SetWdly(handle, &wdly[0], &wdly[1], &wdly[2], &wdly[3], &wdly[4],
                                    &wdly[5], &wdly[6]),
                  0u);
    });
    // The Gray code of n is n ^ (n >> 1). Position 3 has code 2, so a delay of 2 goes in as 3;
    // position 15 has code 8, so 8 goes in as 15. The last two delays, 9 and 10, pass through
    // unchanged.
    const std::uint32_t expected[7] = {3, 2, 7, 8, 15, 9, 10};
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(wdly[i], expected[i]) << i;
    }
    EXPECT_EQ(Indexed(kYrStartBank, 0x12B) & 0xFF, 3u);
    // The forward direction, from position to code: 5 ^ 2 = 7. With the flag off the value comes
    // back as it was.
    EXPECT_EQ(CYarrelMcControl::GrayCode(true, 5), 7u);
    EXPECT_EQ(CYarrelMcControl::GrayCode(false, 0x10), 16u);
}

TEST_P(YRMc, TransmitAndReceiveOffsets)
{
    // Offsets travel as signed values in unsigned words, so the cast keeps the two's complement
    // pattern. The register holds the magnitude, 200, in its top byte.
    std::uint32_t tx = static_cast<std::uint32_t>(-200);
    std::uint32_t rx = 63;
    std::uint32_t dbi = 255;
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, &rx, &dbi), 0u);
    std::uint32_t got[3] = {};
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, &got[0], &got[1], &got[2]), 0u);
    EXPECT_EQ(static_cast<std::int32_t>(got[0]), -200);
    EXPECT_EQ(got[1], 63u);
    EXPECT_EQ(got[2], 255u);
    EXPECT_EQ(Indexed(kYrStartBank, 1), (200u << 24) | (255u << 16) | 0x3800 | 0x3C);
    EXPECT_EQ(F2(kYrStartBank, 0xDD4), (63u << 2) | 3);
    // Magnitudes the fields cannot hold are refused and nothing is written.
    const std::uint32_t refused[][3] = {
        {0, 64, 0}, {0, static_cast<std::uint32_t>(-64), 0}, {256, 0, 0}, {0, 0, 0x80000000}};
    for (const auto& values : refused) {
        // The export takes pointers to writable words, so it gets a copy rather than the constant
        // table.
        std::uint32_t copy[3] = {values[0], values[1], values[2]};
        EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, &copy[0], &copy[1], &copy[2]), 0u);
    }
    EXPECT_EQ(F2(kYrStartBank, 0xDD4), (63u << 2) | 3);
    EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, nullptr, nullptr, nullptr), 0u);
    // A DCT without an RX offset.
    Dram().Function2().Poke(kYrStartBank, 0xDD4, 0xFE);
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, &got[1], nullptr), 0u);
    EXPECT_EQ(got[1], 0xFFEEDDCCu);
}

// After an offset change every DCT below half the channel count synchronizes, each wait bounded:
// a CHMAP field naming 16 channels makes four DCTs, and a sync that never comes leaves a line
// for each of them and the selection as it was.
TEST_P(YRMc, OffsetChangesSynchronizeEachDctBounded)
{
    std::uint32_t tx = 5;
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, nullptr), 0u);
    EXPECT_GT(Dram().OffsetSync().Requests(), 0u);
    EXPECT_TRUE(LogLines("did not synchronize").empty());
    EXPECT_EQ(F2(kYrStartBank, 0x69C), 0xCu);
    EXPECT_EQ(F2(kYrStartBank, 0xF9C), 0u);

    Dram().OffsetSync().SetFault(sim::Handshake::Fault::kNever);
    // CHMAP goes into every copy, so the channel count does not depend on which one is selected.
    // Field 8 is cut to eight channels, and half of that makes four DCTs.
    for (std::uint32_t copy = 0; copy < sim::YarrelDramControllerBlocks::kMcCopies; ++copy) {
        Dram().PokeMc(copy, 0x801, 0x8000);
    }
    const Selection before = SetOddSelection();
    // A DCT that fails to synchronize is logged but does not make the export fail, so callers
    // cannot learn of it from the result.
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, nullptr), 0u);
    const std::vector<std::string> lines = LogLines("did not synchronize");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[3].find("CYarrelMcControl::ApplyOffsetChanges() - Error : DCT 3"),
              std::string::npos);
    ExpectSelection(ReadSelection(), before);
}

TEST_P(YRMc, DllResetWaitsForAnIdleControllerBounded)
{
    // A recognizable value in a register that the reset must leave as it found it, both when it
    // works and when it gives up.
    Dram().Function2().Poke(kYrStartBank, 0xC98, 0x1234);
    SetReg(0x394, 0x3F00);
    ASSERT_EQ(PRAVIK_MC_ResetAsicDll(handle), 0u);
    const std::uint32_t mode = Gddr5() ? 0x1234 : 0xA64;
    // The mode word from F2 0xE04 is sent with 0x130000 added: 0x131234 on GDDR5 and 0x130A64 on
    // DDR3.
    EXPECT_EQ(F2(kYrStartBank, 0xCC4), mode | 0x130000);
    EXPECT_EQ(F2(kYrStartBank, 0xC98), 0x1234u);
    // At least one read found the controller busy, so the reset really went through its wait.
    EXPECT_GT(Dram().Idle().BusyReads(), 0u);

    Dram().Idle().SetNever(true);
    // The first reset left its command here. Clearing it makes the zero below prove that no
    // command is sent while the controller stays busy.
    Dram().Function2().Poke(kYrStartBank, 0xCC4, 0);
    SetReg(0x394, 0x3F00);
    EXPECT_NE(PRAVIK_MC_ResetAsicDll(handle), 0u);
    EXPECT_EQ(F2(kYrStartBank, 0xCC4), 0u);
    EXPECT_EQ(F2(kYrStartBank, 0xC98), 0x1234u);
    EXPECT_EQ(
        LogLines("CYarrelMcControl::ResetAsicDll() - Error : the memory controller stays busy")
            .size(),
        1u);
}

TEST_P(YRMc, RangesAndAnswersWithoutRegisters)
{
    std::uint32_t four = 4;
    std::uint32_t three = 3;
    std::uint32_t sixteen = 16;
    std::uint32_t thirtyTwo = 32;
    std::uint32_t strength = 0x2001;
    EXPECT_NE(PRAVIK_MC_SetDrvdc(handle, nullptr, nullptr, nullptr, nullptr, &four), 0u);
    EXPECT_EQ(PRAVIK_MC_SetDrvdc(handle, nullptr, nullptr, nullptr, nullptr, &three), 0u);
    EXPECT_NE(PRAVIK_MC_SetRcvdc(handle, &four, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetRcvdc(handle, nullptr, nullptr), 0u);
    // This read succeeds without touching the output, so a caller keeps its old value and cannot
    // take success to mean that a value was delivered.
    EXPECT_EQ(PRAVIK_MC_GetRcvdc(handle, &four, nullptr), 0u);
    EXPECT_EQ(four, 4u);
    EXPECT_NE(PRAVIK_MC_SetAdj(handle, &thirtyTwo, nullptr, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetAdj(handle, nullptr, &sixteen, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetDrv(handle, nullptr, nullptr, nullptr, &sixteen, nullptr), 0u);
    // The limit holds for each byte of a strength: 0x1F was the highest accepted above, and 0x20
    // in the upper byte is refused although the lower byte is fine.
    EXPECT_NE(PRAVIK_MC_SetStr(handle, &strength, nullptr, nullptr, nullptr, nullptr), 0u);
    // The second term is range-checked even though it does not show in the readback.
    EXPECT_NE(PRAVIK_MC_SetTerm(handle, nullptr, &sixteen), 0u);
    EXPECT_NE(PRAVIK_MC_GetAdj(handle, nullptr, nullptr, nullptr, nullptr), 0u);
    // This register carries the term field, so zero shows that the refused 16 was not written even
    // in part.
    EXPECT_EQ(F2(kYrStartBank, 0xD24), 0u);
    EXPECT_EQ(F2(kYrStartBank, 0xFA0), 0u);
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    ASSERT_EQ(PRAVIK_MC_DecodeDrv(handle, 0x0F, &up, &down), 0u);
    EXPECT_EQ(up, 40u);
    EXPECT_EQ(down, 0xFFFFFFFFu);
    // Codes are one byte wide, so 0x100 is the first value beyond the range.
    EXPECT_NE(PRAVIK_MC_DecodeDrv(handle, 0x100, &up, &down), 0u);
    ASSERT_EQ(PRAVIK_MC_DecodeTerm(handle, 0x51, &up, &down), 0u);
    EXPECT_EQ(up, 120u);
    EXPECT_EQ(down, 60u);
}

TEST_P(YRMc, AutocalSwitchesTheCalibration)
{
    std::uint32_t enable = 1;
    std::uint32_t extra = 0;
    // A missing enable pointer is an error, and so is zero for both values when the first argument
    // is 0.
    EXPECT_NE(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &extra, &extra), 0u);
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &enable, &extra), 0u);
    // Switching on sets bits 31:29 together, and switching off clears the three again.
    EXPECT_EQ(F2(kYrStartBank, 0xCD8) >> 29, 7u);
    EXPECT_EQ(F2(kYrStartBank, 0xD50), 1u << 24);
    // Off is accepted in this form, with 1 as the first argument and no second pointer.
    enable = 0;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 1, 0, 0, &enable, nullptr), 0u);
    EXPECT_EQ(F2(kYrStartBank, 0xCD8) >> 29, 0u);
    EXPECT_EQ(F2(kYrStartBank, 0xD38), 0u);
    EXPECT_EQ(PRAVIK_MC_GetAutocal(handle, nullptr, nullptr, nullptr, &enable, nullptr), 0u);
}

TEST_P(YRMc, RegistersFrameBufferAndClone)
{
    std::uint32_t value = 0;
    // The single-register operations select nothing: with no MCC's write bit set the arbiter's
    // registers keep what they hold.
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x27B0, 0x77), 0u);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x27B0, &value), 0u);
    EXPECT_EQ(value, 0u);
    // Sets the four low write bits, which lets the same write through. Callers of the
    // single-register operations must prepare this selection themselves.
    SetReg(kYrMcConfig, 0xF);
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x27B0, 0x77), 0u);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x27B0, &value), 0u);
    EXPECT_EQ(value, 0x77u);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x809 * 4, &value), 0u);
    EXPECT_EQ(value, 0x12345u);
    Control().WriteFramebuffer32(0x80001000, 0xCAFE);
    EXPECT_EQ(Control().ReadFramebuffer32(0x80001000), 0xCAFEu);
    // The address has bit 31 set, and that bit ends up as 1 in register 6; the access needs more
    // than the low 31 bits.
    EXPECT_EQ(Reg(6), 1u);
    EXPECT_EQ(Control().ProbeMemorySize(), 0u);
    // The copy must carry the register table and work on the same board: it looks up a name and
    // then reads CHMAP by itself.
    const std::unique_ptr<CMcControl> copy = Control().Clone();
    ASSERT_NE(copy, nullptr);
    char name[PRAVIK_MC_TEXT_SIZE] = {};
    ASSERT_TRUE(copy->RegOffToName(0x2760, 0xF, 0, name));
    EXPECT_STREQ(name, "MC_ARB_RAMCFG");
    std::uint32_t count = 1;
    std::uint32_t offsets[1] = {0x2004};
    std::uint32_t selectors[1] = {0xF};
    std::uint32_t values[1] = {};
    ASSERT_TRUE(copy->ReadRegList(offsets, selectors, 0, values, &count));
    EXPECT_EQ(values[0], 0x2321u);
}

// Each DCT's indexed space holds 512 words; a word past them reads all ones and keeps nothing.
TEST_P(YRMc, IndexedSpaceOfEachDct)
{
    const CYarrelDramController& dct = Control().DramController();
    dct.WriteIndexed(511, 0x1234);
    dct.WriteIndexed(512, 0x5678);
    EXPECT_EQ(dct.ReadIndexed(511), 0x1234u);
    EXPECT_EQ(dct.ReadIndexed(512), 0xFFFFFFFFu);
    EXPECT_EQ(Indexed(kYrStartBank, 511), 0x1234u);
    // The neighbouring DCT's word at the same index is still zero, so the indexed spaces do not
    // share storage.
    EXPECT_EQ(Indexed(kYrStartBank + 1, 511), 0u);
}

// Runs the whole suite on each board in the list, with the board's name in the test name.
INSTANTIATE_TEST_SUITE_P(Boards, YRMc, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
