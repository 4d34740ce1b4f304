// The Gorvale memory-controller control's channels through the PRAVIK_MC_ exports: the names
// of the active channels, the channel-count and order texts, and the Borrak tiles.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace pravik::test
