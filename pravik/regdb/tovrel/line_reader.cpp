#include "pravik/regdb/tovrel/line_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "pravik/regdb/tovrel/error_reporter.h"

namespace {

using tovrel_chars::IsBlank;
using tovrel_chars::IsDelimiter;

constexpr std::string_view kOperators[] = {"//", "/*", "*/", "<=", ">=", "==", "!=",
                                           "&&", "||", "<<", ">>", "++", "--"};
constexpr char kEscapedQuote = 0x16;
constexpr std::size_t kReadChunk = 64 * 1024;

bool IsOperator(char first, char second)
{
    for (const std::string_view op : kOperators) {
        if (op[0] == first && op[1] == second) {
            return true;
        }
    }
    return false;
}

std::size_t CountQuotes(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

// Copies a string's characters after its opening quote, translating the escapes; the index
// ends on the closing quote. False when the line ends first.
bool CopyString(const std::string& line, std::size_t& index, char*& out)
{
    while (index < line.size()) {
        const char c = line[index];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            *out++ = c;
            ++index;
            continue;
        }
        if (index + 1 >= line.size()) {
            return false;
        }
        const char escaped = line[index + 1];
        switch (escaped) {
        case '"':
            *out++ = kEscapedQuote;
            break;
        case '\\':
            *out++ = '\\';
            break;
        case 'n':
            *out++ = '\n';
            break;
        case 't':
            *out++ = '\t';
            break;
        default:
            *out++ = '\\';
            *out++ = escaped;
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
    // Pseudo files report no size and are read up to the limit.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileSize) {
        return;
    }
    file.open(path, std::ios::binary);
    if (!file) {
        return;
    }
    canonicalPath = std::filesystem::canonical(path, error).string();
    open = true;
}

void TovrelLineReader::close()
{
    open = false;
    file.close();
    content.clear();
    content.shrink_to_fit();
    next = 0;
    preparedSize = 0;
    position = 0;
}

bool TovrelLineReader::fillBuffer()
{
    if (!file.is_open() || file.eof() || bytesRead > kMaxFileSize) {
        return false;
    }
    content.erase(0, next);
    next = 0;
    const std::size_t kept = content.size();
    content.resize(kept + kReadChunk);
    file.read(content.data() + kept, static_cast<std::streamsize>(kReadChunk));
    const std::size_t got = static_cast<std::size_t>(file.gcount());
    content.resize(kept + got);
    bytesRead += got;
    return got > 0;
}

bool TovrelLineReader::readPhysicalLine(std::string& line)
{
    std::size_t limit = 0;
    const void* lineEnd = nullptr;
    for (;;) {
        const std::size_t available = content.size() - next;
        limit = std::min(available, kLineBufferSize - 1);
        lineEnd = std::memchr(content.data() + next, '\n', limit);
        if (lineEnd != nullptr || available >= kLineBufferSize - 1 || !fillBuffer()) {
            break;
        }
    }
    if (limit == 0) {
        return false;
    }
    const char* start = content.data() + next;
    const std::size_t length = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1 : limit;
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
    preparedSize = 0;
    position = 0;
    std::string& line = lineBuffer;
    if (ended || !open || !readPhysicalLine(line)) {
        ended = true;
        return LineResult::End;
    }
    const std::uint32_t joinStart = lineCount;
    std::size_t quotes = CountQuotes(line);
    std::string& continuation = continuationBuffer;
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
    // Every character becomes at most three: a delimiter gains a blank on each side.
    if (prepared.size() < line.size() * 3) {
        prepared.resize(line.size() * 3);
    }
    char* const begin = prepared.data();
    char* out = begin;
    bool inComment = false;
    const std::size_t size = line.size();
    for (std::size_t index = 0; index < size; ++index) {
        while (index < size && !IsDelimiter(line[index])) {
            *out++ = line[index++];
        }
        if (index == size) {
            break;
        }
        const char c = line[index];
        *out++ = ' ';
        *out++ = c;
        if (c == '"' && !inComment) {
            *out++ = ' ';
            ++index;
            if (!CopyString(line, index, out)) {
                ERRHnd(*this, TovrelErrorClass::Syntax, kErrMissingQuote);
                preparedSize = 0;
                return false;
            }
            *out++ = ' ';
            *out++ = '"';
        } else if (index + 1 < size && IsDelimiter(line[index + 1]) && IsOperator(c, line[index + 1])) {
            const char second = line[++index];
            *out++ = second;
            if (c == '/' && (second == '/' || second == '*')) {
                inComment = true;
            } else if (c == '*' && second == '/') {
                inComment = false;
            }
        }
        *out++ = ' ';
    }
    preparedSize = static_cast<std::size_t>(out - begin);
    return true;
}
