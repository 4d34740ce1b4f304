#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

class Machine;

// The machine file's "os" section (version and executable directory) and its
// "low_level_driver" section (loadable driver builds, installed services, service-manager
// failures, kernel memory, request faults); MACHINE_FORMAT.md describes both. Throw
// MachineError naming the field at fault.
void LoadOsSection(const nlohmann::json& section, Machine& machine);
void LoadLowLevelDriverSection(const nlohmann::json& section, Machine& machine);

}  // namespace pravik::sim
