// The Tezlin memory-controller control through the PRAVIK_MC_ exports on a simulated Tezlin
// board: the configuration items of its registers, registers by byte offset, the status
// functions, the scrambling change kept in the save area and "mcl0ad.txt" and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kArbMisc2 = 0x9D5;
constexpr char kSaveFile[] = "mcl0ad.txt";

// RAMCFG 0x9D8: banks 1, rank, rows 3, columns 2, widths 8 and 11; channel 0x801 nibbles 1-3
// with bits 13:12 = 2; bank map 0x9D7 nibbles B-F; the location 0x809 shifted past bit 31.
TezlinBoard McBoard()
{
    TezlinBoard board = TezlinApuBoard();
    board.registers = {{"0x9D8", 0x99D},   {"0x9D7", 0xFEDCB}, {"0x801", 0x2321},
                       {"0x809", 0x12345}, {"0x150A", 0x200},  {"0x325", 0x19},
                       {"0xD43", 0x10000}, {"0x9EB", 1},       {"0x16D0", 0x80000000},
                       {"0x9D5", 0x6}};
    return board;
}

class TZMc : public McBoardTest<TezlinBoard> {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        Start(McBoard());
    }
    static sim::FrameBufferWindow& Video()
    {
        return TezlinBoard::Registers().Blocks<sim::ApuVideoMemory>().VideoMemory();
    }
    bool Misc(std::uint32_t command, std::uint32_t* value = nullptr) const
    {
        return PRAVIK_MC_MiscFunctions(handle, command, value, nullptr) == 0u;
    }
};

TEST_F(TZMc, ConfigurationItemsDecodeTheTezlinRegisters)
{
    const std::uint32_t expected[][2] = {
        {1, 0x200},    {4, 0x45000000}, {5, 0x1FFFFFF}, {6, 10},       {7, 13},      {8, 4},
        {9, 3},        {10, 1},         {11, 16},       {12, 9},       {13, 10},     {14, 11},
        {15, 0xB + 8}, {16, 0xC + 8},   {17, 0xD + 8},  {18, 0xE + 8}, {19, 0xF + 8}};
    for (const auto& [item, value] : expected) {
        std::uint32_t got = 0xDEAD;
        ASSERT_EQ(PRAVIK_MC_GetConfig(handle, item, &got), 0u) << item;
        EXPECT_EQ(got, value) << item;
    }
    for (const std::uint32_t item : {0u, 2u, 3u, 20u}) {
        std::uint32_t got = 0xDEAD;
        EXPECT_NE(PRAVIK_MC_GetConfig(handle, item, &got), 0u) << item;
        EXPECT_EQ(got, 0xDEADu) << item;
    }
    EXPECT_NE(PRAVIK_MC_SetConfig(handle, 1, 0), 0u);
}

TEST_F(TZMc, RegistersByByteOffsetAndStatusFunctions)
{
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x2004, &value), 0u);
    EXPECT_EQ(value, 0x2321u);
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x2007, &value), 0u);
    EXPECT_EQ(value, 0x2321u);
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x9EB * 4 + 3, 0), 0u);
    EXPECT_EQ(Reg(0x9EB), 0u);

    SetReg(0x9EB, 1);
    const std::uint32_t status[][2] = {{6, 0}, {11, 3}, {12, 1}, {13, 1}, {17, 1}, {18, 1}};
    for (const auto& [command, expected] : status) {
        value = 0xDEAD;
        ASSERT_TRUE(Misc(command, &value)) << command;
        EXPECT_EQ(value, expected) << command;
    }
    for (const std::uint32_t command : {0u, 7u, 10u, 14u, 16u, 19u}) {
        EXPECT_FALSE(Misc(command, &value)) << command;
    }
}

// Each change is a read-modify-write of MM 0x9D5 between a save to the save area and a restore
// from it: the first 16 KB come back even when the file cannot be written, and no file is read.
TEST_F(TZMc, ScramblingKeepsVideoMemoryInTheSaveArea)
{
    struct ScramblingCase {
        std::uint32_t command;
        std::uint32_t before;
        std::uint32_t after;
    };
    const ScramblingCase cases[] = {{3, 0xF0, 0xF5}, {4, 0x6, 0x3}, {5, 0xF5, 0xF4}};
    std::filesystem::create_directory(kSaveFile);
    for (const ScramblingCase& c : cases) {
        SetReg(kArbMisc2, c.before);
        Video().Poke(0x10, 0x1234 + c.command);
        Video().Poke(0x3FFC, c.command);
        const std::size_t mark = Mark();
        EXPECT_TRUE(Misc(c.command)) << c.command;
        EXPECT_EQ(RegisterWrites(kArbMisc2, mark), std::vector<std::uint32_t>{c.after});
        EXPECT_EQ(Video().Peek(0x10), 0x1234 + c.command) << c.command;
        EXPECT_EQ(Video().Peek(0x3FFC), c.command) << c.command;
    }
}

TEST_F(TZMc, FileRoundTripAndABadFileChangesNothing)
{
    Video().Poke(0x3FFC, 0x5);
    bool restored = true;
    EXPECT_EQ(CapturedStdout([&] { restored = Misc(2); }),
              "FB save/restore file could not be opened.\n");
    EXPECT_FALSE(restored);
    EXPECT_EQ(Video().Peek(0x3FFC), 0x5u);

    Video().Poke(0, 0xABCDEF01);
    Video().Poke(0x3FFC, 0x87654321);
    ASSERT_TRUE(Misc(1));
    std::string text = ReadFile(kSaveFile);
    EXPECT_EQ(text.substr(0, 11), "abcdef01\n0\n");
    EXPECT_EQ(text.substr(text.size() - 9), "87654321\n");
    Video().Poke(0, 0);
    Video().Poke(0x3FFC, 0);
    ASSERT_TRUE(Misc(2));
    EXPECT_EQ(Video().Peek(0), 0xABCDEF01u);
    EXPECT_EQ(Video().Peek(0x3FFC), 0x87654321u);

    text.replace(text.find("\n0\n"), 3, "\nzz\n");
    WriteFile(kSaveFile, text);
    Video().Poke(0, 9);
    EXPECT_FALSE(Misc(2));
    EXPECT_EQ(Video().Peek(0), 9u);
}

TEST_F(TZMc, ASaveThatCannotBeWrittenFails)
{
    std::filesystem::create_directory(kSaveFile);
    EXPECT_FALSE(Misc(1));
    EXPECT_TRUE(std::filesystem::is_directory(kSaveFile));
    EXPECT_EQ(LogLines("cannot write mcl0ad.txt").size(), 1u);
}

TEST_F(TZMc, HelpAndTheRefusedOperations)
{
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }),
              "MC Functions\n \n<options>:\n"
              "  -mccfg            Display memory configuration information\n"
              "  -mccolbit         Get column configuration\n"
              "  -mcrowbit         Get row configuration\n"
              "  -mcrank           Get rank configuration\n"
              "  -mcbank           Get bank configuration\n"
              "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'\n");
    const std::size_t mark = Mark();
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    EXPECT_NE(PRAVIK_MC_GetRcvdc(handle, &a, &b), 0u);
    EXPECT_NE(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    EXPECT_NE(PRAVIK_MC_ResetAsicDll(handle), 0u);
    EXPECT_EQ(TraceLines().size(), mark);
}

}  // namespace
}  // namespace pravik::test
