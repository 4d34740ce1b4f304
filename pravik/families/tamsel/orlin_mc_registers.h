#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mcd_selection.h"

// Registers (dword indices) and training words of the Orlin memory controller, and the field
// arithmetic its control uses.
namespace orlin_mc {

inline constexpr std::uint32_t kFrameBufferIndex = 0;
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kFrameBufferUpperIndex = 6;
inline constexpr std::uint32_t kMclkPowerManagement = 402;
inline constexpr std::uint32_t kGuiStatus = 916;
inline constexpr std::uint32_t kSharedChannelMap = 2049;
inline constexpr std::uint32_t kSharedChannelRemap = 2050;
inline constexpr std::uint32_t kDisplayHold = 2091;
inline constexpr std::uint32_t kArbBankMap = 2519;
inline constexpr std::uint32_t kArbRamConfig = 2520;
inline constexpr std::uint32_t kSeqControl = 2597;
inline constexpr std::uint32_t kSeqDram = 2598;
inline constexpr std::uint32_t kSeqCasTiming = 2601;
inline constexpr std::uint32_t kSeqWriteControlD0 = 2607;
inline constexpr std::uint32_t kDllResetCommand = 2609;
inline constexpr std::uint32_t kSeqTrainControl = 2610;
inline constexpr std::uint32_t kImpedanceControl = 2614;
inline constexpr std::uint32_t kTxControlDphy0D0 = 2633;
inline constexpr std::uint32_t kTxControlDphy1D0 = 2634;
inline constexpr std::uint32_t kTxControlAphyD0 = 2635;
inline constexpr std::uint32_t kRxControlDphy0D0 = 2636;
inline constexpr std::uint32_t kDphyStrengthD0 = 2638;
inline constexpr std::uint32_t kTxControlDphy0D1 = 2639;
inline constexpr std::uint32_t kTxControlDphy1D1 = 2640;
inline constexpr std::uint32_t kDphyStrengthD1 = 2644;
inline constexpr std::uint32_t kSeqFifoControl = 2647;
inline constexpr std::uint32_t kWriteLatencyExtra = 2648;
inline constexpr std::uint32_t kPadControlD1 = 2677;
inline constexpr std::uint32_t kTimingSet = 2685;
inline constexpr std::uint32_t kSeqMisc0 = 2688;
inline constexpr std::uint32_t kModeRegisters01 = 2689;
inline constexpr std::uint32_t kModeRegisters23 = 2690;
inline constexpr std::uint32_t kRetrainStatus = 2696;
inline constexpr std::uint32_t kSeqMisc5 = 2709;
inline constexpr std::uint32_t kSeqMisc6 = 2710;
inline constexpr std::uint32_t kAphyStrengthD0 = 2711;
inline constexpr std::uint32_t kAphyStrengthD1 = 2712;
inline constexpr std::uint32_t kSeqMisc7 = 2713;
inline constexpr std::uint32_t kMemoryClockCode = 2714;
inline constexpr std::uint32_t kSeqCasTimingLp = 2716;
inline constexpr std::uint32_t kSeqWriteControlD0Lp = 2719;
inline constexpr std::uint32_t kIoReserveD0 = 2743;
inline constexpr std::uint32_t kIoReserveD1 = 2744;
inline constexpr std::uint32_t kImpedanceControl1 = 2745;
inline constexpr std::uint32_t kMemorySizeMb = 5386;

inline constexpr std::uint32_t kOffsetWord = 1;
inline constexpr std::uint32_t kMicrocodeWord = 159;

using pravik::mc::kAllMcds;
using pravik::mc::kMcConfig;
using pravik::mc::kMcdCount;
using pravik::mc::kTileSelect;
using pravik::mc::McConfigOf;
using pravik::mc::TileSelectOf;
inline constexpr std::uint32_t kTrainingIndex = pravik::mc::kIoDebugIndex;
inline constexpr std::uint32_t kTrainingData = pravik::mc::kIoDebugData;
using pravik::mc::Bits;
using pravik::mc::WithBits;

}  // namespace orlin_mc
