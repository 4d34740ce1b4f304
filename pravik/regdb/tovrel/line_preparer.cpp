#include "pravik/regdb/tovrel/line_preparer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>

#include "pravik/regdb/tovrel/keyword_table.h"
#include "pravik/regdb/tovrel/tovrel_chars.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

static_assert(TovrelLinePreparer::kNotKeyword <= 0xFFFF, "keyword places must fit a token's field");

// The second characters of the operators each character starts (none starts more than two),
// zero where there is none.
using OperatorSeconds = std::array<std::array<char, 2>, 256>;

constexpr OperatorSeconds MakeOperatorSeconds()
{
    OperatorSeconds seconds{};
    for (const std::string_view op : kOperators) {
        std::array<char, 2>& entry = seconds[static_cast<unsigned char>(op[0])];
        entry[entry[0] == 0 ? 0 : 1] = op[1];
    }
    return seconds;
}

constexpr OperatorSeconds kOperatorSeconds = MakeOperatorSeconds();

constexpr bool IsOperator(char first, char second)
{
    const std::array<char, 2>& entry = kOperatorSeconds[static_cast<unsigned char>(first)];
    return second != 0 && (entry[0] == second || entry[1] == second);
}

constexpr bool EveryOperatorListed()
{
    return std::all_of(std::begin(kOperators), std::end(kOperators),
                       [](std::string_view op) { return IsOperator(op[0], op[1]); });
}
static_assert(EveryOperatorListed(), "a character starts more operators than its entry holds");

// Bit n set where the character at n of the sixteen is c; the sixteen must be readable.
unsigned SixteenEqual(const char* at, char c)
{
#if defined(__SSE2__)
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(c))));
#else
    unsigned equal = 0;
    for (unsigned index = 0; index < 16; ++index) {
        equal |= static_cast<unsigned>(at[index] == c) << index;
    }
    return equal;
#endif
}

// The length of the line from `from`: up to and with its LF, or limit without one; the parity
// of the quotes in it is added to quoteParity. Sixteen characters are looked at together, so
// the chunk holds sixteen readable bytes past limit.
std::size_t ScanLine(const char* from, std::size_t limit, unsigned& quoteParity)
{
    // The quote bits of all the sixteens folded into one word, which has their parity.
    unsigned quotes = 0;
    std::size_t at = 0;
    for (;; at += 16) {
        unsigned lineEnds = SixteenEqual(from + at, '\n');
        unsigned quoteBits = SixteenEqual(from + at, '"');
        const std::size_t left = limit - at;
        if (left < 16) {
            const unsigned inLine = (1u << left) - 1;
            lineEnds &= inLine;
            quoteBits &= inLine;
        }
        if (lineEnds != 0) {
            // Up to and with the LF.
            quotes ^= quoteBits & (lineEnds ^ (lineEnds - 1));
            at += static_cast<std::size_t>(std::countr_zero(lineEnds)) + 1;
            break;
        }
        quotes ^= quoteBits;
        if (left <= 16) {
            at = limit;
            break;
        }
    }
    quoteParity ^= static_cast<unsigned>(__builtin_parity(quotes));
    return at;
}

// Bit n set where the character at n of the sixteen is a letter, a digit or '_': the word
// characters that long names are made of.
unsigned SixteenNameCharacters(const char* at)
{
#if defined(__SSE2__)
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Signed compares: a byte from 0x80 up is below every range.
    const __m128i folded = _mm_or_si128(text, _mm_set1_epi8(0x20));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    const __m128i name = _mm_or_si128(_mm_or_si128(digit, letter), _mm_cmpeq_epi8(text, _mm_set1_epi8('_')));
    return static_cast<unsigned>(_mm_movemask_epi8(name));
#else
    unsigned name = 0;
    for (unsigned index = 0; index < 16; ++index) {
        const char c = at[index];
        name |= static_cast<unsigned>((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                      c == '_')
                << index;
    }
    return name;
#endif
}

// Copies the word that starts at in to out, both moved past it. Most words are short: where
// eight characters are left, they are copied at once and the word's end looked for among them;
// the rest of a long one goes sixteen at a time while sixteen are left (out has room for them,
// as spacing at most triples the text).
void CopyWord(const char*& in, const char* end, char*& out)
{
    constexpr std::ptrdiff_t kShortWord = 8;
    if (end - in < kShortWord) {
        do {
            *out++ = *in++;
        } while (in < end && IsWordCharacter(*in));
        return;
    }
    std::copy_n(in, kShortWord, out);
    std::ptrdiff_t length = 1;
    while (length < kShortWord && IsWordCharacter(in[length])) {
        ++length;
    }
    in += length;
    out += length;
    if (length < kShortWord) {
        return;
    }
    while (end - in >= 16) {
        std::copy_n(in, 16, out);
        const auto taken = static_cast<std::size_t>(std::countr_one(SixteenNameCharacters(in)));
        in += taken;
        out += taken;
        if (taken < 16) {
            break;
        }
    }
    while (in < end && IsWordCharacter(*in)) {
        *out++ = *in++;
    }
}

using Token = TovrelLinePreparer::Token;

std::uint32_t KeywordPlace(std::string_view token)
{
    const KeywordEntry* const keyword = findKeyword(token);
    return keyword ? static_cast<std::uint32_t>(keyword - RegSpecKeywordTable.data())
                   : TovrelLinePreparer::kNotKeyword;
}

// A token listed at its place in the spaced text.
Token ListedToken(const char* start, std::size_t size, const char* begin, std::uint32_t keyword,
                 bool marker)
{
    return {static_cast<std::uint32_t>(start - begin), static_cast<std::uint32_t>(size),
            static_cast<std::uint16_t>(keyword), static_cast<std::uint16_t>(marker ? 1 : 0)};
}

// The keyword places of the one-character tokens and whether each is a marker, looked up once.
struct CharacterTokens {
    std::array<std::uint16_t, 256> keyword;
    std::array<bool, 256> marker;
};

const CharacterTokens& OneCharacterTokens()
{
    static const CharacterTokens tokens = [] {
        CharacterTokens table{};
        for (unsigned code = 0; code < 256; ++code) {
            const char c = static_cast<char>(code);
            table.keyword[code] = static_cast<std::uint16_t>(KeywordPlace(std::string_view(&c, 1)));
            table.marker[code] = TovrelLinePreparer::isMarker(std::string_view(&c, 1));
        }
        return table;
    }();
    return tokens;
}

// Bit n set where the character at n of the sixteen is a blank; the sixteen must be readable.
unsigned SixteenBlanks(const char* at)
{
    return SixteenEqual(at, ' ') | SixteenEqual(at, '\t') | SixteenEqual(at, '\r') | SixteenEqual(at, '\n');
}

// Copies a string's characters after its opening quote, translating the escapes; the input
// ends on the closing quote. False when the line ends first. Sets blanks when a blank was
// copied (or made by an escape).
bool CopyString(const char*& in, const char* end, char*& out, bool& blanks)
{
    while (in < end) {
        // Text without quotes or escapes goes sixteen characters at a time while sixteen are
        // left.
        if (end - in >= 16) {
            std::copy_n(in, 16, out);
            const unsigned stops = SixteenEqual(in, '"') | SixteenEqual(in, '\\');
            const auto plain = static_cast<unsigned>(std::countr_zero(stops | 0x10000u));
            blanks = blanks || (SixteenBlanks(in) & ((1u << plain) - 1)) != 0;
            in += plain;
            out += plain;
            if (plain == 16) {
                continue;
            }
        }
        const char c = *in;
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            blanks = blanks || IsBlank(c);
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
            blanks = true;
            break;
        case 't':
            *out++ = '\t';
            blanks = true;
            break;
        default:
            *out++ = '\\';
            *out++ = escaped;
            blanks = blanks || IsBlank(escaped);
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
    char* const begin = batch.text.makeRoom(room);
    Token* listed = batch.tokens.makeRoom(room / 2 + 1);
    const CharacterTokens& characters = OneCharacterTokens();
    // A name or number holds no delimiter, so it is never a marker; a delimiter's token and
    // a string's words may be.
    const auto listWord = [begin, &listed, &characters](const char* start, const char* stop) {
        const std::string_view token(start, static_cast<std::size_t>(stop - start));
        // Most words are one character long ("R", "W", a digit): their places are at hand.
        const std::uint32_t keyword =
            token.size() == 1 ? characters.keyword[static_cast<unsigned char>(*start)] : KeywordPlace(token);
        *listed++ = ListedToken(start, token.size(), begin, keyword, false);
    };
    const auto listCharacter = [begin, &listed, &characters](const char* at) {
        const auto code = static_cast<unsigned char>(*at);
        *listed++ = ListedToken(at, 1, begin, characters.keyword[code], characters.marker[code]);
    };
    const auto listText = [begin, &listed](const char* start, const char* stop) {
        const std::string_view token(start, static_cast<std::size_t>(stop - start));
        *listed++ = ListedToken(start, token.size(), begin, KeywordPlace(token),
                                TovrelLinePreparer::isMarker(token));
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
            CopyWord(in, end, out);
            listWord(word, out);
            continue;
        }
        if (IsBlank(c)) {
            do {
                *out++ = *in++;
            } while (in < end && IsBlank(*in));
            continue;
        }
        ++in;
        *out++ = ' ';
        char* const token = out;
        *out++ = c;
        if (c == '"' && !inComment) {
            listCharacter(token);
            *out++ = ' ';
            const char* text = out;
            bool blanks = false;
            if (!CopyString(in, end, out, blanks)) {
                complete = false;
                break;
            }
            // The words of the string, for reading it as plain tokens: most strings are one.
            if (!blanks && text < out) {
                listText(text, out);
                text = out;
            }
            while (text < out) {
                if (IsBlank(*text)) {
                    ++text;
                    continue;
                }
                const char* const word = text;
                while (text < out && !IsBlank(*text)) {
                    ++text;
                }
                listText(word, text);
            }
            ++in;
            *out++ = ' ';
            // The closing quote is listed as a plain token, neither keyword nor marker: the
            // reader steps over it with the string.
            *listed++ = ListedToken(out, 1, begin, TovrelLinePreparer::kNotKeyword, false);
            *out++ = '"';
        } else if (in < end && IsDelimiter(*in) && IsOperator(c, *in)) {
            const char second = *in++;
            *out++ = second;
            if (c == '/' && (second == '/' || second == '*')) {
                inComment = true;
            } else if (c == '*' && second == '/') {
                inComment = false;
            }
            listText(token, out);
        } else {
            listCharacter(token);
        }
        *out++ = ' ';
    }
    batch.tokens.used = static_cast<std::size_t>(listed - batch.tokens.data.get());
    batch.text.used += static_cast<std::size_t>(out - begin);
    return complete;
}

}  // namespace

TovrelLinePreparer::TovrelLinePreparer(pravik::platform::InputFile opened, std::size_t maxSize, Spares* spareBuffers)
    : file(std::move(opened)), maxFileSize(maxSize), spares(spareBuffers)
{
    if (spares != nullptr && !spares->batches.empty()) {
        batch = std::move(spares->batches.back());
        spares->batches.pop_back();
    }
}

TovrelLinePreparer::~TovrelLinePreparer()
{
    if (spares == nullptr) {
        return;
    }
    unreadChunk = chunks.size();
    dropReadChunks();
    spares->batches.push_back(std::move(batch));
}

void TovrelLinePreparer::dropReadChunks()
{
    const auto readThrough = chunks.begin() + static_cast<std::ptrdiff_t>(unreadChunk);
    if (spares != nullptr) {
        for (auto chunk = chunks.begin(); chunk != readThrough; ++chunk) {
            spares->chunks.push_back(std::move(chunk->data));
        }
    }
    chunks.erase(chunks.begin(), readThrough);
    unreadChunk = 0;
}

// A batch is prepared in one function, with the line search, the spacing and the listing
// inlined into its loop: a line is short, and calls per line cost as much as its spacing.
[[gnu::flatten]] const TovrelLinePreparer::Batch& TovrelLinePreparer::next()
{
    batch.text.used = 0;
    batch.tokens.used = 0;
    batch.lines.clear();
    const std::size_t start = bytesTaken;
    while (bytesTaken - start < kBatchText && batch.lines.size() < kBatchLines) {
        if (!prepareLine()) {
            break;
        }
    }
    // The batch holds its own text: the chunks read through are no longer needed.
    dropReadChunks();
    return batch;
}

bool TovrelLinePreparer::prepareLine()
{
    const FoundLine found = findLine();
    const std::size_t textStart = batch.text.used;
    const std::size_t firstToken = batch.tokens.used;
    Outcome outcome = found.outcome;
    if (outcome == Outcome::Ready && !SpaceOut(batch, found.text)) {
        outcome = Outcome::MissingQuote;
    }
    if (outcome != Outcome::Ready) {
        batch.text.used = textStart;
        batch.tokens.used = firstToken;
        batch.lines.push_back({outcome, found.number, found.joinStart, 0, 0, 0, 0});
        return false;
    }
    if (found.carriedLineEnd) {
        batch.text.data[batch.text.used++] = '\n';
    }
    batch.lines.push_back({outcome, found.number, found.joinStart, static_cast<std::uint32_t>(textStart),
                           static_cast<std::uint32_t>(batch.text.used - textStart),
                           static_cast<std::uint32_t>(firstToken),
                           static_cast<std::uint32_t>(batch.tokens.used - firstToken)});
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
    std::unique_ptr<char[]> data;
    if (spares != nullptr && !spares->chunks.empty()) {
        data = std::move(spares->chunks.back());
        spares->chunks.pop_back();
    } else {
        data = std::make_unique_for_overwrite<char[]>(kReadChunk + kReadPast);
    }
    const std::size_t got = file.Read({data.get(), kReadChunk});
    std::fill_n(data.get() + got, kReadPast, '\0');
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
    unsigned quoteParity = 0;
    if (!readPhysicalLine(line, carriedLineEnd, quoteParity)) {
        return {Outcome::End, lineCount, 0, {}, false};
    }
    if (quoteParity == 0) {
        return {Outcome::Ready, lineCount, 0, line, carriedLineEnd};
    }
    // A string is open at the line end: the next lines are joined to it.
    const std::uint32_t joinStart = lineCount;
    joinedLine.assign(line);
    if (carriedLineEnd) {
        joinedLine.push_back('\n');
    }
    while (quoteParity != 0) {
        std::string_view continuation;
        if (!readPhysicalLine(continuation, carriedLineEnd, quoteParity)) {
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
    }
    return {Outcome::Ready, lineCount, joinStart, joinedLine, false};
}

bool TovrelLinePreparer::readPhysicalLine(std::string_view& line, bool& carriedLineEnd, unsigned& quoteParity)
{
    // The line is a view of its chunk, or a copy when it runs into the next one.
    std::string_view text;
    bool copied = false;
    bool ended = false;
    while (!ended && text.size() < kLineBufferSize - 1 && hasUnread()) {
        const FileChunk& chunk = chunks[unreadChunk];
        const char* const from = chunk.data.get() + unreadOffset;
        const std::size_t limit = std::min(chunk.size - unreadOffset, kLineBufferSize - 1 - text.size());
        const std::size_t length = ScanLine(from, limit, quoteParity);
        ended = from[length - 1] == '\n';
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
