#include "pravik/regdb/tovrel/line_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "pravik/regdb/tovrel/error_reporter.h"

namespace {

constexpr std::string_view kDelimiters = "()~!*/%+-<>=&^|;:,#{}[].\"";
constexpr std::string_view kOperators[] = {"//", "/*", "*/", "<=", ">=", "==", "!=",
                                           "&&", "||", "<<", ">>", "++", "--"};
constexpr std::string_view kBlanks = " \t\r\n";
constexpr char kEscapedQuote = 0x16;
constexpr std::size_t kReadChunk = 1 << 20;

constexpr std::array<bool, 256> MakeDelimiterSet()
{
    std::array<bool, 256> set{};
    for (const char c : kDelimiters) {
        set[static_cast<unsigned char>(c)] = true;
    }
    return set;
}

constexpr std::array<bool, 256> kIsDelimiter = MakeDelimiterSet();

bool IsDelimiter(char c)
{
    return kIsDelimiter[static_cast<unsigned char>(c)];
}

bool IsOperator(char first, char second)
{
    for (const std::string_view op : kOperators) {
        if (op[0] == first && op[1] == second) {
            return true;
        }
    }
    return false;
}

bool IsBlank(char c)
{
    return kBlanks.find(c) != std::string_view::npos;
}

std::size_t CountQuotes(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

// Copies a string's characters after its opening quote, translating the escapes; the index
// ends on the closing quote. False when the line ends first.
bool CopyString(const std::string& line, std::size_t& index, std::string& out)
{
    while (index < line.size()) {
        const char c = line[index];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            out += c;
            ++index;
            continue;
        }
        if (index + 1 >= line.size()) {
            return false;
        }
        const char escaped = line[index + 1];
        switch (escaped) {
        case '"':
            out += kEscapedQuote;
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            out += '\\';
            out += escaped;
            break;
        }
        index += 2;
    }
    return false;
}

}  // namespace

bool TovrelLineReader::canOpen(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).is_open();
}

TovrelLineReader::TovrelLineReader(const std::string& path) : filePath(std::make_shared<const std::string>(path))
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return;
    }
    std::vector<char> chunk(kReadChunk);
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (content.size() > kMaxFileSize) {
            content.clear();
            return;
        }
    }
    if (file.bad()) {
        content.clear();
        return;
    }
    canonicalPath = std::filesystem::canonical(path, error).string();
    open = true;
}

void TovrelLineReader::close()
{
    open = false;
    content.clear();
    content.shrink_to_fit();
    prepared.clear();
    position = 0;
}

bool TovrelLineReader::readPhysicalLine(std::string& line)
{
    if (next >= content.size()) {
        return false;
    }
    const std::size_t limit = std::min(content.size() - next, kLineBufferSize - 1);
    const char* start = content.data() + next;
    const void* lineEnd = std::memchr(start, '\n', limit);
    const std::size_t length = lineEnd ? static_cast<const char*>(lineEnd) - start + 1 : limit;
    line.assign(start, length);
    next += length;
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
        line.erase(line.size() - 2, 1);
    }
    ++lineCount;
    return true;
}

TovrelLineReader::LineResult TovrelLineReader::readLine()
{
    prepared.clear();
    position = 0;
    std::string line;
    if (ended || !open || !readPhysicalLine(line)) {
        ended = true;
        return LineResult::End;
    }
    const std::uint32_t joinStart = lineCount;
    std::size_t quotes = CountQuotes(line);
    std::string continuation;
    while (quotes % 2 != 0) {
        if (!readPhysicalLine(continuation)) {
            ended = true;
            return LineResult::End;
        }
        line.back() = ' ';
        if (line.size() + continuation.size() >= kLineBufferSize) {
            std::printf("ERROR:  Quote-delimited string exceeds maximum buffer width.  Check for missing quote "
                        "starting at line %lu!!!\n",
                        static_cast<unsigned long>(joinStart));
            std::printf("\n");
            ended = true;
            return LineResult::TooLong;
        }
        line += continuation;
        quotes += CountQuotes(continuation);
    }
    if (!spaceOutLine(line)) {
        ended = true;
        return LineResult::End;
    }
    return LineResult::Ready;
}

bool TovrelLineReader::spaceOutLine(const std::string& line)
{
    prepared.reserve(line.size() * 3 + 1);
    bool inComment = false;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const char c = line[index];
        if (!IsDelimiter(c)) {
            prepared += c;
            continue;
        }
        prepared += ' ';
        prepared += c;
        if (c == '"' && !inComment) {
            prepared += ' ';
            ++index;
            if (!CopyString(line, index, prepared)) {
                ERRHnd(this, TovrelErrorClass::Syntax, kErrMissingQuote);
                prepared.clear();
                return false;
            }
            prepared += " \"";
        } else if (index + 1 < line.size() && IsDelimiter(line[index + 1]) && IsOperator(c, line[index + 1])) {
            const char second = line[++index];
            prepared += second;
            if ((c == '/' && second == '/') || (c == '/' && second == '*')) {
                inComment = true;
            } else if (c == '*' && second == '/') {
                inComment = false;
            }
        }
        prepared += ' ';
    }
    return true;
}

std::optional<std::string_view> TovrelLineReader::nextToken(bool string)
{
    const auto isSeparator = [string](char c) { return string ? c == '"' : IsBlank(c); };
    while (position < prepared.size() && isSeparator(prepared[position])) {
        ++position;
    }
    if (position >= prepared.size()) {
        return std::nullopt;
    }
    const std::size_t start = position;
    while (position < prepared.size() && !isSeparator(prepared[position])) {
        ++position;
    }
    const std::string_view token(prepared.data() + start, position - start);
    if (position < prepared.size()) {
        ++position;
    }
    lastTokenStart = start;
    return token;
}
