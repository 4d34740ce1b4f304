#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pravik/platform/files.h"
#include "pravik/regdb/tovrel/keyword_table.h"

// Prepares the lines of one Tovrel file: reads the file in chunks and its physical lines as
// fgets would, joins lines while a string is open, spaces out the delimiters and lists the
// tokens of each line. Lines are prepared in batches, as the reader asks for them.
class TovrelLinePreparer {
public:
    // Longest text taken at once, and the limit of a line joined for an open string.
    static constexpr std::size_t kLineBufferSize = 262144;
    // Bytes readable past the text of every read chunk (zeros), for looking at sixteen
    // characters together.
    static constexpr std::size_t kReadPast = 16;

    // A token of the prepared text: a run without blanks, with its place in the keyword
    // table (kNotKeyword for a name or a number) and whether it is a comment or include
    // marker ("//", "/*", "*/", "#" and the like). Whole fields, so that listing a token
    // is plain stores.
    static constexpr std::uint32_t kNotKeyword = kKeywordCount;
    struct Token {
        std::uint32_t start;
        std::uint32_t size;
        std::uint16_t keyword;
        std::uint16_t marker;
    };
    // Comment and include markers: the tokens that change how the next ones are read.
    static bool isMarker(std::string_view token)
    {
        return token.size() <= 2 && (token[0] == '/' || token[0] == '*' || token[0] == '#');
    }
    enum class Outcome : std::uint8_t { Ready, End, TooLong, MissingQuote };
    // One prepared line, or how preparing ended; number is the physical line count by then.
    struct Line {
        Outcome outcome;
        std::uint32_t number;
        // TooLong: the line that opened the string.
        std::uint32_t joinStart;
        std::uint32_t textStart;
        std::uint32_t textSize;
        std::uint32_t firstToken;
        std::uint32_t tokenCount;
    };
    // Characters or tokens of a batch: the first `used` are in use. The store only grows, from
    // a page's worth, and leaves what it adds uninitialised.
    template <typename T>
    struct Store {
        std::unique_ptr<T[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;

        // Room for count more after those in use.
        T* makeRoom(std::size_t count)
        {
            if (capacity - used < count) {
                const std::size_t grown = std::max({used + count, capacity * 2, 4096 / sizeof(T)});
                auto larger = std::make_unique_for_overwrite<T[]>(grown);
                std::copy_n(data.get(), used, larger.get());
                data = std::move(larger);
                capacity = grown;
            }
            return data.get() + used;
        }
    };
    // Prepared lines with their text and tokens; the last batch ends in an outcome other
    // than Ready.
    struct Batch {
        Store<char> text;
        Store<Token> tokens;
        std::vector<Line> lines;
    };

    // Buffers of finished preparers, taken up by the next ones of the same parse: an include
    // of a few kilobytes then takes no fresh memory from the system.
    struct Spares {
        std::vector<std::unique_ptr<char[]>> chunks;
        std::vector<Batch> batches;
    };

    // Reads the opened file, up to maxFileSize bytes; buffers come from and go back to the
    // spares when they are given.
    TovrelLinePreparer(pravik::platform::InputFile file, std::size_t maxFileSize, Spares* spares = nullptr);
    ~TovrelLinePreparer();
    TovrelLinePreparer(const TovrelLinePreparer&) = delete;
    TovrelLinePreparer& operator=(const TovrelLinePreparer&) = delete;

    // The next batch in file order; it stays valid until the next call. Not called again
    // after a batch that ends in an outcome other than Ready.
    const Batch& next();

private:
    // A piece of the file as read, with kReadPast zeros after it; kept until the lines in it
    // are prepared, so that lines can be views.
    struct FileChunk {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    // A logical line as found in the file: a view of its chunk, or of a copied text.
    struct FoundLine {
        Outcome outcome;
        std::uint32_t number;
        std::uint32_t joinStart;
        std::string_view text;
        bool carriedLineEnd;
    };

    // Prepares the next logical line into the batch; false when preparing has ended.
    bool prepareLine();
    // Whether text is left to take, reading the next chunk of the file when needed.
    bool hasUnread();
    // Drops the chunks before the unread one, to the spares when there are any.
    void dropReadChunks();
    // Finds the next logical line; a joined one is kept in joinedLine.
    FoundLine findLine();
    // One physical line as fgets reads it, the parity of its quotes added to quoteParity; a CR
    // before the LF is left out of the view and carriedLineEnd set. A line that runs into the
    // next chunk is kept in physicalLine.
    bool readPhysicalLine(std::string_view& line, bool& carriedLineEnd, unsigned& quoteParity);

    pravik::platform::InputFile file;
    std::size_t maxFileSize;
    Spares* spares;
    std::size_t bytesRead = 0;
    std::vector<FileChunk> chunks;
    // Where the text not yet taken as lines starts, and how much has been taken.
    std::size_t unreadChunk = 0;
    std::size_t unreadOffset = 0;
    std::size_t bytesTaken = 0;
    std::uint32_t lineCount = 0;
    // Copies of the line being prepared: one that runs across chunks, one joined for a string.
    std::string physicalLine;
    std::string joinedLine;
    Batch batch;
};
