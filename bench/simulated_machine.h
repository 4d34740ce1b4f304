#pragma once

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"

// Makes the description the process's simulated machine (without a trace, so that nothing but
// the library's own work is timed) and runs PRAVIK_Initialize: the first device's handle, 0
// when the machine cannot be installed or starts no device.
inline DeviceHandle StartSimulatedMachine(const nlohmann::json& description)
{
    if (!pravik::sim::InstallMachine(pravik::sim::Machine::FromJson(description))) {
        return 0;
    }
    char error[256] = {};
    DeviceHandle device = 0;
    if (PRAVIK_Initialize(error) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &device) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return device;
}
