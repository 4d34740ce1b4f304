#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pravik/regdb/tovrel/keyword_table.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/text_pool.h"
#include "pravik/regdb/tovrel/tovrel_reader.h"

class String;
class cAR_BASE_OBJECT_CLASS;

// The pieces that the section readers share: statement forms and keyword pops. Each returns
// false (or null) when reading must stop; the messages have been printed by then.

// The next token when it is a keyword; null for a name, a number or the end of the file.
inline const KeywordEntry* popKeyword(TovrelReader& reader)
{
    const KeywordEntry* keyword = nullptr;
    return reader.popKeyword(keyword) ? keyword : nullptr;
}

// The next token read as a number; false at the end of the file.
inline bool popNumber(TovrelReader& reader, std::uint32_t& value)
{
    const std::optional<std::string_view> token = reader.popToken(TovrelReader::kReportEnd);
    if (!token) {
        return false;
    }
    value = reader.parseNumber(*token);
    return true;
}

// '"' and the string token: it runs to the closing quote and carries the blank that spacing put
// before it. The view stays valid until the next token is popped.
inline bool popStringToken(TovrelReader& reader, std::string_view& token)
{
    if (reader.expectKeyword(KeywordId::Quote) == nullptr) {
        return false;
    }
    const std::optional<std::string_view> popped = reader.popToken(TovrelReader::kString | TovrelReader::kReportEnd);
    if (!popped) {
        return false;
    }
    token = *popped;
    return true;
}

// '"', the string and its end: the text without trailing blanks (the first character kept),
// or raw as written. The view stays valid until the next token is popped.
inline bool readStringView(TovrelReader& reader, std::string_view& text)
{
    std::string_view token;
    if (!popStringToken(reader, token)) {
        return false;
    }
    text = stripTrailingSpace(token);
    return true;
}
bool readString(TovrelReader& reader, String& target);
bool readRawString(TovrelReader& reader, String& target);

// keyword "=" string ";" and keyword "=" number ";".
bool readText(TovrelReader& reader, String& target);
bool readRawText(TovrelReader& reader, String& target);
bool readNumber(TovrelReader& reader, std::uint32_t& value);

// "=" and the keyword of a choice statement (the ";" is left to the caller).
const KeywordEntry* readChoice(TovrelReader& reader);

// "=" and any one token as the value (the ";", where there is one, is left to the caller).
// The view stays valid until the next token is popped.
bool readTokenView(TovrelReader& reader, std::string_view& value);
bool readTokenValue(TovrelReader& reader, String& target);

bool expectEnd(TovrelReader& reader);

// Gives the object the reader's file and line as its source; the pool keeps the path for the
// life of the object.
inline void stampSource(TovrelReader& reader, TextPool& texts, cAR_BASE_OBJECT_CLASS& object)
{
    texts.keepPath(reader.current().path());
    reader.stamp(object);
}

// Asic error 1024 for a keyword the statement does not accept.
void reportIllegalKeyword(TovrelReader& reader, std::string_view keyword);

// A unit keyword after a size: KB, MB or GB shift by 10, 20 or 30 bits (and BYTE by none,
// where allowed); any other token is pushed back and shifts by 0. False at the end of the file.
bool popOptionalUnit(TovrelReader& reader, std::uint32_t& shift, bool byteAllowed = false);

// Attributes up to "}": each attribute keyword goes to readAttribute, which reads the rest of
// the attribute; false when reading must stop.
template <typename AttributeReader>
bool readAttributes(TovrelReader& reader, AttributeReader&& readAttribute)
{
    for (;;) {
        const KeywordEntry* keyword = popKeyword(reader);
        if (keyword == nullptr) {
            return false;
        }
        if (keyword->id == KeywordId::RightBrace) {
            return true;
        }
        if (!readAttribute(*keyword)) {
            return false;
        }
    }
}

// The statements of a section up to "SECTION_END", each opened by the statement keyword and
// read by readStatement; another keyword is asic error 1024. False when reading must stop.
template <typename StatementReader>
bool readStatements(TovrelReader& reader, KeywordId statement, StatementReader&& readStatement)
{
    for (;;) {
        const KeywordEntry* keyword = popKeyword(reader);
        if (keyword == nullptr) {
            return false;
        }
        if (keyword->id == KeywordId::SECTION_END) {
            return true;
        }
        if (keyword->id != statement) {
            reportIllegalKeyword(reader, keyword->text);
            return false;
        }
        if (!readStatement()) {
            return false;
        }
    }
}

// Tracks the once-only statements of one scope; a repeat is reported and fails the scope.
class OnceStatements {
public:
    explicit OnceStatements(TovrelReader& source) : reader(source) {}
    void see(bool& seen, const char* label);
    bool redefined() const { return repeated; }

private:
    TovrelReader& reader;
    bool repeated = false;
};
