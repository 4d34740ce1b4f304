#pragma once

#include <string>

#include "pravik/platform/sim/machine.h"

namespace pravik::test {

// InstallTestMachine of a shipped machine file, machines/<name>.json; std::runtime_error
// without one.
sim::Machine& InstallShippedMachine(const std::string& name);

}  // namespace pravik::test
