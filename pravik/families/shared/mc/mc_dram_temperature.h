#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/mc_tool_port.h"

// The GDDR5 DRAM die temperatures of every MCD, through the DRAMs' temperature readout (MR3
// bit 7) and the board's byte and bit remapping.
namespace pravik::mc {

// Bit k of the byte goes to bit (map >> 3k) & 7; the moved bits are OR-ed together.
std::uint32_t RemapBits(std::uint32_t value, std::uint32_t map);

// The MCDs the table reads, and whether each gives a row of its D1 sub-channel too.
struct DramTemperatureLayout {
    std::uint32_t mcds;
    bool bothHalves;
};

// Reads the temperatures, writes the table to "agtvid.log" and prints it on the console; false,
// with an Error line of the control, when the file cannot be written. The caller has checked
// for GDDR5 and prepared the readout. Without a layout: the MCDs of the channel count, both
// halves from two channels.
bool LogDramTemperatures(CMcToolPort& port, const char* control);
bool LogDramTemperatures(CMcToolPort& port, const char* control,
                         const DramTemperatureLayout& layout);

}  // namespace pravik::mc
