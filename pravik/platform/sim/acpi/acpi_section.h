#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

class Machine;

// Builds the simulated firmware's ACPI from the machine file's "acpi" section (MACHINE_FORMAT.md):
// the root pointer in the BIOS area, the RSDT, XSDT, FACP, MCFG and VFCT in a region of their own,
// an ECAM window per MCFG allocation, the registry's "ACPI BIOS" adapter key, the video-ROM
// methods and start-up failures of the kit. Throws MachineError naming the field at fault.
void LoadAcpiSection(const nlohmann::json& section, Machine& machine);

}  // namespace pravik::sim
