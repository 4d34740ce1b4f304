#include "pravik/platform/sim/vbios/vbios_image_builder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "pravik/platform/sim/vbios/assembler_text.h"
#include "pravik/platform/sim/vbios/command_table_assembler.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/indirect_io_assembler.h"

namespace pravik::sim {

namespace {

constexpr std::size_t kPciDataOffsetField = 0x18;
constexpr std::size_t kChecksumByte = 0x21;
constexpr std::size_t kSignatureOffset = 0x30;
constexpr std::string_view kSignature = " 761295520";
constexpr std::size_t kRomHeaderOffsetField = 0x48;
constexpr std::size_t kStringPointerField = 0x6E;
constexpr std::size_t kFirstFreeOffset = 0x100;
constexpr std::size_t kIsrOffset = 0xFFF0;
constexpr std::size_t kRomHeaderSize = 0x24;
constexpr std::size_t kPciDataSize = 0x18;

// Lays out blocks one after the other in the image and fills in references to them.
class ImageLayout {
public:
    ImageLayout(std::size_t size, std::size_t end) : image(size, 0), m_limit(end) {}

    std::uint16_t Place(const std::vector<std::uint8_t>& block)
    {
        m_cursor = (m_cursor + 1) & ~std::size_t{1};
        if (m_cursor + block.size() > m_limit) {
            throw std::length_error("video BIOS tables do not fit in the image");
        }
        std::copy(block.begin(), block.end(), image.begin() + static_cast<long>(m_cursor));
        const auto offset = static_cast<std::uint16_t>(m_cursor);
        m_cursor += block.size();
        return offset;
    }

    void Store(std::size_t offset, std::uint32_t value, unsigned width)
    {
        StoreLittleEndian(image, offset, value, width);
    }

    std::vector<std::uint8_t> image;

private:
    std::size_t m_limit;
    std::size_t m_cursor = kFirstFreeOffset;
};

void AppendText(std::vector<std::uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// A string before the ASIC type, the ASIC type, two more strings, two bytes and the product
// name ending in CR LF, two more strings, then the version after "VER".
std::vector<std::uint8_t> StringBlock(const VbiosStrings& strings)
{
    std::vector<std::uint8_t> bytes;
    AppendText(bytes, "VIDEO BIOS");
    AppendText(bytes, strings.asicType);
    AppendText(bytes, "PCI_EXPRESS");
    AppendText(bytes, "GDDR5");
    AppendText(bytes, "\r\n" + strings.productName + "\r\n");
    AppendText(bytes, "(C) 2000-2012");
    AppendText(bytes, "ALL RIGHTS RESERVED");
    AppendText(bytes, " VER" + strings.biosVersion);
    return bytes;
}

// The part number follows the fourth zero byte of the boot message block.
std::vector<std::uint8_t> BootMessageBlock(const VbiosStrings& strings)
{
    std::vector<std::uint8_t> bytes;
    AppendText(bytes, "\r\nVIDEO BIOS");
    AppendText(bytes, "");
    AppendText(bytes, "");
    AppendText(bytes, "");
    AppendText(bytes, strings.partNumber);
    return bytes;
}

std::vector<std::uint8_t> PciDataStructure(std::uint16_t vendorId, std::uint16_t deviceId,
                                           std::uint8_t sizeBlocks)
{
    std::vector<std::uint8_t> bytes{'P', 'C', 'I', 'R'};
    AppendLittleEndian(bytes, vendorId, 2);
    AppendLittleEndian(bytes, deviceId, 2);
    AppendLittleEndian(bytes, 0, 2);             // vital product data
    AppendLittleEndian(bytes, kPciDataSize, 2);  // structure length
    bytes.push_back(0);                          // structure revision
    bytes.insert(bytes.end(), {0x00, 0x00, 0x03});  // display controller, VGA
    AppendLittleEndian(bytes, sizeBlocks, 2);
    AppendLittleEndian(bytes, 0, 2);  // code revision
    bytes.push_back(0);               // x86 code
    bytes.push_back(0x80);            // last image
    AppendLittleEndian(bytes, 0, 2);
    return bytes;
}

std::vector<std::uint8_t> MasterTable(const std::map<std::uint8_t, std::uint16_t>& offsets,
                                      std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(4 + 2 * count), 2);
    bytes.push_back(1);
    bytes.push_back(1);
    for (std::size_t index = 0; index < count; ++index) {
        const auto found = offsets.find(static_cast<std::uint8_t>(index));
        AppendLittleEndian(bytes, found == offsets.end() ? 0 : found->second, 2);
    }
    return bytes;
}

std::size_t EntryCount(const std::map<std::uint8_t, std::vector<std::uint8_t>>& tables,
                       std::size_t minimum)
{
    return tables.empty() ? minimum : std::max(minimum, std::size_t{tables.rbegin()->first} + 1);
}

std::map<std::uint8_t, std::uint16_t> PlaceTables(
    ImageLayout& layout, const std::map<std::uint8_t, std::vector<std::uint8_t>>& tables)
{
    std::map<std::uint8_t, std::uint16_t> offsets;
    for (const auto& [index, table] : tables) {
        offsets[index] = layout.Place(table);
    }
    return offsets;
}

void StoreIsrRecord(ImageLayout& layout, const std::array<std::uint32_t, 2>& numbers)
{
    std::vector<std::uint8_t>& image = layout.image;
    std::copy_n("ISR", 3, image.begin() + kIsrOffset);
    layout.Store(kIsrOffset + 3, numbers[0], 4);
    layout.Store(kIsrOffset + 7, numbers[1], 4);
    const auto first = image.begin() + kIsrOffset + 3;
    const unsigned sum = std::accumulate(first, first + 8, 0u);
    image[kIsrOffset + 12] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    std::copy_n("ISR", 3, image.begin() + kIsrOffset + 13);
}

}  // namespace

VbiosImageBuilder::VbiosImageBuilder()
{
    SetFirmwareInfo({});
}

VbiosImageBuilder& VbiosImageBuilder::SetSizeBlocks(std::uint8_t blocks)
{
    m_sizeBlocks = blocks;
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetPciIds(std::uint16_t vendor, std::uint16_t device)
{
    m_vendorId = vendor;
    m_deviceId = device;
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetBusDevFnCode(std::uint16_t code)
{
    m_busDevFnCode = code;
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetRomHeaderRevision(std::uint8_t format,
                                                           std::uint8_t content)
{
    m_romHeaderFormat = format;
    m_romHeaderContent = content;
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetRomHeaderSignature(std::string_view fourCharacters)
{
    m_romHeaderSignature.fill(0);
    std::copy_n(fourCharacters.begin(), std::min<std::size_t>(4, fourCharacters.size()),
                m_romHeaderSignature.begin());
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetFirmwareInfo(const VbiosFirmwareInfo& info)
{
    FirmwareInfoPowerFields power;
    power.bootVddc = info.bootUpVddc;
    power.size = info.tableSize;
    return SetDataTable(kFirmwareInfoTable, FirmwareInfoTable(info, power));
}

VbiosImageBuilder& VbiosImageBuilder::SetClockTables(const VbiosClockTables& tables)
{
    const auto set = [](std::uint16_t request) {
        return "MOVE reg[" + std::to_string(request) + "], ps[0]\nEND\n";
    };
    const auto get = [](std::uint16_t reached) {
        return "MOVE ps[0], reg[" + std::to_string(reached) + "]\nEND\n";
    };
    SetCommandTableSource(kSetEngineClockTable, set(tables.engineRequest));
    SetCommandTableSource(kSetMemoryClockTable,
                          ".revision " + std::to_string(tables.memoryClockFormat) + ", " +
                              std::to_string(tables.memoryClockContent) + "\n" +
                              set(tables.memoryRequest));
    SetCommandTableSource(kGetMemoryClockTable, get(tables.memoryReached));
    return SetCommandTableSource(kGetEngineClockTable, get(tables.engineReached));
}

VbiosImageBuilder& VbiosImageBuilder::SetStrings(const VbiosStrings& texts)
{
    m_strings = texts;
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetIsrRecord(std::uint32_t first, std::uint32_t second)
{
    m_isrNumbers = std::array<std::uint32_t, 2>{first, second};
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetCommandTable(std::uint8_t index,
                                                      std::vector<std::uint8_t> table)
{
    m_commandTables[index] = std::move(table);
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetCommandTableSource(std::uint8_t index,
                                                            std::string_view assembly)
{
    return SetCommandTable(index, AssembleCommandTable(assembly));
}

VbiosImageBuilder& VbiosImageBuilder::SetDataTable(std::uint8_t index,
                                                   std::vector<std::uint8_t> table)
{
    m_dataTables[index] = std::move(table);
    return *this;
}

VbiosImageBuilder& VbiosImageBuilder::SetIndirectIoSource(std::string_view assembly)
{
    return SetDataTable(kIndirectIoTable, AssembleIndirectIoTable(assembly));
}

VbiosImageBuilder& VbiosImageBuilder::RemoveDataTable(std::uint8_t index)
{
    m_dataTables.erase(index);
    return *this;
}

std::vector<std::uint8_t> VbiosImageBuilder::Build() const
{
    const std::size_t size = std::size_t{m_sizeBlocks} * 512;
    if (m_isrNumbers && size < kIsrOffset + 16) {
        throw std::length_error("the ISR record needs an image of 64 KB");
    }
    ImageLayout layout(size, m_isrNumbers ? kIsrOffset : size);
    std::vector<std::uint8_t>& image = layout.image;
    if (size < kFirstFreeOffset) {
        throw std::length_error("video BIOS image too small");
    }
    image[0] = 0x55;
    image[1] = 0xAA;
    image[2] = m_sizeBlocks;
    std::copy(kSignature.begin(), kSignature.end(), image.begin() + kSignatureOffset);

    layout.Store(kStringPointerField, layout.Place(StringBlock(m_strings)), 2);
    layout.Store(kPciDataOffsetField,
                 layout.Place(PciDataStructure(m_vendorId, m_deviceId, m_sizeBlocks)), 2);

    std::vector<std::uint8_t> romHeader(kRomHeaderSize, 0);
    const std::uint16_t romHeaderOffset = layout.Place(romHeader);
    layout.Store(kRomHeaderOffsetField, romHeaderOffset, 2);
    const std::uint16_t bootMessages = layout.Place(BootMessageBlock(m_strings));
    const auto dataOffsets = PlaceTables(layout, m_dataTables);
    const auto commandOffsets = PlaceTables(layout, m_commandTables);
    const std::uint16_t masterCommand =
        layout.Place(MasterTable(commandOffsets, EntryCount(m_commandTables, kCommandTableCount)));
    const std::uint16_t masterData =
        layout.Place(MasterTable(dataOffsets, EntryCount(m_dataTables, kDataTableCount)));

    layout.Store(romHeaderOffset, kRomHeaderSize, 2);
    image[romHeaderOffset + 2] = m_romHeaderFormat;
    image[romHeaderOffset + 3] = m_romHeaderContent;
    std::copy(m_romHeaderSignature.begin(), m_romHeaderSignature.end(),
              image.begin() + romHeaderOffset + 4);
    layout.Store(romHeaderOffset + 0x10, bootMessages, 2);
    layout.Store(romHeaderOffset + 0x14, m_busDevFnCode, 2);
    layout.Store(romHeaderOffset + 0x1E, masterCommand, 2);
    layout.Store(romHeaderOffset + 0x20, masterData, 2);

    if (m_isrNumbers) {
        StoreIsrRecord(layout, *m_isrNumbers);
    }
    const unsigned sum = std::accumulate(image.begin(), image.end(), 0u);
    image[kChecksumByte] = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    return image;
}

}  // namespace pravik::sim
