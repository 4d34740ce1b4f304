#pragma once

#include <cstdint>

// Registers (dword indices) of the Ravo memory controller and of the blocks its size probe
// holds still.
namespace ravo_mc {

inline constexpr std::uint32_t kFrameBufferIndex = 0;
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kFrameBufferMemoryBit = 0x80000000;
inline constexpr std::uint32_t kBusControl = 192;
inline constexpr std::uint32_t kPadUpdate = 393;
inline constexpr std::uint32_t kChannelMap = 2049;
inline constexpr std::uint32_t kChannelRemap = 2050;
inline constexpr std::uint32_t kFrameBufferLocation = 2144;
inline constexpr std::uint32_t kBankMap = 2305;
inline constexpr std::uint32_t kRamConfig = 2306;
inline constexpr std::uint32_t kSeqControl = 2432;
inline constexpr std::uint32_t kClockSync0 = 2457;
inline constexpr std::uint32_t kClockSync1 = 2458;
inline constexpr std::uint32_t kImpedanceControl = 2485;
inline constexpr std::uint32_t kMisc0 = 2596;
inline constexpr std::uint32_t kMisc1 = 2597;
inline constexpr std::uint32_t kClientFrameBufferBase = 2817;
inline constexpr std::uint32_t kMemorySize = 5386;
inline constexpr std::uint32_t kDisplay1Control = 6176;
inline constexpr std::uint32_t kDisplay2Control = 6688;
inline constexpr std::uint32_t kCopySource = 8576;
inline constexpr std::uint32_t kCopyDestination = 8577;
inline constexpr std::uint32_t kCopyCommand = 8578;
inline constexpr std::uint32_t kCopyStatus = 8584;

}  // namespace ravo_mc
