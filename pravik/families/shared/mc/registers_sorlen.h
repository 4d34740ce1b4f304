#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_register_field.h"

// The registers (dword indices) of the memory controllers from the Sorlen generation on: the
// Sorlen, Fennic and Belgo parts, Orlin, Farvale, Gorvale, Varrow and the Yarrel DRAM controller
// keep them at the same places. Each is named once here, after the name the hardware gives it
// (in the comment); the registers whose name it does not give are named by what they hold. The
// fields of a register follow it.
namespace pravik::mc::sorlen_regs {

// The memory PLL and the clock's power management.
inline constexpr std::uint32_t kMemoryPllControl = 0x180;
inline constexpr RegField kMemoryPllControlPostEnable = {kMemoryPllControl, 2, 1};
inline constexpr RegField kMemoryPllControlReference = {kMemoryPllControl, 4, 6};
// The two halves of the post divider.
inline constexpr RegField kMemoryPllControlPostLow = {kMemoryPllControl, 12, 4};
inline constexpr RegField kMemoryPllControlPostHigh = {kMemoryPllControl, 16, 4};
inline constexpr std::uint32_t kMemoryPllFeedback = 0x182;
// The feedback divider in 1/16384 steps.
inline constexpr RegField kMemoryPllFeedbackDivider = {kMemoryPllFeedback, 0, 26};
// The Belgo parts' whole steps of it.
inline constexpr RegField kMemoryPllFeedbackBelgoDivider = {kMemoryPllFeedback, 13, 12};
inline constexpr std::uint32_t kMclkPwrmgtCntl = 0x192;  // MCLK_PWRMGT_CNTL
// The DLL restarts pulse bits 23:16 (Belgo then bits 15:8) and set bit 6 after; Farvale keeps
// bits 15:8 set while its read training is fixed, and bits 31:24 of the next register while it
// is automatic.
inline constexpr RegField kMclkPwrmgtCntlBit6 = {kMclkPwrmgtCntl, 6, 1};
inline constexpr RegField kMclkPwrmgtCntlBits15To8 = {kMclkPwrmgtCntl, 8, 8};
inline constexpr RegField kMclkPwrmgtCntlBits23To16 = {kMclkPwrmgtCntl, 16, 8};
inline constexpr std::uint32_t kMclkPowerManagement2 = 0x193;
inline constexpr RegField kMclkPowerManagement2Bits31To24 = {kMclkPowerManagement2, 24, 8};
// Bit 8 selects the refresh rate's byte of the power state in force.
inline constexpr std::uint32_t kRefreshRateSelect = 0x22A;
inline constexpr RegField kRefreshRateSelectByte = {kRefreshRateSelect, 8, 1};
// The status that holds the memory controller's busy flags.
inline constexpr std::uint32_t kMcBusyStatus = 0x394;
inline constexpr RegField kMcBusyStatusBusy = {kMcBusyStatus, 8, 6};
// The memory configuration the controller is programmed with (channel code, RAMCFG bits).
inline constexpr std::uint32_t kMcMemoryConfiguration = 0x325;
inline constexpr RegField kMcMemoryConfigurationBit0 = {kMcMemoryConfiguration, 0, 1};
inline constexpr RegField kMcMemoryConfigurationBits4To3 = {kMcMemoryConfiguration, 3, 2};
// The DMA engine's fill pattern, and the strap whose bits 21:19 are a board's configuration.
inline constexpr std::uint32_t kDmaFillPattern = 0x5C9;
inline constexpr std::uint32_t kConfigurationStrap = 0x5F5;
// The performance counters' read-out, the four event selects (the event in bits 7:0, bits 27:24
// clear while it counts, the mode in bits 29:28) and their control (the counter read out in bits
// 3:0, bit 24 starts them).
inline constexpr std::uint32_t kMcPerfCounterReadout = 0x7A6;
inline constexpr std::uint32_t kMcPerfEventSelect0 = 0x7BC;
inline constexpr RegField kMcPerfEventSelect0Event = {kMcPerfEventSelect0, 0, 8};
inline constexpr RegField kMcPerfEventSelect0Busy = {kMcPerfEventSelect0, 24, 4};
inline constexpr RegField kMcPerfEventSelect0Mode = {kMcPerfEventSelect0, 28, 2};
inline constexpr std::uint32_t kMcPerfCounterControl = 0x7D4;
inline constexpr RegField kMcPerfCounterControlIndex = {kMcPerfCounterControl, 0, 4};
inline constexpr RegField kMcPerfCounterControlStart = {kMcPerfCounterControl, 24, 1};

inline constexpr std::uint32_t kMcConfig = 0x800;         // MC_CONFIG
// A write bit per MCD, and the MCD that reads see.
inline constexpr RegField kMcConfigWriteMask = {kMcConfig, 0, 4};
inline constexpr RegField kMcConfigReadSelect = {kMcConfig, 4, 2};
inline constexpr std::uint32_t kMcSharedChmap = 0x801;    // MC_SHARED_CHMAP
// The address bit of each channel bit, bit 0 first, and the channel-count code.
inline constexpr RegField kMcSharedChmapBit0 = {kMcSharedChmap, 0, 4};
inline constexpr RegField kMcSharedChmapChannels = {kMcSharedChmap, 12, 2};
// The wider channel-count code (four bits) of the Gorvale and Yarrel generations.
inline constexpr RegField kMcSharedChmapChannelCode = {kMcSharedChmap, 12, 4};
inline constexpr std::uint32_t kMcSharedChremap = 0x802;  // MC_SHARED_CHREMAP
// The logical channel of each of the eight slots, slot 0 first: the controller in bits 2:1 and
// its half in bit 0.
inline constexpr RegField kMcSharedChremapSlot0 = {kMcSharedChremap, 0, 3};
inline constexpr std::uint32_t kMcFrameBufferLocation = 0x809;
// The frame buffer's first and last 16 MB block.
inline constexpr RegField kMcFrameBufferLocationStart = {kMcFrameBufferLocation, 0, 16};
inline constexpr RegField kMcFrameBufferLocationEnd = {kMcFrameBufferLocation, 16, 16};
inline constexpr std::uint32_t kMcTileSelect = 0x828;
// On the controllers with six MCDs: a write bit per MCD, and the MCD that reads see.
inline constexpr RegField kMcTileSelectWriteMask = {kMcTileSelect, 0, 6};
inline constexpr RegField kMcTileSelectReadSelect = {kMcTileSelect, 8, 3};
inline constexpr std::uint32_t kMcTrainingHold = 0x82B;
inline constexpr std::uint32_t kMcWriteDelayControl = 0x970;
// Set while Orlin switches the read replay off and while Gorvale's and Farvale's write delays
// change.
inline constexpr RegField kMcWriteDelayControlReplayHold = {kMcWriteDelayControl, 0, 2};
inline constexpr std::uint32_t kMcReplayControl0 = 0x992;
inline constexpr std::uint32_t kMcReplayControl1 = 0x993;
// The replay lanes, laid out alike in both, and the first of them.
inline constexpr RegField kMcReplayControlLanes = {kMcReplayControl0, 18, 2};
inline constexpr RegField kMcReplayControlLane0 = {kMcReplayControl0, 18, 1};
inline constexpr RegField kMcReplayControlBit26 = {kMcReplayControl0, 26, 1};
// The GDDR5 error-correction state (bit 0), its control, and the wide-mode register.
inline constexpr std::uint32_t kMcGeccControl = 0x9C3;
inline constexpr std::uint32_t kMcGeccState = 0x9C9;
inline constexpr RegField kMcGeccStateOn = {kMcGeccState, 0, 1};
inline constexpr std::uint32_t kMcGeccWide = 0x9D0;
inline constexpr std::uint32_t kMcPerfPairSelect = 0x9C6;
inline constexpr RegField kMcPerfPairSelectEvents = {kMcPerfPairSelect, 0, 16};
// The counts of the pair of events it selects.
inline constexpr std::uint32_t kMcPerfPairCount0 = 0x9C7;
inline constexpr std::uint32_t kMcPerfPairCount1 = 0x9C8;
// Bit 0: GECC on.
inline constexpr std::uint32_t kMcGeccEnable = 0x9C9;
inline constexpr RegField kMcGeccEnableOn = {kMcGeccEnable, 0, 1};
inline constexpr std::uint32_t kMcArbDebug = 0x9D5;  // MC_ARB_DEBUG
// The Gorvale generation on names MC_ARB_DEBUG MC_ARB_MISC2.
inline constexpr std::uint32_t kMcArbMisc2 = kMcArbDebug;
// 7 while GECC is on.
inline constexpr RegField kMcArbMisc2Gecc = {kMcArbMisc2, 14, 4};
// Scrambling on, and with the address bits.
inline constexpr RegField kMcArbMisc2Scrambling = {kMcArbMisc2, 0, 1};
inline constexpr RegField kMcArbMisc2ScramblingAddress = {kMcArbMisc2, 2, 1};
inline constexpr std::uint32_t kMcGeccArbiter = 0x9D6;
inline constexpr std::uint32_t kMcArbBankmap = 0x9D7;   // MC_ARB_BANKMAP
// The address bit of each bank bit, bit 0 first.
inline constexpr RegField kMcArbBankmapBit0 = {kMcArbBankmap, 0, 4};
inline constexpr std::uint32_t kMcArbRamcfg = 0x9D8;    // MC_ARB_RAMCFG
inline constexpr RegField kMcArbRamcfgBankCode = {kMcArbRamcfg, 0, 2};
inline constexpr RegField kMcArbRamcfgRank = {kMcArbRamcfg, 2, 1};
inline constexpr RegField kMcArbRamcfgRowCode = {kMcArbRamcfg, 3, 3};
inline constexpr RegField kMcArbRamcfgColumnCode = {kMcArbRamcfg, 6, 2};
// Set for 64-bit channels; on the controllers that have them, the narrow bit for 16-bit ones.
inline constexpr RegField kMcArbRamcfgWide = {kMcArbRamcfg, 8, 1};
inline constexpr RegField kMcArbRamcfgNarrow = {kMcArbRamcfg, 11, 1};
inline constexpr std::uint32_t kMcArbDisplayClient = 0x9EB;
inline constexpr RegField kMcArbDisplayClientOn = {kMcArbDisplayClient, 0, 1};
inline constexpr std::uint32_t kMcArbRfshRate = 0x9EC;  // MC_ARB_RFSH_RATE
inline constexpr RegField kMcArbRfshRateByte0 = {kMcArbRfshRate, 0, 8};
inline constexpr RegField kMcArbRfshRateByte1 = {kMcArbRfshRate, 8, 8};
inline constexpr RegField kMcArbRfshRateByte3 = {kMcArbRfshRate, 24, 8};
inline constexpr std::uint32_t kMcGeccRead = 0x9F1;
inline constexpr std::uint32_t kMcArbReplay = 0x9F3;    // MC_ARB_REPLAY
// Cleared, and bits 2 and 5 set, when the read replay is switched off; bits 1 and 0 enable the
// write and the read replay (Yarrel switches it on with both set and bit 5 cleared).
inline constexpr RegField kMcArbReplayBit0 = {kMcArbReplay, 0, 1};
inline constexpr RegField kMcArbReplayBit1 = {kMcArbReplay, 1, 1};
inline constexpr RegField kMcArbReplayBit2 = {kMcArbReplay, 2, 1};
inline constexpr RegField kMcArbReplayBit5 = {kMcArbReplay, 5, 1};
inline constexpr std::uint32_t kMcArbPerfMonitorControl = 0x9F6;
inline constexpr std::uint32_t kMcArbPerfMonCntl1 = 0x9F7;  // MC_ARB_PERF_MON_CNTL1
// The selects of the two counted events (the tile's counters 4 and 5), the first one first.
inline constexpr RegField kMcArbPerfMonCntl1Events = {kMcArbPerfMonCntl1, 18, 12};
inline constexpr RegField kMcArbPerfMonCntl1Event0 = {kMcArbPerfMonCntl1, 18, 6};
inline constexpr RegField kMcArbPerfMonCntl1Event1 = {kMcArbPerfMonCntl1, 24, 6};
inline constexpr std::uint32_t kMcArbPerfMonitorCount0 = 0x9F8;
inline constexpr std::uint32_t kMcArbPerfMonitorCount1 = 0x9F9;
inline constexpr std::uint32_t kMcSeqReserve0S = 0xA1E;    // MC_SEQ_RESERVE_0_S
inline constexpr std::uint32_t kMcSeqReserve1S = 0xA1F;    // MC_SEQ_RESERVE_1_S
inline constexpr std::uint32_t kMcSeqCntl = 0xA25;         // MC_SEQ_CNTL
// Copies of the column and bank codes.
inline constexpr RegField kMcSeqCntlColumnCode = {kMcSeqCntl, 0, 2};
inline constexpr RegField kMcSeqCntlBankCode = {kMcSeqCntl, 2, 2};
// CHANNEL_DIS of sub-channel 0; sub-channel 1's is above it.
inline constexpr RegField kMcSeqCntlChannelDis = {kMcSeqCntl, 8, 1};
inline constexpr std::uint32_t kMcSeqDram = 0xA26;         // MC_SEQ_DRAM
// Cleared while the DLL is reset.
inline constexpr RegField kMcSeqDramBit12 = {kMcSeqDram, 12, 1};
// Set for a burst of 4, clear for 8.
inline constexpr RegField kMcSeqDramShortBurst = {kMcSeqDram, 14, 1};
inline constexpr std::uint32_t kMcSeqDram2 = 0xA27;  // MC_SEQ_DRAM_2
// The write and the read EDC enables.
inline constexpr RegField kMcSeqDram2WriteEdc = {kMcSeqDram2, 5, 1};
inline constexpr RegField kMcSeqDram2ReadEdc = {kMcSeqDram2, 6, 1};
inline constexpr std::uint32_t kMcSeqRasTiming = 0xA28;    // MC_SEQ_RAS_TIMING
inline constexpr RegField kMcSeqRasTimingRcdw = {kMcSeqRasTiming, 0, 5};
inline constexpr RegField kMcSeqRasTimingRcdr = {kMcSeqRasTiming, 10, 5};
inline constexpr RegField kMcSeqRasTimingRrd = {kMcSeqRasTiming, 20, 4};
inline constexpr RegField kMcSeqRasTimingRc = {kMcSeqRasTiming, 24, 7};
// An entered tRCDW or tRCDR is written twice, to its field and the one above it; an entered tRC
// reaches bit 31.
inline constexpr RegField kMcSeqRasTimingRcdwPair = {kMcSeqRasTiming, 0, 10};
inline constexpr RegField kMcSeqRasTimingRcdrPair = {kMcSeqRasTiming, 10, 10};
inline constexpr RegField kMcSeqRasTimingRcByte = {kMcSeqRasTiming, 24, 8};
inline constexpr std::uint32_t kMcSeqCasTiming = 0xA29;    // MC_SEQ_CAS_TIMING
inline constexpr RegField kMcSeqCasTimingW2r = {kMcSeqCasTiming, 16, 5};
inline constexpr RegField kMcSeqCasTimingCl = {kMcSeqCasTiming, 24, 5};
inline constexpr std::uint32_t kMcSeqMiscTiming = 0xA2A;   // MC_SEQ_MISC_TIMING
inline constexpr RegField kMcSeqMiscTimingRpWra = {kMcSeqMiscTiming, 0, 6};
inline constexpr RegField kMcSeqMiscTimingRp = {kMcSeqMiscTiming, 16, 4};
inline constexpr RegField kMcSeqMiscTimingRfc = {kMcSeqMiscTiming, 20, 7};
inline constexpr RegField kMcSeqMiscTimingPdix = {kMcSeqMiscTiming, 28, 4};
// From Orlin on tRP is in bits 19:15; from Farvale on tRFC is in bits 28:20.
inline constexpr RegField kMcSeqMiscTimingOrlinRp = {kMcSeqMiscTiming, 15, 5};
inline constexpr RegField kMcSeqMiscTimingFarvaleRfc = {kMcSeqMiscTiming, 20, 9};
inline constexpr std::uint32_t kMcSeqMiscTiming2 = 0xA2B;  // MC_SEQ_MISC_TIMING2
inline constexpr RegField kMcSeqMiscTiming2Pa2rdata = {kMcSeqMiscTiming2, 0, 3};
inline constexpr RegField kMcSeqMiscTiming2Pa2wdata = {kMcSeqMiscTiming2, 4, 3};
inline constexpr RegField kMcSeqMiscTiming2Faw = {kMcSeqMiscTiming2, 8, 5};
// Orlin's CRC read latency and EDC write latency; tFAW in 32-clock steps.
inline constexpr RegField kMcSeqMiscTiming2Crcrl = {kMcSeqMiscTiming2, 13, 3};
inline constexpr RegField kMcSeqMiscTiming2Twedc = {kMcSeqMiscTiming2, 16, 5};
inline constexpr RegField kMcSeqMiscTiming2T32aw = {kMcSeqMiscTiming2, 21, 4};
inline constexpr std::uint32_t kMcSeqPmgTiming = 0xA2C;    // MC_SEQ_PMG_TIMING
// The Belgo parts keep tCKE in bits 17:12, where the others keep the power-down exit.
inline constexpr RegField kMcSeqPmgTimingCke = {kMcSeqPmgTiming, 8, 4};
inline constexpr RegField kMcSeqPmgTimingPdix = {kMcSeqPmgTiming, 12, 5};
inline constexpr RegField kMcSeqPmgTimingBelgoCke = {kMcSeqPmgTiming, 12, 6};
// The fifth bit of tCKE from the Gorvale generation on.
inline constexpr RegField kMcSeqPmgTimingCkeHigh = {kMcSeqPmgTiming, 23, 1};
inline constexpr std::uint32_t kMcSeqRdCtlD0 = 0xA2D;      // MC_SEQ_RD_CTL_D0
inline constexpr std::uint32_t kMcSeqRdCtlD1 = 0xA2E;      // MC_SEQ_RD_CTL_D1
inline constexpr std::uint32_t kMcSeqWrCtlD0 = 0xA2F;      // MC_SEQ_WR_CTL_D0
// The write latency of the Sorlen parts; Orlin's is in bits 7:4.
inline constexpr RegField kMcSeqWrCtlD0Latency = {kMcSeqWrCtlD0, 0, 4};
inline constexpr RegField kMcSeqWrCtlD0OrlinLatency = {kMcSeqWrCtlD0, 4, 4};
inline constexpr std::uint32_t kMcSeqWrCtlD1 = 0xA30;  // MC_SEQ_WR_CTL_D1
inline constexpr std::uint32_t kMcModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kMcSeqSupCntl = 0xA32;  // MC_SEQ_SUP_CNTL
inline constexpr RegField kMcSeqSupCntlBit0 = {kMcSeqSupCntl, 0, 1};
inline constexpr RegField kMcSeqSupCntlBit2 = {kMcSeqSupCntl, 2, 1};
inline constexpr std::uint32_t kMcImpCntl = 0xA36;     // MC_IMP_CNTL
// Set while the impedance calibration runs, with the two bits below it when it starts; the
// other impedance controls lay these out alike.
inline constexpr RegField kMcImpCntlCalibrate = {kMcImpCntl, 29, 3};
inline constexpr RegField kMcImpCntlCalibrating = {kMcImpCntl, 31, 1};
// The impedance calibration's enables.
inline constexpr RegField kMcImpCntlCalibration = {kMcImpCntl, 29, 3};
inline constexpr RegField kMcImpCntlBit16 = {kMcImpCntl, 16, 1};
inline constexpr std::uint32_t kMcSeqTrainStatus = 0xA3A;
// Either bit set when an MCD's training is done.
inline constexpr RegField kMcSeqTrainStatusDone = {kMcSeqTrainStatus, 30, 2};
// Set while Orlin switches the read replay off, and while Farvale captures a DRAM's
// information word or changes its write delays.
inline constexpr RegField kMcSeqTrainStatusReplayHold = {kMcSeqTrainStatus, 24, 4};
inline constexpr std::uint32_t kMcSeqNplCtlD0 = 0xA44;  // MC4_SEQ_NPL_CTL_D0
// The Belgo parts' clock sync is set, and the bit cleared, while it runs; D1 laid out alike.
inline constexpr RegField kMcSeqNplCtlD0SyncSet = {kMcSeqNplCtlD0, 4, 1};
inline constexpr RegField kMcSeqNplCtlD0SyncClear = {kMcSeqNplCtlD0, 5, 1};
inline constexpr std::uint32_t kMcSeqNplCtlD1 = 0xA45;          // MC4_SEQ_NPL_CTL_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy0D0 = 0xA49;      // MC_IO_TXCNTL_DPHY0_D0
// The drive duty, the data VREF at 50 % (else 70 %), the termination and the drive strength;
// the address PHY's transmit control lays out its duty and drive alike.
inline constexpr RegField kMcIoTxcntlDphy0D0Duty = {kMcIoTxcntlDphy0D0, 2, 2};
inline constexpr RegField kMcIoTxcntlDphy0D0DataVref50 = {kMcIoTxcntlDphy0D0, 4, 1};
inline constexpr RegField kMcIoTxcntlDphy0D0Termination = {kMcIoTxcntlDphy0D0, 8, 4};
inline constexpr RegField kMcIoTxcntlDphy0D0Drive = {kMcIoTxcntlDphy0D0, 16, 3};
// Gorvale's data VREF at 50 % (else 70 %), in force while the receive control's bit 7 is set.
inline constexpr RegField kMcIoTxcntlDphy0D0GorvaleDataVref50 = {kMcIoTxcntlDphy0D0, 0, 1};
// Varrow's drive code, four bits wide, in both PHYs' transmit controls.
inline constexpr RegField kMcIoTxcntlDphy0D0DriveCode = {kMcIoTxcntlDphy0D0, 16, 4};
inline constexpr std::uint32_t kMcIoTxcntlDphy1D0 = 0xA4A;      // MC_IO_TXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoTxcntlAphyD0 = 0xA4B;       // MC_IO_TXCNTL_APHY_D0
inline constexpr RegField kMcIoTxcntlAphyD0Duty = {kMcIoTxcntlAphyD0, 2, 2};
inline constexpr RegField kMcIoTxcntlAphyD0Drive = {kMcIoTxcntlAphyD0, 16, 3};
inline constexpr RegField kMcIoTxcntlAphyD0DriveCode = {kMcIoTxcntlAphyD0, 16, 4};
inline constexpr std::uint32_t kMcIoRxcntlDphy0D0 = 0xA4C;      // MC_IO_RXCNTL_DPHY0_D0
// Set (but on Borrak) for the fixed VREF of the transmit control and no read DLL.
inline constexpr RegField kMcIoRxcntlDphy0D0FixedVref = {kMcIoRxcntlDphy0D0, 7, 1};
// The data and strobe VREF offsets, the internal data VREF and the EDC receive phase.
inline constexpr RegField kMcIoRxcntlDphy0D0DataOffset = {kMcIoRxcntlDphy0D0, 8, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0StrobeOffset = {kMcIoRxcntlDphy0D0, 12, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0InternalVref = {kMcIoRxcntlDphy0D0, 16, 1};
inline constexpr RegField kMcIoRxcntlDphy0D0EdcPhase = {kMcIoRxcntlDphy0D0, 20, 4};
// The receive adjustment: bits 2:0 in two places, bit 3 on top.
inline constexpr RegField kMcIoRxcntlDphy0D0AdjustLow = {kMcIoRxcntlDphy0D0, 20, 3};
inline constexpr RegField kMcIoRxcntlDphy0D0AdjustHigh = {kMcIoRxcntlDphy0D0, 24, 3};
inline constexpr RegField kMcIoRxcntlDphy0D0AdjustTop = {kMcIoRxcntlDphy0D0, 28, 1};
inline constexpr RegField kMcIoRxcntlDphy0D0EdcPhaseHigh = {kMcIoRxcntlDphy0D0, 24, 4};
inline constexpr std::uint32_t kMcIoRxcntlDphy1D0 = 0xA4D;      // MC_IO_RXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoDphyStrCntlD0 = 0xA4E;      // MC_IO_DPHY_STR_CNTL_D0
// The data and strobe strengths (P, then N) and their calibration flags (low, high).
inline constexpr RegField kMcIoDphyStrCntlD0DataP = {kMcIoDphyStrCntlD0, 0, 6};
inline constexpr RegField kMcIoDphyStrCntlD0DataN = {kMcIoDphyStrCntlD0, 6, 6};
inline constexpr RegField kMcIoDphyStrCntlD0StrobeP = {kMcIoDphyStrCntlD0, 12, 6};
inline constexpr RegField kMcIoDphyStrCntlD0StrobeN = {kMcIoDphyStrCntlD0, 18, 6};
inline constexpr RegField kMcIoDphyStrCntlD0DataCalLow = {kMcIoDphyStrCntlD0, 24, 1};
inline constexpr RegField kMcIoDphyStrCntlD0StrobeCalLow = {kMcIoDphyStrCntlD0, 25, 1};
inline constexpr RegField kMcIoDphyStrCntlD0DataCalHigh = {kMcIoDphyStrCntlD0, 28, 1};
inline constexpr RegField kMcIoDphyStrCntlD0StrobeCalHigh = {kMcIoDphyStrCntlD0, 29, 1};
// Pulsed after a strength change, here and in the address PHY's strength control. Varrow keeps
// its strength codes in the upper five bits of the strength fields.
inline constexpr RegField kMcIoDphyStrCntlD0Update = {kMcIoDphyStrCntlD0, 28, 2};
inline constexpr std::uint32_t kMcIoTxcntlDphy0D1 = 0xA4F;      // MC_IO_TXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy1D1 = 0xA50;      // MC_IO_TXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoTxcntlAphyD1 = 0xA51;       // MC_IO_TXCNTL_APHY_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy0D1 = 0xA52;      // MC_IO_RXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy1D1 = 0xA53;      // MC_IO_RXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoDphyStrCntlD1 = 0xA54;      // MC_IO_DPHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcIoCdrcntlD0 = 0xA55;          // MC_IO_CDRCNTL_D0
inline constexpr std::uint32_t kMcSeqFifoCtl = 0xA57;           // MC_SEQ_FIFO_CTL
// The bits the clock synchronisation steps through: Sorlen pulses bit 8, Orlin bits 9:8.
inline constexpr RegField kMcSeqFifoCtlBits3To2 = {kMcSeqFifoCtl, 2, 2};
inline constexpr RegField kMcSeqFifoCtlBits7To6 = {kMcSeqFifoCtl, 6, 2};
inline constexpr RegField kMcSeqFifoCtlBit8 = {kMcSeqFifoCtl, 8, 1};
inline constexpr RegField kMcSeqFifoCtlBits9To8 = {kMcSeqFifoCtl, 8, 2};
inline constexpr std::uint32_t kMcSeqTxframingByte0D0 = 0xA58;  // MC_SEQ_TXFRAMING_BYTE0_D0
inline constexpr RegField kMcSeqTxframingByte0D0Latency = {kMcSeqTxframingByte0D0, 2, 2};
inline constexpr std::uint32_t kMcSeqTxframingByte1D0 = 0xA59;  // MC_SEQ_TXFRAMING_BYTE1_D0
inline constexpr std::uint32_t kMcSeqTxframingByte2D0 = 0xA5A;  // MC_SEQ_TXFRAMING_BYTE2_D0
inline constexpr std::uint32_t kMcSeqTxframingByte3D0 = 0xA5B;  // MC_SEQ_TXFRAMING_BYTE3_D0
inline constexpr std::uint32_t kMcSeqTxframingDbiD0 = 0xA5C;    // MC_SEQ_TXFRAMING_DBI_D0
inline constexpr std::uint32_t kMcSeqTxframingFckD0 = 0xA5D;    // MC_SEQ_TXFRAMING_FCK_D0
inline constexpr std::uint32_t kMcSeqTxframingEdcD0 = 0xA5E;    // MC_SEQ_TXFRAMING_EDC_D0
inline constexpr std::uint32_t kMcSeqMisc8 = 0xA5F;             // MC_SEQ_MISC8
inline constexpr std::uint32_t kMcSeqTxframingByte0D1 = 0xA60;  // MC_SEQ_TXFRAMING_BYTE0_D1
inline constexpr std::uint32_t kMcSeqTxframingByte1D1 = 0xA61;  // MC_SEQ_TXFRAMING_BYTE1_D1
inline constexpr std::uint32_t kMcSeqTxframingByte2D1 = 0xA62;  // MC_SEQ_TXFRAMING_BYTE2_D1
inline constexpr std::uint32_t kMcSeqTxframingByte3D1 = 0xA63;  // MC_SEQ_TXFRAMING_BYTE3_D1
inline constexpr std::uint32_t kMcSeqTxframingDbiD1 = 0xA64;    // MC_SEQ_TXFRAMING_DBI_D1
inline constexpr std::uint32_t kMcSeqTxframingFckD1 = 0xA65;    // MC_SEQ_TXFRAMING_FCK_D1
inline constexpr std::uint32_t kMcSeqTxframingEdcD1 = 0xA66;    // MC_SEQ_TXFRAMING_EDC_D1
inline constexpr std::uint32_t kMcSeqRxframingByte0D0 = 0xA67;  // MC_SEQ_RXFRAMING_BYTE0_D0
inline constexpr std::uint32_t kMcSeqRxframingByte1D0 = 0xA68;  // MC_SEQ_RXFRAMING_BYTE1_D0
inline constexpr std::uint32_t kMcSeqRxframingByte2D0 = 0xA69;  // MC_SEQ_RXFRAMING_BYTE2_D0
inline constexpr std::uint32_t kMcSeqRxframingByte3D0 = 0xA6A;  // MC_SEQ_RXFRAMING_BYTE3_D0
inline constexpr std::uint32_t kMcSeqRxframingDbiD0 = 0xA6B;    // MC_SEQ_RXFRAMING_DBI_D0
inline constexpr std::uint32_t kMcSeqRxframingEdcD0 = 0xA6C;    // MC_SEQ_RXFRAMING_EDC_D0
inline constexpr std::uint32_t kMcSeqRxframingByte0D1 = 0xA6D;  // MC_SEQ_RXFRAMING_BYTE0_D1
inline constexpr std::uint32_t kMcSeqRxframingByte1D1 = 0xA6E;  // MC_SEQ_RXFRAMING_BYTE1_D1
inline constexpr std::uint32_t kMcSeqRxframingByte2D1 = 0xA6F;  // MC_SEQ_RXFRAMING_BYTE2_D1
inline constexpr std::uint32_t kMcSeqRxframingByte3D1 = 0xA70;  // MC_SEQ_RXFRAMING_BYTE3_D1
inline constexpr std::uint32_t kMcSeqRxframingDbiD1 = 0xA71;    // MC_SEQ_RXFRAMING_DBI_D1
inline constexpr std::uint32_t kMcSeqRxframingEdcD1 = 0xA72;    // MC_SEQ_RXFRAMING_EDC_D1
inline constexpr std::uint32_t kMcIoPadCntl = 0xA73;            // MC_IO_PAD_CNTL
// Set when the pads take their phases in 4-bit reflected Gray code.
inline constexpr RegField kMcIoPadCntlGrayPhases = {kMcIoPadCntl, 16, 1};
inline constexpr std::uint32_t kMcIoPadCntlD0 = 0xA74;          // MC_IO_PAD_CNTL_D0
inline constexpr std::uint32_t kMcIoPadCntlD1 = 0xA75;          // MC_IO_PAD_CNTL_D1
// Orlin's DBI offsets, each a magnitude, its sign (set: not negative) and the bit that makes it
// valid: the transmit ones of the even and the odd channel in D1, the receive ones at the same
// place in D0 (odd channel) and D1 (even channel).
inline constexpr RegField kMcIoPadCntlD1EvenTxDbiValid = {kMcIoPadCntlD1, 0, 1};
inline constexpr RegField kMcIoPadCntlD1EvenTxDbiSign = {kMcIoPadCntlD1, 1, 1};
inline constexpr RegField kMcIoPadCntlD1EvenTxDbi = {kMcIoPadCntlD1, 2, 6};
inline constexpr RegField kMcIoPadCntlD1OddTxDbiValid = {kMcIoPadCntlD1, 8, 1};
inline constexpr RegField kMcIoPadCntlD1OddTxDbiSign = {kMcIoPadCntlD1, 9, 1};
inline constexpr RegField kMcIoPadCntlD1OddTxDbi = {kMcIoPadCntlD1, 10, 6};
inline constexpr RegField kMcIoPadCntlRxDbiValid = {kMcIoPadCntlD0, 16, 1};
inline constexpr RegField kMcIoPadCntlRxDbiSign = {kMcIoPadCntlD0, 17, 1};
inline constexpr RegField kMcIoPadCntlRxDbi = {kMcIoPadCntlD0, 18, 6};
inline constexpr std::uint32_t kMcSeqPerfCounterControl = 0xA77;
// Clears the sequencer's counters.
inline constexpr RegField kMcSeqPerfCounterControlClear = {kMcSeqPerfCounterControl, 31, 1};
inline constexpr std::uint32_t kMcSeqPerfSeqCtl = 0xA78;  // MC_SEQ_PERF_SEQ_CTL
// Bits 3:0 of the event of each sequencer counter, the first counter's first; bit 4 of each
// is in the second control.
inline constexpr RegField kMcSeqPerfSeqCtlEvent0 = {kMcSeqPerfSeqCtl, 0, 4};
// The sequencer's EDC reference counters of reads (D0, D1); those of writes before their error
// counters.
inline constexpr std::uint32_t kMcSeqReadEdcReferencesD0 = 0xA79;  // MC_SEQ_PERF_SEQ_CNT_A_I0
inline constexpr std::uint32_t kMcSeqReadEdcReferencesD1 = 0xA7A;  // MC_SEQ_PERF_SEQ_CNT_A_I1
// The sequencer's EDC error counters of reads (D0, D1) and of writes (D0, D1).
inline constexpr std::uint32_t kMcSeqReadEdcD0 = 0xA7B;
inline constexpr std::uint32_t kMcSeqReadEdcD1 = 0xA7C;
inline constexpr std::uint32_t kMcTimingSet = 0xA7D;
// Set while the primary timings are in use, clear for the low-power ones.
inline constexpr RegField kMcTimingSetPrimary = {kMcTimingSet, 16, 1};
// What the memory answers a mode-register read with, a byte per byte lane.
inline constexpr std::uint32_t kMcCaptureD0 = 0xA7E;
// Its byte lanes, lane 0 first; D1's follows it.
inline constexpr RegField kMcCaptureD0Lane0 = {kMcCaptureD0, 0, 8};
inline constexpr std::uint32_t kMcCaptureD1 = 0xA7F;
inline constexpr std::uint32_t kMcSeqMisc0 = 0xA80;         // MC_SEQ_MISC0
inline constexpr RegField kMcSeqMisc0Vendor = {kMcSeqMisc0, 8, 4};
// The training flags.
inline constexpr RegField kMcSeqMisc0Training = {kMcSeqMisc0, 16, 8};
// DDR3 is memory type 3 with this flag set.
inline constexpr RegField kMcSeqMisc0TrainingFlag = {kMcSeqMisc0, 16, 8};
inline constexpr RegField kMcSeqMisc0Ddr3 = {kMcSeqMisc0, 27, 1};
inline constexpr RegField kMcSeqMisc0Type = {kMcSeqMisc0, 28, 4};
inline constexpr RegField kMcSeqMisc0Bit5 = {kMcSeqMisc0, 5, 1};
inline constexpr std::uint32_t kMcSeqMisc1 = 0xA81;         // MC_SEQ_MISC1
// The memory's mode registers 0 and 1.
inline constexpr RegField kMcSeqMisc1Mr0 = {kMcSeqMisc1, 0, 16};
inline constexpr RegField kMcSeqMisc1Mr1 = {kMcSeqMisc1, 16, 16};
inline constexpr std::uint32_t kMcSeqReserveM = 0xA82;      // MC_SEQ_RESERVE_M
// The memory's mode register 2, and the flag of a strobe mode.
inline constexpr RegField kMcSeqReserveMMr2 = {kMcSeqReserveM, 0, 16};
inline constexpr RegField kMcSeqReserveMStrobeMode = {kMcSeqReserveM, 21, 1};
// The memory's mode register 3.
inline constexpr RegField kMcSeqReserveMMr3 = {kMcSeqReserveM, 16, 16};
inline constexpr std::uint32_t kMcPmgCmdEmrs = 0xA83;  // MC_PMG_CMD_EMRS
// The memory's mode register 1; MC_SEQ_PMG_CMD_EMRS_LP holds it alike.
inline constexpr RegField kMcPmgCmdEmrsMr1 = {kMcPmgCmdEmrs, 0, 16};
inline constexpr std::uint32_t kMcSeqMisc3 = 0xA8B;  // MC_SEQ_MISC3
inline constexpr RegField kMcSeqMisc3Mr4 = {kMcSeqMisc3, 0, 16};
inline constexpr std::uint32_t kMcSeqMisc4 = 0xA8C;         // MC_SEQ_MISC4
// The memory's VREFD steps, given when the flag is set.
inline constexpr RegField kMcSeqMisc4VrefdGiven = {kMcSeqMisc4, 3, 1};
inline constexpr RegField kMcSeqMisc4VrefdLow = {kMcSeqMisc4, 4, 4};
inline constexpr RegField kMcSeqMisc4VrefdHigh = {kMcSeqMisc4, 8, 4};
// The memory's mode register 7.
inline constexpr RegField kMcSeqMisc4Mr7 = {kMcSeqMisc4, 16, 16};
// Set: the memory's VREFD at 50 %, else 70 %.
inline constexpr RegField kMcSeqMisc4Vrefd50 = {kMcSeqMisc4, 23, 1};
inline constexpr std::uint32_t kMcSeqIoDebugIndex = 0xA91;  // MC_SEQ_IO_DEBUG_INDEX
inline constexpr std::uint32_t kMcSeqIoDebugData = 0xA92;   // MC_SEQ_IO_DEBUG_DATA
inline constexpr std::uint32_t kMcSeqByteRemapD0 = 0xA93;   // MC_SEQ_BYTE_REMAP_D0
// The byte lane of each byte, byte 0 first; D1 lays them out alike.
inline constexpr RegField kMcSeqByteRemapD0Byte0 = {kMcSeqByteRemapD0, 0, 2};
inline constexpr std::uint32_t kMcSeqByteRemapD1 = 0xA94;   // MC_SEQ_BYTE_REMAP_D1
inline constexpr std::uint32_t kMcSeqMisc5 = 0xA95;         // MC_SEQ_MISC5
// The clock code from which the high-speed mode is in force. In strobe mode (MC_SEQ_MISC6 laid
// out alike) the data and the DBI and EDC transmit phases (the write delays) and the strobe
// receive phase; other memory types keep the strobe receive phase in bits 11:8 while the read
// training is automatic, else in bits 19:16.
inline constexpr RegField kMcSeqMisc5SpeedThreshold = {kMcSeqMisc5, 4, 4};
inline constexpr RegField kMcSeqMisc5TxDataPhase = {kMcSeqMisc5, 12, 4};
inline constexpr RegField kMcSeqMisc5TxEdcPhase = {kMcSeqMisc5, 16, 4};
inline constexpr RegField kMcSeqMisc5RxStrobePhase = {kMcSeqMisc5, 20, 4};
inline constexpr RegField kMcSeqMisc5AutoRxStrobePhase = {kMcSeqMisc5, 8, 4};
inline constexpr RegField kMcSeqMisc5FixedRxStrobePhase = {kMcSeqMisc5, 16, 4};
// Orlin's settings of the high strobe mode (MC_SEQ_MISC6 those of the low one): the transmit
// delays, the memory's VREFD (clear: given), its offset code (in steps of two) and its level
// (set: 50 %, else 70 %).
inline constexpr RegField kMcSeqMisc5VrefdOff = {kMcSeqMisc5, 0, 1};
inline constexpr RegField kMcSeqMisc5TxDelay = {kMcSeqMisc5, 2, 3};
inline constexpr RegField kMcSeqMisc5VrefdCode = {kMcSeqMisc5, 5, 3};
inline constexpr RegField kMcSeqMisc5Vrefd50 = {kMcSeqMisc5, 8, 1};
inline constexpr RegField kMcSeqMisc5TxDelayBit10 = {kMcSeqMisc5, 10, 1};
inline constexpr std::uint32_t kMcSeqMisc6 = 0xA96;         // MC_SEQ_MISC6
inline constexpr std::uint32_t kMcIoAphyStrCntlD0 = 0xA97;  // MC_IO_APHY_STR_CNTL_D0
// The address and clock strengths (P, then N) and their calibration flags (low, high).
inline constexpr RegField kMcIoAphyStrCntlD0AddressP = {kMcIoAphyStrCntlD0, 0, 6};
inline constexpr RegField kMcIoAphyStrCntlD0AddressN = {kMcIoAphyStrCntlD0, 6, 6};
inline constexpr RegField kMcIoAphyStrCntlD0ClockP = {kMcIoAphyStrCntlD0, 12, 6};
inline constexpr RegField kMcIoAphyStrCntlD0ClockN = {kMcIoAphyStrCntlD0, 18, 6};
inline constexpr RegField kMcIoAphyStrCntlD0AddressCalLow = {kMcIoAphyStrCntlD0, 24, 1};
inline constexpr RegField kMcIoAphyStrCntlD0ClockCalLow = {kMcIoAphyStrCntlD0, 25, 1};
inline constexpr RegField kMcIoAphyStrCntlD0AddressCalHigh = {kMcIoAphyStrCntlD0, 28, 1};
inline constexpr RegField kMcIoAphyStrCntlD0ClockCalHigh = {kMcIoAphyStrCntlD0, 29, 1};
inline constexpr std::uint32_t kMcIoAphyStrCntlD1 = 0xA98;  // MC_IO_APHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcSeqMisc7 = 0xA99;         // MC_SEQ_MISC7
// The clock code from which the strobe mode is the second.
inline constexpr RegField kMcSeqMisc7StrobeThreshold = {kMcSeqMisc7, 16, 4};
// Set while the read replay is off.
inline constexpr RegField kMcSeqMisc7ReplayOff = {kMcSeqMisc7, 26, 1};
inline constexpr std::uint32_t kMcSeqCg = 0xA9A;            // MC_SEQ_CG
inline constexpr RegField kMcSeqCgControl = {kMcSeqCg, 0, 8};
inline constexpr RegField kMcSeqCgClockCode = {kMcSeqCg, 24, 4};
// 4 while Farvale's write delays change, 0xA after.
inline constexpr RegField kMcSeqCgLowByte = {kMcSeqCg, 0, 8};
inline constexpr std::uint32_t kMcSeqRasTimingLp = 0xA9B;   // MC_SEQ_RAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqCasTimingLp = 0xA9C;   // MC_SEQ_CAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqMiscTimingLp = 0xA9D;  // MC_SEQ_MISC_TIMING_LP
inline constexpr std::uint32_t kMcSeqMiscTiming2Lp = 0xA9E;  // MC_SEQ_MISC_TIMING2_LP
inline constexpr std::uint32_t kMcSeqWrCtlD0Lp = 0xA9F;     // MC_SEQ_WR_CTL_D0_LP
inline constexpr std::uint32_t kMcSeqPmgCmdEmrsLp = 0xAA1;  // MC_SEQ_PMG_CMD_EMRS_LP
inline constexpr std::uint32_t kMcSeqBitRemapD0 = 0xAA3;    // MC_SEQ_BIT_REMAP_B0_D0
// The bit each data bit goes to, bit 0 first.
inline constexpr RegField kMcSeqBitRemapD0Bit0 = {kMcSeqBitRemapD0, 0, 3};
inline constexpr std::uint32_t kMcSeqBitRemapD1 = 0xAA7;     // MC_SEQ_BIT_REMAP_B0_D1
inline constexpr std::uint32_t kMcSeqIoReserveD0 = 0xAB7;    // MC_SEQ_IO_RESERVE_D0
// The strobe VREF: its level select and the two bits that both enable it, and the copy of the
// level that goes with the second; bits 20 and 4 are cleared for the external VREF.
inline constexpr RegField kMcSeqIoReserveD0StrobeVrefLevel = {kMcSeqIoReserveD0, 0, 2};
inline constexpr RegField kMcSeqIoReserveD0StrobeVrefLevel2 = {kMcSeqIoReserveD0, 8, 2};
inline constexpr RegField kMcSeqIoReserveD0StrobeVref = {kMcSeqIoReserveD0, 4, 1};
inline constexpr RegField kMcSeqIoReserveD0StrobeVref2 = {kMcSeqIoReserveD0, 12, 1};
inline constexpr RegField kMcSeqIoReserveD0Bit20 = {kMcSeqIoReserveD0, 20, 1};
inline constexpr std::uint32_t kMcSeqIoReserveD1 = 0xAB8;    // MC_SEQ_IO_RESERVE_D1
inline constexpr std::uint32_t kMcImpCntl1 = 0xAB9;          // MC_IMP_CNTL_1
inline constexpr std::uint32_t kMcPhyTiming2 = 0xACE;        // MC_PHY_TIMING_2
inline constexpr RegField kMcPhyTiming2Bits15To12 = {kMcPhyTiming2, 12, 4};
// The EDC error injection: the write side in bits 15:0, the read side in bits 31:16.
inline constexpr std::uint32_t kMcEdcErrorInjection = 0xACB;
// The low-power copy of MC_SEQ_PMG_TIMING.
inline constexpr std::uint32_t kMcSeqPmgTimingLp = 0xAD3;
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D0 = 0xADF;  // MC_IO_RXCNTL1_DPHY0_D0
// The internal strobe and data VREF switches, the data level (bits 3:1, copied in bits 15:13)
// and the strobe level; the five-bit data offset, its top bit copied in bit 0, and the strobe
// offset's +16.
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataOffsetTop = {kMcIoRxcntl1Dphy0D0, 0, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataLevel = {kMcIoRxcntl1Dphy0D0, 1, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0StrobeOffsetHigh = {kMcIoRxcntl1Dphy0D0, 4, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0StrobeLevel = {kMcIoRxcntl1Dphy0D0, 5, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataOffset = {kMcIoRxcntl1Dphy0D0, 8, 5};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataLevelCopy = {kMcIoRxcntl1Dphy0D0, 13, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0StrobeVref = {kMcIoRxcntl1Dphy0D0, 16, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataVref = {kMcIoRxcntl1Dphy0D0, 17, 1};
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D0 = 0xAE0;         // MC_IO_RXCNTL1_DPHY1_D0
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D1 = 0xAE1;         // MC_IO_RXCNTL1_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D1 = 0xAE2;         // MC_IO_RXCNTL1_DPHY1_D1
inline constexpr std::uint32_t kMcSeqWriteEdcReferencesD0 = 0xAD9;  // MC_SEQ_PERF_SEQ_CNT_C_I0
inline constexpr std::uint32_t kMcSeqWriteEdcReferencesD1 = 0xADA;  // MC_SEQ_PERF_SEQ_CNT_C_I1
inline constexpr std::uint32_t kMcSeqWriteEdcD0 = 0xADB;
inline constexpr std::uint32_t kMcSeqWriteEdcD1 = 0xADC;
inline constexpr std::uint32_t kMcSeqMisc9 = 0xAE7;  // MC_SEQ_MISC9
inline constexpr std::uint32_t kMcReadDllControl = 0xAE8;
// The read adjustment, the read DLLs (both 0: off), the receivers' calibration restart and
// start.
inline constexpr RegField kMcReadDllControlReadAdjust = {kMcReadDllControl, 0, 5};
inline constexpr RegField kMcReadDllControlDlls = {kMcReadDllControl, 8, 2};
inline constexpr RegField kMcReadDllControlRestart = {kMcReadDllControl, 16, 2};
inline constexpr RegField kMcReadDllControlStart = {kMcReadDllControl, 24, 1};
inline constexpr std::uint32_t kMcReadDllOff = 0xAE9;
inline constexpr RegField kMcReadDllOffDlls = {kMcReadDllOff, 24, 2};
inline constexpr std::uint32_t kMpllCntlMode = 0xAEC;  // MPLL_CNTL_MODE
// The spread spectrum's controls, 5 to switch it on; it is on while bit 24 or 25 is set.
inline constexpr RegField kMpllCntlModeSpread = {kMpllCntlMode, 24, 3};
inline constexpr RegField kMpllCntlModeSpreadState = {kMpllCntlMode, 24, 2};
// The memory PLL's feedback divider: a fraction in 1/2048 and the integer.
inline constexpr std::uint32_t kMpllFeedback = 0xAEE;
inline constexpr RegField kMpllFeedbackFraction = {kMpllFeedback, 4, 12};
inline constexpr RegField kMpllFeedbackInteger = {kMpllFeedback, 16, 12};
// The spread spectrum's amount (CLKV) and rate (CLKS).
inline constexpr std::uint32_t kMpllSpreadAmount = 0xAF3;
inline constexpr RegField kMpllSpreadAmountClkv = {kMpllSpreadAmount, 0, 26};
inline constexpr std::uint32_t kMpllSpreadRate = 0xAF4;
inline constexpr RegField kMpllSpreadRateClks = {kMpllSpreadRate, 0, 12};
inline constexpr std::uint32_t kMcSeqPerfControl2 = 0xAFD;
inline constexpr RegField kMcSeqPerfControl2EventHigh0 = {kMcSeqPerfControl2, 8, 1};
// The sub-channel of each of an MCC's three channel slots, slot 0 first.
inline constexpr std::uint32_t kMcXbarTrichanRemap = 0xC8B;
inline constexpr RegField kMcXbarTrichanRemapSlot0 = {kMcXbarTrichanRemap, 0, 2};
inline constexpr std::uint32_t kMcXbarTwochan = 0xC8C;  // MC_XBAR_TWOCHAN
// Set when the channels work in pairs.
inline constexpr RegField kMcXbarTwochanPairs = {kMcXbarTwochan, 0, 1};
// The sub-channels of the pair, the first one first.
inline constexpr RegField kMcXbarTwochanSub0 = {kMcXbarTwochan, 1, 2};
// The memory controller's power gating (bit 11 on) and a status bit.
inline constexpr std::uint32_t kMcPowerGatingControl = 0xD43;
inline constexpr RegField kMcPowerGatingControlBit16 = {kMcPowerGatingControl, 16, 1};
inline constexpr std::uint32_t kMcMemorySize = 0x150A;
inline constexpr RegField kMcMemorySizeMb = {kMcMemorySize, 20, 12};
// The size the geometry's configuration items rescale.
inline constexpr RegField kMcMemorySizeRescaled = {kMcMemorySize, 0, 16};
// A status of the miscellaneous functions, in bit 31.
inline constexpr std::uint32_t kMcMiscellaneousStatus = 0x16D0;
inline constexpr RegField kMcMiscellaneousStatusBit31 = {kMcMiscellaneousStatus, 31, 1};
// The registers whose bits 3:0 are a board's configuration (the second one's on the Gorvale
// generation).
inline constexpr std::uint32_t kBoardConfigurationA = 0x190B;
inline constexpr RegField kBoardConfigurationAValue = {kBoardConfigurationA, 0, 4};
inline constexpr std::uint32_t kBoardConfigurationB = 0x194B;

// MC_IO_DEBUG words, reached by index through kMcSeqIoDebugIndex and kMcSeqIoDebugData; the
// D1 word of a D0 one is 0x10 further on.
// The quality check is on while both bits are set.
inline constexpr std::uint32_t kMcIoDebugUp0 = 0x000;  // MC_IO_DEBUG_UP_0
inline constexpr RegField kMcIoDebugUp0QualityCheckLow = {kMcIoDebugUp0, 16, 1};
inline constexpr RegField kMcIoDebugUp0QualityCheckHigh = {kMcIoDebugUp0, 24, 1};
// The training offsets of the even channel's DQ, laid out alike in the odd channel's word:
// the transmit and receive magnitudes and their signs (set: not negative); bit 0 of the even
// word is set when the offsets are the ones written by the tool.
inline constexpr std::uint32_t kMcIoDebugOffsets = 0x001;
// Set when the offsets are the ones written here (on Farvale: the odd channel's word taken).
inline constexpr RegField kMcIoDebugOffsetsOwn = {kMcIoDebugOffsets, 0, 1};
// Each offset a magnitude, its sign (set: not negative) and the enables of a control byte,
// the transmit ones over the receive ones; the odd channel's laid out alike.
inline constexpr RegField kMcIoDebugOffsetsRxControl = {kMcIoDebugOffsets, 0, 8};
inline constexpr RegField kMcIoDebugOffsetsRxSign = {kMcIoDebugOffsets, 2, 1};
inline constexpr RegField kMcIoDebugOffsetsRxEnables = {kMcIoDebugOffsets, 3, 3};
inline constexpr RegField kMcIoDebugOffsetsTxControl = {kMcIoDebugOffsets, 8, 8};
inline constexpr RegField kMcIoDebugOffsetsTxSign = {kMcIoDebugOffsets, 10, 1};
inline constexpr RegField kMcIoDebugOffsetsTxEnables = {kMcIoDebugOffsets, 11, 3};
inline constexpr RegField kMcIoDebugOffsetsRx = {kMcIoDebugOffsets, 16, 8};
inline constexpr RegField kMcIoDebugOffsetsTx = {kMcIoDebugOffsets, 24, 8};
// The odd channel's offsets.
inline constexpr std::uint32_t kMcIoDebugOddOffsets = 0x009;  // MC_IO_DEBUG_UP_9
// The training counts and quality-check results of a tile, with those of its even and odd
// sub-channel: Orlin and Farvale keep some of them apart from the Gorvale generation on.
inline constexpr std::uint32_t kMcIoDebugUp4 = 0x004;  // MC_IO_DEBUG_UP_4
inline constexpr RegField kMcIoDebugUp4QualityCheckSize = {kMcIoDebugUp4, 8, 8};
inline constexpr std::uint32_t kMcIoDebugUp5 = 0x005;  // MC_IO_DEBUG_UP_5
inline constexpr RegField kMcIoDebugUp5RetrainCount = {kMcIoDebugUp5, 16, 8};
inline constexpr RegField kMcIoDebugUp5OrlinRetrainCount = {kMcIoDebugUp5, 16, 16};
inline constexpr std::uint32_t kMcIoDebugUp6 = 0x006;  // MC_IO_DEBUG_UP_6
inline constexpr RegField kMcIoDebugUp6EvenDataFailures = {kMcIoDebugUp6, 0, 32};
inline constexpr std::uint32_t kMcIoDebugUp7 = 0x007;  // MC_IO_DEBUG_UP_7
inline constexpr RegField kMcIoDebugUp7OddDataFailures = {kMcIoDebugUp7, 0, 32};
inline constexpr std::uint32_t kMcIoDebugUp8 = 0x008;  // MC_IO_DEBUG_UP_8
inline constexpr RegField kMcIoDebugUp8EvenQualityFailures = {kMcIoDebugUp8, 0, 8};
inline constexpr RegField kMcIoDebugUp8OddQualityFailures = {kMcIoDebugUp8, 8, 8};
inline constexpr RegField kMcIoDebugUp8TrainCount = {kMcIoDebugUp8, 16, 16};
inline constexpr RegField kMcIoDebugUp8OrlinTrainCount = {kMcIoDebugUp8, 0, 32};
inline constexpr std::uint32_t kMcIoDebugUp10 = 0x00A;  // MC_IO_DEBUG_UP_10
inline constexpr RegField kMcIoDebugUp10OrlinEvenQualityFailures = {kMcIoDebugUp10, 0, 16};
inline constexpr RegField kMcIoDebugUp10OrlinOddQualityFailures = {kMcIoDebugUp10, 16, 16};
// Bit 1: DRAMs 16 bits wide (two to a channel), else 32; above it the DBI and EDC failure bits
// of the even and the odd sub-channel.
inline constexpr std::uint32_t kMcIoDebugDeviceWidth = 0x00B;  // MC_IO_DEBUG_UP_11
inline constexpr RegField kMcIoDebugDeviceWidthX16 = {kMcIoDebugDeviceWidth, 1, 1};
inline constexpr RegField kMcIoDebugDeviceWidthEvenDbiFailures = {kMcIoDebugDeviceWidth, 16, 4};
inline constexpr RegField kMcIoDebugDeviceWidthEvenEdcFailures = {kMcIoDebugDeviceWidth, 20, 4};
inline constexpr RegField kMcIoDebugDeviceWidthOddDbiFailures = {kMcIoDebugDeviceWidth, 24, 4};
inline constexpr RegField kMcIoDebugDeviceWidthOddEdcFailures = {kMcIoDebugDeviceWidth, 28, 4};
// The training microcode's version: its configuration, minor and major revision and family.
inline constexpr std::uint32_t kMcIoDebugUcodeVersion = 0x09F;  // MC_IO_DEBUG_UP_159
// Its decimal digits: ones, tens, and the hundreds and up; the family in bits 23:16.
inline constexpr RegField kMcIoDebugUcodeVersionOnes = {kMcIoDebugUcodeVersion, 0, 4};
inline constexpr RegField kMcIoDebugUcodeVersionTens = {kMcIoDebugUcodeVersion, 4, 4};
inline constexpr RegField kMcIoDebugUcodeVersionHundreds = {kMcIoDebugUcodeVersion, 8, 8};
inline constexpr RegField kMcIoDebugUcodeVersionNumber = {kMcIoDebugUcodeVersion, 0, 16};
inline constexpr RegField kMcIoDebugUcodeVersionFamily = {kMcIoDebugUcodeVersion, 16, 8};
inline constexpr std::uint32_t kMcIoDebugDqb0lOfscalD0 = 0x0E0;  // MC_IO_DEBUG_DQB0L_OFSCAL_D0
inline constexpr RegField kMcIoDebugDqb0lOfscalD0Wcdrrt = {kMcIoDebugDqb0lOfscalD0, 0, 3};
inline constexpr std::uint32_t kMcIoDebugDdr3OfscalD0 = 0x0E8;  // of DDR3 parts
inline constexpr std::uint32_t kMcIoDebugEdcOfscalD0 = 0x0E9;   // MC_IO_DEBUG_EDC_OFSCAL_D0
// Clear while the read DLL is in use; set in every byte while the read training is automatic;
// how Orlin shows the read delay of the EDC pins.
inline constexpr RegField kMcIoDebugEdcOfscalD0Mode = {kMcIoDebugEdcOfscalD0, 4, 2};
inline constexpr std::uint32_t kMcIoDebugEdcOffsetCalD0 = 0x0EA;
inline constexpr RegField kMcIoDebugEdcOffsetCalD0Mode = {kMcIoDebugEdcOffsetCalD0, 4, 2};
inline constexpr std::uint32_t kMcIoDebugDqRxphaseD0 = 0x100;
inline constexpr RegField kMcIoDebugDqRxphaseD0Byte0 = {kMcIoDebugDqRxphaseD0, 0, 8};
// The phase words keep byte 0's phase in its low bits.
inline constexpr RegField kMcIoDebugDqRxphaseD0Low = {kMcIoDebugDqRxphaseD0, 0, 4};
inline constexpr std::uint32_t kMcIoDebugDbiRxphaseD0 = 0x108;
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseD0 = 0x109;  // MC_IO_DEBUG_EDC_RXPHASE_D0
inline constexpr RegField kMcIoDebugEdcRxphaseD0Low = {kMcIoDebugEdcRxphaseD0, 0, 4};
inline constexpr RegField kMcIoDebugEdcRxphaseD0Byte0 = {kMcIoDebugEdcRxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseWordD0 = 0x10A;
inline constexpr RegField kMcIoDebugEdcRxphaseWordD0Low = {kMcIoDebugEdcRxphaseWordD0, 0, 4};
inline constexpr RegField kMcIoDebugEdcRxphaseWordD0Byte0 = {kMcIoDebugEdcRxphaseWordD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugDqTxphaseD0 = 0x120;
inline constexpr RegField kMcIoDebugDqTxphaseD0Byte0 = {kMcIoDebugDqTxphaseD0, 0, 8};
// The phase of the first byte; the other transmit-phase words lay it out alike.
inline constexpr RegField kMcIoDebugDqTxphaseD0Phase = {kMcIoDebugDqTxphaseD0, 0, 4};
inline constexpr std::uint32_t kMcIoDebugDbiTxphaseD0 = 0x128;    // MC_IO_DEBUG_DBI_TXPHASE_D0
inline constexpr RegField kMcIoDebugDbiTxphaseD0Byte0 = {kMcIoDebugDbiTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugEdcTxphaseD0 = 0x129;    // MC_IO_DEBUG_EDC_TXPHASE_D0
inline constexpr RegField kMcIoDebugEdcTxphaseD0Byte0 = {kMcIoDebugEdcTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD0 = 0x12A;    // MC_IO_DEBUG_WCK_TXPHASE_D0
inline constexpr RegField kMcIoDebugWckTxphaseD0Byte0 = {kMcIoDebugWckTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugCkTxphaseD0 = 0x12B;     // MC_IO_DEBUG_CK_TXPHASE_D0
inline constexpr RegField kMcIoDebugCkTxphaseD0Byte0 = {kMcIoDebugCkTxphaseD0, 0, 8};
// Bytes 2 and 3: the command's phase.
inline constexpr RegField kMcIoDebugCkTxphaseD0Command = {kMcIoDebugCkTxphaseD0, 16, 16};
inline constexpr std::uint32_t kMcIoDebugAddrlTxphaseD0 = 0x12C;  // MC_IO_DEBUG_ADDRL_TXPHASE_D0
inline constexpr RegField kMcIoDebugAddrlTxphaseD0Byte0 = {kMcIoDebugAddrlTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugAddrhTxphaseD0 = 0x12D;  // MC_IO_DEBUG_ADDRH_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugAcmdTxphaseD0 = 0x12E;   // MC_IO_DEBUG_ACMD_TXPHASE_D0
inline constexpr RegField kMcIoDebugAcmdTxphaseD0Byte0 = {kMcIoDebugAcmdTxphaseD0, 0, 8};
// Bytes 0 to 2: the address's phase; the address lanes' half and the command lanes' half. The
// group's other words lay them out alike.
inline constexpr RegField kMcIoDebugAcmdTxphaseD0AddressBytes = {kMcIoDebugAcmdTxphaseD0, 0, 24};
inline constexpr RegField kMcIoDebugAcmdTxphaseD0Address = {kMcIoDebugAcmdTxphaseD0, 0, 16};
inline constexpr RegField kMcIoDebugAcmdTxphaseD0Command = {kMcIoDebugAcmdTxphaseD0, 16, 16};
inline constexpr std::uint32_t kMcIoDebugCmdTxphaseD0 = 0x12F;    // MC_IO_DEBUG_CMD_TXPHASE_D0
inline constexpr RegField kMcIoDebugCmdTxphaseD0Byte0 = {kMcIoDebugCmdTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD1 = 0x13A;    // MC_IO_DEBUG_WCK_TXPHASE_D1
inline constexpr std::uint32_t kMcIoDebugD1 = 0x10;

}  // namespace pravik::mc::sorlen_regs
