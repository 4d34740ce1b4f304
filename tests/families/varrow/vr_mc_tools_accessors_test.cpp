// The Varrow memory-controller control's accessors through the PRAVIK_MC_ exports on simulated
// boards: channel layout, write delays, offsets, strength, configuration items and the
// memory-size probe over the board's video memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/varrow/vr_mc_control_board.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kDphyStr[] = {0xA4E, 0xA54};
constexpr std::uint32_t kAphyStr[] = {0xA97, 0xA98};
// 16 banks, 8K rows, 512 columns, one rank, 32-bit channels: 256 MB a channel.
constexpr std::uint32_t kRamcfg256MbChannels = 0x5A;

class VrMcAccessors : public VrMcTest {
protected:
    void StartBoard(const nlohmann::json& registers = nlohmann::json::object(),
                    std::uint32_t misc0 = kVrGddr5Misc0,
                    const nlohmann::json& mc = nlohmann::json::object())
    {
        Start(VrMcBoard(misc0, registers, nlohmann::json::object(), mc));
    }
    static sim::FrameBufferWindow& Video() { return VarrowBoard::Registers().VideoMemory(); }
    static std::uint32_t Word(std::uint32_t index) { return VrMc().IoDebugRead(index); }
    std::uint32_t Config(std::uint32_t item) const
    {
        std::uint32_t value = 0xDEAD;
        EXPECT_EQ(PRAVIK_MC_GetConfig(handle, item, &value), 0u) << item;
        return value;
    }
};

TEST_F(VrMcAccessors, GetChannelNamesEachChannelByMcdAndHalfUnlessChannelsAre64Bit)
{
    StartBoard({{"0x801", 0x2000}, {"0x802", 0x688}});
    char text[20] = "untouched";
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "A0A1B0B1");
    // With 64-bit channels the control leaves the text alone and the export answers it empty.
    SetReg(kVrRamcfg, 0x100);
    ASSERT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "untouched");
    ASSERT_TRUE(VrMc().GetChannel(text));
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(Reg(kVrMcConfig), 0xFu);
    EXPECT_EQ(Reg(kVrMcdSelect), 0x3Fu);
}

TEST_F(VrMcAccessors, GetWdlyReadsTheLowNibbleOfEachPhaseAndTheMisc5Fields)
{
    StartBoard(
        {{"0xA95", 0x000A7000}}, kVrGddr5Misc0,
        {{"training_words",
          {{"0x12B", 0xF1}, {"0x12C", 0xF2}, {"0x12F", 0xF3}, {"0x120", 0xF4}, {"0x128", 0xF5}}}});
    std::uint32_t v[7] = {};
    ASSERT_EQ(PRAVIK_MC_GetWdly(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0u);
    EXPECT_EQ(std::vector<std::uint32_t>(v, v + 7),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 0xA, 7}));
    EXPECT_NE(
        PRAVIK_MC_GetWdly(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0u);
}

TEST_F(VrMcAccessors, OffsetsAreSignMagnitudeAndTheDbiOffsetNeedsItsEnable)
{
    StartBoard({{"0xA75", 0x0}});
    std::uint32_t tx = 0;
    std::uint32_t dbi = 0;
    std::uint32_t rx = 0;
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, &dbi, nullptr), 0u);
    EXPECT_EQ(dbi, CVarrowMcControl::kDbiOffsetDisabled);

    tx = static_cast<std::uint32_t>(-5);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, nullptr), 0u);
    EXPECT_EQ(Word(0x1) >> 24, 5u);
    EXPECT_EQ(Word(0x1) & 0x3C00, 0x3800u);

    tx = 255;
    dbi = static_cast<std::uint32_t>(-9);
    rx = static_cast<std::uint32_t>(-200);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, &dbi, &rx), 0u);
    EXPECT_EQ(Reg(kVrPadCntlD1), 9u << 2 | 1);
    std::uint32_t got[3] = {};
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, &got[0], &got[1], &got[2]), 0u);
    EXPECT_EQ(static_cast<std::int32_t>(got[0]), 255);
    EXPECT_EQ(static_cast<std::int32_t>(got[1]), -9);
    EXPECT_EQ(static_cast<std::int32_t>(got[2]), -200);

    const std::size_t mark = Mark();
    std::uint32_t tooBig = static_cast<std::uint32_t>(-256);
    EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, &tooBig), 0u);
    EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, nullptr, nullptr, nullptr), 0u);
    EXPECT_TRUE(RegisterWrites(kVrIoDebugData, mark).empty());
}

// Each offset clears its control byte to the enables and its sign; the other offset stays.
TEST_F(VrMcAccessors, SetTRxoffsetRewritesTheOffsetsControlByteAndKeepsTheOtherOffset)
{
    StartBoard({}, kVrGddr5Misc0, {{"training_words", {{"0x1", 0xFFFFFFFF}}}});
    std::uint32_t tx = 3;
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, nullptr), 0u);
    EXPECT_EQ(Word(0x1), 0x03FF3CFFu);
    std::uint32_t rx = static_cast<std::uint32_t>(-2);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, nullptr, nullptr, &rx), 0u);
    EXPECT_EQ(Word(0x1), 0x03023C38u);
}

TEST_F(VrMcAccessors, SetStrWritesEachColumnAndTheAddressPhyPrefersTheThirdPair)
{
    StartBoard({{"0xA4E", 0xFFFFFFFF}, {"0xA54", 0}, {"0xA97", 0xFFFFF000}, {"0xA98", 0}});
    const std::uint32_t p1 = 0x0102;
    const std::uint32_t p3 = 0x1F03;
    const std::uint32_t dq = 0x0504;
    const std::uint32_t qs = 0x0706;
    std::uint32_t a1 = p1;
    std::uint32_t a3 = p3;
    std::uint32_t d = dq;
    std::uint32_t q = qs;
    std::uint32_t bad = 0x2000;
    std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetStr(handle, &a1, &bad, nullptr, nullptr, nullptr), 0u);
    EXPECT_TRUE(RegisterWrites(kDphyStr[0], mark).empty());
    EXPECT_TRUE(RegisterWrites(kAphyStr[0], mark).empty());

    ASSERT_EQ(PRAVIK_MC_SetStr(handle, &a1, nullptr, &a3, &d, &q), 0u);
    EXPECT_EQ(Reg(kDphyStr[0]), 0xCF000000u | 6u << 13 | 7u << 19 | 4u << 1 | 5u << 7);
    EXPECT_EQ(Reg(kDphyStr[1]), 6u << 13 | 7u << 19 | 4u << 1 | 5u << 7);
    EXPECT_EQ(Reg(kAphyStr[0]), 0xCFFFF000u | 3u << 1 | 31u << 7);
    EXPECT_EQ(Reg(kAphyStr[1]), 3u << 1 | 31u << 7);
    // The latch bits 29:28 pulsed on all four and cleared again.
    EXPECT_EQ(RegisterWrites(kAphyStr[1], mark).size(), 3u);

    mark = Mark();
    ASSERT_EQ(PRAVIK_MC_SetStr(handle, nullptr, &a1, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(Reg(kAphyStr[1]), 2u << 1 | 1u << 7);
    std::uint32_t got[5] = {};
    ASSERT_EQ(PRAVIK_MC_GetStr(handle, &got[0], &got[1], &got[2], &got[3], &got[4]), 0u);
    EXPECT_EQ(got[3], dq);
    EXPECT_EQ(got[4], qs);
}

struct ConfigCase {
    std::uint32_t item;
    std::uint32_t value;
};

TEST_F(VrMcAccessors, GetConfigReadsTheGeometryMapsAndMemoryType)
{
    StartBoard({{"0x9D8", kRamcfg256MbChannels},
                {"0x801", 0x3321},
                {"0x9D7", 0x54321},
                {"0x809", 0x00FF0001},
                {"0x150A", 0x800}});
    const ConfigCase cases[] = {{1, 0x800}, {3, 2048}, {4, 0x01000000}, {5, 0xFFFFFFFFu}, {6, 9},
                                {7, 13},    {8, 8},    {9, 4},          {10, 0},          {11, 32},
                                {12, 9},    {13, 10},  {14, 11},        {15, 9},          {19, 13},
                                {20, 3},    {21, 5}};
    for (const ConfigCase& c : cases) {
        EXPECT_EQ(Config(c.item), c.value) << c.item;
    }
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_MC_GetConfig(handle, 22, &value), 0u);
    EXPECT_EQ(value, 7u);
    SetReg(kVrRamcfg, kRamcfg256MbChannels | 0x800);
    EXPECT_EQ(Config(11), 16u);
    EXPECT_EQ(Config(3), 1024u);
    SetReg(kVrRamcfg, kRamcfg256MbChannels | 0x100);
    EXPECT_EQ(Config(11), 64u);
}

TEST_F(VrMcAccessors, TheMemoryTypeOfDdr3Is0x30)
{
    StartBoard({}, kVrDdr3Misc0);
    EXPECT_EQ(Config(21), 0x30u);
}

TEST_F(VrMcAccessors, SetConfigRefusesValuesOutOfRangeAndReadOnlyItemsBeforeAnyWrite)
{
    StartBoard({{"0x9D8", kRamcfg256MbChannels}, {"0x150A", 0x800}});
    const ConfigCase refused[] = {{8, 10},  {11, 48}, {7, 15}, {6, 11}, {9, 5},  {10, 2},
                                  {12, 12}, {15, 24}, {2, 1},  {3, 1},  {21, 0}, {22, 0}};
    const std::size_t mark = Mark();
    for (const ConfigCase& c : refused) {
        EXPECT_NE(PRAVIK_MC_SetConfig(handle, c.item, c.value), 0u) << c.item;
    }
    for (const std::uint32_t reg : {kVrRamcfg, 0x801u, 0x9D7u, kVrMemorySize}) {
        EXPECT_TRUE(RegisterWrites(reg, mark).empty()) << reg;
    }
}

TEST_F(VrMcAccessors, SetConfigWritesFieldsAndRescalesTheMemorySize)
{
    // Constructed with 13 row, 9 column and 4 bank bits.
    StartBoard({{"0x9D8", kRamcfg256MbChannels}, {"0x150A", 0xABCD0800}});
    const std::uint32_t sequencer = Reg(0xA25) & ~3u;
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 6, 10), 0u);
    EXPECT_EQ(Reg(kVrRamcfg), 0x9Au);
    EXPECT_EQ(Reg(0xA25), sequencer | 2u);
    // 0x800 >> 9 << 10.
    EXPECT_EQ(Reg(kVrMemorySize), 0xABCD1000u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 7, 14), 0u);
    EXPECT_EQ(Reg(kVrRamcfg) & 0x38, 0x20u);
    // 0x1000 >> 7 << 8.
    EXPECT_EQ(Reg(kVrMemorySize), 0xABCD2000u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 8, 0x104), 0u);
    EXPECT_EQ(Reg(0x801) >> 12 & 0xF, 2u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 11, 64), 0u);
    EXPECT_EQ(Reg(kVrRamcfg) & 0x100, 0x100u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 17, 23), 0u);
    EXPECT_EQ(Reg(0x9D7) >> 8 & 0xF, 15u);
    ASSERT_EQ(PRAVIK_MC_SetConfig(handle, 1, 0x400), 0u);
    EXPECT_EQ(Reg(kVrMemorySize), 0x400u);
}

TEST_F(VrMcAccessors, TheProbeFindsTheRealSizeBelowTheGeometryAndGivesEveryDwordBack)
{
    // 2 GB of geometry, 1 GB of memory that aliases above it.
    StartBoard({{"0x9D8", kRamcfg256MbChannels}}, kVrGddr5Misc0, {{"vram_mb", 1024}});
    const std::vector<std::uint64_t> watched = {0x10000, 0x1FFFC, 0xFFF00, 0x3FFFFF00};
    for (const std::uint64_t address : watched) {
        Video().Poke(address, static_cast<std::uint32_t>(address ^ 0x5A5A5A5A));
    }
    EXPECT_EQ(Config(2), 1024u);
    for (const std::uint64_t address : watched) {
        EXPECT_EQ(Video().Peek(address), static_cast<std::uint32_t>(address ^ 0x5A5A5A5A))
            << address;
    }
    EXPECT_EQ(Reg(kVrMcdSelect), 0x3Fu);
}

TEST_F(VrMcAccessors, TheProbeAnswers0WhenACellOfTheTestBlockFails)
{
    StartBoard({{"0x9D8", kRamcfg256MbChannels}}, kVrGddr5Misc0, {{"vram_mb", 1024}});
    Video().Poke(0x10000, 0x1234);
    Video().Stick(0x18004, 0);
    EXPECT_EQ(Config(2), 0u);
    EXPECT_EQ(Video().Peek(0x10000), 0x1234u);
}

}  // namespace
}  // namespace pravik::test
