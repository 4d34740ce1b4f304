#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/registers_sorlen.h"

// What the field tables of the discrete and APU controllers share: the bits their operations
// allow an argument (McFieldTable::allowed) and the receive phases of the IO-debug space.
namespace pravik::mc::field_limits {

// The read adjustment: the DLL code below 32, the phases and the receive adjustment below 16.
inline constexpr std::uint32_t kAdjAllowed[] = {0x1F, 0xF, 0xF, 0xF};
// The autocal reading takes any value.
inline constexpr std::uint32_t kFiveAny[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                             0xFFFFFFFF};
// Duty cycles below 4, pad codes below 16.
inline constexpr std::uint32_t kTwoDuties[] = {3, 3};
inline constexpr std::uint32_t kFiveDuties[] = {3, 3, 3, 3, 3};
inline constexpr std::uint32_t kTwoCodes[] = {0xF, 0xF};
inline constexpr std::uint32_t kFiveCodes[] = {0xF, 0xF, 0xF, 0xF, 0xF};

// The EDC receive phase and its D1 copy; the DQ receive phases of lanes 0-7, D0 then D1 of
// each, after the first.
inline constexpr std::uint32_t kEdcRxPhaseWord = sorlen_regs::kMcIoDebugEdcRxphaseD0;
inline constexpr std::uint32_t kEdcRxPhaseCopies[] = {0x119};
inline constexpr std::uint32_t kDqRxPhaseWord = sorlen_regs::kMcIoDebugDqRxphaseD0;
inline constexpr std::uint32_t kDqRxPhaseCopies[] = {0x110, 0x101, 0x111, 0x102, 0x112,
                                                     0x103, 0x113, 0x104, 0x114, 0x105,
                                                     0x115, 0x106, 0x116, 0x107, 0x117};

}  // namespace pravik::mc::field_limits
