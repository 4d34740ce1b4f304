#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Reader of FPGA configuration bitstreams (.BIT): keeps a private copy of the file, checks its
// header, takes the design name, part name, date and time, and locates the raw bitstream that
// starts with 0xFF padding and the sync word.
class CXilinxBITFile {
public:
    // Replaces the copy with size bytes; always true.
    bool SetData(const std::uint8_t* bytes, std::size_t size);
    // True when the header and the sync word check out; a failure leaves one line in the log.
    bool Parse();

    std::string GetLog() const { return log.str(); }

    const std::string& GetDesignName() const { return designName; }
    const std::string& GetPartName() const { return partName; }
    const std::string& GetDate() const { return date; }
    const std::string& GetTime() const { return time; }
    // The bitstream within the copy; null and 0 until a parse succeeds.
    const std::uint8_t* GetBitstream() const;
    std::uint32_t GetBitstreamLength() const { return bitstreamLength; }

private:
    bool SkipFieldOne(std::size_t& position);
    bool CheckFieldTwo(std::size_t& position);
    bool ReadTextField(std::size_t& position, char key, std::size_t maxLength, std::string& text);
    bool LocateBitstream(std::size_t& position);
    bool CheckSyncWord();
    std::size_t SkipPadding(std::size_t index) const;
    bool HasBusWidthPattern(std::size_t index) const;
    bool ReadBigEndian(std::size_t position, std::size_t bytes, std::uint32_t& value) const;
    void LogTruncatedField(const std::string& field);

    std::vector<std::uint8_t> data;
    std::string designName;
    std::string partName;
    std::string date;
    std::string time;
    std::size_t bitstreamOffset = 0;
    std::uint32_t bitstreamLength = 0;
    bool bitstreamFound = false;
    std::ostringstream log;
};
