#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

// What the Gorvale back end's tests give the video BIOS: the power-state table, command 67's
// leakage voltages (900 and 1000 mV for 0xFF01 and 0xFF02, the other ids 0), command 60's
// engine dividers (reference code 3, post divider 2) and the VDDC look-up object (SMIO 0x100
// to 0x500 for 850, 900, 1000, 1100 and 1150 mV, mask 0x700).
namespace pravik::test {

// A boot state, a three-level performance state with leakage VDDCs, an ACPI state, a state of
// six levels and a state whose VDDC is the unanswered leakage id 0xFF03.
sim::WattmodeTable GorvaleTable();
extern const char* const kGorvaleLeakageSource;
extern const char* const kGorvaleDividerSource;
// The voltage-object table holding the VDDC object.
std::vector<std::uint8_t> GorvaleVoltageObjects();
// Firmware information with a boot VDDC of 1050 mV.
std::vector<std::uint8_t> GorvaleFirmwareInfo();

}  // namespace pravik::test
