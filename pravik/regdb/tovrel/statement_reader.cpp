/*
 * Reads the small statement forms, such as "=", a value and ";", on top of the token reader. The
 * pieces are chained so that the first one that fails ends the statement and no later token is
 * popped. A value goes to the target before the ";" is checked, so a false result can leave a
 * changed target behind.
 */
#include "pravik/regdb/tovrel/statement_reader.h"

#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

bool readString(TovrelReader& reader, String& target)
{
    std::string_view text;
    if (!readStringView(reader, text)) {
        return false;
    }
    target.set(text);
    return true;
}

bool readRawString(TovrelReader& reader, String& target)
{
    std::string_view token;
    if (!popStringToken(reader, token)) {
        return false;
    }
    // Only the one blank that spacing put before the closing quote goes: a token ending in two
    // blanks keeps one.
    if (!token.empty() && token.back() == ' ') {
        token.remove_suffix(1);
    }
    target.set(token);
    return true;
}

bool readText(TovrelReader& reader, String& target)
{
    return reader.expectKeyword(KeywordId::Equals) && readString(reader, target) &&
           expectEnd(reader);
}

bool readRawText(TovrelReader& reader, String& target)
{
    return reader.expectKeyword(KeywordId::Equals) && readRawString(reader, target) &&
           expectEnd(reader);
}

bool readNumber(TovrelReader& reader, std::uint32_t& value)
{
    return reader.expectKeyword(KeywordId::Equals) && popNumber(reader, value) && expectEnd(reader);
}

const KeywordEntry* readChoice(TovrelReader& reader)
{
    // Null stands for a missing "=" as well as for a token that is no keyword.
    return reader.expectKeyword(KeywordId::Equals) ? popKeyword(reader) : nullptr;
}

bool readTokenView(TovrelReader& reader, std::string_view& value)
{
    if (!reader.expectKeyword(KeywordId::Equals)) {
        return false;
    }
    const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
    if (!token) {
        return false;
    }
    value = *token;
    return true;
}

bool readTokenValue(TovrelReader& reader, String& target)
{
    std::string_view value;
    if (!readTokenView(reader, value)) {
        return false;
    }
    target.set(value);
    return true;
}

bool expectEnd(TovrelReader& reader)
{
    return reader.expectKeyword(KeywordId::Semicolon) != nullptr;
}

void reportIllegalKeyword(TovrelReader& reader, std::string_view keyword)
{
    ERRHnd(reader.current(), TovrelErrorClass::Asic, kErrIllegalKeyword, keyword);
}

bool popOptionalUnit(TovrelReader& reader, std::uint32_t& shift, bool byteAllowed)
{
    // Set first, so that a size without a unit stays as it is: 4 KB becomes 4 << 10 = 4096, a
    // plain 4 stays 4.
    shift = 0;
    const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
    if (!token) {
        return false;
    }
    const KeywordEntry* unit = reader.keywordOf(*token);
    if (unit != nullptr && unit->id == KeywordId::KB) {
        shift = 10;
    } else if (unit != nullptr && unit->id == KeywordId::MB) {
        shift = 20;
    } else if (unit != nullptr && unit->id == KeywordId::GB) {
        shift = 30;
    } else if (unit == nullptr || unit->id != KeywordId::BYTE || !byteAllowed) {
        // The token belongs to what follows the size, so the next pop must meet it again. BYTE
        // ends up here too unless byteAllowed is set.
        reader.pushBackToken(true);
    }
    return true;
}

void OnceStatements::see(bool& seen, const char* label)
{
    // Nothing clears the flag again, so one call of redefined() at the end covers the whole scope.
    if (checkRedefinition(seen, label, reader.current().lineNumber())) {
        repeated = true;
    }
}
