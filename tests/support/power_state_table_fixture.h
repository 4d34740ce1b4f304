#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pravik::sim {
class VbiosImageBuilder;
}

// The power-state table the power-state export tests give the test family's device:
//   state 0: the boot state, clock record 0: 300 MHz / 150 MHz, VDDC 900 mV, VDDCI 850 mV;
//   state 1: battery, clock record 1: the same clocks and voltages;
//   state 2: performance, clock record 2: 600 MHz / 800 MHz, VDDC and VDDCI given, and the
//            video-decoder clocks given (24-byte non-clock records).
// The boot state reads the firmware information's boot values.
namespace pravik::test {

std::vector<std::uint8_t> PowerStateTable(std::uint16_t performanceVDDC = 1100,
                                          std::uint16_t performanceVDDCI = 950,
                                          std::uint32_t vclk = 0, std::uint32_t dclk = 0);
// An image builder of the test family's device id holding the table.
pravik::sim::VbiosImageBuilder PowerStateImage(const std::vector<std::uint8_t>& table);
// Writes the image as the device's video BIOS file and has the family read it and build its
// table object.
void UsePowerStateImage(const pravik::sim::VbiosImageBuilder& builder);

}  // namespace pravik::test
