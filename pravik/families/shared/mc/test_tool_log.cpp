/*
 * Cuts the log into pieces and classifies each by plain substring search, adding at most one count
 * per piece.
 */
#include "pravik/families/shared/mc/test_tool_log.h"

#include <algorithm>

namespace {

constexpr std::size_t kPieceCharacters = 89;

}  // namespace

TestLogCounts CountTestLog(std::string_view content)
{
    TestLogCounts counts;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        // A newline at index 88 still fits, giving an 89-character piece; without one, find
        // returns npos, which never passes the comparison.
        const std::size_t length =
            newline < kPieceCharacters ? newline + 1 : std::min(content.size(), kPieceCharacters);
        const std::string_view piece = content.substr(0, length);
        if (piece.find("Scaler underflow detected") != std::string_view::npos) {
            ++counts.underflows;
        } else if (piece.find(" Fail ") != std::string_view::npos) {
            ++counts.fails;
        }
        content.remove_prefix(length);
    }
    return counts;
}
