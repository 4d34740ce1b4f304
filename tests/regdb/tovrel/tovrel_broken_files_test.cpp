#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/regdb/tovrel/tovrel_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/source_paths.h"

namespace {

using pravik::test::ParseFile;
using pravik::test::ParseText;
using testing::HasSubstr;

struct BrokenFile {
    const char* file;
    bool opened;
    std::vector<std::string> messages;
};

// Our corpus of broken chip files: one per error class of the reader, and the include cases.
const BrokenFile kBrokenFiles[] = {
    {"empty.tovrel",
     false,
     {"  empty.tovrel (0): error -> A CHIP_INFO section is required in this file.\n",
      "  empty.tovrel (0): error -> A CHIP_SPACES section is required in this file.\n"}},
    {"only_chip_info.tovrel",
     false,
     {"  only_chip_info.tovrel (1): error -> A CHIP_SPACES section is required in this file.\n"}},
    {"missing_semicolon.tovrel",
     false,
     {"missing_semicolon.tovrel(2): error s257: Syntax: Unexpected END of FILE\n\n"}},
    {"unterminated_string.tovrel",
     false,
     {"unterminated_string.tovrel(6): error s772: Syntax: '\"' missing closing quote\n\n",
      "unterminated_string.tovrel(6): error s257: Syntax: Unexpected END of FILE\n\n"}},
    {"unterminated_comment.tovrel",
     false,
     {"unterminated_comment.tovrel(7): error s257: Syntax: Unexpected END of FILE\n\n"}},
    {"keyword_between_sections.tovrel",
     false,
     {"keyword_between_sections.tovrel(5): error a1536: Asic: 'DESCRIPTION' Expected section start "
      "token 'SECTION_START'.\n\n"}},
    {"illegal_keyword.tovrel",
     false,
     {"illegal_keyword.tovrel(1): error a1024: Asic: 'BLOCK_NAME' illegal/unexpected "
      "keyword.\n\n"}},
    {"wrong_punctuation.tovrel",
     false,
     {"wrong_punctuation.tovrel(1): error s779: Syntax: '=' expected\n\n"}},
    {"bad_number.tovrel",
     true,
     {"bad_number.tovrel(7): error s780: Syntax: '0xZZ' number expected\n\n",
      "bad_number.tovrel(7): error s780: Syntax: 'none' number expected\n\n"}},
    {"huge_numbers.tovrel",
     false,
     {"  ERROR:  Index -1 exceeds alpha definition width\n",
      "huge_numbers.tovrel(8): error a1538: Asic: Error parsing section 'ALPHA_MACROS'.\n\n"}},
    {"redefined_section.tovrel", false, {"  ERROR:  CHIP_SPACES redefined on line 5\n"}},
    {"space_rules.tovrel",
     false,
     {"  space_rules.tovrel (3): error -> 'PCI' No DESCRIPTION has been defined for this space in "
      "the CHIP_SPACES section.\n",
      "  space_rules.tovrel (3): error -> No COBBEL_TRAP_DEFAULT has been defined in this "
      "CHIP_SPACE section.\n",
      "  space_rules.tovrel (3): error -> readChipSpaces(): Error reading tovrel file\n"}},
    {"alpha_errors.tovrel",
     false,
     {"  ERROR:  Index 4 exceeds alpha definition width\n",
      "alpha_errors.tovrel(7): error a1538: Asic: Error parsing section 'ALPHA_MACROS'.\n\n"}},
    {"malformed_default.tovrel", false, {"Fatal Error:  (2:1059) Unknown error code\n\n"}},
    {"register_width.tovrel", false, {"  ERROR:  Registers must be byte-widths wide.\n"}},
    {"field_outside_register.tovrel",
     false,
     {"  field_outside_register.tovrel (7): error -> 'F' Field bits 23:16 do not fit the 16-bit "
      "register.\n"}},
    {"memory_errors.tovrel",
     false,
     {"  memory_errors.tovrel (6): error -> 'RAM' No SIZE has been defined for this memory in the "
      "BLOCK_MEMORY section.\n",
      "memory_errors.tovrel(7): error a1538: Asic: Error parsing section 'CHIP_MEMORIES'.\n\n"}},
    {"registers_before_block.tovrel",
     false,
     {"  ERROR: readBlockRegisters() Block object is null\n"}},
    {"skipped_section.tovrel",
     true,
     {"\n  WARNING:  Skipping section 'SHARED_INFO' (unrecognized)....\n\n"}},
    {"two_errors.tovrel",
     false,
     {"two_errors.tovrel(1): error s780: Syntax: '0xQ' number expected\n\n",
      "two_errors.tovrel(1): error s779: Syntax: ';' expected\n\n"}},
    {"include_missing.tovrel",
     true,
     {"  ERROR:  Couldn't open include file 'no_such_file.tovrel' for reading!!!\n\n"}},
    {"include_nested.tovrel",
     true,
     {"   Reading include file <nested/registers_1.tovrel>....\n",
      "   Reading include file <nested/registers_2.tovrel>....\n"}},
    {"include_cycle_a.tovrel",
     false,
     {"   Reading include file <include_cycle_b.tovrel>....\n",
      "  ERROR:  Include file 'include_cycle_a.tovrel' is already being read (include cycle), not "
      "read!!!\n\n"}},
};

class TovrelBrokenFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(
            pravik::test::SourceDir().string() + "/tests/regdb/tovrel/data/broken", ".",
            std::filesystem::copy_options::recursive);
    }
};

TEST_F(TovrelBrokenFiles, EachGivesItsMessages)
{
    for (const BrokenFile& broken : kBrokenFiles) {
        const auto outcome = ParseFile(broken.file);
        EXPECT_EQ(outcome.opened, broken.opened) << broken.file << "\n" << outcome.output;
        for (const std::string& message : broken.messages) {
            EXPECT_THAT(outcome.output, HasSubstr(message)) << broken.file;
        }
        const std::string verdict = std::string(broken.opened ? "'" : "ERROR Opening '") +
                                    broken.file +
                                    (broken.opened ? "' opened successfully!!!\n" : "'!!!\n");
        EXPECT_THAT(outcome.output, HasSubstr(verdict));
    }
}

TEST_F(TovrelBrokenFiles, NestedIncludesFillTheSectionInOrder)
{
    const auto outcome = ParseFile("include_nested.tovrel");
    ASSERT_TRUE(outcome.opened);
    std::vector<std::string> names;
    for (const auto& reg : outcome.chip->getBlocks()[0]->getRegisters()) {
        names.emplace_back(reg->nameView());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "SECOND", "LAST"}));
}

// Deterministic junk that leans on the characters the reader treats specially.
std::string Junk(std::uint32_t seed, std::size_t size)
{
    static const char kSpecial[] = "\"\\/*#{}<>;:,=\n\r\t \0";
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t pick = seed >> 24;
        text += pick < 96 ? kSpecial[pick % (sizeof(kSpecial) - 1)] : static_cast<char>(pick);
    }
    return text;
}

TEST_F(TovrelBrokenFiles, BinaryJunkFailsWithoutHarm)
{
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::string junk = Junk(seed, 4096 * seed);
        for (const std::string& text :
             {junk, std::string(pravik::test::kChipHeader) + junk,
              pravik::test::ChipWithRegisters("R <GPUF0REG:0> 32 {" + junk)}) {
            const auto outcome = ParseText(text);
            EXPECT_FALSE(outcome.opened) << "seed " << seed;
            EXPECT_THAT(outcome.output, HasSubstr("ERROR Opening 'chip.tovrel'!!!\n"));
        }
    }
}

}  // namespace
