#pragma once

#include <cstdint>
#include <optional>

// The root-table addresses that the operating system keeps for the ACPI BIOS: the subkey of
// HKEY_LOCAL_MACHINE "HARDWARE\DESCRIPTION\System\MultifunctionAdapter" whose "Identifier" is
// "ACPI BIOS" (case ignored) holds them in its "Configuration Data" (type 9): the RSDT at bytes
// 32-35, a table with 8-byte entries (XSDT) at bytes 36-39 when not 0.
struct AcpiBiosRootTables {
    std::uint32_t rsdt = 0;
    std::uint32_t xsdt = 0;
};

// Empty when no adapter key holds the record; a record shorter than 40 bytes holds none.
std::optional<AcpiBiosRootTables> ReadAcpiBiosRootTables();
