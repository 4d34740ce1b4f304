#pragma once

#include <cstdint>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

// The fan curve of the thermal-controller tests: 30, 60 and 90 degrees at 20, 50 and 100 %,
// hysteresis 3, with the table's controller of the given type and its fan parameters.
namespace pravik::test {

inline void AddTestFanCurve(sim::WattmodeTable& table, std::uint8_t controllerType)
{
    table.thermalController = {.type = controllerType, .fanParameters = 2};
    table.fanTable = sim::WattmodeFanTable{.hysteresis = 3,
                                           .tMin = 3000,
                                           .tMed = 6000,
                                           .tHigh = 9000,
                                           .pwmMin = 2000,
                                           .pwmMed = 5000,
                                           .pwmHigh = 10000};
}

}  // namespace pravik::test
