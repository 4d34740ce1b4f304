/*
 * Turns a chip file and its includes into one stream of tokens. The files form a stack whose last
 * entry is being read; an include pushes a file, and its end pops back to the includer. A marker
 * token enters popAfterMarker, which skips line comments itself and leaves block comments and
 * includes to popAfterMarkers, where a stack of frames records what is still unfinished. An empty
 * token means that no more can be read, either at the end of the chip file or after abortReading.
 */
#include "pravik/regdb/tovrel/tovrel_reader.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "pravik/regdb/tovrel/error_reporter.h"
#include "pravik/regdb/tovrel/name_utils.h"

namespace {

// The value of a hexadecimal digit; 16 or more for any other character.
unsigned DigitValue(char c)
{
    // Characters that are no digits get 255, above either base, so one comparison with the base
    // rejects them as well as 'a' (10) in a decimal number.
    static constexpr std::array<std::uint8_t, 256> kValues = [] {
        std::array<std::uint8_t, 256> values{};
        values.fill(0xFF);
        for (int digit = 0; digit < 10; ++digit) {
            values['0' + digit] = static_cast<std::uint8_t>(digit);
        }
        for (int digit = 0; digit < 6; ++digit) {
            values['a' + digit] = static_cast<std::uint8_t>(10 + digit);
            values['A' + digit] = static_cast<std::uint8_t>(10 + digit);
        }
        return values;
    }();
    return kValues[static_cast<unsigned char>(c)];
}

// Include names written with Windows separators name the same file here.
std::string WithSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace

TovrelReader::TovrelReader(std::unique_ptr<TovrelLineReader> chipFile)
{
    pushFile(std::move(chipFile));
}

void TovrelReader::pushFile(std::unique_ptr<TovrelLineReader> file)
{
    files.push_back(std::move(file));
    // A shortcut to the last entry, which has to be set again at each push and pop. The readers
    // live on the heap, so it survives growth of the vector.
    topFile = files.back().get();
}

std::optional<std::string_view> TovrelReader::popAfterMarker(std::string_view marker, unsigned flags)
{
    // Line comments, the usual markers, leave nothing pending: the token after them, the first
    // of a later line, is taken at once unless it is a marker too.
    std::string_view token = marker;
    while ((flags & kRawComments) == 0 && token.size() == 2 && token[0] == '/' && token[1] == '/') {
        token = nextLineToken(flags);
        if (token.empty()) {
            return std::nullopt;
        }
        if (!TovrelLinePreparer::isMarker(token)) {
            return token;
        }
    }
    return popAfterMarkers(token, flags);
}

std::optional<std::string_view> TovrelReader::popAfterMarkers(std::string_view marker,
                                                              unsigned flags)
{
    std::vector<Frame> frames;
    unsigned mode = flags;
    for (std::string_view token = marker;; token = rawToken(mode)) {
        if (token.empty()) {
            return std::nullopt;
        }
        if (TovrelLinePreparer::isMarker(token) && takeMarker(frames, token, mode)) {
            continue;
        }
        // False means that no frame wanted the token, so it is the one the caller asked for.
        if (!deliver(frames, token, mode)) {
            return token;
        }
        if (aborted) {
            return std::nullopt;
        }
    }
}

bool TovrelReader::takeMarker(std::vector<Frame>& frames, std::string_view token, unsigned& mode)
{
    if ((mode & kRawComments) == 0) {
        if (token == "//") {
            current().dropRest();
            return true;
        }
        if (token == "*/") {
            return true;
        }
        if (token == "/*") {
            frames.push_back({Pending::Comment, mode});
            mode = kReportEnd | kRawComments;
            return true;
        }
    }
    if (token == "#") {
        frames.push_back({Pending::Hash, mode});
        mode = kReportEnd;
        return true;
    }
    return false;
}

bool TovrelReader::deliver(std::vector<Frame>& frames, std::string_view token, unsigned& flags)
{
    while (!frames.empty()) {
        Frame& top = frames.back();
        switch (top.pending) {
        case Pending::Comment:
            if (token == "*/") {
                flags = top.flags;
                frames.pop_back();
            }
            return true;
        case Pending::Hash:
            if (token == "include") {
                top.pending = Pending::IncludeQuote;
                return true;
            }
            // "#" before any other token is dropped: the token goes to whoever popped the "#".
            flags = top.flags;
            frames.pop_back();
            // Leaves the switch but not the loop: the same token is now offered to the next outer
            // frame, or to the caller when none is left.
            break;
        case Pending::IncludeQuote:
            if (token != "\"") {
                // True is returned although reading stops, so that popAfterMarkers goes on to its
                // test of aborted.
                ERRHnd(current(), TovrelErrorClass::Syntax, kErrExpected, firstKeywordWithId(KeywordId::Quote).text);
                abortReading();
                return true;
            }
            top.pending = Pending::IncludeName;
            // String mode makes the whole name one token, although '.' and '/' are delimiters
            // elsewhere.
            flags = kReportEnd | kString;
            return true;
        case Pending::IncludeName:
            openInclude(token);
            flags = top.flags;
            frames.pop_back();
            return true;
        }
    }
    return false;
}

std::string_view TovrelReader::nextLineToken(unsigned flags)
{
    while (!aborted) {
        TovrelLineReader& reader = current();
        const TovrelLineReader::LineResult result = reader.readLine();
        if (result == TovrelLineReader::LineResult::Ready) {
            const std::string_view token = reader.nextToken((flags & kString) != 0);
            // A line without tokens, such as a blank one, just leads to the next line.
            if (!token.empty()) {
                return token;
            }
            continue;
        }
        if (result == TovrelLineReader::LineResult::TooLong) {
            abortReading();
            break;
        }
        // The line that opened the include was dropped: reading goes on at the next one.
        if (files.size() > 1) {
            // The bottom file is never popped, so current() still has a reader for messages after
            // the end.
            files.back()->close();
            files.pop_back();
            topFile = files.back().get();
            continue;
        }
        if ((flags & kReportEnd) != 0) {
            ERRHnd(reader, TovrelErrorClass::Syntax, kErrUnexpectedEnd);
        }
        break;
    }
    return std::string_view();
}

void TovrelReader::openInclude(std::string_view name)
{
    // Built from the path of the file holding the include, not of the chip file, so a nested
    // include starts from its own includer.
    const std::string path = filePath(*current().path()) + WithSlashes(std::string(stripTail(name)));
    auto include = std::make_unique<TovrelLineReader>(path, &spares);
    if (!include->isOpen()) {
        std::printf("  ERROR:  Couldn't open include file '%s' for reading!!!\n\n", path.c_str());
        return;
    }
    // Only files still on the stack count: a file may be included twice in a row, but not from
    // within itself.
    if (isBeingRead(include->identity())) {
        std::printf("  ERROR:  Include file '%s' is already being read (include cycle), not read!!!\n\n", path.c_str());
        failed = true;
        return;
    }
    // The stack also holds the chip file. With a limit of 2, the chip file and two open includes
    // make 3 entries, and a third include is refused.
    if (files.size() > kMaxIncludeDepth) {
        std::printf("  ERROR:  Include file '%s' nests deeper than %zu includes, not read!!!\n\n", path.c_str(),
                    kMaxIncludeDepth);
        failed = true;
        return;
    }
    std::printf("   Reading include file <%s>....\n", path.c_str());
    // Must come before pushFile, after which current() is the new file. It discards the closing
    // quote and whatever else follows on the include line.
    current().dropRest();
    pushFile(std::move(include));
}

bool TovrelReader::isBeingRead(const pravik::platform::FileIdentity& identity) const
{
    return std::any_of(files.begin(), files.end(),
                       [&identity](const auto& file) { return file->identity() == identity; });
}

void TovrelReader::abortReading()
{
    // Nothing here resets this, and dropping the rest of the line leaves no token pending, so
    // nextLineToken gives only empty tokens from now on.
    aborted = true;
    current().dropRest();
}

void TovrelReader::reportExpected(KeywordId id)
{
    ERRHnd(current(), TovrelErrorClass::Syntax, kErrExpected, firstKeywordWithId(id).text);
}

std::uint32_t TovrelReader::parseAnyNumber(std::string_view token)
{
    const bool hex = token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    const char* const end = token.data() + token.size();
    // Like strtoul with a 32-bit long: a value beyond 32 bits reads as the largest one, whatever
    // digits follow; none at all is the error. The base is a constant of each instance.
    const auto digits = [end](const char* at, auto base) -> std::optional<std::uint32_t> {
        // At least one digit is needed, so "0x" alone is an error, while "12ab" reads as 12.
        if (at == end || DigitValue(*at) >= base) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (; at != end; ++at) {
            const unsigned digit = DigitValue(*at);
            if (digit >= base) {
                break;
            }
            // The value is at most 32 bits wide before this step, so the product cannot overflow
            // 64 bits. "0x1F" gives 1, then 1 * 16 + 15 = 31.
            value = value * base + digit;
            if (value > std::numeric_limits<std::uint32_t>::max()) {
                return std::numeric_limits<std::uint32_t>::max();
            }
        }
        return static_cast<std::uint32_t>(value);
    };
    // A leading zero does not mean octal: "010" reads as 10.
    const std::optional<std::uint32_t> read = hex ? digits(token.data() + 2, std::integral_constant<unsigned, 16>())
                                                  : digits(token.data(), std::integral_constant<unsigned, 10>());
    if (!read) {
        ERRHnd(current(), TovrelErrorClass::Syntax, kErrNumberExpected, token);
        // Zero is a legal number too, so the result alone does not show the error.
        return 0;
    }
    return *read;
}

void TovrelReader::pushBackToken(bool hadToken)
{
    if (hadToken) {
        current().pushBack();
    } else {
        current().dropRest();
    }
}

bool TovrelReader::skipSection()
{
    for (;;) {
        // Skipped text still passes through popToken, so a SECTION_END inside a comment does not
        // end the section.
        const std::optional<std::string_view> token = popToken(kReportEnd);
        if (!token) {
            return false;
        }
        if (*token == "SECTION_END") {
            return true;
        }
    }
}

void TovrelReader::closeAll()
{
    // The readers are closed but stay on the stack, so topFile still points to a live object.
    for (auto& file : files) {
        file->close();
    }
}
