#pragma once

#include <cstdint>

namespace pravik::test {

// The memory controller's I/O debug index/data pair and its sequencer's microcode
// control/data registers (dword indexes), alike on the discrete families.
inline constexpr std::uint32_t kIoDebugIndex = 0xA91;
inline constexpr std::uint32_t kIoDebugData = 0xA92;
inline constexpr std::uint32_t kSequencerControl = 0xA32;
inline constexpr std::uint32_t kSequencerData = 0xA33;

}  // namespace pravik::test
