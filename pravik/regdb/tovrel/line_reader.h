#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "pravik/regdb/tovrel/tovrel_chars.h"

// Reads one Tovrel file line by line: joins lines while a string is open, spaces out the
// delimiters and hands out the tokens of the prepared line.
class TovrelLineReader {
public:
    // Longest text taken at once, and the limit of a line joined for an open string.
    static constexpr std::size_t kLineBufferSize = 262144;
    // A chip file is never this large; a longer one (or a device posing as a file) is refused.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;

    enum class LineResult { Ready, End, TooLong };

    // Opens the file; only regular files up to the size limit are opened.
    explicit TovrelLineReader(const std::string& path);

    // Whether the path names a regular file that can be opened for reading.
    static bool canOpen(const std::string& path);

    bool isOpen() const { return open; }
    void close();
    const std::shared_ptr<const std::string>& path() const { return filePath; }
    // The file's identity for include-cycle checks: its canonical path.
    const std::string& identity() const { return canonicalPath; }
    std::uint32_t lineNumber() const { return lineCount; }

    // Reads the next line into the prepared text. End at the end of the file (also after an
    // unterminated string); TooLong when joining would reach the buffer limit.
    LineResult readLine();

    // The next token of the prepared text: runs to the next blank, tab or line end, or to the
    // next double quote for a string; empty when the text is exhausted (tokens never are).
    // Like strtok, the character that ends a token is consumed with it.
    std::string_view nextToken(bool string)
    {
        const char* const text = prepared.data();
        std::size_t at = position;
        const auto separates = [string](char c) { return string ? c == '"' : tovrel_chars::IsBlank(c); };
        while (at < preparedSize && separates(text[at])) {
            ++at;
        }
        if (at >= preparedSize) {
            position = preparedSize;
            return std::string_view();
        }
        const std::size_t start = at;
        while (at < preparedSize && !separates(text[at])) {
            ++at;
        }
        position = at < preparedSize ? at + 1 : at;
        lastTokenStart = start;
        return std::string_view(text + start, at - start);
    }

    // The most recently taken token is returned again by the next call.
    void pushBack() { position = lastTokenStart; }
    void dropRest() { position = preparedSize; }

private:
    // Reads the next piece of the file behind what is buffered; false at its end.
    bool fillBuffer();
    // One physical line as fgets reads it into the line buffer; a CR before the LF is dropped.
    bool readPhysicalLine(std::string& line);
    // Writes the prepared text: every delimiter stands between blanks and strings are copied
    // with their escapes translated.
    bool spaceOutLine(const std::string& line);

    std::shared_ptr<const std::string> filePath;
    std::string canonicalPath;
    std::ifstream file;
    // What has been read of the file and not yet taken as lines starts at next.
    std::string content;
    std::size_t next = 0;
    std::size_t bytesRead = 0;
    std::uint32_t lineCount = 0;
    std::string lineBuffer;
    std::string continuationBuffer;
    // The prepared text is the first preparedSize characters; the buffer only grows.
    std::string prepared;
    std::size_t preparedSize = 0;
    std::size_t position = 0;
    std::size_t lastTokenStart = 0;
    bool open = false;
    bool ended = false;
};
