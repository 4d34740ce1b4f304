// The Orlin memory-controller control's configuration on a simulated Orlin board: the items,
// the channel text and map (video memory kept across the change), and the memory-size probe
// against video memory that aliases above its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kChannelMap = 2049;
constexpr std::uint32_t kChannelRemap = 2050;
constexpr std::uint32_t kBankMap = 2519;
constexpr std::uint32_t kRamConfig = 2520;
constexpr std::uint32_t kMemorySize = 5386;

std::uint32_t McConfigItem(std::uint32_t item)
{
    std::uint32_t value = 0xDEAD;
    EXPECT_TRUE(OrlinMc().GetConfig(item, &value)) << "item " << item;
    return value;
}

TEST(OrlinMcConfiguration, ItemsReadTheGeometryFields)
{
    // Banks 2 + 1, rank, rows 10 + 3, columns 8 + 2; channel code 1, fields 1, 2, 3; bank map
    // nibbles 0-4; the type DDR3 of vendor 6.
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0},
                            {"2520", 0x9D},
                            {"2049", 0x1321},
                            {"2519", 0x43210},
                            {"2057", 0x12345},
                            {"5386", 512}})
                  .Start(),
              0u);
    const std::vector<std::uint32_t> expected = {
        512,        0,         1u << (1 + 3 + 2 + 1 + 1 + 2),
        0x45000000, 0x1FFFFFF, 10,
        13,         2,         3,
        1,          32,        9,
        10,         11,        8,
        9,          10,        11,
        12,         6,         0x30};
    for (std::uint32_t item = 1; item <= 21; ++item) {
        if (item != 2) {
            EXPECT_EQ(McConfigItem(item), expected[item - 1]) << "item " << item;
        }
    }
    std::uint32_t value = 7;
    EXPECT_FALSE(OrlinMc().GetConfig(22, &value));
    EXPECT_FALSE(OrlinMc().GetConfig(0, &value));
    EXPECT_EQ(value, 7u);
}

struct WidthCase {
    std::uint32_t ramConfig;
    std::uint32_t width;
};

class OrlinMcChannelWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(OrlinMcChannelWidth, SixteenBitChannelsWinOverSixtyFourBitOnes)
{
    ASSERT_NE(OrlinMcBoard({{"2520", GetParam().ramConfig}, {"2688", 0x30000000}}).Start(), 0u);
    EXPECT_EQ(McConfigItem(11), GetParam().width);
    EXPECT_EQ(McConfigItem(21), 0x31u) << "GDDR3";
}

INSTANTIATE_TEST_SUITE_P(Widths, OrlinMcChannelWidth,
                         testing::Values(WidthCase{0x900, 16}, WidthCase{0x100, 64},
                                         WidthCase{0, 32}));

struct SetCase {
    const char* name;
    std::uint32_t item;
    std::uint32_t value;
    bool accepted;
    std::uint32_t reg;       // a register the item changes
    std::uint32_t expected;  // its value afterwards, from 0
};

void PrintTo(const SetCase& test, std::ostream* out)
{
    *out << test.name;
}

class OrlinMcSetConfig : public testing::TestWithParam<SetCase> {};

TEST_P(OrlinMcSetConfig, ChangesOneFieldOrRefusesWithoutAWrite)
{
    const SetCase& test = GetParam();
    ASSERT_NE(OrlinMcBoard({{"2048", 0xF}, {"2088", 0xF}}).Start(), 0u);
    EXPECT_EQ(OrlinMc().SetConfig(test.item, test.value), test.accepted);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(test.reg), test.expected);
    if (!test.accepted) {
        EXPECT_TRUE(RegisterWrites(test.reg).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Items, OrlinMcSetConfig,
                         testing::Values(SetCase{"Size", 1, 1024, true, kMemorySize, 1024},
                                         SetCase{"Probe", 2, 1, false, kMemorySize, 0},
                                         SetCase{"Columns", 6, 10, true, kRamConfig, 0x80},
                                         SetCase{"ColumnsTooMany", 6, 11, false, kRamConfig, 0},
                                         SetCase{"Rows", 7, 14, true, kRamConfig, 0x20},
                                         SetCase{"RowsTooFew", 7, 9, false, kRamConfig, 0},
                                         SetCase{"ChannelCode", 8, 2, true, kChannelMap, 0x2000},
                                         SetCase{"ChannelCount", 8, 4, false, kChannelMap, 0},
                                         SetCase{"Banks", 9, 4, true, kRamConfig, 0x2},
                                         SetCase{"Rank", 10, 1, true, kRamConfig, 0x4},
                                         SetCase{"Width64", 11, 64, true, kRamConfig, 0x100},
                                         SetCase{"Width16", 11, 16, false, kRamConfig, 0},
                                         SetCase{"ChannelField", 14, 11, true, kChannelMap, 0x300},
                                         SetCase{"BankField", 19, 23, true, kBankMap, 0xF0000},
                                         SetCase{"BankFieldTooLarge", 15, 24, false, kBankMap, 0},
                                         SetCase{"Vendor", 20, 1, false, kSeqMisc0, 0}),
                         [](const testing::TestParamInfo<SetCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(OrlinMcConfiguration, ColumnAndBankBitsKeepTheSequencerEqual)
{
    ASSERT_NE(OrlinMcBoard({{"2048", 0xF}, {"2088", 0xF}}).Start(), 0u);
    ASSERT_TRUE(OrlinMc().SetConfig(6, 9));
    ASSERT_TRUE(OrlinMc().SetConfig(9, 3));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kRamConfig), 0x41u);
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(mcd, 2597), 0x5u) << mcd;
    }
}

TEST(OrlinMcConfiguration, GetChannelSpellsTheRemapEntries)
{
    ASSERT_NE(OrlinMcBoard({{"2049", 0x2000}, {"2050", 0x688}}).Start(), 0u);
    char text[17] = {};
    ASSERT_TRUE(OrlinMc().GetChannel(text));
    EXPECT_STREQ(text, "A0A1B0B1");
    TamselBoard::Registers().PokeIndex(kRamConfig, 0x100);
    ASSERT_TRUE(OrlinMc().GetChannel(text));
    EXPECT_STREQ(text, "") << "64-bit channels";
}

TEST(OrlinMcConfiguration, SetChannelProgramsTheMapsAndKeepsVideoMemory)
{
    ASSERT_NE(OrlinMcBoard({{"2048", 0x12}, {"2088", 0x102}, {"2520", 0x100}}).Start(), 0u);
    TamselBoard::Registers().VideoMemory().Poke(0x3FFC, 0xABCD);
    ASSERT_TRUE(OrlinMc().SetChannel("a0B0c0D0"));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kBankMap), 0x65432u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kChannelMap), 0x2F10u);
    // Entries 0, 2, 4, 6, then 1, 3, 5, 7.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kChannelRemap), 0xF59D10u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kRamConfig), 0u) << "32-bit channels";
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMemorySize), 1u << (0 + 2 + 2))
        << "the geometry's size";
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x3FFC), 0xABCDu);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0x12u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTileSelect), 0x102u);
    char text[17] = {};
    ASSERT_TRUE(OrlinMc().GetChannel(text));
    EXPECT_STREQ(text, "A0B0C0D0");
}

TEST(OrlinMcConfiguration, SetChannelWithACountOnlySetsTheChannelCode)
{
    ASSERT_NE(OrlinMcBoard({{"2049", 0x321}}).Start(), 0u);
    ASSERT_TRUE(OrlinMc().SetChannel("4"));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kChannelMap), 0x2321u);
    EXPECT_TRUE(RegisterWrites(kChannelRemap).empty());
}

TEST(OrlinMcConfiguration, SetChannelRefusesMalformedTextsBeforeTouchingAnything)
{
    ASSERT_NE(OrlinMcBoard({}).Start(), 0u);
    const std::size_t windowWrites = RegisterWrites(0).size();
    for (const char* text : {"", "A0A0", "A0B", "E0", "A2", "A0B0C0", "AX"}) {
        EXPECT_FALSE(OrlinMc().SetChannel(text)) << text;
    }
    EXPECT_FALSE(OrlinMc().SetChannel(nullptr));
    EXPECT_TRUE(RegisterWrites(kChannelMap).empty());
    EXPECT_TRUE(RegisterWrites(kBankMap).empty());
    EXPECT_EQ(RegisterWrites(0).size(), windowWrites);
}

struct ProbeCase {
    const char* name;
    std::uint32_t vramMb;
    std::uint32_t ramConfig;  // the geometry's claim
    std::uint32_t channelMap;
    std::uint32_t expected;
};

class OrlinMcProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(OrlinMcProbe, FindsTheMemoryThatHoldsItsMarkers)
{
    const ProbeCase& test = GetParam();
    TamselBoard board = OrlinMcBoard({{"2520", test.ramConfig}, {"2049", test.channelMap}},
                                     {{"vram_mb", test.vramMb}});
    ASSERT_NE(board.Start(), 0u);
    TamselBoard::Registers().VideoMemory().Poke(0x10000, 0x600D);
    TamselBoard::Registers().VideoMemory().Poke(0x100000 - 0x100, 0xBEEF);
    EXPECT_EQ(McConfigItem(2), test.expected);
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x10000), 0x600Du)
        << "the window is given back";
    EXPECT_EQ(TamselBoard::Registers().VideoMemory().Peek(0x100000 - 0x100), 0xBEEFu);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OrlinMcProbe,
    testing::Values(
        // Claim 2^(2 + 1 + 0 + 2 + 10 + 12 - 20) = 128 MB.
        ProbeCase{"AsClaimed", 128, 0x90, 0x1000, 128},
        // Claim 256 MB (rows 13) on 64 MB that aliases above it.
        ProbeCase{"Aliasing", 64, 0x98, 0x1000, 64},
        // 2^(2 + 0 + 0 + 2 + 8 + 10 - 20) = 4 MB claimed; the memory holds more.
        ProbeCase{"LessClaimed", 16, 0x0, 0x0, 4}),
    [](const testing::TestParamInfo<ProbeCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

}  // namespace
}  // namespace pravik::test
