// The Gorvale memory-controller control's channels through the PRAVIK_MC_ exports: the names
// of the active channels, the channel-count and order texts, and the Borrak tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

class GvMcChannels : public GvMcTest {
protected:
    std::string Channels()
    {
        char text[PRAVIK_MC_TEXT_SIZE] = "untouched";
        EXPECT_EQ(PRAVIK_MC_GetChannel(handle, text), 0u);
        return text;
    }
};

struct NameCase {
    std::uint32_t channelMap;
    std::uint32_t remap;
    const char* names;
};

class GvMcChannelNames : public GvMcChannels, public testing::WithParamInterface<NameCase> {};

// Letter from bits 2:1 of an entry, digit from bit 0; codes above the table give 12 channels,
// of which the remap register holds ten.
TEST_P(GvMcChannelNames, NamesTheRemapEntries)
{
    Start(GvMcBoard(
        kLumetId,
        {{"0xA80", kGvGddr5Misc0}, {"0x801", GetParam().channelMap}, {"0x802", GetParam().remap}}));
    EXPECT_EQ(Channels(), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Codes, GvMcChannelNames,
                         testing::Values(NameCase{0x0000, 0x3, "B1"},
                                         NameCase{0x1000, 0x10, "A0B0"},
                                         NameCase{0x3000, 0x00F59D10, "A0B0C0D0A1B1C1D1"},
                                         NameCase{0x9000, 0x3FFFFFFF, "D1D1D1D1D1D1D1D1D1D1"}));

// The export gives an empty text where the control writes none.
TEST_F(GvMcChannels, WideChannelsNameNone)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0x9D8", 0x100}, {"0x802", 0x3}}));
    EXPECT_EQ(Channels(), "");
}

struct TextCase {
    std::uint16_t chip;
    const char* text;
    const char* message;
};

void PrintTo(const TextCase& test, std::ostream* out)
{
    *out << std::hex << test.chip << " '" << test.text << "'";
}

class GvMcRefusedTexts : public GvMcChannels, public testing::WithParamInterface<TextCase> {};

// Refused before anything is written, with the message the text earns.
TEST_P(GvMcRefusedTexts, AreRefusedWithTheirMessage)
{
    Start(GvMcBoard(GetParam().chip, {{"0xA80", kGvGddr5Misc0}}));
    const std::size_t mark = Mark();
    testing::internal::CaptureStdout();
    EXPECT_NE(PRAVIK_MC_SetChannel(handle, GetParam().text), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().message);
    EXPECT_TRUE(RegisterWrites(0x802, mark).empty());
    EXPECT_TRUE(RegisterWrites(0x801, mark).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GvMcRefusedTexts,
    testing::Values(TextCase{kLumetId, "", ""},
                    TextCase{kLumetId, "5", "Not compatible channel format\n"},
                    TextCase{kLumetId, "A2", "Not compatible channel format\n"},
                    TextCase{kLumetId, "A0A0", ""}, TextCase{kLumetId, "A0B0C0D0A1", ""},
                    // Three or six channels, and E/F, do not fit the remap fields.
                    TextCase{kLumetId, "A0B0C0", ""}, TextCase{kLumetId, "A0B0C0D0A1B1", ""},
                    TextCase{kLumetId, "E0", ""},
                    TextCase{kBorrakId, "A1", "Single channel should be A0/B1/E1/F0\n"},
                    TextCase{kBorrakId, "G0", "Wrong channel format\n"}));

TEST_F(GvMcChannels, OtherChipsRemapTheOrderAndFillTheRest)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}}));
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "B1A0"), 0u);
    EXPECT_EQ(Reg(0x802) & 0xFFFFFF, 0xFAC443u);
    EXPECT_EQ(Reg(0x9D7), 0x54321u);
    EXPECT_EQ(Reg(0x801), 0x1FE0u);
    EXPECT_EQ(Channels(), "B1A0");
}

TEST_F(GvMcChannels, BorrakKeepsTheChannelsOfATileTogether)
{
    Start(GvMcBoard(kBorrakId, {{"0xA80", kGvGddr5Misc0}, {"0x802", 0x688}}));
    testing::internal::CaptureStdout();
    EXPECT_NE(PRAVIK_MC_SetChannel(handle, "A0B1"), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "channels(2) are not grouped from the same TILE\n");
    // Names match without regard to case; A0 and B0 are both of tile 0.
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "a0b0"), 0u);
    EXPECT_EQ((Reg(0x801) >> 12) & 0xF, 1u);
    EXPECT_EQ(Reg(0x802) & 0xFFF, 0x688u);
    EXPECT_EQ(Channels(), "A0B0");
}

TEST_F(GvMcChannels, BorrakThreeChannelTilesByTheirSelectors)
{
    Start(GvMcBoard(kBorrakId, {{"0xA80", kGvGddr5Misc0}, {"0x802", 0x688}}));
    ASSERT_EQ(PRAVIK_MC_SetChannel(handle, "C1B1C0"), 0u);
    EXPECT_EQ((Reg(0x801) >> 12) & 0xF, 4u);
    // Tile 1 moved to slot 0, tile 0 to slot 1.
    EXPECT_EQ(Reg(0x802) & 0xFFF, 0x681u);
    EXPECT_EQ(Channels(), "C1B1C0");
}

}  // namespace
}  // namespace pravik::test
