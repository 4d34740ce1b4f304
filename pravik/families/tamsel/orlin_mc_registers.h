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

// The training offsets of the even channel's DQ, laid out alike in the odd channel's word:
// the transmit and receive magnitudes and their signs (set: not negative); bit 0 of the even
// word is set when the offsets are the ones written here.
inline constexpr pravik::mc::RegField kOffsetWordOwn = {kMcIoDebugOffsets, 0, 1};
inline constexpr pravik::mc::RegField kOffsetWordRxDqSign = {kMcIoDebugOffsets, 2, 1};
inline constexpr pravik::mc::RegField kOffsetWordTxDqSign = {kMcIoDebugOffsets, 10, 1};
inline constexpr pravik::mc::RegField kOffsetWordRxDq = {kMcIoDebugOffsets, 16, 8};
inline constexpr pravik::mc::RegField kOffsetWordTxDq = {kMcIoDebugOffsets, 24, 8};
// The microcode version's decimal digits: ones, tens, and the hundreds and up.
inline constexpr pravik::mc::RegField kMicrocodeOnes = {kMcIoDebugUcodeVersion, 0, 4};
inline constexpr pravik::mc::RegField kMicrocodeTens = {kMcIoDebugUcodeVersion, 4, 4};
inline constexpr pravik::mc::RegField kMicrocodeHundreds = {kMcIoDebugUcodeVersion, 8, 8};

using pravik::mc::Bits;
using pravik::mc::kAllMcds;
using pravik::mc::kMcConfig;
using pravik::mc::kMcdCount;
using pravik::mc::kMcTileSelect;
using pravik::mc::McConfigOf;
using pravik::mc::TileSelectOf;
using pravik::mc::WithBits;

}  // namespace orlin_mc
