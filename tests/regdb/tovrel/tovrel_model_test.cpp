#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "pravik/regdb/tovrel/alpha.h"
#include "pravik/regdb/tovrel/chip.h"
#include "pravik/regdb/tovrel/name_hash.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/text_pool.h"

namespace {

using testing::HasSubstr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(TovrelModel, ValueSetTableSizeFollowsTheWidth)
{
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 2}, {4, 16}, {9, 512}, {10, 1024}, {12, 1024}, {32, 1024}};
    for (const auto& [width, size] : sizes) {
        TextPool texts;
        cALPHA alpha(texts);
        ASSERT_TRUE(alpha.setWidth(width));
        EXPECT_EQ(alpha.tableSize(), size) << width;
        alpha.setCurrentName("LAST");
        EXPECT_TRUE(alpha.setAlpha(size - 1)) << width;
        EXPECT_STREQ(alpha.getAlpha(size - 1), "LAST");
        CaptureStdout();
        EXPECT_FALSE(alpha.setAlpha(size)) << width;
        EXPECT_EQ(GetCapturedStdout(), "  ERROR:  Index " + std::to_string(size) + " exceeds alpha definition width\n");
    }
}

TEST(TovrelModel, ValueSetRefusesBadWidthsAndKeepsItsTable)
{
    TextPool texts;
    cALPHA alpha(texts);
    ASSERT_TRUE(alpha.setWidth(2));
    alpha.setCurrentName("ON");
    ASSERT_TRUE(alpha.setAlpha(1));
    CaptureStdout();
    EXPECT_FALSE(alpha.setWidth(0));
    EXPECT_FALSE(alpha.setWidth(33));
    alpha.setCurrentName("AGAIN");
    EXPECT_FALSE(alpha.setAlpha(1));
    EXPECT_EQ(GetCapturedStdout(), "  ERROR:  Alpha fields can only range from 1 to 32 bits. width=0\n"
                                   "  ERROR:  Alpha fields can only range from 1 to 32 bits. width=33\n"
                                   "  ERROR:  Alpha entry at index 1 is redefined\n");
    EXPECT_EQ(alpha.tableSize(), 4u);
    EXPECT_STREQ(alpha.getAlpha(1), "ON");
    EXPECT_TRUE(alpha.isReserved(0));
    EXPECT_FALSE(alpha.isReserved(1));

    cALPHA empty(texts);
    CaptureStdout();
    EXPECT_EQ(empty.getAlpha(0), nullptr);
    EXPECT_TRUE(empty.isReserved(0));
    EXPECT_EQ(GetCapturedStdout(), "  ERROR: ALPHA getAlpha() aAlpha is null\n  ERROR: ALPHA isReserved() aAlpha is null\n");
}

TEST(TovrelModel, ValueSetKeepsItsNamesAsItsTableGrows)
{
    TextPool texts;
    cALPHA alpha(texts);
    ASSERT_TRUE(alpha.setWidth(10));
    const std::uint32_t indices[] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 40, 1023};
    for (const std::uint32_t index : indices) {
        alpha.setCurrentName(texts.store("V" + std::to_string(index)));
        ASSERT_TRUE(alpha.setAlpha(index)) << index;
    }
    for (const std::uint32_t index : indices) {
        EXPECT_EQ(alpha.getAlpha(index), "V" + std::to_string(index));
    }
    EXPECT_TRUE(alpha.isReserved(10));
    EXPECT_TRUE(alpha.isReserved(1022));

    // A new width starts an empty table.
    ASSERT_TRUE(alpha.setWidth(1));
    EXPECT_TRUE(alpha.isReserved(0));
    alpha.setCurrentName("NEW");
    EXPECT_TRUE(alpha.setAlpha(0));
}

TEST(TovrelModel, NameAndPathUtilities)
{
    EXPECT_EQ(stripTrailingSpace(" "), " ");
    EXPECT_EQ(stripTrailingSpace("   "), " ");
    EXPECT_EQ(stripTrailingSpace(" a b  "), " a b");
    EXPECT_EQ(stripTail("name.tovrel   "), "name.tovrel");
    EXPECT_EQ(stripTail("   "), "");
    EXPECT_EQ(filePath("chip.tovrel"), "");
    EXPECT_EQ(filePath("dir/chip.tovrel"), "dir/");
    EXPECT_EQ(filePath("c:\\dir\\chip.tovrel"), "c:\\dir\\");
    bool seen = false;
    CaptureStdout();
    EXPECT_FALSE(checkRedefinition(seen, "Chip NAME", 3));
    EXPECT_TRUE(checkRedefinition(seen, "Chip NAME", 4));
    EXPECT_EQ(GetCapturedStdout(), "  ERROR:  Chip NAME redefined on line 4\n");
}

TEST(TovrelModel, NameHashesFoldTheLettersOnlyAtEveryPosition)
{
    // Every length from one character to past two words, every byte at every position: a
    // letter hashes as its other case, any other byte as itself and not as the byte 0x20 away.
    for (std::size_t length = 1; length <= 17; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'Q');
            for (int byte = 0; byte < 256; ++byte) {
                text[at] = static_cast<char>(byte);
                std::string other = text;
                other[at] = static_cast<char>(byte ^ 0x20);
                const bool letter = upperAscii(text[at]) != text[at] || upperAscii(other[at]) != other[at];
                ASSERT_EQ(hashNameNoCase(text) == hashNameNoCase(other), letter) << length << " " << at << " " << byte;
                ASSERT_NE(hashName(text), hashName(other)) << length << " " << at << " " << byte;
            }
        }
    }
}

TEST(TovrelModel, RegistersFieldsAndChipLists)
{
    cCHIP chip;
    cBLOCK& block = chip.getNewBlockObject();
    block.setName("B");
    cREGISTER& reg = block.getNewRegisterObject();
    reg.setName("R");
    CaptureStdout();
    EXPECT_FALSE(reg.setWidth(12));
    EXPECT_EQ(GetCapturedStdout(), "  ERROR:  Registers must be byte-widths wide.\n");
    EXPECT_TRUE(reg.setWidth(24));
    cOFFSET& offset = reg.getNewOffsetObject();
    offset.setRegister(&reg);
    offset.offset = 0x100;
    EXPECT_EQ(offset.getEndOffset(), 0x102u);
    EXPECT_EQ(offset.nameView(), "R");
    cFIELD& field = reg.getNewFieldObject();
    field.setName("F");
    field.hasZeroRange = true;
    field.zeroHigh = 31;
    field.zeroLow = 0;
    CaptureStdout();
    EXPECT_EQ(field.getZeroBits(), 0u);
    EXPECT_THAT(GetCapturedStdout(), HasSubstr("getZeroBits() zeroSize is not within the range 0 to 32"));
    EXPECT_EQ(chip.findBlockRegister("B", "R"), &reg);
    EXPECT_EQ(reg.findField("F"), &field);
    // Each new instance or field moves the list to a longer copy: those before keep their values.
    reg.getNewOffsetObject().offset = 0x200;
    reg.getNewFieldObject().setName("G");
    ASSERT_EQ(reg.countOffsets(), 2u);
    EXPECT_EQ(reg.getOffsets()[0].offset, 0x100u);
    EXPECT_EQ(reg.getOffsets()[0].getRegister(), &reg);
    EXPECT_EQ(reg.getOffsets()[1].offset, 0x200u);
    ASSERT_EQ(reg.getFields().size(), 2u);
    EXPECT_EQ(reg.getFields()[0].zeroHigh, 31u);
    EXPECT_EQ(reg.findField("G")->getRegister(), &reg);
    EXPECT_EQ(chip.findBlockRegister("B", "r"), nullptr);

    EXPECT_EQ(chip.getNewStreamObject().number, 0u);
    EXPECT_EQ(chip.getNewStreamObject().number, 1u);
    cMEMORY& memory = chip.getNewMemoryObject();
    EXPECT_EQ(memory.number, 0u);
    EXPECT_EQ(memory.flags, cMEMORY::kCreated);
    EXPECT_STREQ(memory.accessName(), "READ_WRITE");
}

}  // namespace
