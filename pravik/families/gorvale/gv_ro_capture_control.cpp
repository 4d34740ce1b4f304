// Ring-oscillator capture of the Gorvale chips: the ROS type configurations, the JTAG set-up
// of a readout, the counter chain it shifts out and the 30-bit counters in it. The Borrak
// chip's data is here; the other chips' are in the sources named after them.
#include "pravik/families/gorvale/gv_ro_capture_control.h"

#include <cstdio>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

// The JTAG registers, dword indices.
constexpr std::uint32_t kDataIn = 0x61;
constexpr std::uint32_t kCommand = 0x62;
constexpr std::uint32_t kControl = 0x65;

constexpr std::uint32_t kShiftWord = 0x8000004;
constexpr std::uint32_t kChainStartData = 0xFF;
constexpr std::uint32_t kChainStartCommand = 0x8000020;
// The first word contributes bits 12 to 31 and each counter word bits 8 to 31, that is 20 and 24
// bits; the bits below are left out of the chain.
constexpr std::uint32_t kFirstWordFirstBit = 12;
constexpr std::uint32_t kCounterWordFirstBit = 8;
constexpr std::uint32_t kCounterBits = 30;
constexpr std::uint64_t kCounterMask = 0x1FFFFFFF;

constexpr std::uint32_t kSensors[] = {29};

// Where a set-up pair's words come from besides its constants.
enum class Word {
    kConstant,
    kEnableCount1,
    kEnableCount2,
    kFirstLead,       // the chip's data word before the first selection
    kFirstSelection,  // ROS_SETUP_VAR1 with the chip's command
    kSecondLead,
    kSecondSelection,  // ROS_SETUP_VAR2 with the chip's command
};

// A pair without a word is written as it stands. With one, the write step in PrepareForRODataRead
// replaces the data, the command or both, and the 0 in the table is only a placeholder.
struct SetupPair {
    std::uint32_t data;
    std::uint32_t command;
    Word word = Word::kConstant;
};

constexpr SetupPair kOpening[] = {
    {0x110FF, 0xC0030}, {0, 0x8000020, Word::kEnableCount1}, {0xF, 0x8000004}, {0xF, 0x600004},
    {0x110FF, 0xC0030}, {0, 0x8000020, Word::kEnableCount2}, {0xF, 0x8000004}, {0xF, 0x600004},
    {0xD0FF, 0xC0030},
};

// For Borrak the four selection entries go out as 0xC0FF with 0xC0030, setup1 with 0x18020, 0xC0FF
// with 0xC0030 and setup2 with 0x18020.
constexpr SetupPair kClosing[] = {
    {0xB0FF, 0xC0030},
    {0x4FF, 0x30020},
    {0xC0FF, 0xC0030},
    {0xFF, 0x320},
    {0xB0FF, 0xC0030},
    {0x18FF, 0x30020},
    {0, 0xC0030, Word::kFirstLead},
    {0, 0, Word::kFirstSelection},
    {0, 0xC0030, Word::kSecondLead},
    {0, 0, Word::kSecondSelection},
    {0x120FF, 0xC0030},
    {0xFF, 0xC0030},
    {0xB0FF, 0xC0030},
    {0x4FF, 0x30020},
    {0xC0FF, 0xC0030},
    {0x1FF, 0x320},
    {0xB0FF, 0xC0030},
    {0x1CFF, 0x30020},
    {0xC0FF, 0xC0030},
};

// The ROS types' configurations by position: the RO count of each configuration id.
struct TypeConfigurations {
    std::uint32_t lastPosition;
    std::span<const std::uint32_t> roCounts;
};

constexpr std::uint32_t kFullRing[] = {46};
constexpr std::uint32_t kTappedRing[] = {22, 30, 38, 46};
constexpr std::uint32_t kShortRing[] = {24};
constexpr std::uint32_t kShortestRing[] = {16};
// Ranges in ascending order, each starting after the previous one's last position: 0 to 8, 9 and
// 10, 11 to 14, and 15. RoCountsAt takes the first match, so the order matters.
constexpr TypeConfigurations kConfigurations[] = {
    {8, kFullRing}, {10, kTappedRing}, {14, kShortRing}, {15, kShortestRing}};

std::span<const std::uint32_t> RoCountsAt(std::uint32_t position)
{
    for (const TypeConfigurations& types : kConfigurations) {
        if (position <= types.lastPosition) {
            return types.roCounts;
        }
    }
    // Past the last range the span is empty, which callers see as no configurations.
    return {};
}

void OutOfRange(const char* operation, std::uint32_t position)
{
    Error() << "CGVROCaptureControl::" << operation << "() - index = " << std::dec << position
            << " out of range" << std::endl;
}

std::string UpperHex(std::uint32_t value)
{
    // Eight digits and the terminator need 9 bytes, so any 32-bit value fits.
    char text[12];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

constexpr CGVROCaptureControl::JtagPair kBorrakMiddle[] = {
    {0x222AFF, 0x8000020},  {0x1F8000F, 0x8000004}, {0xFF0000F, 0x8000004}, {0xF, 0x8000004},
    {0x3FF, 0x8000004},     {0x211FEF, 0x8000004},  {0x500042F, 0x8000004}, {0x3F000F, 0x8000004},
    {0x1FE000F, 0x8000004}, {0xA800F, 0x8000004},   {0x7E0F, 0x8000004},    {0xC0BFC0F, 0x8000004},
    {0x182F, 0x3004},
};

// The readout is one first word, 103 counter words and a last word used from bit 27: with both
// bounds counted, 20 + 103 * 24 + 5 = 2497 bits. The data register is loaded once, before the
// first counter word.
constexpr CGVROCaptureControl::Chip kBorrak = {
    "CGVROCaptureControl",
    "borrak_ROS_INSTANCES.csv",
    "borrak_RO_LIST.csv",
    kBorrakMiddle,
    {0xC0FF, 0x18020},
    {0xC0FF, 0x18020},
    103,
    false,
    false,
    0x304,
    27,
};

}  // namespace

CGVROCaptureControl::CGVROCaptureControl(CGraphicsDevice* device)
    : CGVROCaptureControl(device, kBorrak)
{
}

CGVROCaptureControl::CGVROCaptureControl(CGraphicsDevice* device, const Chip& chip)
    : CROCaptureControl(device, {"CGVROCaptureControl", "tss", kSensors, 6, true, true}),
      m_chip(chip)
{
}

// A count of 0 doubles as the failure mark, so the tables must not contain 0. Position 9 with
// configuration 2 gives 38; configuration 4 there, or configuration 1 at position 3, gives 0 and
// false.
bool CGVROCaptureControl::GetROSConfigROCount(std::uint32_t position, std::uint32_t configId,
                                              std::uint32_t* roCount)
{
    const std::span<const std::uint32_t> counts = RoCountsAt(position);
    *roCount = configId < counts.size() ? counts[configId] : 0;
    return *roCount != 0;
}

bool CGVROCaptureControl::CheckConfiguredType(std::uint32_t position, const char* operation)
{
    // The result is not looked at: if loading leaves m_rosTypes short, the size test below rejects
    // the position.
    Initialize();
    if (position >= kROSTypes || position >= m_rosTypes.size()) {
        OutOfRange(operation, position);
        return false;
    }
    return true;
}

// Answered from the constant table alone, so it needs no loaded type file.
bool CGVROCaptureControl::GetROSInstanceConfigCount(std::uint32_t position, std::uint32_t* count)
{
    *count = static_cast<std::uint32_t>(RoCountsAt(position).size());
    if (*count == 0) {
        OutOfRange("GetROSInstanceConfigCount", position);
        return false;
    }
    return true;
}

bool CGVROCaptureControl::GetROSInstanceConfigName(std::uint32_t position, std::uint32_t configId,
                                                   std::string& name)
{
    // Only the position is checked. Any configId gets its decimal text as a name, and on failure
    // name is left untouched and nothing is logged.
    if (position >= kROSTypes) {
        return false;
    }
    name = std::to_string(configId);
    return true;
}

bool CGVROCaptureControl::GetROSInstanceConfig(std::uint32_t position, std::uint32_t* configId,
                                               std::uint32_t* roCount)
{
    *configId = 0;
    *roCount = 0;
    if (!CheckConfiguredType(position, "GetROSInstanceConfig")) {
        return false;
    }
    *configId = m_rosTypes[position].config_id;
    // The result is dropped on purpose of the return value below: a stored id without a table
    // entry yields a roCount of 0 and still true.
    GetROSConfigROCount(position, *configId, roCount);
    return true;
}

bool CGVROCaptureControl::SetROSInstanceConfig(std::uint32_t position, std::uint32_t configId)
{
    if (!CheckConfiguredType(position, "SetROSInstanceConfig")) {
        return false;
    }
    std::uint32_t roCount = 0;
    // Checked before the store, so a refused id leaves the previous configuration in place.
    if (!GetROSConfigROCount(position, configId, &roCount)) {
        Error() << "CGVROCaptureControl::SetROSInstanceConfig() - config_id of " << std::dec
                << configId << " at index = " << position << " out of range" << std::endl;
        return false;
    }
    // Only the stored entry changes; no register is written here, and PrepareForRODataRead takes
    // its configuration as an argument.
    m_rosTypes[position].config_id = configId;
    return true;
}

bool CGVROCaptureControl::Initialize()
{
    return InitializeFrom(m_chip.className, m_chip.rosTypeFile, m_chip.roInstanceFile);
}

// Builds the selection and enable words, switches the JTAG control on and sends the opening,
// chip-specific and closing pairs in that order. The control stays on afterwards; ReadROData
// switches it off once the chain is read, so the two calls belong together.
bool CGVROCaptureControl::PrepareForRODataRead(std::int32_t id, std::uint32_t configId,
                                               std::uint32_t enCount)
{
    const auto type = static_cast<std::uint32_t>(id);
    // The type sits at bit 8 and the configuration at bit 16, or at bit 12 for type 0. Type 9 with
    // configuration 2 gives 0x20900, hence setup1 0x249FF and setup2 0x209FF.
    const std::uint32_t selection = ((type != 0 ? configId * 16 : configId) * 4096) | (type * 256);
    const std::uint32_t setup1 = selection | 0x40FF;
    const std::uint32_t setup2 = selection | 0xFF;
    // The count starts at bit 17, so only its low 15 bits survive. A count of 1 gives 0x301FF here
    // and 0x30DFF for the second word.
    const std::uint32_t enable1 = (enCount * 131072) | 0x101FF;
    const std::uint32_t enable2 = (enCount * 131072) | 0x10DFF;
    auto debug = Debug();
    const std::string prefix = std::string(m_chip.className) + "::PrepareForRODataRead() - ";
    debug << prefix << "ROS_SETUP_VAR1 = 0x" << UpperHex(setup1) << std::endl;
    debug << prefix << "ROS_SETUP_VAR2 = 0x" << UpperHex(setup2) << std::endl;
    debug << prefix << "ROSEN_COUNTER_VAR1 = 0x" << UpperHex(enable1) << std::endl;
    debug << prefix << "ROSEN_COUNTER_VAR2 = 0x" << UpperHex(enable2) << std::endl;

    const auto write = [&](const SetupPair& pair) {
        switch (pair.word) {
        case Word::kConstant:
            return WriteJTAG(pair.data, pair.command);
        case Word::kEnableCount1:
            return WriteJTAG(enable1, pair.command);
        case Word::kEnableCount2:
            return WriteJTAG(enable2, pair.command);
        case Word::kFirstLead:
            return WriteJTAG(m_chip.firstSelection.data, pair.command);
        case Word::kFirstSelection:
            return WriteJTAG(setup1, m_chip.firstSelection.command);
        case Word::kSecondLead:
            return WriteJTAG(m_chip.secondSelection.data, pair.command);
        case Word::kSecondSelection:
            return WriteJTAG(setup2, m_chip.secondSelection.command);
        }
    };
    m_pDevice->MMRegWrite32(kControl, 1);
    PollForJTAGDone();
    for (const SetupPair& pair : kOpening) {
        write(pair);
    }
    for (const JtagPair& pair : m_chip.middle) {
        WriteJTAG(pair.data, pair.command);
    }
    for (const SetupPair& pair : kClosing) {
        write(pair);
    }
    return true;
}

// Loads the data register without a command, so ReadROData can issue several commands after a
// single load.
void CGVROCaptureControl::WriteData(std::uint32_t data)
{
    m_pDevice->MMRegWrite32(kDataIn, data);
    PollForJTAGDone();
}

void CGVROCaptureControl::WriteCommand(std::uint32_t command)
{
    m_pDevice->MMRegWrite32(kCommand, command);
    PollForJTAGDone();
}

std::uint32_t CGVROCaptureControl::ReadChainWord(const std::string& label)
{
    const std::uint32_t word = ReadJTAG();
    Debug() << m_chip.className << "::ReadROData() - " << label << "data = 0x"
            << pravik::Hex(word, 8) << std::endl;
    return word;
}

// Shifts the chain out word by word and gathers the useful bits in m_vRORawData, counting them in
// m_rawBitCount. The order of commands is the order of the bits, which MapBitsToTiles relies on.
bool CGVROCaptureControl::ReadROData()
{
    // Drops the previous capture; without this and the zeroed bit count, a second readout would be
    // added to the first.
    m_vRORawData.assign(1, 0);
    m_rawBitCount = 0;
    WriteJTAG(kChainStartData, kChainStartCommand);
    AddBits(ReadChainWord(""), kFirstWordFirstBit, 31);
    for (std::uint32_t i = 0; i < m_chip.counterWords; ++i) {
        // Depending on the chip, the data register is loaded before the first word only or before
        // every word.
        if (i == 0 || m_chip.dataBeforeEveryWord) {
            WriteData(0xF);
        }
        WriteCommand(kShiftWord);
        AddBits(ReadChainWord("i = " + std::to_string(i) + ", "), kCounterWordFirstBit, 31);
    }
    if (m_chip.dataBeforeLastWord) {
        WriteData(0xF);
    }
    WriteCommand(m_chip.lastCommand);
    AddBits(ReadChainWord(""), m_chip.lastWordFirstBit, 31);
    auto debug = Debug();
    for (std::size_t i = 0; i < m_vRORawData.size(); ++i) {
        debug << m_chip.className << "::m_vRORawData[" << std::dec << i << "] = 0x"
              << pravik::Hex(m_vRORawData[i], 8) << std::endl;
    }
    // Ends the session opened by the write of 1 in PrepareForRODataRead.
    m_pDevice->MMRegWrite32(kControl, 0);
    PollForJTAGDone();
    return true;
}

// Walks the instances in list order, each taking the next bitSize bits of the chain. Sizes 30, 12
// and 30 put the counters at bits 0 to 29 and 42 to 71; the 12-bit one is not stored but still
// moves the position. Run it after ReadROData, which sets the bit count.
void CGVROCaptureControl::MapBitsToTiles()
{
    m_tileMap.clear();
    std::uint64_t position = 0;
    for (const ROInstance& instance : m_roInstances) {
        // A counter reaching past the captured bits is left out of the map rather than stored as
        // 0. The 64-bit position keeps the sum from wrapping, and the test makes the narrowing
        // below lossless.
        if (instance.bitSize == kCounterBits && position + kCounterBits <= m_rawBitCount) {
            const auto first = static_cast<std::uint32_t>(position);
            // The mask keeps 29 of the 30 bits read, so the top bit never reaches the map. A name
            // listed twice keeps its later value.
            m_tileMap[instance.name] = ReadBits(first, first + kCounterBits - 1) & kCounterMask;
        }
        position += instance.bitSize;
    }
}
