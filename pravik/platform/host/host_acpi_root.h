#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pravik/platform/registry_hive.h"

namespace pravik::platform::host {

// The host's ACPI root tables recorded as the other system's registry records them: a key
// HARDWARE\DESCRIPTION\System\MultifunctionAdapter\0 with "Identifier" "ACPI BIOS" and a type 9
// "Configuration Data" of 40 bytes, the RSDT address at bytes 32-35 and the XSDT's at 36-39 (0
// when there is none or it lies above 4 GB). The root pointer's address is the firmware's
// system table in sysfs (its ACPI20 line, else its ACPI line); the root pointer is read from
// physical memory. Nothing is recorded without a system table (a firmware that keeps the root
// pointer in the BIOS area, where it is searched for); a root pointer that cannot be read or
// has no signature is reported as a problem and not recorded.
// The root pointer's address that the text of a firmware system table names: its ACPI20 line,
// else its ACPI line ("ACPI20=0x7ffe0014").
std::optional<std::uint64_t> RootPointerFromSystemTable(std::string_view text);

void RecordAcpiRoot(RegistryHive& hive, const std::string& systemTable = "/sys/firmware/efi/systab",
                    const std::string& physicalMemory = "/dev/mem");

}  // namespace pravik::platform::host
