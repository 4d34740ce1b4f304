#include "pravik/hwaccess/ecam/pci_mmio.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/acpi/acpi_bios_registry.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/mapped_memory.h"

namespace {

namespace platform = pravik::platform;

constexpr std::uint32_t kWorkBufferSize = 0x20000;
constexpr std::uint32_t kHeaderSize = 36;
constexpr std::uint32_t kTableProbeSize = 128;
constexpr std::uint32_t kMcfgWithOneAllocation = 60;
constexpr std::uint32_t kBusWindowSize = 0x100000;
constexpr std::uint32_t kBiosAreaMapped = 0x1FFFF;
constexpr std::uint16_t kFunctionSpace = 0x1000;
constexpr std::uint8_t kRootPortDevice = 0x15;
constexpr std::uint16_t kRootPortVendor = 0x1002;
constexpr std::uint16_t kRootPortFirstId = 0x43A0;

void Load(std::uint64_t address, std::uint8_t* value) { *value = platform::Read8(address); }
void Load(std::uint64_t address, std::uint16_t* value) { *value = platform::Read16(address); }
void Load(std::uint64_t address, std::uint32_t* value) { *value = platform::Read32(address); }
void Store(std::uint64_t address, std::uint8_t value) { platform::Write8(address, value); }
void Store(std::uint64_t address, std::uint16_t value) { platform::Write16(address, value); }
void Store(std::uint64_t address, std::uint32_t value) { platform::Write32(address, value); }

std::uint32_t Low(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::uint32_t High(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value >> 32);
}

// Misaligned word and dword accesses are reported and still made.
void WarnMisaligned(const char* operation, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, unsigned width)
{
    if (reg % width == 0) {
        return;
    }
    Warning() << "pci_mmio::" << operation << "() - bn = " << std::dec << unsigned{bus}
              << ", dn = " << unsigned{device} << ", fn = " << unsigned{function}
              << ", offset = " << reg
              << (width == 2 ? " is not aligned at word boundary!!"
                             : " is not aligned at dword boundary!!")
              << std::endl;
}

}  // namespace

pci_mmio::pci_mmio(MMIO* mappedIO, memory* memoryAccess) : m_pMMIO(mappedIO), m_pMemory(memoryAccess)
{
    if (!SetMCFGBaseAddress()) {
        throw std::runtime_error("PCI_MMIO() - cannot determine memory mapped space for PCIE ext config space");
    }
    MapBusWindows();
    FindRootPortBuses();
}

pci_mmio::~pci_mmio()
{
    for (const BusWindow& window : m_BusWindows) {
        if (window.mapped) {
            m_pMMIO->unmap(Low(window.address), High(window.address), Low(window.handle), High(window.handle));
        }
    }
}

// A window that does not map is left out; with none mapped the object would hide every device.
void pci_mmio::MapBusWindows()
{
    m_BusWindows.assign(256, BusWindow{});
    bool anyMapped = false;
    for (std::uint16_t bus = m_BusStart; bus <= m_BusEnd; ++bus) {
        BusWindow& window = m_BusWindows[bus];
        const std::uint64_t physical = m_BaseAddr + (std::uint64_t{bus} << 20);
        // Judged by the address: the low-level driver's object reports success as 1.
        m_pMMIO->map(Low(physical), High(physical), kBusWindowSize, &window.address, &window.handle,
                     0);
        window.mapped = window.address != 0;
        anyMapped = anyMapped || window.mapped;
    }
    if (!anyMapped) {
        throw std::runtime_error("PCI_MMIO() - cannot map the memory mapped space for PCIE ext config space");
    }
}

void pci_mmio::FindRootPortBuses()
{
    m_RootPortBuses.clear();
    for (std::uint8_t function = 0; function < 4; ++function) {
        std::uint16_t vendor = 0;
        std::uint16_t id = 0;
        readWord(0, kRootPortDevice, function, 0, &vendor);
        readWord(0, kRootPortDevice, function, 2, &id);
        if (vendor != kRootPortVendor || id != kRootPortFirstId + function) {
            continue;
        }
        std::uint8_t secondary = 0;
        std::uint8_t subordinate = 0;
        readByte(0, kRootPortDevice, function, 0x19, &secondary);
        readByte(0, kRootPortDevice, function, 0x1A, &subordinate);
        Debug() << "pci_mmio() - Hubrik RC port, secBN = " << std::dec << unsigned{secondary}
                << ", subBN = " << unsigned{subordinate} << std::endl;
        for (std::uint16_t bus = secondary; bus <= subordinate; ++bus) {
            m_RootPortBuses.insert(bus);
        }
    }
}

bool pci_mmio::ReadPhysical(std::uint64_t address, std::uint8_t* buffer, std::uint32_t length)
{
    return m_pMemory->read(High(address), Low(address), buffer, length, false);
}

bool pci_mmio::SetMCFGBaseAddress()
{
    m_BaseAddr = 0;
    try {
        std::vector<std::uint8_t> work(kWorkBufferSize);
        Debug() << "pci_mmio::SetMCFGBaseAddress() - searching for RSD PTR string" << std::endl;
        std::uint64_t table = 0;
        std::uint32_t entrySize = 8;
        if (!FindRootTable(&table, &entrySize)) {
            return false;
        }
        if (table == 0) {
            Error() << "pci_mmio::SetMCFGBaseAddress() - cannot determine RSDT or XSDT physical "
                       "address."
                    << std::endl;
            return false;
        }
        if (!WalkRootTable(table, entrySize, work)) {
            return false;
        }
    } catch (const std::bad_alloc&) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - memory allocation error." << std::endl;
        return false;
    }
    Debug() << "pci_mmio::SetMCFGBaseAddress() - m_BusStart = 0x" << std::hex << m_BusStart
            << std::dec << std::endl;
    Debug() << "pci_mmio::SetMCFGBaseAddress() - m_BusEnd = 0x" << std::hex << m_BusEnd << std::dec
            << std::endl;
    if (m_BusEnd == 0) {
        m_BusEnd = 255;
    }
    return m_BaseAddr != 0;
}

bool pci_mmio::FindRootTable(std::uint64_t* table, std::uint32_t* entrySize)
{
    const std::uint64_t rootPointer = AcpiOsGetRootPointerLocal();
    if (rootPointer == 0) {
        Debug() << "pci_mmio::SetMCFGBaseAddress() - searching for R/XsdtPhysicalAddress when RSDP "
                   "PTR not found "
                   "under 1M boundary."
                << std::endl;
        *entrySize = ReadACPIRootFromRegistry(table) ? 8 : 4;
        return true;
    }
    std::array<std::uint8_t, platform::kRootPointerLength> bytes{};
    if (!ReadPhysical(rootPointer, bytes.data(), platform::kRootPointerLength)) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - failed to read ACPI root table at address = 0x"
                << std::hex << rootPointer << std::dec
                << ", size = " << platform::kRootPointerLength << std::endl;
        return false;
    }
    const std::optional<platform::RootTableLocation> root = platform::RootTableOf(bytes);
    if (!root) {
        *entrySize = ReadACPIRootFromRegistry(table) ? 8 : 4;
        return true;
    }
    Debug() << (root->entrySize == 8 ? "pci_mmio::SetMCFGBaseAddress() - rsdp_ptr is 64bit address "
                                       "in XsdtPhysicalAddress."
                                     : "pci_mmio::SetMCFGBaseAddress() - rsdp_ptr is 32bit address "
                                       "in RsdtPhysicalAddress.")
            << std::endl;
    *table = root->address;
    *entrySize = root->entrySize;
    return true;
}

// Entries are read only while a whole entry lies inside the table's length, and only the first
// kMaxListedAcpiTables of them, whatever they hold; a table listed twice is probed once.
bool pci_mmio::WalkRootTable(std::uint64_t table, std::uint32_t entrySize, std::vector<std::uint8_t>& work)
{
    if (!ReadPhysical(table, work.data(), kHeaderSize)) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - failed to read RSDT or XSDT table header at "
                   "address = 0x"
                << std::hex << table << std::dec << ", size = " << kHeaderSize << std::endl;
        return false;
    }
    const std::uint32_t length = platform::Get32(work, 4);
    if (length > kWorkBufferSize || length < kHeaderSize) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - tabSize too "
                << (length < kHeaderSize ? "small" : "large") << std::endl;
        return false;
    }
    const std::uint32_t entries = (length - kHeaderSize) / entrySize;
    const std::uint32_t walked = std::min<std::uint32_t>(entries, platform::kMaxListedAcpiTables);
    const std::uint32_t end = kHeaderSize + walked * entrySize;
    if (!ReadPhysical(table, work.data(), end)) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - failed to read RSDP table at address = 0x"
                << std::hex << table << std::dec << ", size = " << end << std::endl;
        return false;
    }
    std::set<std::uint64_t> probed;
    for (std::uint32_t offset = kHeaderSize; offset < end; offset += entrySize) {
        const std::uint64_t entry = platform::GetField(work, offset, entrySize);
        if (!probed.insert(entry).second) {
            continue;
        }
        Debug() << "pci_mmio::SetMCFGBaseAddress() - reading from table " << std::dec << offset
                << ", baseAddr = 0x" << std::hex << entry << std::dec << std::endl;
        std::uint8_t probe[kTableProbeSize];
        if (!ReadPhysical(entry, probe, kTableProbeSize)) {
            Error() << "pci_mmio::SetMCFGBaseAddress() - failed to read MCFG table at address = 0x"
                    << std::hex << entry << std::dec << ", size = " << kTableProbeSize << std::endl;
            return false;
        }
        if (std::memcmp(probe, "MCFG", 4) != 0) {
            continue;
        }
        if (platform::Get32(probe, 4) < kMcfgWithOneAllocation) {
            Error() << "pci_mmio::SetMCFGBaseAddress() - MCFG table at address = 0x" << std::hex
                    << entry << std::dec << " too short, length = " << platform::Get32(probe, 4)
                    << std::endl;
            return false;
        }
        m_BaseAddr = platform::Get64(probe, 44);
        m_BusStart = probe[54];
        m_BusEnd = probe[55];
        Debug() << "pci_mmio::SetMCFGBaseAddress() - baseAddr = 0x" << std::hex << m_BaseAddr
                << std::dec << std::endl;
        return true;
    }
    if (entries > walked) {
        Error() << "pci_mmio::SetMCFGBaseAddress() - more than " << std::dec << walked
                << " tables listed, the others are not searched" << std::endl;
    }
    return true;
}

std::uint64_t pci_mmio::AcpiOsGetRootPointerLocal()
{
    Debug() << "AcpiOsGetRootPointerLocal() - begin" << std::endl;
    Debug() << "AcpiOsGetRootPointerLocal() - acpi_table_base = 0x" << std::hex
            << platform::kBiosAreaBase << ", acpi_table_legnth = " << std::dec << kBiosAreaMapped
            << std::endl;
    std::uint64_t address = 0;
    std::uint64_t handle = 0;
    const std::uint32_t status =
        m_pMMIO->map(platform::kBiosAreaBase, 0, kBiosAreaMapped, &address, &handle, 1);
    if (address == 0) {
        Debug() << "AcpiOsGetRootPointerLocal() - mapping of memory mapped space for ACPI table "
                   "failed, status = 0x"
                << std::hex << status << std::dec << std::endl;
        return 0;
    }
    Debug()
        << "AcpiOsGetRootPointerLocal() - mapping of memory mapped space for ACPI tablle completed."
        << std::endl;
    std::vector<std::uint8_t> area(kBiosAreaMapped);
    platform::CopyFromMapped(area.data(), address, area.size());
    Debug() << "AcpiOsGetRootPointerLocal() - copied ACPI table to local memory for faster search."
            << std::endl;
    const std::optional<std::size_t> found = platform::FindRootPointerSignature(area);
    m_pMMIO->unmap(Low(address), High(address), Low(handle), High(handle));
    Debug() << "AcpiOsGetRootPointerLocal() - end" << std::endl;
    return found ? platform::kBiosAreaBase + *found : 0;
}

bool pci_mmio::ReadACPIRootFromRegistry(std::uint64_t* address)
{
    const std::optional<AcpiBiosRootTables> tables = ReadAcpiBiosRootTables();
    if (!tables) {
        return true;
    }
    *address += tables->xsdt;
    if (tables->xsdt == 0) {
        *address = tables->rsdt;
        return false;
    }
    return true;
}

std::optional<std::uint64_t> pci_mmio::Address(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                               std::uint16_t reg, unsigned width) const
{
    if (bus < m_BusStart || bus > m_BusEnd || device >= 32 || function >= 8 || reg + width > kFunctionSpace ||
        !m_BusWindows[bus].mapped) {
        return std::nullopt;
    }
    return m_BusWindows[bus].address + ((std::uint64_t{device} * 8 + function) << 12) + reg;
}

template <typename Value>
bool pci_mmio::ReadEx(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg, Value* value)
{
    const std::optional<std::uint64_t> address = Address(bus, device, function, reg, sizeof(Value));
    if ((m_RootPortBuses.count(bus) != 0 && device != 0) || !address) {
        *value = static_cast<Value>(~Value{0});
        return true;
    }
    Load(*address, value);
    return true;
}

template <typename Value>
bool pci_mmio::WriteEx(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg, Value value)
{
    if (const std::optional<std::uint64_t> address = Address(bus, device, function, reg, sizeof(Value))) {
        Store(*address, value);
    }
    return true;
}

bool pci_mmio::readByteEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint8_t* value)
{
    return ReadEx(bus, device, function, reg, value);
}

bool pci_mmio::writeByteEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint8_t value)
{
    return WriteEx(bus, device, function, reg, value);
}

bool pci_mmio::readWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint16_t* value)
{
    WarnMisaligned("readWordEx", bus, device, function, reg, 2);
    return ReadEx(bus, device, function, reg, value);
}

bool pci_mmio::writeWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint16_t value)
{
    WarnMisaligned("writeWordEx", bus, device, function, reg, 2);
    return WriteEx(bus, device, function, reg, value);
}

bool pci_mmio::readDWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint32_t* value)
{
    WarnMisaligned("readDWordEx", bus, device, function, reg, 4);
    return ReadEx(bus, device, function, reg, value);
}

bool pci_mmio::writeDWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint16_t reg, std::uint32_t value)
{
    WarnMisaligned("writeDWordEx", bus, device, function, reg, 4);
    return WriteEx(bus, device, function, reg, value);
}

bool pci_mmio::readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint8_t* value)
{
    return readByteEx(0, bus, device, function, reg, value);
}

bool pci_mmio::writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint8_t value)
{
    return writeByteEx(0, bus, device, function, reg, value);
}

bool pci_mmio::readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint16_t* value)
{
    WarnMisaligned("readWord", bus, device, function, reg, 2);
    return readWordEx(0, bus, device, function, reg, value);
}

bool pci_mmio::writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint16_t value)
{
    WarnMisaligned("writeWord", bus, device, function, reg, 2);
    return writeWordEx(0, bus, device, function, reg, value);
}

bool pci_mmio::readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint32_t* value)
{
    WarnMisaligned("readDWord", bus, device, function, reg, 4);
    return readDWordEx(0, bus, device, function, reg, value);
}

bool pci_mmio::writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                          std::uint32_t value)
{
    WarnMisaligned("writeDWord", bus, device, function, reg, 4);
    return writeDWordEx(0, bus, device, function, reg, value);
}

bool pci_mmio::isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
{
    std::uint32_t id = 0;
    readDWord(bus, device, function, 0, &id);
    return id != 0xFFFFFFFF;
}

bool pci_mmio::isExtendedSpacePresent(std::uint8_t, std::uint8_t bus, std::uint8_t device, std::uint8_t function)
{
    std::uint32_t header = 0;
    readDWordEx(0, bus, device, function, 0x100, &header);
    return header != 0xFFFFFFFF;
}
