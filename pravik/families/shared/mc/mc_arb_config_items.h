#pragma once

#include <cstdint>
#include <optional>

#include "pravik/families/shared/mc/mc_tool_port.h"

// The configuration items of the memory controllers with MC_ARB_RAMCFG at dword 0x9D8,
// MC_SHARED_CHMAP 0x801, MC_ARB_BANKMAP 0x9D7, the frame buffer's location at 0x809, the memory
// size at 0x150A and MC_SEQ_MISC0 at 0xA80, every register read anew.
namespace pravik::mc {

// The log2 of the channel width in bytes: 1 for 16-bit (bit 11), else 2 or 3 (bit 8).
std::uint32_t ArbWidthCode(std::uint32_t ramcfg);
// The megabytes the geometry gives: the channel count times 2 to the bank, row, column, rank
// and width codes.
std::uint64_t ArbGeometryMb(CMcToolPort& port);
// Items 1 and 3 to 21, item 21 as typeCode gives it of MC_SEQ_MISC0; none for item 2 (the
// measured size) and any other item.
std::optional<std::uint32_t> ReadArbConfigItem(CMcToolPort& port, std::uint32_t item,
                                               std::uint32_t (*typeCode)(std::uint32_t misc0));

}  // namespace pravik::mc
