#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/regdb/tovrel/keyword_table.h"

namespace {

// The entry a plain walk of the table finds for the text, or null.
const KeywordEntry* EntryByWalk(std::string_view text)
{
    for (const KeywordEntry& entry : RegSpecKeywordTable) {
        if (entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

// Texts next to a keyword: one character changed at every place (to its other case, to a
// zero byte, to a byte above 0x7F), one left off at either end, one added at either end.
std::vector<std::string> NeighboursOf(std::string_view keyword)
{
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < keyword.size(); ++index) {
        for (const char replaced : {static_cast<char>(keyword[index] ^ 0x20), '\0', '\x80'}) {
            std::string text(keyword);
            text[index] = replaced;
            texts.push_back(text);
        }
    }
    texts.emplace_back(keyword.substr(1));
    texts.emplace_back(keyword.substr(0, keyword.size() - 1));
    texts.push_back(std::string(keyword) + "_");
    texts.push_back(std::string(keyword) + '\0');
    texts.push_back("_" + std::string(keyword));
    return texts;
}

TEST(TovrelKeywordTable, EveryKeywordIsFoundAtItsPlaceAndItsNeighboursOnlyWhenTheyAreKeywords)
{
    for (const KeywordEntry& entry : RegSpecKeywordTable) {
        EXPECT_EQ(findKeyword(entry.text), &entry) << entry.text;
        EXPECT_EQ(searchKeyword(entry.text), &entry) << entry.text;
        for (const std::string& text : NeighboursOf(entry.text)) {
            const KeywordEntry* const expected = EntryByWalk(text);
            EXPECT_EQ(findKeyword(text), expected) << entry.text << " -> " << text;
            EXPECT_EQ(searchKeyword(text), expected) << entry.text << " -> " << text;
        }
    }
}

TEST(TovrelKeywordTable, NamesAndNumbersAreNoKeywords)
{
    std::vector<std::string> texts = {"", "def", "0x1c", "32", "CONTROL_FIELD_NAME_0", "SECTION_STARTED",
                                      "SIM_STREAM_CAPTURE_STARX", "SIM_STREAM_CAPTURE_END_X",
                                      "SIM_STREAM_XAPTURE_START", "DATA_W_FLD_BLOCK_NAMES"};
    // Runs of one character, which give the same first and last words at many lengths.
    for (std::size_t size = 1; size <= 30; ++size) {
        texts.emplace_back(size, 'A');
        texts.emplace_back(size, 'S');
    }
    texts.emplace_back(70, 'D');
    for (const std::string& text : texts) {
        EXPECT_EQ(findKeyword(text), EntryByWalk(text)) << text;
        EXPECT_EQ(searchKeyword(text), EntryByWalk(text)) << text;
    }
}

}  // namespace
