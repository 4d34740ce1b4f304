#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text override file of the power-state table ("wmtable.txt"): a mode section of
// "[mode m]" blocks with their "Clock Info Offset [j] = i" lines, which is read and dropped,
// then one clock block per clock record:
//
//     [CLOCK ARRAY k]
//     Engine Clock = 50000
//     Memory Clock = 90000
//     VDDC = 1100
//     VDDCI = 1000            (tables of format revision 5 and later only)
//     Flags = 0x00000000
//
// Words are matched whatever their case and spacing; clocks and voltages are decimal, the flags
// hexadecimal with or without 0x. The n-th clock block is the record of index n - 1 whatever
// number its header gives.
namespace wattmode {

struct OverrideClockBlock {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint32_t vddc = 0;
    std::uint32_t vddci = 0;
    std::uint32_t flags = 0;
};

// The clock blocks of the text; false with *problem ("line 7: ...") at the first line that is
// not one of the file's lines, a value that does not fit its field (24-bit clocks, 16-bit
// voltages, 32-bit flags), a field twice or missing in a block, a field outside a block, a mode
// line after the first block, or a VDDCI line when withVddci is false.
bool ParseOverrideText(std::string_view text, bool withVddci,
                       std::vector<OverrideClockBlock>* blocks, std::string* problem);

}  // namespace wattmode
