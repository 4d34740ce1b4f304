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
// A batch closes once its text or its lines reach these.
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

// Copies a string's characters after its opening quote, translating the escapes and counting
// the escaped quotes; the input ends on the closing quote. False when the line ends first.
bool CopyString(const char*& in, const char* end, char*& out, std::size_t& quotes)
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
            ++quotes;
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

}  // namespace

TovrelLinePreparer::TovrelLinePreparer(std::ifstream opened, std::uintmax_t fileSize, std::size_t maxSize)
    : file(std::move(opened)), maxFileSize(maxSize)
{
    if (fileSize < kAheadSize) {
        return;
    }
    try {
        worker = std::thread([this] { prepareAhead(); });
    } catch (const std::system_error&) {
        // Without a thread the lines are prepared when they are asked for.
    }
}

TovrelLinePreparer::~TovrelLinePreparer()
{
    if (worker.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        changed.notify_all();
        worker.join();
    }
}

std::unique_ptr<TovrelLinePreparer::Batch> TovrelLinePreparer::next()
{
    std::unique_lock<std::mutex> guard(lock);
    if (worker.joinable()) {
        changed.wait(guard, [this] { return !ready.empty() || done; });
    }
    if (ready.empty() && failure) {
        std::rethrow_exception(failure);
    }
    std::unique_ptr<Batch> batch;
    if (!ready.empty()) {
        batch = std::move(ready.front());
        ready.pop_front();
        guard.unlock();
        changed.notify_all();
        return batch;
    }
    // No worker, or it has ended: prepare here.
    if (!spare.empty()) {
        batch = std::move(spare.back());
        spare.pop_back();
    } else {
        batch = std::make_unique<Batch>();
    }
    guard.unlock();
    fill(*batch);
    return batch;
}

void TovrelLinePreparer::giveBack(std::unique_ptr<Batch> batch)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        spare.push_back(std::move(batch));
    }
    changed.notify_all();
}

void TovrelLinePreparer::prepareAhead()
{
    std::size_t made = 0;
    for (bool more = true; more;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this, made] { return stopping || !spare.empty() || made < kBatchesAhead; });
            if (stopping) {
                return;
            }
            if (!spare.empty()) {
                batch = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!batch) {
            batch = std::make_unique<Batch>();
            ++made;
        }
        std::exception_ptr thrown;
        try {
            more = fill(*batch);
        } catch (...) {
            // Out of memory, most likely: the reader gets the exception where it asks.
            thrown = std::current_exception();
            more = false;
        }
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (thrown) {
                failure = thrown;
            } else {
                ready.push_back(std::move(batch));
            }
            done = !more;
        }
        changed.notify_all();
    }
}

bool TovrelLinePreparer::fill(Batch& batch)
{
    batch.textSize = 0;
    batch.tokenCount = 0;
    batch.lines.clear();
    const std::size_t textLimit = batchText;
    batchText = std::min(batchText * 2, kMaxBatchText);
    while (batch.textSize < textLimit && batch.lines.size() < kBatchLines) {
        if (finished) {
            addLine(batch, Outcome::End);
            return false;
        }
        const std::size_t textStart = batch.textSize;
        const std::size_t firstToken = batch.tokenCount;
        const Outcome outcome = prepareLine(batch);
        addLine(batch, outcome, textStart, firstToken);
        if (outcome != Outcome::Ready) {
            finished = true;
            return false;
        }
    }
    return true;
}

void TovrelLinePreparer::addLine(Batch& batch, Outcome outcome, std::size_t textStart, std::size_t firstToken)
{
    const bool isReady = outcome == Outcome::Ready;
    batch.lines.push_back({outcome, lineCount, joinStart, static_cast<std::uint32_t>(textStart),
                           static_cast<std::uint32_t>(isReady ? batch.textSize - textStart : 0),
                           static_cast<std::uint32_t>(firstToken),
                           static_cast<std::uint32_t>(isReady ? batch.tokenCount - firstToken : 0)});
    if (!isReady) {
        batch.textSize = textStart;
        batch.tokenCount = firstToken;
    }
}

TovrelLinePreparer::Outcome TovrelLinePreparer::prepareLine(Batch& batch)
{
    std::string_view line;
    if (!readPhysicalLine(line)) {
        return Outcome::End;
    }
    const std::size_t textStart = batch.textSize;
    const std::size_t firstToken = batch.tokenCount;
    const Spacing spacing = spaceOut(batch, line);
    if (spacing.quotes % 2 != 0) {
        batch.textSize = textStart;
        batch.tokenCount = firstToken;
        return joinOpenString(batch, line, spacing.quotes);
    }
    if (!spacing.complete) {
        return Outcome::MissingQuote;
    }
    if (carriedLineEnd) {
        batch.text[batch.textSize++] = '\n';
    }
    return Outcome::Ready;
}

TovrelLinePreparer::Outcome TovrelLinePreparer::joinOpenString(Batch& batch, std::string_view first, std::size_t quotes)
{
    joinStart = lineCount;
    std::string& line = lineBuffer;
    line.assign(first);
    if (carriedLineEnd) {
        line.push_back('\n');
    }
    while (quotes % 2 != 0) {
        std::string_view continuation;
        if (!readPhysicalLine(continuation)) {
            return Outcome::End;
        }
        line.back() = ' ';
        if (line.size() + continuation.size() + (carriedLineEnd ? 1 : 0) >= kLineBufferSize) {
            return Outcome::TooLong;
        }
        line += continuation;
        if (carriedLineEnd) {
            line.push_back('\n');
        }
        quotes += CountQuotes(continuation);
    }
    return spaceOut(batch, line).complete ? Outcome::Ready : Outcome::MissingQuote;
}

bool TovrelLinePreparer::fillBuffer()
{
    if (!file.is_open() || file.eof() || bytesRead > maxFileSize) {
        return false;
    }
    content.erase(0, unread);
    unread = 0;
    const std::size_t kept = content.size();
    content.resize(kept + kReadChunk);
    file.read(content.data() + kept, static_cast<std::streamsize>(kReadChunk));
    const std::size_t got = static_cast<std::size_t>(file.gcount());
    content.resize(kept + got);
    bytesRead += got;
    return got > 0;
}

bool TovrelLinePreparer::readPhysicalLine(std::string_view& line)
{
    std::size_t limit = 0;
    const void* lineEnd = nullptr;
    for (;;) {
        const std::size_t available = content.size() - unread;
        limit = std::min(available, kLineBufferSize - 1);
        lineEnd = std::memchr(content.data() + unread, '\n', limit);
        if (lineEnd != nullptr || available >= kLineBufferSize - 1 || !fillBuffer()) {
            break;
        }
    }
    if (limit == 0) {
        return false;
    }
    const char* start = content.data() + unread;
    const std::size_t length = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1 : limit;
    unread += length;
    carriedLineEnd = length >= 2 && start[length - 2] == '\r' && start[length - 1] == '\n';
    line = std::string_view(start, carriedLineEnd ? length - 2 : length);
    ++lineCount;
    return true;
}

TovrelLinePreparer::Spacing TovrelLinePreparer::spaceOut(Batch& batch, std::string_view line)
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
    Token* listed = batch.tokens.data() + batch.tokenCount;
    const auto list = [begin, &listed](const char* start, const char* stop) {
        const std::string_view token(start, static_cast<std::size_t>(stop - start));
        const KeywordEntry* const keyword = findKeyword(token);
        *listed++ = {static_cast<std::uint32_t>(start - begin), static_cast<std::uint32_t>(token.size()),
                     keyword ? static_cast<std::uint32_t>(keyword - RegSpecKeywordTable.data()) : kNotKeyword,
                     isMarker(token) ? 1u : 0u};
    };
    char* out = begin;
    const char* in = line.data();
    const char* const end = in + line.size();
    std::size_t quotes = 0;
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
        if (c == '"') {
            ++quotes;
        }
        if (c == '"' && !inComment) {
            list(token, out);
            *out++ = ' ';
            const char* text = out;
            if (!CopyString(in, end, out, quotes)) {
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
            ++quotes;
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
    return {complete, quotes};
}
