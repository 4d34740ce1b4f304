// The frame-buffer save file of the memory-controller control: its format and its reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tamsel/orlin_frame_buffer_save.h"

namespace pravik::test {
namespace {

TEST(OrlinFrameBufferSave, LowerCaseHexWithoutPrefixOrLeadingZeros)
{
    EXPECT_EQ(FormatFrameBufferSave({0, 0xABCDEF01, 0x10}), "0\nabcdef01\n10\n");
}

TEST(OrlinFrameBufferSave, ReadsUpToTheCountAndStopsAtABadLine)
{
    std::vector<std::uint32_t> words;
    EXPECT_TRUE(ParseFrameBufferSave(" 1f trailing\n0XfF\nffffffff\nextra", 3, &words));
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x1F, 0xFF, 0xFFFFFFFF}));
    EXPECT_FALSE(ParseFrameBufferSave("1\n100000000\n", 2, &words)) << "more than a dword";
    EXPECT_EQ(words, (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(ParseFrameBufferSave("1\n", 2, &words)) << "a missing line";
    EXPECT_FALSE(ParseFrameBufferSave("\n", 1, &words)) << "an empty line";
    EXPECT_FALSE(ParseFrameBufferSave("-1\n", 1, &words));
}

}  // namespace
}  // namespace pravik::test
