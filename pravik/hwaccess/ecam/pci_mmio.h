#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "pravik/hwaccess/pci.h"

class MMIO;
class memory;

// Configuration space through the PCI Express enhanced configuration window that the ACPI
// "MCFG" table describes: every bus of the window is mapped once at construction, and each
// access is one load or store at its mapped address, extended registers included. Accesses
// outside the window (another bus, a bus whose window did not map, device 32 or above, function
// 8 or above, a register range past 4 KB) read all ones and write nothing. On the buses behind
// the southbridge's root ports only device 0 is read.
class pci_mmio : public PCI {
public:
    // Throws std::runtime_error when no window can be found or none of it can be mapped.
    pci_mmio(MMIO* mappedIO, memory* memoryAccess);
    ~pci_mmio() override;

    pci_mmio(const pci_mmio&) = delete;
    pci_mmio& operator=(const pci_mmio&) = delete;

    bool readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                  std::uint8_t* value) override;
    bool writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint8_t value) override;
    bool readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                  std::uint16_t* value) override;
    bool writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint16_t value) override;
    bool readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                   std::uint32_t* value) override;
    bool writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                    std::uint32_t value) override;
    bool readByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, std::uint8_t* value) override;
    bool writeByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint8_t value) override;
    bool readWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                    std::uint16_t reg, std::uint16_t* value) override;
    bool writeWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint16_t value) override;
    bool readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                     std::uint16_t reg, std::uint32_t* value) override;
    bool writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                      std::uint16_t reg, std::uint32_t value) override;
    bool isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function) override;
    bool isExtendedSpacePresent(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function) override;

private:
    struct BusWindow {
        std::uint64_t address = 0;
        std::uint64_t handle = 0;
        bool mapped = false;
    };

    bool SetMCFGBaseAddress();
    // Physical address of the root pointer in the BIOS area, or 0.
    std::uint64_t AcpiOsGetRootPointerLocal();
    // Adds the registry's root-table address to *address; true for a table of 8-byte entries
    // and when the registry holds none.
    bool ReadACPIRootFromRegistry(std::uint64_t* address);
    // Fills the table address and entry size from the root pointer or the registry; false with
    // the Error line when the root pointer cannot be read.
    bool FindRootTable(std::uint64_t* table, std::uint32_t* entrySize);
    // Reads and walks the root table for "MCFG"; false with the Error line when it cannot.
    bool WalkRootTable(std::uint64_t table, std::uint32_t entrySize, std::vector<std::uint8_t>& work);
    bool ReadPhysical(std::uint64_t address, std::uint8_t* buffer, std::uint32_t length);
    void MapBusWindows();
    void FindRootPortBuses();

    // The mapped address of the register range, or empty when it lies outside the window.
    std::optional<std::uint64_t> Address(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                         std::uint16_t reg, unsigned width) const;
    template <typename Value>
    bool ReadEx(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg, Value* value);
    template <typename Value>
    bool WriteEx(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg, Value value);

    MMIO* m_pMMIO;
    memory* m_pMemory;
    std::uint64_t m_BaseAddr = 0;
    std::uint16_t m_BusStart = 0;
    std::uint16_t m_BusEnd = 255;
    std::vector<BusWindow> m_BusWindows;
    std::set<std::uint16_t> m_RootPortBuses;
};
