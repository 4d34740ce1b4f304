#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/backend.h"

namespace pravik::sim {

class Machine;

// The back end over a machine file. A file that cannot be used is logged and gives a machine
// without drivers, so that nothing reaches real hardware.
std::unique_ptr<platform::Backend> MakeBackendFromFile(const std::string& path);

// Makes the machine the process's platform back end; false when a back end was already chosen.
bool InstallMachine(std::unique_ptr<Machine> machine);
// The same for a description built in code; throws MachineError when it cannot be used.
bool InstallMachine(const nlohmann::json& description);

// The simulated machine in use (choosing the back end if none was chosen yet), or null when the
// host back end runs.
Machine* ActiveMachine();

}  // namespace pravik::sim
