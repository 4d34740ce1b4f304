/*
 * Reads capture text in chunks of 64 KiB, hands it on line by line and cuts lines into tokens or
 * fields. Open resets the position, line count and error text that Next and NextCharacter share,
 * so it has to come before the first Next. The trimming, splitting and name-checking functions
 * keep no state and work on the one text they are given.
 */
#include "pravik/regdb/capture/capture_text.h"

#include <boost/tokenizer.hpp>

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr const char* kWhitespace = " \t\r\n";

std::vector<std::string> Split(std::string_view line, const char* dropped, const char* kept)
{
    // The tokenizer keeps iterators into its input, so this copy has to outlive it. Neighbouring
    // dropped separators yield no empty token: with '-' dropped and ':' kept, "a--b:c" becomes
    // "a", "b", ":", "c".
    const std::string text(line);
    const boost::char_separator<char> separator(dropped, kept);
    const boost::tokenizer<boost::char_separator<char>> tokens(text, separator);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

}  // namespace

bool CaptureTextReader::Open(const std::string& path, std::string* error)
{
    m_position = 0;
    m_end = 0;
    m_lineNumber = 0;
    m_errorText.clear();
    return m_file.Open(path, pravik::platform::kNoSizeLimit, error);
}

bool CaptureTextReader::NextCharacter(char& c)
{
    if (m_position == m_end) {
        m_chunk.resize(kChunkSize);
        m_end = m_file.Read(m_chunk);
        m_position = 0;
        // Zero bytes mean the end of the file or a failed read; Next tells them apart through
        // Failed().
        if (m_end == 0) {
            return false;
        }
    }
    c = m_chunk[m_position++];
    return true;
}

CaptureTextReader::Result CaptureTextReader::Next(std::string& line)
{
    line.clear();
    char c = 0;
    bool any = false;
    while (NextCharacter(c)) {
        any = true;
        if (c == '\n') {
            break;
        }
        line.push_back(c);
        // One character beyond the limit is let in for a carriage return: 255 characters and "\r"
        // make 256 and still pass below, while the 257th character stops the reading.
        if (line.size() > kMaxLineLength + 1) {
            break;
        }
    }
    // A last line without a line feed has set any and is still delivered, as is an empty line.
    if (!any && !m_file.Failed()) {
        return Result::kEnd;
    }
    ++m_lineNumber;
    if (m_file.Failed()) {
        m_errorText = "line cannot be read";
        return Result::kError;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() > kMaxLineLength) {
        m_errorText = "line longer than " + std::to_string(kMaxLineLength) + " characters";
        return Result::kError;
    }
    return Result::kLine;
}

void TrimWhitespace(std::string& text)
{
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(kWhitespace) + 1);
    text.erase(0, first);
}

std::vector<std::string> SplitCaptureLine(std::string_view line)
{
    return Split(line, " \t\n-|", ";:.");
}

std::vector<std::string> SplitDefinitionLine(std::string_view line)
{
    return Split(line, " \t\n,-|", ";:.");
}

std::vector<std::string> SplitGoldenExpression(std::string_view line)
{
    return Split(line, " \t\n-|", ";:.!=");
}

std::vector<std::string> SplitQuotedFields(std::string_view line, const char* separators,
                                           bool keepEmpty)
{
    const std::string text(line);
    const boost::escaped_list_separator<char> separator(std::string(), separators, "\"'");
    const boost::tokenizer<boost::escaped_list_separator<char>> fields(text, separator);
    std::vector<std::string> result;
    for (const std::string& field : fields) {
        if (keepEmpty || !field.empty()) {
            result.push_back(field);
        }
    }
    return result;
}

bool IsNameCutShort(std::string_view line, const std::string& name,
                    std::string_view allowedFollowers)
{
    const std::size_t colon = line.find(':');
    const std::size_t at =
        colon == std::string_view::npos ? std::string_view::npos : line.find(name, colon + 1);
    if (at == std::string_view::npos) {
        return false;
    }
    // A name that ends the line has no follower and counts as complete.
    const std::size_t after = at + name.size();
    return after < line.size() && allowedFollowers.find(line[after]) == std::string_view::npos;
}
