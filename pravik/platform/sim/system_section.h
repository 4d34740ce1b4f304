#pragma once

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/system_info.h"

namespace pravik::sim {

// The system facts of the machine file's "system" section (MACHINE_FORMAT.md): processor
// names, memory size and module part numbers, the mainboard's maker and name, the operating
// system's name and the modes of the active display controllers. Throws MachineError naming
// the field at fault.
platform::SystemInfo LoadSystemSection(const nlohmann::json& section);

}  // namespace pravik::sim
