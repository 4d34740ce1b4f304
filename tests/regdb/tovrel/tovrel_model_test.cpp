/*
 * Tests the classes and helpers behind the parser directly, without a chip file: value sets, name
 * and path utilities, name hashes, and the lists of a chip. Refusals show both in a return value
 * and in a line on standard output, so the tests put such calls between CaptureStdout and
 * GetCapturedStdout, which must alternate. A value set is used in a fixed order: setWidth makes
 * the table, setCurrentName gives the name, and setAlpha puts it at an index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
    // The table has 2 to the power of the width entries, but no more than 1024: width 9 gives 512,
    // and widths 10, 12 and 32 all give 1024.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 2},     {4, 16},    {9, 512},
                                                             {10, 1024}, {12, 1024}, {32, 1024}};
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
        EXPECT_EQ(GetCapturedStdout(),
                  "  ERROR:  Index " + std::to_string(size) + " exceeds alpha definition width\n");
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
    // Index 1 is already taken by ON, and the refusal leaves the old name, just as the refused
    // widths leave the table of 4 entries that width 2 made.
    alpha.setCurrentName("AGAIN");
    EXPECT_FALSE(alpha.setAlpha(1));
    EXPECT_EQ(GetCapturedStdout(),
              "  ERROR:  Alpha fields can only range from 1 to 32 bits. width=0\n"
              "  ERROR:  Alpha fields can only range from 1 to 32 bits. width=33\n"
              "  ERROR:  Alpha entry at index 1 is redefined\n");
    EXPECT_EQ(alpha.tableSize(), 4u);
    EXPECT_STREQ(alpha.getAlpha(1), "ON");
    EXPECT_TRUE(alpha.isReserved(0));
    EXPECT_FALSE(alpha.isReserved(1));

    // Without setWidth there is no table: getAlpha gives null and isReserved gives true, each with
    // a message.
    cALPHA empty(texts);
    CaptureStdout();
    EXPECT_EQ(empty.getAlpha(0), nullptr);
    EXPECT_TRUE(empty.isReserved(0));
    EXPECT_EQ(
        GetCapturedStdout(),
        "  ERROR: ALPHA getAlpha() aAlpha is null\n  ERROR: ALPHA isReserved() aAlpha is null\n");
}

TEST(TovrelModel, ValueSetKeepsItsNamesAsItsTableGrows)
{
    TextPool texts;
    cALPHA alpha(texts);
    ASSERT_TRUE(alpha.setWidth(10));
    // The indices start out of order, run on to 9, then leap to 40 and to 1023, the last that
    // width 10 allows. The names set before a leap must still be found after it, and the gaps
    // between must read as reserved.
    const std::uint32_t indices[] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 40, 1023};
    for (const std::uint32_t index : indices) {
        // The concatenated string ends with this statement, so the name passed on is the one the
        // pool returns; texts lives to the end of the test.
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
    // Index 0 held V0 under the old width, so success here shows that nothing of the old table
    // counts as a redefinition.
    EXPECT_TRUE(alpha.setAlpha(0));
}

// A utility's text, or "<none>" for none.
std::string TextOf(const char* text)
{
    return text == nullptr ? "<none>" : text;
}

struct UtilityCase {
    const char* call;
    std::function<const char*()> run;
    const char* result;
};

TEST(TovrelModel, NameAndPathUtilities)
{
    // Some pairs are easy to mix up. For a text of blanks stripTrailingSpace leaves one blank and
    // stripTail leaves none. fileExtension cuts at the last dot and gives chip.v1.log, while
    // extractFileName cuts at the first and gives chip. A dot in a folder name is no extension:
    // v1.2/chip becomes v1.2/chip.log.
    const UtilityCase cases[] = {
        {"stripTrailingSpace single blank", [] { return stripTrailingSpace(" "); }, " "},
        {"stripTrailingSpace blanks", [] { return stripTrailingSpace("   "); }, " "},
        {"stripTrailingSpace inner blanks", [] { return stripTrailingSpace(" a b  "); }, " a b"},
        {"stripTail", [] { return stripTail("name.tovrel   "); }, "name.tovrel"},
        {"stripTail blanks", [] { return stripTail("   "); }, ""},
        {"filePath bare name", [] { return filePath("chip.tovrel"); }, ""},
        {"filePath one level", [] { return filePath("dir/chip.tovrel"); }, "dir/"},
        {"filePath backslashes", [] { return filePath("c:\\dir\\chip.tovrel"); }, "c:\\dir\\"},
        {"stripPath", [] { return stripPath("a/b/chip.tovrel"); }, "chip.tovrel"},
        {"stripPath bare name", [] { return stripPath("chip.tovrel"); }, "chip.tovrel"},
        {"stripPath trailing separator", [] { return stripPath("a/b/"); }, ""},
        {"fileExtension replaces the last", [] { return fileExtension("a/chip.v1.tovrel", "log"); },
         "a/chip.v1.log"},
        {"fileExtension appends", [] { return fileExtension("chip", "log"); }, "chip.log"},
        {"fileExtension of a dotted folder", [] { return fileExtension("v1.2/chip", "log"); },
         "v1.2/chip.log"},
        {"fileExtension empty extension", [] { return fileExtension("chip.tovrel", ""); }, "chip."},
        {"extractFileName", [] { return extractFileName("a/b/chip.v1.tovrel"); }, "chip"},
        {"extractFileName without a dot", [] { return extractFileName("a/chip"); }, "chip"},
        {"extractUpperFileName", [] { return extractUpperFileName("dir/Chip_x9.tovrel"); },
         "CHIP_X9"},
        {"toUpperCase", [] { return toUpperCase("ab_Z9{y}"); }, "AB_Z9{Y}"},
    };
    for (const UtilityCase& utility : cases) {
        EXPECT_EQ(TextOf(utility.run()), utility.result) << utility.call;
    }
    EXPECT_TRUE(compareNames("MMIO", "MMIO"));
    EXPECT_FALSE(compareNames("MMIO", "mmio"));
    // The first call sets the flag and returns false; the second finds it set, returns true and
    // names its own line, 4.
    bool seen = false;
    CaptureStdout();
    EXPECT_FALSE(checkRedefinition(seen, "Chip NAME", 3));
    EXPECT_TRUE(checkRedefinition(seen, "Chip NAME", 4));
    EXPECT_EQ(GetCapturedStdout(), "  ERROR:  Chip NAME redefined on line 4\n");
}

TEST(TovrelModel, NameAndPathUtilitiesKeepOneResultEach)
{
    // A result points into a buffer that the same utility may write again on its next call, as
    // stripTail does below, so a caller must copy a result it wants to keep.
    const char* upper = toUpperCase("first");
    const char* tail = stripTail("first  ");
    EXPECT_STREQ(stripTrailingSpace("second  "), "second");
    EXPECT_STREQ(tail, "first") << "another utility leaves the result";
    EXPECT_STREQ(upper, "FIRST");
    EXPECT_STREQ(stripTail("second "), "second");
    EXPECT_STREQ(tail, "second") << "the next call reuses the buffer";
}

struct RefusalCase {
    const char* call;
    std::function<bool()> run;  // true when the utility gave none or false
    const char* message;
};

TEST(TovrelModel, NameAndPathUtilitiesRefuseNullsAndLongResults)
{
    // The buffer has 4096 bytes, so fits is 4094 long and tooLong 4095. stripTail refuses 4095 +
    // 1, fileExtension refuses 4094 + 0 + 2, and filePath, which adds nothing to the length,
    // refuses only from 4096 on.
    const std::string fits(kNameBufferBytes - 2, 'a');
    const std::string tooLong(kNameBufferBytes - 1, 'a');
    const RefusalCase cases[] = {
        {"compareNames first", [] { return !compareNames(nullptr, "x"); },
         "  ERROR: compareNames() szName0 is null\n"},
        {"compareNames second", [] { return !compareNames("x", nullptr); },
         "  ERROR: compareNames() szName1 is null\n"},
        {"stripPath", [] { return stripPath(nullptr) == nullptr; },
         "  ERROR: stripPath() szFullpath is null\n"},
        {"stripTail", [] { return stripTail(static_cast<const char*>(nullptr)) == nullptr; },
         "  ERROR: stripTail() szIn is null\n"},
        {"stripTail too long", [&] { return stripTail(tooLong.c_str()) == nullptr; },
         "  ERROR: stripTail() szIn + 1 >=4096\n"},
        {"stripTrailingSpace",
         [] { return stripTrailingSpace(static_cast<const char*>(nullptr)) == nullptr; },
         "  ERROR: stripTrailingSpace() input is null\n"},
        {"stripTrailingSpace too long",
         [&] { return stripTrailingSpace(tooLong.c_str()) == nullptr; },
         "  ERROR: stripTrailingSpace() input + 1 >= 4096\n"},
        {"fileExtension file", [] { return fileExtension(nullptr, "x") == nullptr; },
         "  ERROR: fileExtension() szFile is null\n"},
        {"fileExtension extension", [] { return fileExtension("x", nullptr) == nullptr; },
         "  ERROR: fileExtension() szExt is null\n"},
        {"fileExtension too long", [&] { return fileExtension(fits.c_str(), "") == nullptr; },
         "  ERROR: fileExtension() szFile+szExt+2 >= 4096\n"},
        {"filePath too long", [&] { return filePath((tooLong + "a").c_str()) == nullptr; },
         "  ERROR: filePath() szFullpath >= 4096\n"},
        {"extractFileName", [] { return extractFileName(nullptr) == nullptr; },
         "  ERROR: extractFileName() szFullPathFile is null\n"},
        {"extractUpperFileName", [] { return extractUpperFileName(nullptr) == nullptr; },
         "  ERROR: extractUpperFileName() szFullPathFile is null\n"},
        {"toUpperCase", [] { return toUpperCase(nullptr) == nullptr; },
         "  ERROR: toUpperCase() str is null\n"},
        {"checkRedefinition",
         [] {
             // Without a description the call returns true as for a redefinition, but leaves the
             // flag unset.
             bool seen = false;
             return checkRedefinition(seen, nullptr, 1) && !seen;
         },
         "  ERROR: checkRedefinition() szDesc is null\n  ERROR: szDesc is (null)\n"},
    };
    for (const RefusalCase& refusal : cases) {
        CaptureStdout();
        EXPECT_TRUE(refusal.run()) << refusal.call;
        EXPECT_EQ(GetCapturedStdout(), refusal.message) << refusal.call;
    }
    CaptureStdout();
    // The largest inputs that pass: 4093 letters and a blank make 4094, one below the refused
    // 4095, and 4094 letters with a slash make 4095, which with the closing zero fill 4096 bytes.
    // Neither call may print anything.
    const std::string longestTail(kNameBufferBytes - 3, 'a');
    EXPECT_EQ(TextOf(stripTail((longestTail + " ").c_str())), longestTail)
        << "the longest that fits";
    EXPECT_EQ(TextOf(filePath((fits + "/").c_str())), fits + "/") << "a whole buffer";
    EXPECT_EQ(GetCapturedStdout(), "");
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
                // Flipping 0x20 swaps the case of a letter, but it also pairs other bytes, such as
                // [ with {. Folding by that bit alone would make those hash alike.
                other[at] = static_cast<char>(byte ^ 0x20);
                const bool letter =
                    upperAscii(text[at]) != text[at] || upperAscii(other[at]) != other[at];
                // The check works both ways: letters must hash alike and other bytes must differ.
                // ASSERT ends the test at the first mismatch among 153 positions with 256 bytes
                // each.
                ASSERT_EQ(hashNameNoCase(text) == hashNameNoCase(other), letter)
                    << length << " " << at << " " << byte;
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
    // The offset itself is given no name or width here: the checks below get both by way of the
    // register set on it.
    offset.setRegister(&reg);
    offset.offset = 0x100;
    // A 24-bit register takes 3 bytes, so one at 0x100 ends at 0x102, its last byte and not the
    // one after.
    EXPECT_EQ(offset.getEndOffset(), 0x102u);
    EXPECT_EQ(offset.nameView(), "R");
    cFIELD& field = reg.getNewFieldObject();
    field.setName("F");
    field.hasZeroRange = true;
    field.zeroHigh = 31;
    field.zeroLow = 0;
    CaptureStdout();
    EXPECT_EQ(field.getZeroBits(), 0u);
    EXPECT_THAT(GetCapturedStdout(),
                HasSubstr("getZeroBits() zeroSize is not within the range 0 to 32"));
    EXPECT_EQ(chip.findBlockRegister("B", "R"), &reg);
    EXPECT_EQ(reg.findField("F"), &field);
    // Each new instance or field moves the list to a longer copy: those before keep their values.
    reg.getNewOffsetObject().offset = 0x200;
    // From here on the references offset and field may point into the lists' old storage, so the
    // checks below fetch the entries through reg again.
    reg.getNewFieldObject().setName("G");
    ASSERT_EQ(reg.countOffsets(), 2u);
    EXPECT_EQ(reg.getOffsets()[0].offset, 0x100u);
    EXPECT_EQ(reg.getOffsets()[0].getRegister(), &reg);
    EXPECT_EQ(reg.getOffsets()[1].offset, 0x200u);
    ASSERT_EQ(reg.getFields().size(), 2u);
    EXPECT_EQ(reg.getFields()[0].zeroHigh, 31u);
    // The test sets no register on the new field: getNewFieldObject links it to reg.
    EXPECT_EQ(reg.findField("G")->getRegister(), &reg);
    EXPECT_EQ(chip.findBlockRegister("B", "r"), nullptr);

    EXPECT_EQ(chip.getNewStreamObject().number, 0u);
    EXPECT_EQ(chip.getNewStreamObject().number, 1u);
    cMEMORY& memory = chip.getNewMemoryObject();
    // Memories are numbered apart from streams: the two streams above took 0 and 1, and the first
    // memory is 0 again.
    EXPECT_EQ(memory.number, 0u);
    EXPECT_EQ(memory.flags, cMEMORY::kCreated);
    EXPECT_STREQ(memory.accessName(), "READ_WRITE");
}

}  // namespace
