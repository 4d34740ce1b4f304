#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

// The power-state table the Hirvale back end's board tests give the video BIOS
// (hirvale_power_fixture.cpp); apart from the board, for the tests on other devices.
namespace pravik::test {

// A 9-byte clock info: engine and memory clocks (10 kHz), the PCIe gen (0 Gen1 to 2 Gen3) and
// lanes.
std::vector<std::uint8_t> HirvaleClockInfo(std::uint32_t engine, std::uint32_t memory,
                                           std::uint8_t gen, std::uint16_t lanes);
// The board's power-state table: a boot state (battery class, 300/150 MHz Gen1 x16), a
// two-level performance state (300/150 MHz and 800/600 MHz Gen3 x16) and an ACPI state
// (300/150 MHz Gen1 x16); VDDC on SCLK 300/800 MHz at 900/1100 mV, VDDC on MCLK 150/600 MHz at
// 900/1000 mV, VDDCI on MCLK 150/600 MHz at 850/900 mV, the CAC leakages {950, 900} and
// {1150, 1100} of the two VDDC levels, a ULV voltage (the back-bias time) of 850 mV; the QVX,
// QVN, SAMU and ACP blocks with a level each.
sim::WattmodeTable HirvaleBoardTable();

}  // namespace pravik::test
