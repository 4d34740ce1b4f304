#include "pravik/regdb/tovrel/line_preparer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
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
constexpr std::size_t kMaxBatchText = 64 * 1024;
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

TovrelLinePreparer::TovrelLinePreparer(std::ifstream opened, std::uintmax_t fileSize, std::size_t maxSize)
    : file(std::move(opened)), maxFileSize(maxSize), workAhead(fileSize >= kAheadSize)
{
}

void TovrelLinePreparer::startWorkers()
{
    workAhead = false;
    try {
        for (std::size_t count = 0; count < kWorkers; ++count) {
            workers.emplace_back([this] { prepareAhead(); });
        }
    } catch (const std::system_error&) {
        // Fewer workers, or none: then the lines are prepared when they are asked for.
    }
}

TovrelLinePreparer::~TovrelLinePreparer()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

std::unique_ptr<TovrelLinePreparer::Batch> TovrelLinePreparer::next()
{
    std::unique_lock<std::mutex> guard(lock);
    if (!workers.empty()) {
        changed.wait(guard, [this] {
            return ready.count(batchesTaken) != 0 || failure || (allFound && batchesTaken >= piecesFound);
        });
        const auto found = ready.find(batchesTaken);
        if (found != ready.end()) {
            std::unique_ptr<Batch> batch = std::move(found->second);
            ready.erase(found);
            ++batchesTaken;
            guard.unlock();
            changed.notify_all();
            return batch;
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    // No workers, or they have found every line: prepare here. A large file's workers start
    // after its first lines, which the reader needs at once.
    findLines(ownPiece);
    ++piecesFound;
    ++batchesTaken;
    const bool startNow = workAhead && !allFound;
    guard.unlock();
    if (startNow) {
        startWorkers();
    }
    std::unique_ptr<Batch> batch = takeSpare();
    space(ownPiece, *batch);
    return batch;
}

void TovrelLinePreparer::giveBack(std::unique_ptr<Batch> batch)
{
    const std::lock_guard<std::mutex> guard(lock);
    spare.push_back(std::move(batch));
}

std::unique_ptr<TovrelLinePreparer::Batch> TovrelLinePreparer::takeSpare()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (spare.empty()) {
        return std::make_unique<Batch>();
    }
    std::unique_ptr<Batch> batch = std::move(spare.back());
    spare.pop_back();
    return batch;
}

void TovrelLinePreparer::prepareAhead()
{
    Piece piece;
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return stopping || allFound || piecesFound - batchesTaken < kBatchesAhead; });
        if (stopping || allFound) {
            return;
        }
        const std::size_t index = piecesFound++;
        try {
            findLines(piece);
            guard.unlock();
            std::unique_ptr<Batch> batch = takeSpare();
            space(piece, *batch);
            guard.lock();
            ready.emplace(index, std::move(batch));
        } catch (...) {
            // Out of memory, most likely: the reader gets the exception where it asks.
            if (!guard.owns_lock()) {
                guard.lock();
            }
            failure = std::current_exception();
            allFound = true;
        }
        guard.unlock();
        changed.notify_all();
    }
}

bool TovrelLinePreparer::hasUnread()
{
    if (unreadChunk < chunks.size()) {
        return true;
    }
    if (!file.is_open() || file.eof() || bytesRead > maxFileSize) {
        return false;
    }
    auto data = std::make_unique_for_overwrite<char[]>(kReadChunk);
    file.read(data.get(), static_cast<std::streamsize>(kReadChunk));
    const std::size_t got = static_cast<std::size_t>(file.gcount());
    bytesRead += got;
    if (got == 0) {
        return false;
    }
    chunks.push_back({std::move(data), got});
    return true;
}

void TovrelLinePreparer::findLines(Piece& piece)
{
    piece.lines.clear();
    piece.copies.clear();
    if (allFound) {
        piece.lines.push_back({Outcome::End, lineCount, 0, {}, false});
        return;
    }
    const std::size_t start = bytesTaken;
    const std::size_t limit = pieceText;
    pieceText = std::min(pieceText * 2, kMaxBatchText);
    while (bytesTaken - start < limit && piece.lines.size() < kBatchLines) {
        piece.lines.push_back(findLine(piece));
        if (piece.lines.back().outcome != Outcome::Ready) {
            allFound = true;
            return;
        }
    }
}

TovrelLinePreparer::FoundLine TovrelLinePreparer::findLine(Piece& piece)
{
    std::string_view line;
    bool carriedLineEnd = false;
    if (!readPhysicalLine(piece, line, carriedLineEnd)) {
        return {Outcome::End, lineCount, 0, {}, false};
    }
    std::size_t quotes = CountQuotes(line);
    if (quotes % 2 == 0) {
        return {Outcome::Ready, lineCount, 0, line, carriedLineEnd};
    }
    // A string is open at the line end: the next lines are joined to it.
    const std::uint32_t joinStart = lineCount;
    std::string& joined = piece.copies.emplace_back(line);
    if (carriedLineEnd) {
        joined.push_back('\n');
    }
    while (quotes % 2 != 0) {
        std::string_view continuation;
        if (!readPhysicalLine(piece, continuation, carriedLineEnd)) {
            return {Outcome::End, lineCount, 0, {}, false};
        }
        joined.back() = ' ';
        if (joined.size() + continuation.size() + (carriedLineEnd ? 1 : 0) >= kLineBufferSize) {
            return {Outcome::TooLong, lineCount, joinStart, {}, false};
        }
        joined += continuation;
        if (carriedLineEnd) {
            joined.push_back('\n');
        }
        quotes += CountQuotes(continuation);
    }
    return {Outcome::Ready, lineCount, joinStart, joined, false};
}

bool TovrelLinePreparer::readPhysicalLine(Piece& piece, std::string_view& line, bool& carriedLineEnd)
{
    // The line is a view of its chunk, or a copy in the piece when it runs into the next one.
    std::string_view text;
    std::string* copy = nullptr;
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
        if (copy == nullptr) {
            copy = &piece.copies.emplace_back(text);
        }
        copy->append(from, length);
        text = *copy;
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

void TovrelLinePreparer::space(const Piece& piece, Batch& batch)
{
    batch.textSize = 0;
    batch.tokenCount = 0;
    batch.lines.clear();
    for (const FoundLine& found : piece.lines) {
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
            return;
        }
        if (found.carriedLineEnd) {
            batch.text[batch.textSize++] = '\n';
        }
        batch.lines.push_back({outcome, found.number, found.joinStart, static_cast<std::uint32_t>(textStart),
                               static_cast<std::uint32_t>(batch.textSize - textStart),
                               static_cast<std::uint32_t>(firstToken),
                               static_cast<std::uint32_t>(batch.tokenCount - firstToken)});
    }
}
