#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Prepares the lines of one Tovrel file: reads physical lines as fgets would, joins lines
// while a string is open, spaces out the delimiters and lists the tokens of each line. The
// line structure is found in one pass; spacing the lines of a large file is shared by worker
// threads, in batches handed out in file order.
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

    // Reads the opened file; files of at least kAheadSize bytes are prepared on threads.
    TovrelLinePreparer(std::ifstream file, std::uintmax_t fileSize, std::size_t maxFileSize);
    ~TovrelLinePreparer();
    TovrelLinePreparer(const TovrelLinePreparer&) = delete;
    TovrelLinePreparer& operator=(const TovrelLinePreparer&) = delete;

    // The next batch in file order; it stays valid until it is given back.
    std::unique_ptr<Batch> next();
    void giveBack(std::unique_ptr<Batch> batch);

private:
    static constexpr std::uintmax_t kAheadSize = 256 * 1024;
    static constexpr std::size_t kWorkers = 2;
    static constexpr std::size_t kBatchesAhead = 6;
    static constexpr std::size_t kFirstBatchText = 4 * 1024;

    // A piece of the file as read; kept while the file is read, so that lines can be views.
    struct FileChunk {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    // A logical line as the line pass found it: a view of the file, or a copied text.
    struct FoundLine {
        Outcome outcome;
        std::uint32_t number;
        std::uint32_t joinStart;
        std::string_view text;
        bool carriedLineEnd;
    };
    // The lines of one batch, found in file order and spaced by any worker.
    struct Piece {
        std::vector<FoundLine> lines;
        // Joined lines and lines that run across chunks; views of them stay valid as more
        // are added.
        std::deque<std::string> copies;
    };

    void startWorkers();
    void prepareAhead();
    // Whether text is left to take, reading the next chunk of the file when needed.
    bool hasUnread();
    // Finds the lines of the next piece of the file; the caller holds the lock.
    void findLines(Piece& piece);
    // Finds the next logical line; a joined one is kept in the piece.
    FoundLine findLine(Piece& piece);
    // One physical line as fgets reads it; a CR before the LF is left out of the view and
    // carriedLineEnd set.
    bool readPhysicalLine(Piece& piece, std::string_view& line, bool& carriedLineEnd);
    // Spaces the piece's lines into the batch.
    static void space(const Piece& piece, Batch& batch);
    std::unique_ptr<Batch> takeSpare();

    std::ifstream file;
    std::size_t maxFileSize;
    std::size_t bytesRead = 0;
    // Workers are started once the first lines are prepared.
    bool workAhead;
    std::vector<FileChunk> chunks;
    // Where the text not yet taken as lines starts, and how much has been taken.
    std::size_t unreadChunk = 0;
    std::size_t unreadOffset = 0;
    std::size_t bytesTaken = 0;
    std::uint32_t lineCount = 0;
    // A file's first batches are small, so that its reading starts at once.
    std::size_t pieceText = kFirstBatchText;
    bool allFound = false;
    // The piece of the reading thread when no worker prepares ahead.
    Piece ownPiece;

    // Work ahead: batches ready by their place in the file, batches given back for reuse.
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::size_t, std::unique_ptr<Batch>> ready;
    std::vector<std::unique_ptr<Batch>> spare;
    std::size_t piecesFound = 0;
    std::size_t batchesTaken = 0;
    bool stopping = false;
    std::exception_ptr failure;
    std::vector<std::thread> workers;
};
