// The efuse description-line tokenizer and number check that the family readers share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/device/controls/efuse_control.h"

namespace {

class CBaseEfuseControl : public CEfuseControl {
public:
    bool ReadEfuseByFile(const char*, bool) override { return false; }
    bool ReadEfuseByIndexFile(const char*, bool, std::uint32_t) override { return false; }
    bool ReadEfuseByIndex(std::uint32_t, std::uint32_t, std::uint64_t*) override { return false; }
};

struct SplitCase {
    std::string line;
    std::vector<std::string> tokens;
};

TEST(EfuseControl, SplitEfuseLine)
{
    const std::vector<SplitCase> cases = {
        {"A,12,3,0101", {"A", "12", "3", "0101"}},
        {"# a comment, with a comma", {"#"}},
        {"", {}},
        {"FUSE_NAME", {"FUSE_NAME"}},
        {"A;B,C", {"A", "B", "C"}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A", ""}},
        {"A,1 # note", {"A", ",1 #"}},
    };
    for (const SplitCase& c : cases) {
        CBaseEfuseControl control;
        std::vector<std::string> tokens = {"kept"};
        EXPECT_TRUE(control.SplitEfuseLine(c.line, tokens));
        tokens.erase(tokens.begin());
        EXPECT_EQ(tokens, c.tokens) << '"' << c.line << '"';
    }
}

struct NumberCase {
    std::string token;
    std::uint8_t radix;
    bool valid;
    std::string cut;
};

TEST(EfuseControl, IsValidNumber)
{
    const std::vector<NumberCase> cases = {
        {"0101 (expected)", 2, true, "0101"},
        {"0121", 2, false, "0121"},
        {"12a", 10, false, "12a"},
        {"127[3]", 10, true, "127"},
        {" 12", 10, false, " 12"},
        {"", 10, true, ""},
        {"7", 8, false, "7"},
        {"1F", 16, true, "1F"},
    };
    for (const NumberCase& c : cases) {
        CBaseEfuseControl control;
        std::string token = c.token;
        EXPECT_EQ(control.IsValidNumber(token, c.radix), c.valid) << '"' << c.token << '"';
        EXPECT_EQ(token, c.cut);
    }
}

}  // namespace
