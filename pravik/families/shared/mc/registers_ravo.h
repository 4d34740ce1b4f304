#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_register_field.h"

// Registers (dword indices) of the Ravo memory controller and of the blocks its size probe
// holds still, each with its fields after it; and the registers of the Lorvik side-port memory
// controller.
namespace ravo_mc {

using pravik::mc::RegField;

inline constexpr std::uint32_t kFrameBufferIndex = 0;
// Set for an address in the frame buffer.
inline constexpr RegField kFrameBufferIndexMemory = {kFrameBufferIndex, 31, 1};
inline constexpr std::uint32_t kFrameBufferData = 1;
inline constexpr std::uint32_t kBusControl = 192;
// The memory clients the size probe holds still.
inline constexpr RegField kBusControlClients = {kBusControl, 16, 2};
inline constexpr std::uint32_t kPadUpdate = 393;
// The pad-update pulse, which the DLL reset raises around a lower pulse of its own, and the
// DLL's enable and hold bits.
inline constexpr RegField kPadUpdatePulse = {kPadUpdate, 16, 8};
inline constexpr RegField kPadUpdateLowPulse = {kPadUpdate, 8, 8};
inline constexpr RegField kPadDllEnable = {kPadUpdate, 4, 1};
inline constexpr RegField kPadDllHold = {kPadUpdate, 7, 1};
inline constexpr std::uint32_t kChannelMap = 2049;
// The address bit of each channel bit, bit 0 first, and the channel-count code.
inline constexpr RegField kChannelMapBit0 = {kChannelMap, 0, 4};
inline constexpr RegField kChannelMapCount = {kChannelMap, 12, 2};
inline constexpr std::uint32_t kChannelRemap = 2050;
// The channel of each of the eight slots, slot 0 first.
inline constexpr RegField kChannelRemapSlot0 = {kChannelRemap, 0, 3};
// On the Halvo parts a slot holds the controller in bits 2:1 and its half in bit 0.
inline constexpr RegField kChannelRemapSlotHalf = {kChannelRemap, 0, 1};
inline constexpr RegField kChannelRemapSlotController = {kChannelRemap, 1, 2};
inline constexpr std::uint32_t kFrameBufferLocation = 2144;
inline constexpr std::uint32_t kBankMap = 2305;
// The address bit of each bank bit, bit 0 first.
inline constexpr RegField kBankMapBit0 = {kBankMap, 0, 4};
inline constexpr std::uint32_t kRamConfig = 2306;
inline constexpr RegField kRamConfigBankCode = {kRamConfig, 0, 1};
inline constexpr RegField kRamConfigRank = {kRamConfig, 1, 1};
inline constexpr RegField kRamConfigRowCode = {kRamConfig, 2, 3};
inline constexpr RegField kRamConfigColumnCode = {kRamConfig, 5, 2};
// Set for 64-bit channels; the narrow bit, for 16-bit ones, only before the Halvo parts.
inline constexpr RegField kRamConfigWide = {kRamConfig, 7, 1};
inline constexpr RegField kRamConfigNarrow = {kRamConfig, 10, 1};
inline constexpr std::uint32_t kSeqControl = 2432;
// Copies of the column and bank codes.
inline constexpr RegField kSeqControlColumnCode = {kSeqControl, 0, 2};
inline constexpr RegField kSeqControlBankCode = {kSeqControl, 2, 1};
inline constexpr std::uint32_t kClockSync0 = 2457;
inline constexpr std::uint32_t kClockSync1 = 2458;
// Laid out alike in both: the sync is set, and the bit cleared, while it runs.
inline constexpr RegField kClockSyncSet = {kClockSync0, 4, 1};
inline constexpr RegField kClockSyncClear = {kClockSync0, 5, 1};
// The sequencer pad controls of the D0_I0 copies, one to a signal group.
inline constexpr std::uint32_t kSeqCkPadCntlD0I0 = 2459;   // MC_SEQ_CK_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kSeqCmdPadCntlD0I0 = 2461;  // MC_SEQ_CMD_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kSeqDqPadCntlD0I0 = 2463;   // MC_SEQ_DQ_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kSeqQsPadCntlD0I0 = 2465;   // MC_SEQ_QS_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kSeqAPadCntlD0I0 = 2467;    // MC_SEQ_A_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kImpedanceControl = 2485;   // MC_IMP_CNTL
// The I/O pad controls of the D0_I0 copies: the read adjusts, the write delays and one pad
// control to a signal group.
inline constexpr std::uint32_t kIoRdDqCntlD0I0 = 2500;    // MC_IO_RD_DQ_CNTL_D0_I0
inline constexpr std::uint32_t kIoRdQsCntlD0I0 = 2502;    // MC_IO_RD_QS_CNTL_D0_I0
inline constexpr std::uint32_t kIoRdQs2CntlD0I0 = 2504;   // MC_IO_RD_QS2_CNTL_D0_I0
inline constexpr std::uint32_t kIoWrCntlD0I0 = 2506;      // MC_IO_WR_CNTL_D0_I0
inline constexpr std::uint32_t kIoCkPadCntlD0I0 = 2508;   // MC_IO_CK_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kIoCmdPadCntlD0I0 = 2510;  // MC_IO_CMD_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kIoDqPadCntlD0I0 = 2512;   // MC_IO_DQ_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kIoQsPadCntlD0I0 = 2514;   // MC_IO_QS_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kIoAPadCntlD0I0 = 2516;    // MC_IO_A_PAD_CNTL_D0_I0
inline constexpr std::uint32_t kIoWrDqCntlD0I0 = 2518;    // MC_IO_WR_DQ_CNTL_D0_I0
inline constexpr std::uint32_t kIoWrQsCntlD0I0 = 2520;    // MC_IO_WR_QS_CNTL_D0_I0
inline constexpr std::uint32_t kMisc0 = 2596;
inline constexpr std::uint32_t kMisc1 = 2597;
inline constexpr RegField kMisc1Bits11To8 = {kMisc1, 8, 4};
inline constexpr std::uint32_t kClientFrameBufferBase = 2817;
inline constexpr std::uint32_t kMemorySize = 5386;
inline constexpr RegField kMemorySizeMb = {kMemorySize, 20, 12};
inline constexpr std::uint32_t kDisplay1Control = 6176;
inline constexpr std::uint32_t kDisplay2Control = 6688;
inline constexpr std::uint32_t kCopySource = 8576;
inline constexpr std::uint32_t kCopyDestination = 8577;
inline constexpr std::uint32_t kCopyCommand = 8578;
inline constexpr std::uint32_t kCopyStatus = 8584;

// The Lorvik side-port memory controller, reached by index through the host bridge's index and
// data pair. Its two divider registers, the PLL control of set A and the divider control of
// set B, lay their dividers out alike.
inline constexpr std::uint32_t kSidePortSystemStatus = 0;
inline constexpr RegField kSidePortSetBDriving = {kSidePortSystemStatus, 3, 1};
inline constexpr std::uint32_t kSidePortPllControl2 = 7;
inline constexpr RegField kSidePortFeedbackDivider1 = {kSidePortPllControl2, 0, 3};
inline constexpr RegField kSidePortFeedbackDivider2 = {kSidePortPllControl2, 3, 6};
inline constexpr RegField kSidePortReferenceDivider = {kSidePortPllControl2, 9, 5};
inline constexpr RegField kSidePortPostDivider = {kSidePortPllControl2, 14, 2};
inline constexpr RegField kSidePortSetASetting1 = {kSidePortPllControl2, 16, 4};
inline constexpr RegField kSidePortSetASetting3 = {kSidePortPllControl2, 20, 2};
inline constexpr RegField kSidePortSetASetting2 = {kSidePortPllControl2, 28, 4};
inline constexpr std::uint32_t kSidePortFrequencyControl = 9;
inline constexpr RegField kSidePortChanging = {kSidePortFrequencyControl, 0, 1};
inline constexpr RegField kSidePortSelectSetB = {kSidePortFrequencyControl, 1, 1};
inline constexpr RegField kSidePortSetBSetting1 = {kSidePortFrequencyControl, 8, 4};
inline constexpr RegField kSidePortSetBSetting3 = {kSidePortFrequencyControl, 12, 2};
inline constexpr RegField kSidePortSetBSetting2 = {kSidePortFrequencyControl, 14, 4};
inline constexpr std::uint32_t kSidePortDividerControl = 11;

}  // namespace ravo_mc
