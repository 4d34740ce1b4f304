#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/acpi_ops.h"

// Reading the firmware's ACPI tables from physical memory, with every length and offset that a
// table gives checked before use.
namespace pravik::platform {

constexpr std::uint32_t kAcpiHeaderLength = 36;
constexpr std::uint32_t kRootPointerLength = 36;
constexpr std::uint32_t kBiosAreaBase = 0xE0000;
constexpr std::uint32_t kBiosAreaLength = 0x20000;
constexpr std::uint32_t kMaxAcpiTableLength = 0x400000;
// The most tables a root table lists that a walk looks at, when its caller has no cap of its own.
constexpr std::size_t kMaxListedAcpiTables = 256;
// The most bytes of listed tables one walk reads.
constexpr std::size_t kMaxListedAcpiBytes = 0x1000000;
// The problems of one walk reported in full; the rest are counted.
constexpr std::size_t kProblemsShownPerWalk = 5;

// Offset of the first root-pointer signature "RSD PTR" on a 16-byte boundary of the area.
std::optional<std::size_t> FindRootPointerSignature(std::span<const std::uint8_t> area);

struct RootTableLocation {
    std::uint64_t address = 0;
    std::uint32_t entrySize = 4;  // 4 for an RSDT, 8 for an XSDT
};

// The root table that a 36-byte root pointer names: its XSDT from revision 2 on when set, else
// its RSDT; empty when it names neither.
std::optional<RootTableLocation> RootTableOf(std::span<const std::uint8_t, kRootPointerLength> rootPointer);

// Reads physical memory into out; false when the range cannot be read.
using PhysicalReader = std::function<bool(std::uint64_t address, std::span<std::uint8_t> out)>;

class AcpiTableReader {
public:
    explicit AcpiTableReader(PhysicalReader reader) : m_reader(std::move(reader)) {}

    // The tables the root table lists. False, with the reason in problems, when the root table
    // cannot be used: unreadable, a signature that does not fit its entry size, a length below
    // its header or above kMaxAcpiTableLength. The walk looks at the first maxTables entries at
    // most, whatever they hold, and reads only those entries of the root table. Entries that
    // name the root table itself or a table already read, tables that cannot be read or whose
    // length is out of range, and tables past kMaxListedAcpiBytes in all are left out with a
    // problem; the first kProblemsShownPerWalk problems are given in full, then their count.
    bool ReadListedTables(const RootTableLocation& root, std::size_t maxTables, std::vector<AcpiTable>* tables,
                          std::vector<std::string>* problems);

private:
    // The header of the table at the address and its length, or the reason it cannot be used.
    std::optional<std::vector<std::uint8_t>> ReadHeader(std::uint64_t address,
                                                        std::string* problem);
    // The table at the address, or the reason it cannot be used; budget is the number of bytes
    // the walk may still read, less this table's length when it is read.
    std::optional<AcpiTable> ReadTable(std::uint64_t address, std::size_t* budget,
                                       std::string* problem);

    PhysicalReader m_reader;
};

}  // namespace pravik::platform
