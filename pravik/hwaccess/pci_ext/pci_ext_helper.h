#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/hwaccess/pci_ext/acpi_table_directory.h"
#include "pravik/hwaccess/pci_ext/system_accessor.h"

// The northbridge index access mode of the process: 0, which nothing changes.
std::uint32_t GetNBIndexAccessMode();

// A second way to PCI configuration registers above 255, processor by processor: the legacy
// ports 0xCF8/0xCFC with the extended register bits the maker's processors take once enabled
// (MSR 0xC001001F bit 46), or the memory-mapped configuration window whose base comes from the
// ACPI MCFG table or from the maker's processor register that holds it (MSR 0xC0010058).
class PCIExtHelper {
public:
    static constexpr std::uint32_t kPorts = 0;
    static constexpr std::uint32_t kWindow = 1;
    static constexpr std::uint32_t kNone = 2;
    static constexpr std::uint32_t kAutomatic = 3;

    // Throws std::runtime_error when an access object of the first processor is missing or the
    // access type cannot be set.
    PCIExtHelper(SystemAccessor* accessor, std::uint32_t accessType);

    // kAutomatic tries the window, then the ports; the last two words are not used.
    bool SetAccessType(std::uint32_t type, std::uint32_t baseLow = 0, std::uint32_t baseHigh = 0,
                       std::uint32_t unused1 = 0, std::uint32_t unused2 = 0);
    bool readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                     std::uint8_t function, std::uint16_t reg, std::uint32_t* value);
    bool writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                      std::uint8_t function, std::uint16_t reg, std::uint32_t value);

    bool IsMakerCPU();
    bool IsIntelCPU();
    // The family of CPUID leaf 1 for the families this knows (6, 15, 16-18, 20-22), else -1.
    int GetCPUFamily();

    std::uint32_t AccessType() const { return m_accessType; }
    std::uint64_t WindowBase() const { return m_windowBase; }

private:
    bool EnableCF8ExtendedConfig();
    bool SetupMMConfig(std::uint32_t baseLow, std::uint32_t baseHigh);
    std::uint64_t ProgramMMConfigMSR(std::uint32_t baseLow, std::uint32_t baseHigh);
    std::string Vendor();
    std::uint32_t PortAddress(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint16_t reg) const;
    std::uint64_t WindowAddress(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function, std::uint16_t reg) const;
    const ProcessorRecord& First() const { return m_accessor->Processors().records.front(); }

    SystemAccessor* m_accessor;
    CPUID* m_cpuid;
    std::unique_ptr<AcpiTableDirectory> m_tables;
    std::uint32_t m_accessType = kAutomatic;
    std::uint64_t m_windowBase = 0;
};
