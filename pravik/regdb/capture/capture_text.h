#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/platform/files.h"

// The text files of the capture (input, golden and ring-oscillator definition files), read line
// by line. A line holds at most 255 characters before its line end (a carriage return before
// it is not counted); a longer line is an error of its own, so a file is never cut short
// silently.
class CaptureTextReader {
public:
    static constexpr std::size_t kMaxLineLength = 255;

    enum class Result { kLine, kEnd, kError };

    // False with *error for a file that cannot be opened or is no regular file.
    bool Open(const std::string& path, std::string* error);
    // The next line without its line end; kError for a line that is too long or cannot be read,
    // ErrorText() then says which (and LineNumber() counts that line).
    Result Next(std::string& line);
    // The number of the line Next delivered last, counting from 1.
    std::uint32_t LineNumber() const { return m_lineNumber; }
    const std::string& ErrorText() const { return m_errorText; }

private:
    // The next character of the file; false at its end or when it cannot be read.
    bool NextCharacter(char& c);

    pravik::platform::InputFile m_file;
    std::vector<char> m_chunk;
    std::size_t m_position = 0;
    std::size_t m_end = 0;
    std::uint32_t m_lineNumber = 0;
    std::string m_errorText;
};

// Removes blanks, tabs, carriage returns and line feeds at both ends.
void TrimWhitespace(std::string& text);

// The tokens of an input-file line: blank, tab, line feed, '-' and '|' separate and are
// dropped; ';', ':' and '.' separate and are tokens themselves.
std::vector<std::string> SplitCaptureLine(std::string_view line);
// The tokens by which a ring-oscillator definition line is skipped: as SplitCaptureLine, with
// ',' dropped too.
std::vector<std::string> SplitDefinitionLine(std::string_view line);
// The tokens of a golden expression: as SplitCaptureLine, with '!' and '=' kept as tokens too.
std::vector<std::string> SplitGoldenExpression(std::string_view line);
// The fields of a line split at the separators, the double and the single quote grouping text
// with separators into one field (the quotes removed, no escape character); empty fields are
// skipped unless kept, when every separator ends a field.
std::vector<std::string> SplitQuotedFields(std::string_view line, const char* separators,
                                           bool keepEmpty = false);
// Whether the name, where it stands in the line after its ':', is followed directly by a
// character the tokens drop or that may not end a name: "My-Key" would read the value "My".
bool IsNameCutShort(std::string_view line, const std::string& name,
                    std::string_view allowedFollowers);
