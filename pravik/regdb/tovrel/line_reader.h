#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pravik/platform/files.h"
#include "pravik/regdb/tovrel/keyword_table.h"
#include "pravik/regdb/tovrel/line_preparer.h"

// Reads one Tovrel file line by line: joins lines while a string is open, spaces out the
// delimiters and hands out the tokens of the prepared line. Spacing a line also lists its
// tokens, so that handing out a token needs no scan of the text.
class TovrelLineReader {
public:
    // A chip file is never this large; a longer one (or a device posing as a file) is refused.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;

    enum class LineResult { Ready, End, TooLong };

    // Opens the file; only regular files up to the size limit are opened. The preparer's
    // buffers come from and go back to the spares when they are given.
    explicit TovrelLineReader(const std::string& path, TovrelLinePreparer::Spares* spares = nullptr);
    ~TovrelLineReader();
    TovrelLineReader(const TovrelLineReader&) = delete;
    TovrelLineReader& operator=(const TovrelLineReader&) = delete;

    // Whether the path names a regular file that can be opened for reading.
    static bool canOpen(const std::string& path);

    bool isOpen() const { return open; }
    void close();
    const std::shared_ptr<const std::string>& path() const { return filePath; }
    // The file's identity for include-cycle checks: the same file by any path has the same one.
    pravik::platform::FileIdentity identity() const { return fileIdentity; }
    std::uint32_t lineNumber() const { return lineCount; }

    // Reads the next line into the prepared text. End at the end of the file (also after an
    // unterminated string); TooLong when joining would reach the buffer limit.
    LineResult readLine()
    {
        // A prepared line of the batch at hand, the usual case, is taken without a call.
        if (nextLine == batchEnd || nextLine->outcome != TovrelLinePreparer::Outcome::Ready) {
            return readLineFromPreparer();
        }
        const TovrelLinePreparer::Line& line = *nextLine++;
        settlePosition(0);
        lastListed = nullptr;
        lineCount = line.number;
        enterLine(line);
        return LineResult::Ready;
    }

    // The next token of the prepared text: runs to the next blank, tab or line end, or to the
    // next double quote for a string; empty when the text is exhausted (tokens never are).
    // Like strtok, the character that ends a token is consumed with it.
    std::string_view nextToken(bool string)
    {
        if (string) {
            return nextStringToken();
        }
        const TovrelLinePreparer::Token* const token = peekListed();
        if (token == nullptr) {
            settlePosition(preparedSize);
            return std::string_view();
        }
        takeListed();
        return textOf(*token);
    }

    // The next plain token as listed, without taking it; null when the line is exhausted.
    const TovrelLinePreparer::Token* peekListed() const { return nextListed == listedEnd ? nullptr : nextListed; }
    // Takes the peeked token; the position after it is worked out only when a string or a
    // push-back asks for it.
    void takeListed()
    {
        lastListed = nextListed++;
        positionAfterListed = true;
    }
    std::string_view textOf(const TovrelLinePreparer::Token& token) const
    {
        return std::string_view(prepared + token.start, token.size);
    }
    static const KeywordEntry* keywordAt(const TovrelLinePreparer::Token& token)
    {
        return kKeywordsByPlace[token.keyword];
    }

    // The keyword a token of this line is, or null for a name or a number; the last token
    // taken was classified when its line was prepared.
    const KeywordEntry* keywordOf(std::string_view token) const
    {
        if (lastListed == nullptr || token.data() != prepared + lastListed->start || token.size() != lastListed->size) {
            return findKeyword(token);
        }
        return keywordAt(*lastListed);
    }

    // The most recently taken token is returned again by the next call.
    void pushBack();
    void dropRest()
    {
        settlePosition(preparedSize);
        nextListed = listedEnd;
        lastListed = nullptr;
    }

private:
    // Makes a prepared line of the batch at hand the line tokens are taken from.
    void enterLine(const TovrelLinePreparer::Line& line)
    {
        prepared = batchText + line.textStart;
        preparedSize = line.textSize;
        tokens = batchTokens + line.firstToken;
        nextListed = tokens;
        listedEnd = tokens + line.tokenCount;
    }
    // Runs up to the next double quote, after any at the position (the string's text and the
    // blank before its closing quote).
    std::string_view nextStringToken();
    // The position after the last token taken, and where that token starts.
    std::size_t currentPosition() const
    {
        return positionAfterListed ? std::min<std::size_t>(lastListed->start + lastListed->size + 1, preparedSize)
                                   : position;
    }
    std::size_t currentTokenStart() const { return positionAfterListed ? lastListed->start : lastTokenStart; }
    // Stores the position, keeping the start of the last token taken.
    void settlePosition(std::size_t at)
    {
        lastTokenStart = currentTokenStart();
        position = at;
        positionAfterListed = false;
    }
    // readLine at the end of a batch, of the file or of reading.
    LineResult readLineFromPreparer();
    // Moves to the next prepared line, preparing the next batch when this one is used up.
    const TovrelLinePreparer::Line& takeLine();
    void clearLine();

    std::shared_ptr<const std::string> filePath;
    pravik::platform::FileIdentity fileIdentity;
    std::unique_ptr<TovrelLinePreparer> preparer;
    // The lines of the batch not taken yet, and where the batch keeps their text and tokens.
    const TovrelLinePreparer::Line* nextLine = nullptr;
    const TovrelLinePreparer::Line* batchEnd = nullptr;
    const char* batchText = nullptr;
    const TovrelLinePreparer::Token* batchTokens = nullptr;
    std::uint32_t lineCount = 0;
    // The prepared line: its text and tokens in the batch.
    const char* prepared = nullptr;
    std::size_t preparedSize = 0;
    const TovrelLinePreparer::Token* tokens = nullptr;
    // Position in the prepared text, the start of the last token taken and the first listed
    // token that starts at or after the position. While positionAfterListed is set, the two
    // are those of the last listed token taken, not the stored ones.
    std::size_t position = 0;
    std::size_t lastTokenStart = 0;
    bool positionAfterListed = false;
    const TovrelLinePreparer::Token* nextListed = nullptr;
    const TovrelLinePreparer::Token* listedEnd = nullptr;
    // The last token taken when it was a listed one.
    const TovrelLinePreparer::Token* lastListed = nullptr;
    bool open = false;
    bool ended = false;
};
