/*
 * Splits efuse description lines into tokens and checks that a token holds digits of a given
 * radix. Neither step keeps state: SplitEfuseLine appends to the caller's vector without clearing
 * it, and IsValidNumber shortens the caller's token in place, even when it then returns false.
 */
#include "pravik/device/controls/efuse_control.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsSeparator(char c)
{
    return c == ';' || c == ',';
}

void DropSeparators(std::string& token)
{
    token.erase(std::remove_if(token.begin(), token.end(), IsSeparator), token.end());
}

// Where a token's number ends: at a bracket, or at a blank that is not its first character.
std::size_t NumberEnd(const std::string& token)
{
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '[' || c == '(' || (c == ' ' && i > 0)) {
            return i;
        }
    }
    return token.size();
}

template <class Accepts>
bool AllOf(const std::string& token, Accepts accepts)
{
    // The character functions are undefined for negative values, which a plain char may hold,
    // hence the cast.
    return std::all_of(token.begin(), token.end(),
                       [accepts](char c) { return accepts(static_cast<unsigned char>(c)); });
}

}  // namespace

bool CEfuseControl::SplitEfuseLine(const std::string& line, std::vector<std::string>& tokens)
{
    std::string pending;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '#') {
            pending.push_back(c);
            tokens.push_back(pending);
            return true;
        }
        // The separator itself is pushed below as the start of the next token and dropped when
        // that one is stored. So "12;ab;" yields "12", "ab" and an empty last token, while an
        // empty line yields none.
        if (IsSeparator(c)) {
            DropSeparators(pending);
            tokens.push_back(pending);
            pending.clear();
        }
        pending.push_back(c);
        if (i + 1 == line.size()) {
            DropSeparators(pending);
            tokens.push_back(pending);
        }
    }
    return true;
}

bool CEfuseControl::IsValidNumber(std::string& token, std::uint8_t radix)
{
    // An empty token, such as what "[3:0]" leaves, passes for radix 2, 10 and 16, as no character
    // fails the test.
    token.erase(NumberEnd(token));
    switch (radix) {
    case 2:
        return AllOf(token, [](unsigned char c) { return c == '0' || c == '1'; });
    case 10:
        return AllOf(token, [](unsigned char c) { return std::isdigit(c) != 0; });
    case 16:
        return AllOf(token, [](unsigned char c) { return std::isxdigit(c) != 0; });
    default:
        return false;
    }
}
