#include "pravik/regdb/tovrel/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "pravik/platform/files.h"
#include "pravik/regdb/tovrel/error_reporter.h"

namespace {

// Only regular files are opened: the platform opens without waiting, so a pipe is never
// waited on, and refuses anything else.
bool OpenRegularFile(const std::string& path, std::uint64_t maxSize, pravik::platform::InputFile& file)
{
    return file.Open(path, maxSize, nullptr);
}

}  // namespace

bool TovrelLineReader::canOpen(const std::string& path)
{
    pravik::platform::InputFile file;
    return OpenRegularFile(path, pravik::platform::kNoSizeLimit, file);
}

TovrelLineReader::TovrelLineReader(const std::string& path, TovrelLinePreparer::Spares* spares)
    : filePath(std::make_shared<const std::string>(path))
{
    pravik::platform::InputFile file;
    if (!OpenRegularFile(path, kMaxFileSize, file)) {
        return;
    }
    fileIdentity = file.Identity();
    preparer = std::make_unique<TovrelLinePreparer>(std::move(file), kMaxFileSize, spares);
    open = true;
}

TovrelLineReader::~TovrelLineReader() = default;

void TovrelLineReader::close()
{
    open = false;
    // The line's tokens are in the preparer's batch: the line goes first.
    clearLine();
    nextLine = nullptr;
    batchEnd = nullptr;
    preparer.reset();
}

void TovrelLineReader::clearLine()
{
    prepared = nullptr;
    preparedSize = 0;
    tokens = nullptr;
    settlePosition(0);
    nextListed = nullptr;
    listedEnd = nullptr;
    lastListed = nullptr;
}

const TovrelLinePreparer::Line& TovrelLineReader::takeLine()
{
    if (nextLine == batchEnd) {
        const TovrelLinePreparer::Batch& batch = preparer->next();
        nextLine = batch.lines.data();
        batchEnd = nextLine + batch.lines.size();
        batchText = batch.text.data.get();
        batchTokens = batch.tokens.data.get();
    }
    return *nextLine++;
}

TovrelLineReader::LineResult TovrelLineReader::readLineFromPreparer()
{
    clearLine();
    if (ended || !open) {
        ended = true;
        return LineResult::End;
    }
    const TovrelLinePreparer::Line& line = takeLine();
    lineCount = line.number;
    switch (line.outcome) {
    case TovrelLinePreparer::Outcome::Ready:
        enterLine(line);
        return LineResult::Ready;
    case TovrelLinePreparer::Outcome::TooLong:
        std::printf("ERROR:  Quote-delimited string exceeds maximum buffer width.  Check for missing quote "
                    "starting at line %lu!!!\n",
                    static_cast<unsigned long>(line.joinStart));
        std::printf("\n");
        ended = true;
        return LineResult::TooLong;
    case TovrelLinePreparer::Outcome::MissingQuote:
        ERRHnd(*this, TovrelErrorClass::Syntax, kErrMissingQuote);
        break;
    case TovrelLinePreparer::Outcome::End:
        break;
    }
    ended = true;
    return LineResult::End;
}

std::string_view TovrelLineReader::nextStringToken()
{
    // Locals: the text's characters could alias the members in the loops.
    const char* const text = prepared;
    const std::size_t size = preparedSize;
    std::size_t at = currentPosition();
    while (at < size && text[at] == '"') {
        ++at;
    }
    if (at >= size) {
        dropRest();
        return std::string_view();
    }
    const std::size_t start = at;
    const TovrelLinePreparer::Token* listed = nextListed;
    const TovrelLinePreparer::Token* const end = listedEnd;
    while (listed < end && listed->start < start) {
        ++listed;
    }
    // Every double quote of the prepared text is listed as a token of its own: the string runs
    // to the first one listed after its start, which it takes with it, or to the line end.
    while (listed < end && text[listed->start] != '"') {
        ++listed;
    }
    if (listed < end) {
        at = listed++->start;
        position = at + 1;
    } else {
        at = size;
        position = at;
    }
    nextListed = listed;
    lastTokenStart = start;
    positionAfterListed = false;
    lastListed = nullptr;
    return std::string_view(text + start, at - start);
}

void TovrelLineReader::pushBack()
{
    position = currentTokenStart();
    positionAfterListed = false;
    if (lastListed != nullptr) {
        nextListed = lastListed;
        lastListed = nullptr;
        return;
    }
    // A string token may start inside the listed words of its string.
    nextListed = std::lower_bound(tokens, listedEnd, position,
                                  [](const TovrelLinePreparer::Token& token, std::size_t at) { return token.start < at; });
}
