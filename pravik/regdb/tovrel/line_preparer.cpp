#include "pravik/regdb/tovrel/line_preparer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "pravik/regdb/tovrel/keyword_table.h"
#include "pravik/regdb/tovrel/tovrel_chars.h"

namespace {

using tovrel_chars::IsBlank;
using tovrel_chars::IsDelimiter;
using tovrel_chars::IsWordCharacter;

constexpr std::string_view kOperators[] = {"//", "/*", "*/", "<=", ">=", "==", "!=",
                                           "&&", "||", "<<", ">>", "++", "--"};
constexpr char kEscapedQuote = 0x16;
constexpr std::size_t kReadChunk = 64 * 1024;
// A batch closes once the file text of its lines or their count reach these.
constexpr std::size_t kBatchText = 64 * 1024;
constexpr std::size_t kBatchLines = 1024;

static_assert(kKeywordCount < TovrelLinePreparer::kNotKeyword, "keyword places must fit a token's field");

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

// Copies a string's characters after its opening quote, translating the escapes; the input
// ends on the closing quote. False when the line ends first.
bool CopyString(const char*& in, const char* end, char*& out)
{
    while (in < end) {
        const char c = *in;
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            *out++ = c;
            ++in;
            continue;
        }
        if (in + 1 >= end) {
            in = end;
            return false;
        }
        const char escaped = in[1];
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
        in += 2;
    }
    return false;
}

// Appends the spaced text to the batch and lists its tokens: every delimiter stands between
// blanks and strings are copied with their escapes translated. False when a string has no
// closing quote.
bool SpaceOut(TovrelLinePreparer::Batch& batch, std::string_view line)
{
    // Every character becomes at most three: a delimiter gains a blank on each side. One more
    // for a line end carried past the text; at most one token for every two characters.
    const std::size_t room = line.size() * 3 + 1;
    if (batch.text.size() < batch.textSize + room) {
        batch.text.resize(std::max(batch.textSize + room, batch.text.size() * 2));
    }
    const std::size_t tokenRoom = room / 2 + 1;
    if (batch.tokens.size() < batch.tokenCount + tokenRoom) {
        batch.tokens.resize(std::max(batch.tokenCount + tokenRoom, batch.tokens.size() * 2));
    }
    char* const begin = batch.text.data() + batch.textSize;
    TovrelLinePreparer::Token* listed = batch.tokens.data() + batch.tokenCount;
    const auto list = [begin, &listed](const char* start, const char* stop) {
        const std::string_view token(start, static_cast<std::size_t>(stop - start));
        const KeywordEntry* const keyword = findKeyword(token);
        *listed++ = {static_cast<std::uint32_t>(start - begin), static_cast<std::uint32_t>(token.size()),
                     keyword ? static_cast<std::uint32_t>(keyword - RegSpecKeywordTable.data())
                             : TovrelLinePreparer::kNotKeyword,
                     TovrelLinePreparer::isMarker(token) ? 1u : 0u};
    };
    char* out = begin;
    const char* in = line.data();
    const char* const end = in + line.size();
    bool inComment = false;
    bool complete = true;
    while (in < end) {
        const char c = *in;
        if (IsWordCharacter(c)) {
            char* const word = out;
            do {
                *out++ = *in++;
            } while (in < end && IsWordCharacter(*in));
            list(word, out);
            continue;
        }
        ++in;
        if (IsBlank(c)) {
            *out++ = c;
            continue;
        }
        *out++ = ' ';
        char* const token = out;
        *out++ = c;
        if (c == '"' && !inComment) {
            list(token, out);
            *out++ = ' ';
            const char* text = out;
            if (!CopyString(in, end, out)) {
                complete = false;
                break;
            }
            // The words of the string, for reading it as plain tokens.
            while (text < out) {
                if (IsBlank(*text)) {
                    ++text;
                    continue;
                }
                const char* const word = text;
                while (text < out && !IsBlank(*text)) {
                    ++text;
                }
                list(word, text);
            }
            ++in;
            *out++ = ' ';
            list(out, out + 1);
            *out++ = '"';
        } else if (in < end && IsDelimiter(*in) && IsOperator(c, *in)) {
            const char second = *in++;
            *out++ = second;
            if (c == '/' && (second == '/' || second == '*')) {
                inComment = true;
            } else if (c == '*' && second == '/') {
                inComment = false;
            }
            list(token, out);
        } else {
            list(token, out);
        }
        *out++ = ' ';
    }
    batch.tokenCount = static_cast<std::size_t>(listed - batch.tokens.data());
    batch.textSize += static_cast<std::size_t>(out - begin);
    return complete;
}

}  // namespace

TovrelLinePreparer::TovrelLinePreparer(pravik::platform::InputFile opened, std::size_t maxSize)
    : file(std::move(opened)), maxFileSize(maxSize)
{
}

const TovrelLinePreparer::Batch& TovrelLinePreparer::next()
{
    batch.textSize = 0;
    batch.tokenCount = 0;
    batch.lines.clear();
    const std::size_t start = bytesTaken;
    while (bytesTaken - start < kBatchText && batch.lines.size() < kBatchLines) {
        if (!prepareLine()) {
            break;
        }
    }
    // The batch holds its own text: the chunks read through are no longer needed.
    chunks.erase(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(unreadChunk));
    unreadChunk = 0;
    return batch;
}

bool TovrelLinePreparer::prepareLine()
{
    const FoundLine found = findLine();
    const std::size_t textStart = batch.textSize;
    const std::size_t firstToken = batch.tokenCount;
    Outcome outcome = found.outcome;
    if (outcome == Outcome::Ready && !SpaceOut(batch, found.text)) {
        outcome = Outcome::MissingQuote;
    }
    if (outcome != Outcome::Ready) {
        batch.textSize = textStart;
        batch.tokenCount = firstToken;
        batch.lines.push_back({outcome, found.number, found.joinStart, 0, 0, 0, 0});
        return false;
    }
    if (found.carriedLineEnd) {
        batch.text[batch.textSize++] = '\n';
    }
    batch.lines.push_back({outcome, found.number, found.joinStart, static_cast<std::uint32_t>(textStart),
                           static_cast<std::uint32_t>(batch.textSize - textStart),
                           static_cast<std::uint32_t>(firstToken),
                           static_cast<std::uint32_t>(batch.tokenCount - firstToken)});
    return true;
}

bool TovrelLinePreparer::hasUnread()
{
    if (unreadChunk < chunks.size()) {
        return true;
    }
    if (!file.IsOpen() || bytesRead > maxFileSize) {
        return false;
    }
    auto data = std::make_unique_for_overwrite<char[]>(kReadChunk);
    const std::size_t got = file.Read({data.get(), kReadChunk});
    bytesRead += got;
    // A short read is the end of the file, or a read error, which ends it too.
    if (got < kReadChunk) {
        file.Close();
    }
    if (got == 0) {
        return false;
    }
    chunks.push_back({std::move(data), got});
    return true;
}

TovrelLinePreparer::FoundLine TovrelLinePreparer::findLine()
{
    std::string_view line;
    bool carriedLineEnd = false;
    if (!readPhysicalLine(line, carriedLineEnd)) {
        return {Outcome::End, lineCount, 0, {}, false};
    }
    std::size_t quotes = CountQuotes(line);
    if (quotes % 2 == 0) {
        return {Outcome::Ready, lineCount, 0, line, carriedLineEnd};
    }
    // A string is open at the line end: the next lines are joined to it.
    const std::uint32_t joinStart = lineCount;
    joinedLine.assign(line);
    if (carriedLineEnd) {
        joinedLine.push_back('\n');
    }
    while (quotes % 2 != 0) {
        std::string_view continuation;
        if (!readPhysicalLine(continuation, carriedLineEnd)) {
            return {Outcome::End, lineCount, 0, {}, false};
        }
        joinedLine.back() = ' ';
        if (joinedLine.size() + continuation.size() + (carriedLineEnd ? 1 : 0) >= kLineBufferSize) {
            return {Outcome::TooLong, lineCount, joinStart, {}, false};
        }
        joinedLine += continuation;
        if (carriedLineEnd) {
            joinedLine.push_back('\n');
        }
        quotes += CountQuotes(continuation);
    }
    return {Outcome::Ready, lineCount, joinStart, joinedLine, false};
}

bool TovrelLinePreparer::readPhysicalLine(std::string_view& line, bool& carriedLineEnd)
{
    // The line is a view of its chunk, or a copy when it runs into the next one.
    std::string_view text;
    bool copied = false;
    bool ended = false;
    while (!ended && text.size() < kLineBufferSize - 1 && hasUnread()) {
        const FileChunk& chunk = chunks[unreadChunk];
        const char* const from = chunk.data.get() + unreadOffset;
        const std::size_t limit = std::min(chunk.size - unreadOffset, kLineBufferSize - 1 - text.size());
        const void* const lineEnd = std::memchr(from, '\n', limit);
        const std::size_t length = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - from) + 1 : limit;
        ended = lineEnd != nullptr;
        unreadOffset += length;
        if (unreadOffset == chunk.size) {
            ++unreadChunk;
            unreadOffset = 0;
        }
        if (text.empty()) {
            text = std::string_view(from, length);
            continue;
        }
        if (!copied) {
            physicalLine.assign(text);
            copied = true;
        }
        physicalLine.append(from, length);
        text = physicalLine;
    }
    if (text.empty()) {
        return false;
    }
    bytesTaken += text.size();
    ++lineCount;
    carriedLineEnd = text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n';
    line = carriedLineEnd ? text.substr(0, text.size() - 2) : text;
    return true;
}
