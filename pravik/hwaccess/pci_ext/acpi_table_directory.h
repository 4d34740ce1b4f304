#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class memory;

// The firmware's ACPI tables as read from physical memory through one memory access object:
// the root pointers found in the BIOS area, the RSDT and XSDT they name, the tables those list
// and the tables the FACP names. Every length is checked before use and every address is read
// at most once, so a table that lists itself or an earlier one is not followed again.
class AcpiTableDirectory {
public:
    struct Table {
        std::string name;  // the signature; "RSD PTR " for a root pointer
        std::vector<std::uint8_t> bytes;
        std::uint64_t address = 0;
    };

    explicit AcpiTableDirectory(memory* reader);

    // The first table of the name, or null.
    const Table* Find(std::string_view name) const;
    const std::vector<Table>& Tables() const { return m_tables; }

private:
    void LoadRootPointer(std::uint32_t address);
    void LoadTable(std::uint64_t address);
    void LoadListed(const Table& table);
    bool ReadBytes(std::uint64_t address, std::span<std::uint8_t> out);

    memory* m_memory;
    std::vector<Table> m_tables;
    std::set<std::uint64_t> m_visited;
};
