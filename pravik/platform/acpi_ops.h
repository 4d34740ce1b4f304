#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pravik/platform/acpi_types.h"

namespace pravik::platform {

// One ACPI table, its header included.
struct AcpiTable {
    std::string signature;
    std::vector<std::uint8_t> bytes;
};

// What a back end offers the ACPI interpreter kit.
class AcpiOps {
public:
    virtual ~AcpiOps() = default;
    // The firmware's tables as the back end reaches them, without the root tables.
    virtual std::vector<AcpiTable> Tables() = 0;
    // The control methods of the firmware's definition blocks.
    virtual std::vector<AcpiMethodDefinition> Methods() = 0;
    // The status a start-up entry point of the kit fails with, kAcpiOk to run it.
    virtual AcpiStatus InjectedStatus(std::string_view entryPoint) = 0;
};

}  // namespace pravik::platform
