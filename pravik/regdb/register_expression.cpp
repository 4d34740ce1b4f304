#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/register_access.h"

namespace {

constexpr std::string_view kDroppedSeparators = "-|\n\r\t ";
constexpr std::string_view kKeptSeparators = ";:.[]()=";

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct SplitText {
    std::vector<std::string> tokens;
    // Per token: whether a "-" was dropped since the token before it.
    std::vector<bool> afterMinus;
};

SplitText SplitTokens(const std::string& text)
{
    SplitText split;
    std::string current;
    bool minus = false;
    const auto add = [&](std::string token) {
        split.tokens.push_back(std::move(token));
        split.afterMinus.push_back(minus);
        minus = false;
    };
    for (const char c : text) {
        const bool dropped = kDroppedSeparators.find(c) != std::string_view::npos;
        const bool kept = kKeptSeparators.find(c) != std::string_view::npos;
        if (!dropped && !kept) {
            current += c;
            continue;
        }
        if (!current.empty()) {
            add(std::move(current));
            current.clear();
        }
        if (kept) {
            add(std::string(1, c));
        }
        minus = minus || c == '-';
    }
    if (!current.empty()) {
        add(std::move(current));
    }
    return split;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Walks the tokens of one expression and reports its failures.
class ExpressionTokens {
public:
    ExpressionTokens(SplitText split, const std::string& trimmed)
        : tokens(std::move(split.tokens)),
          afterMinus(std::move(split.afterMinus)),
          expression(trimmed)
    {
    }

    bool atEnd() const { return next >= tokens.size(); }
    bool nextIs(std::string_view text) const { return !atEnd() && tokens[next] == text; }
    std::optional<std::string> take()
    {
        return atEnd() ? std::nullopt : std::optional<std::string>(tokens[next++]);
    }

    bool incomplete() const
    {
        Error() << "CRegisterAccess::ParseRegisterExpression - expression incomplete : "
                << expression << std::endl;
        return false;
    }

    // A number or value written with a minus sign, which would be read as its magnitude
    // because "-" separates tokens: false, with a line, when the token last taken has one.
    bool withoutMinus() const
    {
        if (next == 0 || !afterMinus[next - 1]) {
            return true;
        }
        Error() << "CRegisterAccess::ParseRegisterExpression - negative number -"
                << tokens[next - 1] << " refused : " << expression << std::endl;
        return false;
    }

    bool tokensLeft() const
    {
        auto line = Error();
        line << "Cannot see end of tokens, this is unexpected : ";
        for (const std::string& token : tokens) {
            line << "<" << token << "> ";
        }
        line << std::endl;
        return false;
    }

private:
    std::vector<std::string> tokens;
    std::vector<bool> afterMinus;
    const std::string& expression;
    std::size_t next = 0;
};

bool ParseInstance(ExpressionTokens& tokens, RegisterExpression& result)
{
    const std::optional<std::string> instance = tokens.take();
    if (!instance) {
        return tokens.incomplete();
    }
    if (!tokens.withoutMinus()) {
        return false;
    }
    try {
        result.instance = boost::lexical_cast<int>(*instance);
    } catch (const boost::bad_lexical_cast& error) {
        Error() << "CRegisterAccess::ParseRegisterExpression - error in boost::lexical_cast<int> : "
                << error.what() << std::endl;
        return false;
    }
    const std::optional<std::string> close = tokens.take();
    return close && *close == ")" ? true : tokens.incomplete();
}

// One number of a bit range; the first one's message also names the token.
bool ParseRangeNumber(const std::string& token, bool nameToken, std::int32_t& number)
{
    try {
        number = boost::lexical_cast<int>(token);
        return true;
    } catch (const boost::bad_lexical_cast& error) {
        auto line = Error();
        line << "CRegisterAccess::ParseRegisterExpression - exception occurred on boost::lexical_cast<int> for field offset : "
             << error.what();
        if (nameToken) {
            line << ", string = " << token;
        }
        line << std::endl;
        return false;
    }
}

bool ParseBitRange(ExpressionTokens& tokens, RegisterExpression& result)
{
    const std::optional<std::string> high = tokens.take();
    if (!high) {
        return tokens.incomplete();
    }
    if (!tokens.withoutMinus() || !ParseRangeNumber(*high, true, result.rangeHigh)) {
        return false;
    }
    result.rangeLow = result.rangeHigh;
    std::optional<std::string> next = tokens.take();
    if (!next) {
        return false;
    }
    if (*next == ":") {
        const std::optional<std::string> low = tokens.take();
        if (!low || !tokens.withoutMinus() || !ParseRangeNumber(*low, false, result.rangeLow)) {
            return false;
        }
        next = tokens.take();
        if (!next) {
            return tokens.incomplete();
        }
    }
    if (*next != "]") {
        return tokens.incomplete();
    }
    result.hasBitRange = true;
    return true;
}

// The parts after the register, each introduced by its token, in this order.
bool ParseParts(ExpressionTokens& tokens, RegisterExpression& result)
{
    if (tokens.nextIs(":")) {
        tokens.take();
        result.space = result.reg;
        const std::optional<std::string> reg = tokens.take();
        if (!reg) {
            return tokens.incomplete();
        }
        result.reg = Upper(*reg);
    }
    if (tokens.nextIs("(")) {
        tokens.take();
        if (!ParseInstance(tokens, result)) {
            return false;
        }
    }
    if (tokens.nextIs(".")) {
        tokens.take();
        const std::optional<std::string> field = tokens.take();
        if (!field) {
            return tokens.incomplete();
        }
        result.field = Upper(*field);
    }
    if (tokens.nextIs("[")) {
        tokens.take();
        if (!ParseBitRange(tokens, result)) {
            return false;
        }
    }
    if (tokens.nextIs("=")) {
        tokens.take();
        result.write = true;
        const std::optional<std::string> value = tokens.take();
        if (!value) {
            return tokens.incomplete();
        }
        if (!tokens.withoutMinus()) {
            return false;
        }
        result.value = *value;
    }
    return tokens.atEnd() ? true : tokens.tokensLeft();
}

}  // namespace

bool CRegisterAccess::ParseRegisterExpression(RegisterExpression& result, const std::string& expression)
{
    result = RegisterExpression();
    const std::string trimmed = Trim(expression);
    ExpressionTokens tokens(SplitTokens(trimmed), trimmed);
    const std::optional<std::string> reg = tokens.take();
    if (!reg) {
        return tokens.incomplete();
    }
    result.reg = Upper(*reg);
    return ParseParts(tokens, result);
}
