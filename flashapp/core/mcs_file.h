#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "flashapp/core/mcs_record.h"

// Reader of .MCS images (Intel HEX text with data, end-of-file and extended linear address
// records). Turns the text into a list of contiguous blocks, counts the faults it meets and
// logs each of them; faults never stop the parse.
class CMCSFile {
public:
    // Parses length bytes of file text; true when no fault was found. The blocks and the log
    // of an earlier parse are discarded.
    bool Parse(const char* text, std::size_t length);

    std::string GetLog() const { return log.str(); }
    // Faults found by the last parse.
    std::int32_t GetErrorCount() const { return errorCount; }

    // Blocks in file order.
    const std::vector<CMCSRecord>& GetBlocks() const { return blocks; }
    // One block, for changing its selection.
    CMCSRecord& GetBlock(std::size_t index) { return blocks.at(index); }

private:
    struct RecordPairs;

    static std::string_view TakeLine(const char* start, const char* end, RecordPairs& pairs);
    // Returns true at the end-of-file record.
    bool ParseLine(std::string_view line, const RecordPairs& pairs, std::size_t location);
    bool CheckDigitsAndSum(const RecordPairs& pairs, std::size_t location);
    void ParseExtendedAddress(std::string_view line, const RecordPairs& pairs,
                              std::size_t location);
    void ParseData(std::string_view line, const RecordPairs& pairs);
    void StartBlock(std::uint32_t upperAddress, std::uint32_t offset);
    void ReportFault(std::string_view text, std::size_t location);

    std::vector<CMCSRecord> blocks;
    std::ostringstream log;
    std::int32_t errorCount = 0;

    // Parse state: whether data records go to the last block, and the load offset that
    // continues it.
    bool haveCurrentBlock = false;
    std::optional<std::uint32_t> expectedAddress;
};
