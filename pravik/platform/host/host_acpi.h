#pragma once

#include <string>

#include "pravik/platform/acpi_ops.h"

namespace pravik::platform::host {

// The host's ACPI: the tables that Linux exports under /sys/firmware/acpi/tables (reading them
// needs root), and no native control methods, so the video-ROM method is not present.
class HostAcpi : public AcpiOps {
public:
    explicit HostAcpi(std::string tablesDirectory = "/sys/firmware/acpi/tables");

    // Unreadable files and files that hold no whole table are left out with an Error line.
    std::vector<AcpiTable> Tables() override;
    std::vector<AcpiMethodDefinition> Methods() override { return {}; }
    AcpiStatus InjectedStatus(std::string_view) override { return kAcpiOk; }

private:
    std::string m_tablesDirectory;
};

}  // namespace pravik::platform::host
