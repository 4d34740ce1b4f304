#include "pravik/regdb/tovrel/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "pravik/regdb/tovrel/error_reporter.h"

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
    const bool sizeKnown = !error;
    if (sizeKnown && size > kMaxFileSize) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return;
    }
    canonicalPath = std::filesystem::canonical(path, error).string();
    preparer = std::make_unique<TovrelLinePreparer>(std::move(file), sizeKnown ? size : 0, kMaxFileSize);
    open = true;
}

TovrelLineReader::~TovrelLineReader() = default;

void TovrelLineReader::close()
{
    open = false;
    batch.reset();
    preparer.reset();
    clearLine();
}

void TovrelLineReader::clearLine()
{
    prepared = nullptr;
    preparedSize = 0;
    tokens = nullptr;
    tokenCount = 0;
    position = 0;
    nextListed = 0;
    lastListed = nullptr;
}

const TovrelLinePreparer::Line& TovrelLineReader::takeLine()
{
    if (!batch || nextLine == batch->lines.size()) {
        if (batch) {
            preparer->giveBack(std::move(batch));
        }
        batch = preparer->next();
        nextLine = 0;
    }
    return batch->lines[nextLine++];
}

TovrelLineReader::LineResult TovrelLineReader::readLine()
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
        prepared = batch->text.data() + line.textStart;
        preparedSize = line.textSize;
        tokens = batch->tokens.data() + line.firstToken;
        tokenCount = line.tokenCount;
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
    std::size_t at = position;
    while (at < preparedSize && prepared[at] == '"') {
        ++at;
    }
    if (at >= preparedSize) {
        dropRest();
        return std::string_view();
    }
    const std::size_t start = at;
    const void* const quote = std::memchr(prepared + at, '"', preparedSize - at);
    at = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - prepared) : preparedSize;
    position = at < preparedSize ? at + 1 : at;
    lastTokenStart = start;
    lastListed = nullptr;
    while (nextListed < tokenCount && tokens[nextListed].start < position) {
        ++nextListed;
    }
    return std::string_view(prepared + start, at - start);
}

void TovrelLineReader::pushBack()
{
    position = lastTokenStart;
    if (lastListed != nullptr) {
        nextListed = static_cast<std::size_t>(lastListed - tokens);
        lastListed = nullptr;
        return;
    }
    // A string token may start inside the listed words of its string.
    const TovrelLinePreparer::Token* const end = tokens + tokenCount;
    nextListed = static_cast<std::size_t>(
        std::lower_bound(tokens, end, position,
                         [](const TovrelLinePreparer::Token& token, std::size_t at) { return token.start < at; }) -
        tokens);
}
