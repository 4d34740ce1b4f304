#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

// Registers (dword indices) of the Orlin memory controller, and the field arithmetic its
// control uses.
namespace orlin_mc {

using namespace pravik::mc::sorlen_regs;

inline constexpr std::uint32_t kFrameBufferIndex = 0;
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kFrameBufferUpperIndex = 6;
inline constexpr std::uint32_t kRetrainStatus = 2696;
inline constexpr pravik::mc::RegField kRetrainDone = {kRetrainStatus, 17, 1};

using pravik::mc::Bits;
using pravik::mc::kAllMcds;
using pravik::mc::kMcConfig;
using pravik::mc::kMcdCount;
using pravik::mc::kMcTileSelect;
using pravik::mc::McConfigOf;
using pravik::mc::TileSelectOf;
using pravik::mc::WithBits;

}  // namespace orlin_mc
