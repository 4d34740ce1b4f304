#include "flashapp/core/xilinx_bit_file.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kMaxDesignNameLength = 80;
constexpr std::size_t kNoLimit = 0xFFFF;

// Words the newer tools put between the padding and the sync word, for the configuration
// logic to detect the bus width; more padding follows them.
constexpr std::array<std::uint8_t, 8> kBusWidthPattern = {0x00, 0x00, 0x00, 0xBB,
                                                          0x11, 0x22, 0x00, 0x44};

}  // namespace

bool CXilinxBITFile::SetData(const std::uint8_t* bytes, std::size_t size)
{
    data.assign(bytes, bytes + size);
    bitstreamFound = false;
    bitstreamOffset = 0;
    bitstreamLength = 0;
    return true;
}

const std::uint8_t* CXilinxBITFile::GetBitstream() const
{
    return bitstreamFound ? data.data() + bitstreamOffset : nullptr;
}

bool CXilinxBITFile::Parse()
{
    log.str(std::string());
    bitstreamFound = false;
    bitstreamOffset = 0;
    bitstreamLength = 0;
    std::size_t position = 0;
    return SkipFieldOne(position) && CheckFieldTwo(position)
           && ReadTextField(position, 'a', kMaxDesignNameLength, designName)
           && ReadTextField(position, 'b', kNoLimit, partName)
           && ReadTextField(position, 'c', kNoLimit, date)
           && ReadTextField(position, 'd', kNoLimit, time) && LocateBitstream(position)
           && CheckSyncWord();
}

bool CXilinxBITFile::SkipFieldOne(std::size_t& position)
{
    std::uint32_t length = 0;
    if (!ReadBigEndian(position, 2, length) || data.size() - 2 < length) {
        LogTruncatedField("1");
        return false;
    }
    position += 2 + length;
    return true;
}

bool CXilinxBITFile::CheckFieldTwo(std::size_t& position)
{
    std::uint32_t length = 0;
    if (!ReadBigEndian(position, 2, length)) {
        LogTruncatedField("2");
        return false;
    }
    if (length != 1) {
        log << "Field 2 length unexpected, expected = 1, got = " << length;
        return false;
    }
    position += 2;
    return true;
}

// Key byte, 2-byte length and the text's bytes; the text ends at its first zero byte.
bool CXilinxBITFile::ReadTextField(std::size_t& position, char key, std::size_t maxLength,
                                   std::string& text)
{
    const std::string field = std::string("'") + key + "'";
    if (position >= data.size()) {
        LogTruncatedField(field);
        return false;
    }
    if (data[position] != static_cast<std::uint8_t>(key)) {
        log << "Key " << field << " check failed";
        return false;
    }
    std::uint32_t length = 0;
    if (!ReadBigEndian(position + 1, 2, length)) {
        LogTruncatedField(field);
        return false;
    }
    if (length > maxLength) {
        log << "Design name length too large";
        return false;
    }
    const std::size_t start = position + 3;
    if (data.size() - start < length) {
        LogTruncatedField(field);
        return false;
    }
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = first + static_cast<std::ptrdiff_t>(length);
    text.assign(first, std::find(first, last, 0));
    position = start + length;
    return true;
}

bool CXilinxBITFile::LocateBitstream(std::size_t& position)
{
    if (position >= data.size()) {
        LogTruncatedField("'e'");
        return false;
    }
    if (data[position] != 'e') {
        log << "Key 'e' check failed";
        return false;
    }
    std::uint32_t length = 0;
    if (!ReadBigEndian(position + 1, 4, length)) {
        LogTruncatedField("'e'");
        return false;
    }
    const std::size_t start = position + 5;
    if (data.size() - start < length) {
        log << "Bit stream length exceeds the file, length = " << length
            << ", bytes left = " << data.size() - start << "\n";
        return false;
    }
    bitstreamOffset = start;
    bitstreamLength = length;
    position = start + length;
    return true;
}

// After the padding (and the bus-width words with their own padding) the first two bytes
// must begin the sync word 0xAA995566.
bool CXilinxBITFile::CheckSyncWord()
{
    std::size_t index = SkipPadding(0);
    if (HasBusWidthPattern(index)) {
        index = SkipPadding(index + kBusWidthPattern.size());
    }
    const std::uint8_t* bitstream = data.data() + bitstreamOffset;
    if (index + 1 >= bitstreamLength) {
        log << "Bit stream sync word check failed";
        return false;
    }
    if (bitstream[index] != 0xAA || bitstream[index + 1] != 0x99) {
        log << "Bit stream sync word incorrect : 0x" << std::hex
            << static_cast<unsigned>(bitstream[index]) << ", 0x"
            << static_cast<unsigned>(bitstream[index + 1]) << std::dec;
        return false;
    }
    bitstreamFound = true;
    return true;
}

// Index of the first byte from index on that is not 0xFF, or of the bitstream's last byte.
std::size_t CXilinxBITFile::SkipPadding(std::size_t index) const
{
    const std::uint8_t* bitstream = data.data() + bitstreamOffset;
    while (index + 1 < bitstreamLength && bitstream[index] == 0xFF) {
        ++index;
    }
    return index;
}

bool CXilinxBITFile::HasBusWidthPattern(std::size_t index) const
{
    if (bitstreamLength < kBusWidthPattern.size()
        || index > bitstreamLength - kBusWidthPattern.size()) {
        return false;
    }
    const std::uint8_t* bitstream = data.data() + bitstreamOffset + index;
    return std::equal(kBusWidthPattern.begin(), kBusWidthPattern.end(), bitstream);
}

bool CXilinxBITFile::ReadBigEndian(std::size_t position, std::size_t bytes,
                                   std::uint32_t& value) const
{
    if (position > data.size() || data.size() - position < bytes) {
        return false;
    }
    value = 0;
    for (std::size_t index = 0; index < bytes; ++index) {
        value = value << 8 | data[position + index];
    }
    return true;
}

void CXilinxBITFile::LogTruncatedField(const std::string& field)
{
    log << "Field " << field << " runs past the end of the file\n";
}
