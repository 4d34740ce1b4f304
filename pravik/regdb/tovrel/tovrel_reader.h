#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/keyword_table.h"
#include "pravik/regdb/tovrel/line_reader.h"

// The token source of one parse: the stack of open files (the chip file at the bottom, the
// include being read on top), comment and include handling, and the parse's failure state.
// A token stays valid until the next token is popped.
class TovrelReader {
public:
    // Flags of popToken.
    static constexpr unsigned kString = 1;     // the token runs to the next double quote
    static constexpr unsigned kReportEnd = 2;  // the end of the file is syntax error 257
    static constexpr unsigned kRawComments = 4;  // comment markers are plain tokens

    // Includes nest at most this deep below the chip file.
    static constexpr std::size_t kMaxIncludeDepth = 16;

    explicit TovrelReader(std::unique_ptr<TovrelLineReader> chipFile);
    // Includes hold the address of the spare buffers.
    TovrelReader(const TovrelReader&) = delete;
    TovrelReader& operator=(const TovrelReader&) = delete;

    std::optional<std::string_view> popToken(unsigned flags)
    {
        const std::string_view token = rawToken(flags);
        if (token.empty()) {
            return std::nullopt;
        }
        return TovrelLinePreparer::isMarker(token) ? popAfterMarker(token, flags) : token;
    }
    // Pops a token (the end of the file reported); false when there is none. The keyword is
    // its entry, or null for a name or a number.
    bool popKeyword(const KeywordEntry*& keyword)
    {
        return popKeywordUnless(keyword, [](const KeywordEntry*) { return false; });
    }
    // As popKeyword, but a token for which stays(keyword) holds is left for the next pop; one
    // listed on the line is looked at in place, without a pop and a push back.
    template <typename Stays>
    bool popKeywordUnless(const KeywordEntry*& keyword, Stays&& stays)
    {
        // Once reading was aborted no token is listed.
        TovrelLineReader& file = *topFile;
        const TovrelLinePreparer::Token* const listed = file.peekListed();
        if (listed != nullptr && listed->marker == 0) {
            keyword = TovrelLineReader::keywordAt(*listed);
            if (!stays(keyword)) {
                file.takeListed();
            }
            return true;
        }
        const std::optional<std::string_view> token = popToken(kReportEnd);
        keyword = token ? keywordOf(*token) : nullptr;
        if (token && stays(keyword)) {
            pushBackToken(true);
        }
        return token.has_value();
    }
    // The keyword the token just popped is, or null for a name or a number.
    const KeywordEntry* keywordOf(std::string_view token) const
    {
        return topFile->keywordOf(token);
    }
    // Pops a token (end of file reported) and returns its entry when it has the identifier;
    // otherwise reports syntax error 779 with the identifier's text and returns null.
    const KeywordEntry* expectKeyword(KeywordId id)
    {
        const KeywordEntry* keyword = nullptr;
        if (!popKeyword(keyword)) {
            return nullptr;
        }
        if (keyword != nullptr && keyword->id == id) {
            return keyword;
        }
        reportExpected(id);
        return nullptr;
    }
    // Unsigned 32-bit decimal, or hexadecimal after "0x"/"0X"; trailing characters are
    // ignored; a token without digits is syntax error 780 and reads 0.
    std::uint32_t parseNumber(std::string_view token)
    {
        // Bit numbers and small counts: one or two decimal digits.
        if (!token.empty() && token.size() <= 2) {
            const unsigned high = static_cast<unsigned char>(token.front()) - unsigned{'0'};
            const unsigned low = static_cast<unsigned char>(token.back()) - unsigned{'0'};
            if (high < 10 && low < 10) {
                return token.size() == 1 ? high : high * 10 + low;
            }
        }
        return parseAnyNumber(token);
    }
    // The most recently popped token is popped again; without one the rest of the line goes.
    void pushBackToken(bool hadToken);
    // Pops tokens up to and including "SECTION_END"; false at the end of the file.
    bool skipSection();

    TovrelLineReader& current() { return *topFile; }
    // Gives the object the current file and line as its source.
    void stamp(cAR_BASE_OBJECT_CLASS& object)
    {
        object.setSource(topFile->path(), topFile->lineNumber());
    }

    // A failure that lets reading go on; the parse fails at its end.
    void fail() { failed = true; }
    bool hasFailed() const { return failed; }
    // A failure that ends reading at once: every later pop answers none.
    bool isAborted() const { return aborted; }

    void closeAll();

private:
    // Syntax error 779 with the text of the expected keyword.
    void reportExpected(KeywordId id);
    // Ends reading at once; the rest of the line goes, so that no token is left to pop. A token
    // is pushed back only after a pop that found one, never after the abort.
    void abortReading();
    // parseNumber for every token: any length, either base.
    std::uint32_t parseAnyNumber(std::string_view token);
    enum class Pending { Comment, Hash, IncludeQuote, IncludeName };
    struct Frame {
        Pending pending;
        unsigned flags;
    };

    // The next token of the current file, moving on through lines and out of ended includes;
    // empty at the end of the chip file or once reading was aborted.
    std::string_view rawToken(unsigned flags)
    {
        const std::string_view token = topFile->nextToken((flags & kString) != 0);
        return token.empty() ? nextLineToken(flags) : token;
    }
    // The first token of the lines after the current one, whose tokens are used up or dropped.
    std::string_view nextLineToken(unsigned flags);
    // Comments and includes, from a marker up to the next plain token.
    std::optional<std::string_view> popAfterMarker(std::string_view marker, unsigned flags);
    // The same for any markers, with the constructs they leave pending.
    std::optional<std::string_view> popAfterMarkers(std::string_view marker, unsigned flags);
    // Comment markers (unless they are read raw) and "#": true when the token was taken.
    bool takeMarker(std::vector<Frame>& frames, std::string_view token, unsigned& mode);
    // Hands a plain token to the innermost pending construct; true when it was consumed.
    bool deliver(std::vector<Frame>& frames, std::string_view token, unsigned& flags);
    void openInclude(std::string_view name);
    // Puts the file on top of the stack, to be read from.
    void pushFile(std::unique_ptr<TovrelLineReader> file);
    bool isBeingRead(const pravik::platform::FileIdentity& identity) const;

    // Buffers of the includes read so far, for the next ones; before the files, which hand
    // theirs back when they go.
    TovrelLinePreparer::Spares spares;
    std::vector<std::unique_ptr<TovrelLineReader>> files;
    // The file on top, read from: the last of the files.
    TovrelLineReader* topFile = nullptr;
    bool failed = false;
    bool aborted = false;
};
