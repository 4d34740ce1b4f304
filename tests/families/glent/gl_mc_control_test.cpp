// The APU memory-controller control on simulated Glent boards: configuration items, direct
// registers and the help text through the PRAVIK_MC_ exports, video memory through the memory
// index, and the numbered functions of the Moxen layout around "mcl0ad.txt".
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/glent/glent_mc_control.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kArbMisc2 = 0x9D5;
constexpr char kSaveFile[] = "mcl0ad.txt";

// Addressing 0x9DA: banks 2, columns 5, rows 3, bit 2, widths 8 and 11; channel 0x801 with
// nibbles 1, 2, 3 and bits 13:12 = 2; timing 0x9D9 nibbles 1-5; the location 0x809 shifted
// past bit 31.
GlentBoard McBoard()
{
    GlentBoard board = GlentApuBoard();
    board.registers = {{"0x9DA", 0x9AE},   {"0x9D9", 0x54321},    {"0x801", 0x2321},
                       {"0x809", 0x12345}, {"0x150A", 0x200},     {"0x9D8", 0xC1},
                       {"0x9D7", 0xFEDCB}, {"0x325", 0x19},       {"0xD43", 0x10000},
                       {"0x9EB", 1},       {"0x16D0", 0x80000000}};
    return board;
}

class GLMc : public McBoardTest<GlentBoard> {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        Start(McBoard());
    }
    std::uint32_t Config(std::uint32_t item) const
    {
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(PRAVIK_MC_GetConfig(handle, item, &value), 0u) << item;
        return value;
    }
    static sim::FrameBufferWindow& Video()
    {
        return GlentBoard::Registers().Blocks<sim::ApuVideoMemory>().VideoMemory();
    }
    CGlentMcControl Moxen() { return CGlentMcControl(&GlentBoard::Device(), kMoxenMcLayout); }
};

TEST_F(GLMc, ConfigurationItemsDecodeTheGlentRegisters)
{
    struct ItemCase {
        std::uint32_t item;
        std::uint32_t value;
    };
    const ItemCase cases[] = {{1, 0x200}, {4, 0x45000000}, {5, 0x1FFFFFF}, {6, 10},  {7, 15},
                              {8, 4},     {9, 4},          {10, 1},        {11, 16}, {12, 9},
                              {13, 10},   {14, 11},        {15, 9},        {16, 10}, {17, 11},
                              {18, 12},   {19, 13}};
    for (const ItemCase& c : cases) {
        EXPECT_EQ(Config(c.item), c.value) << c.item;
    }
    for (const std::uint32_t item : {2u, 3u, 20u, 21u}) {
        std::uint32_t value = 0xDEAD;
        EXPECT_NE(PRAVIK_MC_GetConfig(handle, item, &value), 0u) << item;
        EXPECT_EQ(value, 0xDEADu) << item;
    }
}

TEST_F(GLMc, BusWidthFollowsBitsElevenAndEight)
{
    struct WidthCase {
        std::uint32_t addressing;
        std::uint32_t width;
    };
    for (const WidthCase& c :
         {WidthCase{0x900, 16}, WidthCase{0x800, 16}, WidthCase{0x100, 64}, WidthCase{0, 32}}) {
        SetReg(0x9DA, c.addressing);
        EXPECT_EQ(Config(11), c.width) << c.addressing;
    }
}

TEST_F(GLMc, CalvikLayoutReadsItsOwnRegisters)
{
    CGlentMcControl calvik(&GlentBoard::Device(), kCalvikMcLayout);
    std::uint32_t value = 0;
    ASSERT_TRUE(calvik.GetConfig(6, &value));
    EXPECT_EQ(value, 11u);  // 0x9D8 bits 7:6 = 3
    ASSERT_TRUE(calvik.GetConfig(15, &value));
    EXPECT_EQ(value, 0xBu + 8);  // 0x9D7 bits 3:0
    ASSERT_TRUE(calvik.GetConfig(19, &value));
    EXPECT_EQ(value, 0xFu + 8);
}

TEST_F(GLMc, RegistersAreReachedByDwordAndOtherOperationsAreRefused)
{
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MC_ReadReg(handle, 0x2007, &value), 0u);
    EXPECT_EQ(value, 0x2321u);
    ASSERT_EQ(PRAVIK_MC_WriteReg(handle, 0x2406, 0xCAFE), 0u);
    EXPECT_EQ(Reg(0x901), 0xCAFEu);
    EXPECT_NE(PRAVIK_MC_SetConfig(handle, 1, 0), 0u);
    EXPECT_NE(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    char channel[16] = {};
    EXPECT_NE(PRAVIK_MC_GetChannel(handle, channel), 0u);
    for (std::uint32_t command = 1; command <= 20; ++command) {
        std::uint32_t misc = 0xDEAD;
        EXPECT_NE(PRAVIK_MC_MiscFunctions(handle, command, &misc, nullptr), 0u) << command;
        EXPECT_EQ(misc, 0xDEADu) << command;
    }
}

TEST_F(GLMc, HelpPrintsTheSameListWhateverTheDetail)
{
    const std::string expected =
        "MC Functions\n \n<options>:\n"
        "  -mccfg            Display memory configuration information\n"
        "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'\n";
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 0), 0u); }), expected);
    EXPECT_EQ(CapturedStdout([&] { EXPECT_EQ(PRAVIK_MC_Help(handle, 1), 0u); }), expected);
    CGlentMcControl calvik(&GlentBoard::Device(), kCalvikMcLayout);
    const std::string calvikText = CapturedStdout([&] { calvik.Help(1); });
    EXPECT_NE(calvikText.find("Display memory configuration information\n"
                              "  -mccolbit         Get column configuration\n"
                              "  -mcrowbit         Get row configuration\n"
                              "  -mcrank           Get rank configuration\n"
                              "  -mcbank           Get bank configuration\n"
                              "  -mcreg="),
              std::string::npos);
}

TEST_F(GLMc, VideoMemoryGoesThroughTheIndexWithTheUpperBitsInMmSix)
{
    CGlentMcControl mc(&GlentBoard::Device());
    mc.WriteFBMemory32(0x3FFC, 0x12345678);
    EXPECT_EQ(Video().Peek(0x3FFC), 0x12345678u);
    const std::size_t mark = Mark();
    Video().Poke(0x40, 0xABCD);
    EXPECT_EQ(mc.ReadFBMemory32(0x180000040), 0xABCDu);  // aliased into the 1 MB carve-out
    EXPECT_EQ(RegisterWrites(0, mark), (std::vector<std::uint32_t>{0x80000040}));
    EXPECT_EQ(RegisterWrites(6, mark), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(mc.ProbeMemoryController(), 0u);
}

TEST_F(GLMc, MoxenStatusFunctionsStoreTheirFields)
{
    CGlentMcControl moxen = Moxen();
    SetReg(kArbMisc2, 1);
    struct MoxenStatusCase {
        std::uint32_t command;
        std::uint32_t value;
    };
    for (const MoxenStatusCase& c :
         {MoxenStatusCase{6, 1}, MoxenStatusCase{11, 3}, MoxenStatusCase{12, 1},
          MoxenStatusCase{13, 1}, MoxenStatusCase{17, 1}, MoxenStatusCase{18, 1}}) {
        std::uint32_t value = 0xDEAD;
        EXPECT_TRUE(moxen.MiscFunctions(c.command, &value, nullptr)) << c.command;
        EXPECT_EQ(value, c.value) << c.command;
    }
    for (const std::uint32_t command : {0u, 7u, 14u, 15u, 16u, 20u}) {
        EXPECT_FALSE(moxen.MiscFunctions(command, nullptr, nullptr)) << command;
    }
}

TEST_F(GLMc, MoxenFileRoundTripAndAMissingFileTouchesNothing)
{
    CGlentMcControl moxen = Moxen();
    Video().Poke(0x3FFC, 0x5);
    bool restored = true;
    const std::string out =
        CapturedStdout([&] { restored = moxen.MiscFunctions(2, nullptr, nullptr); });
    EXPECT_FALSE(restored);
    EXPECT_EQ(out, "FB save/restore file could not be opened.\n");
    EXPECT_EQ(Video().Peek(0x3FFC), 0x5u);

    Video().Poke(0, 0xABCDEF01);
    Video().Poke(0x3FFC, 0x87654321);
    Video().Poke(0x4000, 0x77);  // beyond the 16 KB
    ASSERT_TRUE(moxen.MiscFunctions(1, nullptr, nullptr));
    const std::string text = ReadFile(kSaveFile);
    EXPECT_EQ(text.substr(0, 11), "abcdef01\n0\n");
    EXPECT_EQ(text.substr(text.size() - 9), "87654321\n");
    Video().Poke(0, 0);
    Video().Poke(0x3FFC, 0);
    Video().Poke(0x4000, 0);
    ASSERT_TRUE(moxen.MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(Video().Peek(0), 0xABCDEF01u);
    EXPECT_EQ(Video().Peek(0x3FFC), 0x87654321u);
    EXPECT_EQ(Video().Peek(0x4000), 0u);
}

TEST_F(GLMc, MoxenRestoreStopsAtABadLineWithMemoryUntouched)
{
    CGlentMcControl moxen = Moxen();
    std::string text;
    for (int i = 0; i < 4096; ++i) {
        text += i == 100 ? "zz\n" : "1\n";
    }
    WriteFile(kSaveFile, text);
    Video().Poke(0, 9);
    EXPECT_FALSE(moxen.SaveRestoreFramebuffer(3));
    EXPECT_EQ(Video().Peek(0), 9u);
    WriteFile(kSaveFile, "1\n2\n");
    EXPECT_FALSE(moxen.MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(Video().Peek(0), 9u);
}

TEST_F(GLMc, MoxenRefusesToFollowALinkAtTheFileName)
{
    CGlentMcControl moxen = Moxen();
    std::string text;
    for (int i = 0; i < 4096; ++i) {
        text += "1\n";
    }
    WriteFile("elsewhere.txt", text);
    std::filesystem::create_symlink("elsewhere.txt", kSaveFile);
    EXPECT_FALSE(moxen.MiscFunctions(2, nullptr, nullptr));
    EXPECT_EQ(Video().Peek(0), 0u);
    Video().Poke(0, 0x42);
    EXPECT_TRUE(moxen.MiscFunctions(1, nullptr, nullptr));
    EXPECT_EQ(ReadFile("elsewhere.txt"), text);
}

TEST_F(GLMc, MoxenScramblingChangesAreBracketedBySaveAndRestore)
{
    struct ScramblingCase {
        std::uint32_t command;
        std::uint32_t before;
        std::uint32_t after;
    };
    const ScramblingCase cases[] = {{3, 0xF0, 0xF5}, {4, 0xF4, 0xF1}, {5, 0xF5, 0xF4}};
    for (const ScramblingCase& c : cases) {
        CGlentMcControl moxen = Moxen();
        SetReg(kArbMisc2, c.before);
        Video().Poke(0x10, 0x1234 + c.command);
        EXPECT_TRUE(moxen.MiscFunctions(c.command, nullptr, nullptr)) << c.command;
        EXPECT_EQ(Reg(kArbMisc2), c.after) << c.command;
        EXPECT_EQ(Video().Peek(0x10), 0x1234 + c.command) << c.command;
    }
}

// A stale file from another run must not reach video memory when the save fails.
TEST_F(GLMc, MoxenScramblingChangesNothingWhenTheSaveFails)
{
    CGlentMcControl moxen = Moxen();
    std::filesystem::create_directory(kSaveFile);
    SetReg(kArbMisc2, 0xF0);
    Video().Poke(0x10, 0x77);
    const std::size_t mark = Mark();
    for (const std::uint32_t command : {3u, 4u, 5u}) {
        EXPECT_FALSE(moxen.MiscFunctions(command, nullptr, nullptr)) << command;
    }
    EXPECT_TRUE(RegisterWrites(kArbMisc2, mark).empty());
    EXPECT_EQ(Video().Peek(0x10), 0x77u);
    EXPECT_FALSE(moxen.MiscFunctions(1, nullptr, nullptr));  // and so does the plain save
}

TEST_F(GLMc, ConstructionAndCloneTouchNoHardware)
{
    const std::size_t mark = Mark();
    CGlentMcControl moxen = Moxen();
    const auto copy = moxen.Clone();
    EXPECT_EQ(Mark(), mark);
}

TEST_F(GLMc, CloneKeepsLayoutAndSaveArea)
{
    CGlentMcControl moxen = Moxen();
    Video().Poke(0x8, 0x99);
    ASSERT_TRUE(moxen.SaveRestoreFramebuffer(0));
    Video().Poke(0x8, 0);
    auto copy = moxen.Clone();
    auto& clone = dynamic_cast<CGlentMcControl&>(*copy);
    ASSERT_TRUE(clone.SaveRestoreFramebuffer(1));
    EXPECT_EQ(Video().Peek(0x8), 0x99u);
    std::uint32_t value = 0;
    EXPECT_TRUE(clone.MiscFunctions(6, &value, nullptr));
    EXPECT_TRUE(clone.SaveRestoreFramebuffer(7));
}

}  // namespace
}  // namespace pravik::test
