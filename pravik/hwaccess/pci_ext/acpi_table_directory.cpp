#include "pravik/hwaccess/pci_ext/acpi_table_directory.h"

#include <algorithm>

#include "pravik/hwaccess/memory.h"
#include "pravik/platform/byte_fields.h"

namespace {

constexpr std::uint32_t kWindows[] = {0xE0000, 0xF0000};
constexpr std::uint32_t kWindowLength = 0xFFFF;
constexpr char kRootSignature[] = "RSD PTR ";
constexpr std::uint32_t kRootPointerV1Length = 20;
constexpr std::uint32_t kRootPointerV2Length = 36;
constexpr std::uint32_t kHeaderLength = 36;
// Longer tables than this are not kept; the tables read here are a few kilobytes.
constexpr std::uint32_t kMaxTableLength = 0x10000;
constexpr std::size_t kMaxTables = 1024;
constexpr std::size_t kMaxEntries = 255;
constexpr std::uint32_t kFacpFirmwareControl = 36;
constexpr std::uint32_t kFacpDsdt = 40;

}  // namespace

AcpiTableDirectory::AcpiTableDirectory(memory* reader) : m_memory(reader)
{
    for (const std::uint32_t window : kWindows) {
        std::uint8_t head[kRootPointerV1Length] = {};
        std::uint32_t found = 0;
        if (m_memory->searchMemory(static_cast<std::int32_t>(window), kWindowLength,
                                   reinterpret_cast<const std::uint8_t*>(kRootSignature), 8, 16,
                                   head, sizeof head, &found, true)) {
            LoadRootPointer(found);
        }
    }
}

const AcpiTableDirectory::Table* AcpiTableDirectory::Find(std::string_view name) const
{
    const auto found = std::find_if(m_tables.begin(), m_tables.end(),
                                    [name](const Table& table) { return table.name == name; });
    return found == m_tables.end() ? nullptr : &*found;
}

bool AcpiTableDirectory::ReadBytes(std::uint64_t address, std::span<std::uint8_t> out)
{
    return m_memory->read(static_cast<std::uint32_t>(address >> 32),
                          static_cast<std::uint32_t>(address), out.data(),
                          static_cast<std::uint32_t>(out.size()), true);
}

// A revision 0 pointer is 20 bytes and names the RSDT; later ones give their length and may
// name an XSDT too.
void AcpiTableDirectory::LoadRootPointer(std::uint32_t address)
{
    std::vector<std::uint8_t> pointer(kRootPointerV2Length);
    if (!ReadBytes(address, std::span(pointer).first(kRootPointerV1Length))) {
        return;
    }
    const bool extended = pointer[15] != 0;
    if (extended && !ReadBytes(address, pointer)) {
        return;
    }
    const std::uint32_t declared = pravik::platform::Get32(pointer, 20);
    pointer.resize(extended && declared >= kRootPointerV2Length ? kRootPointerV2Length
                                                                : kRootPointerV1Length);
    LoadTable(pravik::platform::Get32(pointer, 16));
    if (pointer.size() == kRootPointerV2Length) {
        LoadTable(pravik::platform::Get64(pointer, 24));
    }
    m_tables.push_back({kRootSignature, std::move(pointer), address});
}

void AcpiTableDirectory::LoadTable(std::uint64_t address)
{
    if (address == 0 || m_tables.size() >= kMaxTables || !m_visited.insert(address).second) {
        return;
    }
    std::vector<std::uint8_t> header(kHeaderLength);
    if (!ReadBytes(address, header)) {
        return;
    }
    const std::uint32_t length = pravik::platform::Get32(header, 4);
    if (length < kHeaderLength || length > kMaxTableLength) {
        return;
    }
    Table table{std::string(header.begin(), header.begin() + 4), std::vector<std::uint8_t>(length),
                address};
    if (!ReadBytes(address, table.bytes)) {
        return;
    }
    LoadListed(table);
    m_tables.push_back(std::move(table));
}

void AcpiTableDirectory::LoadListed(const Table& table)
{
    const std::span<const std::uint8_t> bytes = table.bytes;
    if (table.name == "XSDT" || table.name == "RSDT") {
        const unsigned width = table.name == "XSDT" ? 8 : 4;
        const std::size_t entries = std::min((bytes.size() - kHeaderLength) / width, kMaxEntries);
        for (std::size_t i = 0; i < entries; ++i) {
            LoadTable(pravik::platform::GetField(bytes, kHeaderLength + i * width, width));
        }
    } else if (table.name == "FACP" && bytes.size() >= kFacpDsdt + 4) {
        LoadTable(pravik::platform::Get32(bytes, kFacpFirmwareControl));
        LoadTable(pravik::platform::Get32(bytes, kFacpDsdt));
    }
}
