#pragma once

#include <vector>

#include "pravik/platform/acpi_ops.h"

namespace pravik::platform {

// The firmware's ACPI tables, without the root tables: on the simulated machine from its
// physical memory, on the Linux host from /sys/firmware/acpi/tables. Empty when none can be read.
std::vector<AcpiTable> ReadAcpiTables();

}  // namespace pravik::platform
