// The frame-buffer save file of the memory-controller control: its format and its reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_save.h"

namespace pravik::test {
namespace {

TEST(McFrameBufferSave, LowerCaseHexWithoutPrefixOrLeadingZeros)
{
    EXPECT_EQ(FormatFrameBufferSave({0, 0xABCDEF01, 0x10}), "0\nabcdef01\n10\n");
}

TEST(McFrameBufferSave, ReadsUpToTheCountAndStopsAtABadLine)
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

// A whole file or nothing: the number of the first bad line, and no words.
TEST(McFrameBufferSave, AWholeFileHasExactlyItsLinesOfOneToEightDigits)
{
    struct Case {
        const char* text;
        std::size_t badLine;
    };
    const Case cases[] = {
        {"0\nabcd\nFFFFFFFF\n", 0},
        {"0\r\nabcd\r\nffffffff", 0},
        {"0\nabcd\n", 3},
        {"0\nabcd\n1\n2\n", 4},
        {"0\n\n1\n", 2},
        {" 1\n2\n3\n", 1},
        {"0x1\n2\n3\n", 1},
        {"1\n2 \n3\n", 2},
        {"1\n2\n100000000\n", 3},
        {"1\n2\n000000001\n", 3},
        {"1\n-2\n3\n", 2},
        {"1\n2\n3\n\n", 4},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> words{7};
        EXPECT_EQ(ParseWholeFrameBufferSave(c.text, 3, &words), c.badLine) << c.text;
        EXPECT_EQ(words.size(), c.badLine == 0 ? 3u : 0u) << c.text;
    }
    std::vector<std::uint32_t> words;
    ASSERT_EQ(ParseWholeFrameBufferSave(FormatFrameBufferSave({0xABCD, 0, 0xFFFFFFFF}), 3, &words),
              0u);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0xABCD, 0, 0xFFFFFFFF}));
}

}  // namespace
}  // namespace pravik::test
