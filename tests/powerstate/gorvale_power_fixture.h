#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

// What the Gorvale back end's tests give the video BIOS: the power-state table, command 67's
// leakage voltages (900 and 1000 mV for 0xFF01 and 0xFF02, the other ids 0), command 60's
// engine dividers (reference code 3, post divider 2), command 70's memory parameters (feedback
// 0x123ABC, post divider 3), command 63's DRAM timings (the request into 0x9DD/0x9DE) and the
// VDDC look-up object (SMIO 0x100 to 0x500 for 850, 900, 1000, 1100 and 1150 mV, mask 0x700).
namespace pravik::test {

// A boot state, a three-level performance state with leakage VDDCs, an ACPI state, a state of
// six levels and a state whose VDDC is the unanswered leakage id 0xFF03.
sim::WattmodeTable GorvaleTable();
extern const char* const kGorvaleLeakageSource;
extern const char* const kGorvaleDividerSource;
// The voltage-object table holding the VDDC object.
std::vector<std::uint8_t> GorvaleVoltageObjects();
// VRAM information (table 28) of one GDDR5 module: registers 0xA28, 0xA81 and 0xA50, value
// sets up to 40000, 80000 and 160000 whose values are register << 8 | set.
std::vector<std::uint8_t> GorvaleVramInfo();
// Command 70's memory-clock parameters and command 63 leaving its request in the DRAM timing
// registers 0x9DD and 0x9DE.
extern const char* const kGorvaleMemorySource;
extern const char* const kGorvaleDramTimingSource;
// The messages that end a state change once Loadtrim runs: CAC's long-term average, CAC, DTE
// (on the boards that enable it) and power containment switched on again, after the last one
// given.
std::vector<std::uint32_t> WithLoadtrimEnabled(std::vector<std::uint32_t> messages, bool dte);
// The last count messages.
std::vector<std::uint32_t> LastMessages(const std::vector<std::uint32_t>& messages,
                                        std::size_t count);
// Firmware information with a boot VDDC of 1050 mV.
std::vector<std::uint8_t> GorvaleFirmwareInfo();

}  // namespace pravik::test
