#pragma once

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_types.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/family_board.h"

// Makes the description the process's simulated machine (without a trace, so that nothing but
// the library's own work is timed) and runs PRAVIK_Initialize: the first device's handle, 0
// when the machine cannot be installed or starts no device.
inline DeviceHandle StartSimulatedMachine(const nlohmann::json& description)
{
    return pravik::sim::InstallMachine(pravik::sim::Machine::FromJson(description))
               ? pravik::test::InitializeToFirstDevice()
               : 0;
}
