// One readout of a ROS type through the chip's test-access (JTAG) registers, and the bit
// stream it gives cut into one count per tile.
#include <cstdio>
#include <exception>
#include <iomanip>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/regdb/ro_capture/ro_tile_layout.h"
#include "pravik/regdb/ro_capture_control.h"

namespace {

// Test-access registers, dword indices of the register aperture.
constexpr std::uint32_t kCommandFirst = 0x61;
constexpr std::uint32_t kCommandSecond = 0x62;
constexpr std::uint32_t kShiftedData = 0x64;
constexpr std::uint32_t kControl = 0x65;
// Tested in kControl, the same register that PrepareForRODataRead sets to 1 and ReadROData sets
// back to 0.
constexpr std::uint32_t kDoneBit = 0x2;
// Polls follow each other without a delay, so the longest wait depends on how fast a register read
// is.
constexpr std::uint32_t kMaxPolls = 1001;

constexpr std::uint32_t kShiftWord = 0x8000004;
constexpr std::uint32_t kShiftLastWord = 0x1804;
// The 366 middle words give 24 bits each. With 20 bits from the first word and 8 from the last,
// the stream has 20 + 8784 + 8 = 8812 bits, which is what RoTileLayout() describes: 176 * 50 + 12.
constexpr std::uint32_t kMiddleWords = 366;

// What a set-up command's first word carries beside its constant.
enum class Carries { kNothing, kSelection, kEnableCount };

// The two words of one WriteJTAG call; only the first is ever altered, by OR, before it is sent.
struct SetupCommand {
    std::uint32_t first;
    std::uint32_t second;
    Carries carries;
};

// Sent from top to bottom by PrepareForRODataRead. Many rows repeat, so an equal neighbour is no
// reason to drop one: order and number are part of the sequence.
constexpr SetupCommand kSetup[] = {
    {0xD0FF, 0xC0030, Carries::kNothing},       {0xFFFFEFF, 0x8000020, Carries::kNothing},
    {0xFDFFFDF, 0x8000004, Carries::kNothing},  {0xFFFFFFF, 0x8000004, Carries::kNothing},
    {0xFFFFFFF, 0x8000004, Carries::kNothing},  {0xFFFFFFF, 0x8000004, Carries::kNothing},
    {0xFFFFFFF, 0x8000004, Carries::kNothing},  {0xB6DBFFF, 0x8000004, Carries::kNothing},
    {0xDBFBFBF, 0x18000004, Carries::kNothing}, {0x110FF, 0xC0030, Carries::kNothing},
    {0x2840FF, 0x8000020, Carries::kNothing},   {0xF, 0x8000004, Carries::kNothing},
    {0xF, 0x600004, Carries::kNothing},         {0x110FF, 0xC0030, Carries::kNothing},
    {0x2844FF, 0x8000020, Carries::kNothing},   {0xF, 0x8000004, Carries::kNothing},
    {0xF, 0x600004, Carries::kNothing},         {0x110FF, 0xC0030, Carries::kNothing},
    {0x2840FF, 0x8000020, Carries::kNothing},   {0xF, 0x8000004, Carries::kNothing},
    {0xF, 0x600004, Carries::kNothing},         {0x110FF, 0xC0030, Carries::kNothing},
    {0x2848FF, 0x8000020, Carries::kNothing},   {0xF, 0x8000004, Carries::kNothing},
    {0xF, 0x600004, Carries::kNothing},         {0x120FF, 0xC0030, Carries::kNothing},
    {0x110FF, 0xC0030, Carries::kNothing},      {0x49FF, 0x8000020, Carries::kEnableCount},
    {0xF, 0x8000004, Carries::kNothing},        {0xF, 0x600004, Carries::kNothing},
    {0xB0FF, 0xC0030, Carries::kNothing},       {0x4FF, 0x30020, Carries::kNothing},
    {0xC0FF, 0xC0030, Carries::kNothing},       {0xFF, 0x320, Carries::kNothing},
    {0xB0FF, 0xC0030, Carries::kNothing},       {0x18FF, 0x30020, Carries::kNothing},
    {0xC0FF, 0xC0030, Carries::kNothing},       {0x8040FF, 0x1800020, Carries::kSelection},
    {0xB0FF, 0xC0030, Carries::kNothing},       {0x18FF, 0x30020, Carries::kNothing},
    {0xC0FF, 0xC0030, Carries::kNothing},       {0x8000FF, 0x1800020, Carries::kSelection},
    {0x110FF, 0xC0030, Carries::kNothing},      {0x4DFF, 0x8000020, Carries::kEnableCount},
    {0xF, 0x8000004, Carries::kNothing},        {0xF, 0x600004, Carries::kNothing},
    {0x110FF, 0xC0030, Carries::kNothing},      {0x49FF, 0x8000020, Carries::kEnableCount},
    {0xF, 0x8000004, Carries::kNothing},        {0xF, 0x600004, Carries::kNothing},
    {0xB0FF, 0xC0030, Carries::kNothing},       {0x4FF, 0x30020, Carries::kNothing},
    {0xC0FF, 0xC0030, Carries::kNothing},       {0x1FF, 0x320, Carries::kNothing},
    {0xB0FF, 0xC0030, Carries::kNothing},       {0x1CFF, 0x30020, Carries::kNothing},
    {0xC0FF, 0xC0030, Carries::kNothing},
};
// Stops the build when a row is lost or doubled while the table is edited.
static_assert(std::size(kSetup) == 57);

// Bits start to end of a word, shifted down to bit 0; start <= end <= 31.
std::uint32_t WordBits(std::uint32_t word, std::uint32_t start, std::uint32_t end)
{
    // The mask is built in 64 bits because a full word (0 to 31) needs a shift by 32, which a
    // 32-bit value does not allow. For 12 to 31 it is 0xFFFFF.
    const std::uint64_t mask = (std::uint64_t{1} << (end - start + 1)) - 1;
    return static_cast<std::uint32_t>((word >> start) & mask);
}

std::string Hex(std::uint64_t value, int width)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", width, static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// Returns nothing, so callers cannot tell a timeout from success: after the error line they go on
// with the next register access.
void CROCaptureControl::PollForJTAGDone()
{
    for (std::uint32_t poll = 0; poll < kMaxPolls; ++poll) {
        if ((m_pDevice->MMRegRead32(kControl) & kDoneBit) != 0) {
            return;
        }
    }
    Error() << m_layout.owner << "::PollForJTAGDone() - Timeout!!" << std::endl;
}

// Each half waits for the done bit before the next access, so the second word is not written while
// the first is still pending, unless the poll timed out.
void CROCaptureControl::WriteJTAG(std::uint32_t first, std::uint32_t second)
{
    m_pDevice->MMRegWrite32(kCommandFirst, first);
    PollForJTAGDone();
    m_pDevice->MMRegWrite32(kCommandSecond, second);
    PollForJTAGDone();
}

// The first read is thrown away and the next two are compared. If they differ, one more read is
// returned as it is, without a further comparison.
std::uint32_t CROCaptureControl::ReadJTAG()
{
    const auto read = [this] {
        const std::uint32_t value = m_pDevice->MMRegRead32(kShiftedData);
        PollForJTAGDone();
        return value;
    };
    read();
    const std::uint32_t first = read();
    std::uint32_t second = read();
    if (second != first) {
        second = read();
    }
    return second;
}

// Sets up one ROS type for the ReadROData call that follows. The result is true even when a poll
// timed out, which shows only in the log.
bool CROCaptureControl::PrepareForRODataRead(std::int32_t id, std::uint32_t configId,
                                             std::uint32_t enCount)
{
    const auto type = static_cast<std::uint32_t>(id);
    // Type 0 has its configuration from bit 9 up, the other types from bit 13 up with the type
    // from bit 17. Type 3 with configuration 1 gives 0x2000 | 0x60000 = 0x62000, which turns
    // 0x8000FF into 0x8620FF. For a type other than 0, a configuration above 15 would run into the
    // type's bits.
    const std::uint32_t selection = ((type != 0 ? configId << 4 : configId) << 9) | (type << 17);
    // The default count of 25 gives 0x320000, so the row 0x49FF goes out as 0x3249FF.
    const std::uint32_t enable = enCount << 17;
    m_pDevice->MMRegWrite32(kControl, 1);
    PollForJTAGDone();
    for (const SetupCommand& command : kSetup) {
        std::uint32_t first = command.first;
        if (command.carries == Carries::kSelection) {
            first |= selection;
        } else if (command.carries == Carries::kEnableCount) {
            first |= enable;
        }
        WriteJTAG(first, command.second);
    }
    return true;
}

// Sends no type or configuration itself, so PrepareForRODataRead has to come first. It replaces
// the raw stream of the previous readout; m_tileMap keeps its old counts until MapBitsToTiles
// runs.
bool CROCaptureControl::ReadROData()
{
    auto debug = Debug();
    // Words and bit count are reset together, since AddBits finds its place from the count and ORs
    // into words that must start as zero.
    m_vRORawData.assign(1, 0);
    m_rawBitCount = 0;
    // The wanted bits are at the top of each word read, so a start of 8 keeps bits 8 to 31 and
    // drops the low eight.
    const auto take = [&](std::uint32_t bitStart) {
        const std::uint32_t word = ReadJTAG();
        debug << "CROCaptureControl::ReadROData() - data = 0x" << Hex(word, 8) << std::endl;
        AddBits(word, bitStart, 31);
    };
    WriteJTAG(0xFF, 0x8000020);
    take(12);
    // Written once for the loop and the last word; from here only the second command word is sent,
    // so WriteJTAG is not used.
    m_pDevice->MMRegWrite32(kCommandFirst, 0xF);
    PollForJTAGDone();
    for (std::uint32_t word = 0; word < kMiddleWords; ++word) {
        m_pDevice->MMRegWrite32(kCommandSecond, kShiftWord);
        PollForJTAGDone();
        take(8);
    }
    m_pDevice->MMRegWrite32(kCommandSecond, kShiftLastWord);
    PollForJTAGDone();
    take(24);
    // A full stream of 8812 bits fills 276 words, the last one with 12 bits.
    for (std::size_t i = 0; i < m_vRORawData.size(); ++i) {
        debug << "CROCaptureControl::m_vRORawData[" << std::dec << i << "] = 0x"
              << Hex(m_vRORawData[i], 8) << std::endl;
    }
    // Ends what PrepareForRODataRead began by writing 1 to this register.
    m_pDevice->MMRegWrite32(kControl, 0);
    PollForJTAGDone();
    return true;
}

// Earlier bits of the stream take the lower positions, and a piece may cross into the next word.
// After the first 20 bits, a 24-bit piece puts 12 bits at the top of word 0 and 12 at the bottom
// of word 1.
void CROCaptureControl::AddBits(std::uint32_t word, std::uint32_t bitStart, std::uint32_t bitEnd)
{
    if (bitStart > bitEnd || bitEnd > 31) {
        Error() << "CROCaptureControl::AddBits() - bit_start/end inconsistent : " << std::dec
                << bitStart << "," << bitEnd << std::endl;
        return;
    }
    const std::uint64_t value = WordBits(word, bitStart, bitEnd);
    const std::uint32_t size = bitEnd - bitStart + 1;
    const std::uint32_t at = m_rawBitCount % 32;
    std::size_t index = m_rawBitCount / 32;
    m_vRORawData.resize(std::max(m_vRORawData.size(), index + 1), 0);
    // Kept in 64 bits so that the part shifted past bit 31 is still there for the next word.
    const std::uint64_t placed = value << at;
    m_vRORawData[index] |= static_cast<std::uint32_t>(placed);
    m_rawBitCount += size;
    // Makes room for the spill before it is written. When the count reaches a multiple of 32, this
    // also adds a zero word that holds no stream bits yet.
    m_vRORawData.resize(std::max<std::size_t>(m_vRORawData.size(), m_rawBitCount / 32 + 1), 0);
    if (at + size > 32) {
        m_vRORawData[++index] |= static_cast<std::uint32_t>(placed >> 32);
    }
}

std::uint64_t CROCaptureControl::ReadBits(std::uint32_t bitStart, std::uint32_t bitEnd)
{
    if (bitStart > bitEnd) {
        Error() << "CROCaptureControl::ReadBits() - bit_start/end inconsistent : " << std::dec
                << bitStart << "," << bitEnd << std::endl;
        return 0;
    }
    const std::uint32_t size = bitEnd - bitStart + 1;
    const std::uint32_t first = bitStart / 32;
    const std::uint32_t last = bitEnd / 32;
    Debug() << "CROCaptureControl::ReadBits() - bit_size = " << std::dec << size
            << ", bit_start = " << bitStart << ", bit_end = " << bitEnd << std::endl;
    Debug() << "CROCaptureControl::ReadBits() - dword_index_begin = " << first
            << ", dword_index_end = " << last << std::endl;
    // Has to come before the log line below, which already indexes the vector. It also catches an
    // empty stream.
    if (last >= m_vRORawData.size()) {
        Error() << "CROCaptureControl::ReadBits() - bits beyond the raw data, index high = " << last
                << ", raw data size = " << m_vRORawData.size() << std::endl;
        return 0;
    }
    Debug() << "CROCaptureControl::ReadBits() - raw_data0,1 : 0x" << Hex(m_vRORawData[first], 8)
            << ", 0x" << Hex(m_vRORawData[last], 8) << std::endl;
    // Three words are allowed because a 50-bit count touches three when it starts at bit 15 or
    // later of a word: 15 + 49 = 64.
    if (last - first > 2) {
        Error() << "CROCaptureControl::ReadBits() - requested size bigger than 64bits, index "
                   "low:high = "
                << first << ":" << last << std::endl;
        return 0;
    }
    // Three words can hold up to 96 requested bits; those above the lowest 64 are dropped without
    // an error.
    const std::uint32_t kept = std::min<std::uint32_t>(size, 64);
    std::uint64_t value = 0;
    for (std::uint32_t bit = 0; bit < kept; ++bit) {
        const std::uint32_t at = bitStart + bit;
        value |= std::uint64_t{(m_vRORawData[at / 32] >> (at % 32)) & 1u} << bit;
    }
    // Used only in the log lines, as the loop has already taken just the kept bits. A width of 64
    // is handled apart because shifting by 64 is undefined.
    const std::uint64_t mask = kept == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kept) - 1;
    if (last - first == 2) {
        Debug() << "CROCaptureControl::ReadBits() - spans 3 dwords, second dword = 0x"
                << Hex(m_vRORawData[first + 1], 8) << ", current final data = 0x" << Hex(value, 16)
                << std::endl;
    }
    if (last != first) {
        Debug() << "CROCaptureControl::ReadBits() - and_mask = 0x" << Hex(mask, 16)
                << ", upper data = 0x" << Hex(value >> (32 - bitStart % 32), 16) << ", data = 0x"
                << Hex(value, 16) << std::endl;
    } else {
        Debug() << "CROCaptureControl::ReadBits() - and_mask = 0x" << Hex(mask, 16) << ", data = 0x"
                << Hex(value, 16) << std::endl;
    }
    return value;
}

// Walks the layout and the stream side by side, so one wrong entry shifts every later count. A
// range that ReadBits refuses is stored as 0, like a real zero count.
void CROCaptureControl::MapBitsToTiles()
{
    auto debug = Debug();
    // Keeps counts of an earlier readout, and zero entries added by GetTileValue, out of the new
    // result.
    m_tileMap.clear();
    std::uint32_t position = 0;
    for (const RoTileEntry& tile : RoTileLayout()) {
        if (tile.gap) {
            ++position;
            continue;
        }
        const std::uint64_t count = ReadBits(position, position + kRoTileCountBits - 1);
        m_tileMap[tile.name] = count;
        debug << "CROCaptureControl::MapBitsToTiles() - bitidx = " << std::dec << position
              << ", ros_name = " << tile.name << ", ros_data = 0x" << Hex(count, 13) << std::endl;
        position += kRoTileCountBits;
    }
}

// The lookup inserts a 0 for an unknown name and returns true, so true does not prove that the
// tile was read. False is left for an exception, such as a failed allocation, and then *value is
// unchanged.
bool CROCaptureControl::GetTileValue(const std::string& name, std::uint32_t* value)
{
    try {
        *value = static_cast<std::uint32_t>(m_tileMap[name]);
        return true;
    } catch (const std::exception& error) {
        Error() << "CRegCaptureControl::ReadROData() - cannot find data for Ring = " << name
                << ", exception = " << error.what() << std::endl;
        return false;
    }
}
