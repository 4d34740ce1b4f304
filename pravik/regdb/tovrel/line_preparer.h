#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Prepares the lines of one Tovrel file: reads physical lines as fgets would, joins lines
// while a string is open, spaces out the delimiters and lists the tokens of each line. Large
// files are prepared ahead on a worker thread, in batches handed out in file order.
class TovrelLinePreparer {
public:
    // Longest text taken at once, and the limit of a line joined for an open string.
    static constexpr std::size_t kLineBufferSize = 262144;

    // A token of the prepared text: a run without blanks, with its place in the keyword
    // table (kNotKeyword for a name or a number) and whether it is a comment or include
    // marker ("//", "/*", "*/", "#" and the like).
    static constexpr std::uint32_t kNotKeyword = 0x7FF;
    struct Token {
        std::uint32_t start;
        std::uint32_t size : 20;
        std::uint32_t keyword : 11;
        std::uint32_t marker : 1;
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
    // Prepared lines with their text and tokens; the last batch ends in an outcome other
    // than Ready.
    struct Batch {
        // The first textSize characters and tokenCount tokens are in use; the stores only grow.
        std::string text;
        std::size_t textSize = 0;
        std::vector<Token> tokens;
        std::size_t tokenCount = 0;
        std::vector<Line> lines;
    };

    // Takes the opened file; files of at least kAheadSize bytes are prepared on a thread.
    TovrelLinePreparer(std::ifstream file, std::uintmax_t fileSize, std::size_t maxFileSize);
    ~TovrelLinePreparer();
    TovrelLinePreparer(const TovrelLinePreparer&) = delete;
    TovrelLinePreparer& operator=(const TovrelLinePreparer&) = delete;

    // The next batch in file order; it stays valid until it is given back.
    std::unique_ptr<Batch> next();
    void giveBack(std::unique_ptr<Batch> batch);

private:
    static constexpr std::uintmax_t kAheadSize = 256 * 1024;
    static constexpr std::size_t kBatchesAhead = 4;
    static constexpr std::size_t kFirstBatchText = 4 * 1024;

    // Where spacing stopped: the line is ready, or a string has no closing quote.
    struct Spacing {
        bool complete;
        std::size_t quotes;
    };

    void prepareAhead();
    // Fills the batch with lines; false once the file's last outcome is in it.
    bool fill(Batch& batch);
    void addLine(Batch& batch, Outcome outcome, std::size_t textStart = 0, std::size_t firstToken = 0);
    Outcome prepareLine(Batch& batch);
    // Joins physical lines to the line while its quotes do not pair up, then spaces it.
    Outcome joinOpenString(Batch& batch, std::string_view first, std::size_t quotes);
    // Reads the next piece of the file behind what is buffered; false at its end.
    bool fillBuffer();
    // One physical line as fgets reads it, in the read buffer until the next read; a CR
    // before the LF is left out of the view and carriedLineEnd set.
    bool readPhysicalLine(std::string_view& line);
    // Appends the spaced text to the batch and lists its tokens: every delimiter stands
    // between blanks and strings are copied with their escapes translated. Counts every
    // double quote of the line.
    Spacing spaceOut(Batch& batch, std::string_view line);

    std::ifstream file;
    std::size_t maxFileSize;
    std::string content;
    // Start of what has been read of the file and not yet taken as lines.
    std::size_t unread = 0;
    std::size_t bytesRead = 0;
    std::uint32_t lineCount = 0;
    std::uint32_t joinStart = 0;
    // A file's first batches are small, so that its reading starts at once.
    std::size_t batchText = kFirstBatchText;
    bool carriedLineEnd = false;
    std::string lineBuffer;
    bool finished = false;

    // Work ahead: batches ready in file order and batches given back for reuse.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> ready;
    std::vector<std::unique_ptr<Batch>> spare;
    bool stopping = false;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker;
};
