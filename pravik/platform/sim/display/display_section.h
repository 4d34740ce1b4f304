#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

class SimDisplayDriver;

// The machine file's "display_driver" section (MACHINE_FORMAT.md): the driver present, its
// library and escape module, its adapters with their power-state tables and ULPS, its results.
// Throws MachineError naming the field at fault.
void LoadDisplayDriverSection(const nlohmann::json& section, SimDisplayDriver& driver);

}  // namespace pravik::sim
