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
inline constexpr std::uint32_t kMclkPwrmgtCntl = 0x192;  // MCLK_PWRMGT_CNTL
// Bit 8 selects the refresh rate's byte of the power state in force.
inline constexpr std::uint32_t kRefreshRateSelect = 0x22A;
// The status that holds the memory controller's busy flags.
inline constexpr std::uint32_t kMcBusyStatus = 0x394;
inline constexpr RegField kMcBusyStatusBusy = {kMcBusyStatus, 8, 6};
// The DMA engine's fill pattern, and the strap whose bits 21:19 are a board's configuration.
inline constexpr std::uint32_t kDmaFillPattern = 0x5C9;
inline constexpr std::uint32_t kConfigurationStrap = 0x5F5;

inline constexpr std::uint32_t kMcConfig = 0x800;         // MC_CONFIG
inline constexpr std::uint32_t kMcSharedChmap = 0x801;    // MC_SHARED_CHMAP
// The address bit of each channel bit, bit 0 first, and the channel-count code.
inline constexpr RegField kMcSharedChmapBit0 = {kMcSharedChmap, 0, 4};
inline constexpr RegField kMcSharedChmapChannels = {kMcSharedChmap, 12, 2};
inline constexpr std::uint32_t kMcSharedChremap = 0x802;  // MC_SHARED_CHREMAP
// The logical channel of each of the eight slots, slot 0 first: the controller in bits 2:1 and
// its half in bit 0.
inline constexpr RegField kMcSharedChremapSlot0 = {kMcSharedChremap, 0, 3};
inline constexpr std::uint32_t kMcFrameBufferLocation = 0x809;
inline constexpr std::uint32_t kMcTileSelect = 0x828;
inline constexpr std::uint32_t kMcTrainingHold = 0x82B;
inline constexpr std::uint32_t kMcWriteDelayControl = 0x970;
// Set while Orlin switches the read replay off.
inline constexpr RegField kMcWriteDelayControlReplayHold = {kMcWriteDelayControl, 0, 2};
inline constexpr std::uint32_t kMcReplayControl0 = 0x992;
inline constexpr std::uint32_t kMcReplayControl1 = 0x993;
// The replay lanes, laid out alike in both.
inline constexpr RegField kMcReplayControlLanes = {kMcReplayControl0, 18, 2};
// The GDDR5 error-correction state (bit 0), its control, and the wide-mode register.
inline constexpr std::uint32_t kMcGeccControl = 0x9C3;
inline constexpr std::uint32_t kMcGeccState = 0x9C9;
inline constexpr std::uint32_t kMcGeccWide = 0x9D0;
inline constexpr std::uint32_t kMcPerfPairSelect = 0x9C6;
// Bit 0: GECC on.
inline constexpr std::uint32_t kMcGeccEnable = 0x9C9;
inline constexpr std::uint32_t kMcArbDebug = 0x9D5;  // MC_ARB_DEBUG
inline constexpr RegField kMcArbDebugBit0 = {kMcArbDebug, 0, 1};
inline constexpr RegField kMcArbDebugBit2 = {kMcArbDebug, 2, 1};
// The Gorvale generation on names MC_ARB_DEBUG MC_ARB_MISC2.
inline constexpr std::uint32_t kMcArbMisc2 = kMcArbDebug;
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
inline constexpr std::uint32_t kMcGeccRead = 0x9F1;
inline constexpr std::uint32_t kMcArbReplay = 0x9F3;    // MC_ARB_REPLAY
// Cleared, and bits 2 and 5 set, when the read replay is switched off.
inline constexpr RegField kMcArbReplayBit0 = {kMcArbReplay, 0, 1};
inline constexpr RegField kMcArbReplayBit2 = {kMcArbReplay, 2, 1};
inline constexpr RegField kMcArbReplayBit5 = {kMcArbReplay, 5, 1};
inline constexpr std::uint32_t kMcArbPerfMonitorControl = 0x9F6;
inline constexpr std::uint32_t kMcArbPerfMonCntl1 = 0x9F7;  // MC_ARB_PERF_MON_CNTL1
inline constexpr std::uint32_t kMcArbPerfMonitorCount0 = 0x9F8;
inline constexpr std::uint32_t kMcArbPerfMonitorCount1 = 0x9F9;
inline constexpr std::uint32_t kMcSeqReserve0S = 0xA1E;    // MC_SEQ_RESERVE_0_S
inline constexpr std::uint32_t kMcSeqCntl = 0xA25;         // MC_SEQ_CNTL
// Copies of the column and bank codes.
inline constexpr RegField kMcSeqCntlColumnCode = {kMcSeqCntl, 0, 2};
inline constexpr RegField kMcSeqCntlBankCode = {kMcSeqCntl, 2, 2};
inline constexpr std::uint32_t kMcSeqDram = 0xA26;         // MC_SEQ_DRAM
// Cleared while the DLL is reset.
inline constexpr RegField kMcSeqDramBit12 = {kMcSeqDram, 12, 1};
// Set for a burst of 4, clear for 8.
inline constexpr RegField kMcSeqDramShortBurst = {kMcSeqDram, 14, 1};
inline constexpr std::uint32_t kMcSeqRasTiming = 0xA28;    // MC_SEQ_RAS_TIMING
inline constexpr RegField kMcSeqRasTimingRcdw = {kMcSeqRasTiming, 0, 5};
inline constexpr RegField kMcSeqRasTimingRcdr = {kMcSeqRasTiming, 10, 5};
inline constexpr RegField kMcSeqRasTimingRrd = {kMcSeqRasTiming, 20, 4};
inline constexpr RegField kMcSeqRasTimingRc = {kMcSeqRasTiming, 24, 7};
inline constexpr std::uint32_t kMcSeqCasTiming = 0xA29;    // MC_SEQ_CAS_TIMING
inline constexpr RegField kMcSeqCasTimingW2r = {kMcSeqCasTiming, 16, 5};
inline constexpr RegField kMcSeqCasTimingCl = {kMcSeqCasTiming, 24, 5};
inline constexpr std::uint32_t kMcSeqMiscTiming = 0xA2A;   // MC_SEQ_MISC_TIMING
inline constexpr RegField kMcSeqMiscTimingRpWra = {kMcSeqMiscTiming, 0, 6};
inline constexpr RegField kMcSeqMiscTimingRp = {kMcSeqMiscTiming, 16, 4};
inline constexpr RegField kMcSeqMiscTimingRfc = {kMcSeqMiscTiming, 20, 7};
inline constexpr RegField kMcSeqMiscTimingPdix = {kMcSeqMiscTiming, 28, 4};
inline constexpr std::uint32_t kMcSeqMiscTiming2 = 0xA2B;  // MC_SEQ_MISC_TIMING2
inline constexpr RegField kMcSeqMiscTiming2Pa2rdata = {kMcSeqMiscTiming2, 0, 3};
inline constexpr RegField kMcSeqMiscTiming2Pa2wdata = {kMcSeqMiscTiming2, 4, 3};
inline constexpr RegField kMcSeqMiscTiming2Faw = {kMcSeqMiscTiming2, 8, 5};
inline constexpr std::uint32_t kMcSeqPmgTiming = 0xA2C;    // MC_SEQ_PMG_TIMING
// The Belgo parts keep tCKE in bits 17:12, where the others keep the power-down exit.
inline constexpr RegField kMcSeqPmgTimingCke = {kMcSeqPmgTiming, 8, 4};
inline constexpr RegField kMcSeqPmgTimingPdix = {kMcSeqPmgTiming, 12, 5};
inline constexpr RegField kMcSeqPmgTimingBelgoCke = {kMcSeqPmgTiming, 12, 6};
inline constexpr std::uint32_t kMcSeqWrCtlD0 = 0xA2F;      // MC_SEQ_WR_CTL_D0
// The write latency of the Sorlen parts; Orlin's is in bits 7:4.
inline constexpr RegField kMcSeqWrCtlD0Latency = {kMcSeqWrCtlD0, 0, 4};
inline constexpr RegField kMcSeqWrCtlD0OrlinLatency = {kMcSeqWrCtlD0, 4, 4};
inline constexpr std::uint32_t kMcModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kMcSeqSupCntl = 0xA32;  // MC_SEQ_SUP_CNTL
inline constexpr RegField kMcSeqSupCntlBit0 = {kMcSeqSupCntl, 0, 1};
inline constexpr RegField kMcSeqSupCntlBit2 = {kMcSeqSupCntl, 2, 1};
inline constexpr std::uint32_t kMcImpCntl = 0xA36;     // MC_IMP_CNTL
// Set while the impedance calibration runs.
inline constexpr RegField kMcImpCntlCalibrating = {kMcImpCntl, 31, 1};
inline constexpr std::uint32_t kMcSeqTrainStatus = 0xA3A;
// Set while Orlin switches the read replay off.
inline constexpr RegField kMcSeqTrainStatusReplayHold = {kMcSeqTrainStatus, 24, 4};
inline constexpr std::uint32_t kMcIoTxcntlDphy0D0 = 0xA49;      // MC_IO_TXCNTL_DPHY0_D0
// The drive duty, the data VREF at 50 % (else 70 %), the termination and the drive strength;
// the address PHY's transmit control lays out its duty and drive alike.
inline constexpr RegField kMcIoTxcntlDphy0D0Duty = {kMcIoTxcntlDphy0D0, 2, 2};
inline constexpr RegField kMcIoTxcntlDphy0D0DataVref50 = {kMcIoTxcntlDphy0D0, 4, 1};
inline constexpr RegField kMcIoTxcntlDphy0D0Termination = {kMcIoTxcntlDphy0D0, 8, 4};
inline constexpr RegField kMcIoTxcntlDphy0D0Drive = {kMcIoTxcntlDphy0D0, 16, 3};
inline constexpr std::uint32_t kMcIoTxcntlDphy1D0 = 0xA4A;      // MC_IO_TXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoTxcntlAphyD0 = 0xA4B;       // MC_IO_TXCNTL_APHY_D0
inline constexpr RegField kMcIoTxcntlAphyD0Duty = {kMcIoTxcntlAphyD0, 2, 2};
inline constexpr RegField kMcIoTxcntlAphyD0Drive = {kMcIoTxcntlAphyD0, 16, 3};
inline constexpr std::uint32_t kMcIoRxcntlDphy0D0 = 0xA4C;      // MC_IO_RXCNTL_DPHY0_D0
// The data and strobe VREF offsets, the internal data VREF and the EDC receive phase.
inline constexpr RegField kMcIoRxcntlDphy0D0DataOffset = {kMcIoRxcntlDphy0D0, 8, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0StrobeOffset = {kMcIoRxcntlDphy0D0, 12, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0InternalVref = {kMcIoRxcntlDphy0D0, 16, 1};
inline constexpr RegField kMcIoRxcntlDphy0D0EdcPhase = {kMcIoRxcntlDphy0D0, 20, 4};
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
inline constexpr std::uint32_t kMcIoTxcntlDphy0D1 = 0xA4F;      // MC_IO_TXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy1D1 = 0xA50;      // MC_IO_TXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoTxcntlAphyD1 = 0xA51;       // MC_IO_TXCNTL_APHY_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy0D1 = 0xA52;      // MC_IO_RXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy1D1 = 0xA53;      // MC_IO_RXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoDphyStrCntlD1 = 0xA54;      // MC_IO_DPHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcSeqFifoCtl = 0xA57;           // MC_SEQ_FIFO_CTL
// The bits the clock synchronisation steps through: Sorlen pulses bit 8, Orlin bits 9:8.
inline constexpr RegField kMcSeqFifoCtlBits3To2 = {kMcSeqFifoCtl, 2, 2};
inline constexpr RegField kMcSeqFifoCtlBits7To6 = {kMcSeqFifoCtl, 6, 2};
inline constexpr RegField kMcSeqFifoCtlBit8 = {kMcSeqFifoCtl, 8, 1};
inline constexpr RegField kMcSeqFifoCtlBits9To8 = {kMcSeqFifoCtl, 8, 2};
inline constexpr std::uint32_t kMcSeqTxframingByte0D0 = 0xA58;  // MC_SEQ_TXFRAMING_BYTE0_D0
inline constexpr RegField kMcSeqTxframingByte0D0Latency = {kMcSeqTxframingByte0D0, 2, 2};
inline constexpr std::uint32_t kMcSeqTxframingFckD0 = 0xA5D;    // MC_SEQ_TXFRAMING_FCK_D0
inline constexpr std::uint32_t kMcSeqTxframingEdcD0 = 0xA5E;    // MC_SEQ_TXFRAMING_EDC_D0
inline constexpr std::uint32_t kMcIoPadCntl = 0xA73;            // MC_IO_PAD_CNTL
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
inline constexpr std::uint32_t kMcSeqPerfSeqCtl = 0xA78;  // MC_SEQ_PERF_SEQ_CTL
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
inline constexpr std::uint32_t kMcCaptureD0 = 0xA7E;
inline constexpr std::uint32_t kMcSeqMisc0 = 0xA80;         // MC_SEQ_MISC0
inline constexpr RegField kMcSeqMisc0Vendor = {kMcSeqMisc0, 8, 4};
// DDR3 is memory type 3 with this flag set.
inline constexpr RegField kMcSeqMisc0Ddr3 = {kMcSeqMisc0, 27, 1};
inline constexpr RegField kMcSeqMisc0Type = {kMcSeqMisc0, 28, 4};
inline constexpr std::uint32_t kMcSeqMisc1 = 0xA81;         // MC_SEQ_MISC1
// The memory's mode registers 0 and 1.
inline constexpr RegField kMcSeqMisc1Mr0 = {kMcSeqMisc1, 0, 16};
inline constexpr RegField kMcSeqMisc1Mr1 = {kMcSeqMisc1, 16, 16};
inline constexpr std::uint32_t kMcSeqReserveM = 0xA82;      // MC_SEQ_RESERVE_M
// The memory's mode register 2, and the flag of a strobe mode.
inline constexpr RegField kMcSeqReserveMMr2 = {kMcSeqReserveM, 0, 16};
inline constexpr RegField kMcSeqReserveMStrobeMode = {kMcSeqReserveM, 21, 1};
inline constexpr std::uint32_t kMcSeqMisc4 = 0xA8C;         // MC_SEQ_MISC4
// The memory's VREFD steps, given when the flag is set.
inline constexpr RegField kMcSeqMisc4VrefdGiven = {kMcSeqMisc4, 3, 1};
inline constexpr RegField kMcSeqMisc4VrefdLow = {kMcSeqMisc4, 4, 4};
inline constexpr RegField kMcSeqMisc4VrefdHigh = {kMcSeqMisc4, 8, 4};
inline constexpr std::uint32_t kMcSeqIoDebugIndex = 0xA91;  // MC_SEQ_IO_DEBUG_INDEX
inline constexpr std::uint32_t kMcSeqIoDebugData = 0xA92;   // MC_SEQ_IO_DEBUG_DATA
inline constexpr std::uint32_t kMcSeqByteRemapD0 = 0xA93;   // MC_SEQ_BYTE_REMAP_D0
inline constexpr std::uint32_t kMcSeqByteRemapD1 = 0xA94;   // MC_SEQ_BYTE_REMAP_D1
inline constexpr std::uint32_t kMcSeqMisc5 = 0xA95;         // MC_SEQ_MISC5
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
inline constexpr std::uint32_t kMcSeqCg = 0xA9A;            // MC_SEQ_CG
inline constexpr RegField kMcSeqCgClockCode = {kMcSeqCg, 24, 4};
inline constexpr std::uint32_t kMcSeqRasTimingLp = 0xA9B;   // MC_SEQ_RAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqCasTimingLp = 0xA9C;   // MC_SEQ_CAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqWrCtlD0Lp = 0xA9F;     // MC_SEQ_WR_CTL_D0_LP
inline constexpr std::uint32_t kMcSeqBitRemapD0 = 0xAA3;
inline constexpr std::uint32_t kMcSeqIoReserveD0 = 0xAB7;    // MC_SEQ_IO_RESERVE_D0
// The strobe VREF: its level select and the two bits that both enable it.
inline constexpr RegField kMcSeqIoReserveD0StrobeVrefLevel = {kMcSeqIoReserveD0, 0, 2};
inline constexpr RegField kMcSeqIoReserveD0StrobeVref = {kMcSeqIoReserveD0, 4, 1};
inline constexpr RegField kMcSeqIoReserveD0StrobeVref2 = {kMcSeqIoReserveD0, 12, 1};
inline constexpr std::uint32_t kMcSeqIoReserveD1 = 0xAB8;    // MC_SEQ_IO_RESERVE_D1
inline constexpr std::uint32_t kMcImpCntl1 = 0xAB9;          // MC_IMP_CNTL_1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D0 = 0xADF;  // MC_IO_RXCNTL1_DPHY0_D0
inline constexpr std::uint32_t kMcSeqWriteEdcReferencesD0 = 0xAD9;  // MC_SEQ_PERF_SEQ_CNT_C_I0
inline constexpr std::uint32_t kMcSeqWriteEdcReferencesD1 = 0xADA;  // MC_SEQ_PERF_SEQ_CNT_C_I1
inline constexpr std::uint32_t kMcSeqWriteEdcD0 = 0xADB;
inline constexpr std::uint32_t kMcSeqWriteEdcD1 = 0xADC;
inline constexpr std::uint32_t kMcReadDllControl = 0xAE8;
inline constexpr std::uint32_t kMcReadDllOff = 0xAE9;
inline constexpr std::uint32_t kMcSeqPerfControl2 = 0xAFD;
inline constexpr std::uint32_t kMcXbarTwochan = 0xC8C;  // MC_XBAR_TWOCHAN
inline constexpr std::uint32_t kMcMemorySize = 0x150A;
inline constexpr RegField kMcMemorySizeMb = {kMcMemorySize, 20, 12};
// The registers whose bits 3:0 are a board's configuration (the second one's on the Gorvale
// generation).
inline constexpr std::uint32_t kBoardConfigurationA = 0x190B;
inline constexpr std::uint32_t kBoardConfigurationB = 0x194B;

// MC_IO_DEBUG words, reached by index through kMcSeqIoDebugIndex and kMcSeqIoDebugData; the
// D1 word of a D0 one is 0x10 further on.
inline constexpr std::uint32_t kMcIoDebugOffsets = 0x001;
// The odd channel's offsets.
inline constexpr std::uint32_t kMcIoDebugOddOffsets = 0x009;  // MC_IO_DEBUG_UP_9
// Bit 1: DRAMs 16 bits wide (two to a channel), else 32.
inline constexpr std::uint32_t kMcIoDebugDeviceWidth = 0x00B;  // MC_IO_DEBUG_UP_11
// The training microcode's version.
inline constexpr std::uint32_t kMcIoDebugUcodeVersion = 0x09F;  // MC_IO_DEBUG_UP_159
inline constexpr std::uint32_t kMcIoDebugDdr3OfscalD0 = 0x0E8;  // of DDR3 parts
inline constexpr std::uint32_t kMcIoDebugEdcOfscalD0 = 0x0E9;   // MC_IO_DEBUG_EDC_OFSCAL_D0
inline constexpr std::uint32_t kMcIoDebugEdcOffsetCalD0 = 0x0EA;
inline constexpr RegField kMcIoDebugEdcOffsetCalD0Mode = {kMcIoDebugEdcOffsetCalD0, 4, 2};
inline constexpr std::uint32_t kMcIoDebugDqRxphaseD0 = 0x100;
inline constexpr RegField kMcIoDebugDqRxphaseD0Byte0 = {kMcIoDebugDqRxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugDbiRxphaseD0 = 0x108;
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseD0 = 0x109;  // MC_IO_DEBUG_EDC_RXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseWordD0 = 0x10A;
inline constexpr RegField kMcIoDebugEdcRxphaseWordD0Low = {kMcIoDebugEdcRxphaseWordD0, 0, 4};
inline constexpr RegField kMcIoDebugEdcRxphaseWordD0Byte0 = {kMcIoDebugEdcRxphaseWordD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugDqTxphaseD0 = 0x120;
inline constexpr RegField kMcIoDebugDqTxphaseD0Byte0 = {kMcIoDebugDqTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugDbiTxphaseD0 = 0x128;    // MC_IO_DEBUG_DBI_TXPHASE_D0
inline constexpr RegField kMcIoDebugDbiTxphaseD0Byte0 = {kMcIoDebugDbiTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugEdcTxphaseD0 = 0x129;    // MC_IO_DEBUG_EDC_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD0 = 0x12A;    // MC_IO_DEBUG_WCK_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugCkTxphaseD0 = 0x12B;     // MC_IO_DEBUG_CK_TXPHASE_D0
inline constexpr RegField kMcIoDebugCkTxphaseD0Byte0 = {kMcIoDebugCkTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugAddrlTxphaseD0 = 0x12C;  // MC_IO_DEBUG_ADDRL_TXPHASE_D0
inline constexpr RegField kMcIoDebugAddrlTxphaseD0Byte0 = {kMcIoDebugAddrlTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugAddrhTxphaseD0 = 0x12D;  // MC_IO_DEBUG_ADDRH_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugAcmdTxphaseD0 = 0x12E;   // MC_IO_DEBUG_ACMD_TXPHASE_D0
inline constexpr RegField kMcIoDebugAcmdTxphaseD0Byte0 = {kMcIoDebugAcmdTxphaseD0, 0, 8};
inline constexpr std::uint32_t kMcIoDebugCmdTxphaseD0 = 0x12F;    // MC_IO_DEBUG_CMD_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD1 = 0x13A;    // MC_IO_DEBUG_WCK_TXPHASE_D1
inline constexpr std::uint32_t kMcIoDebugD1 = 0x10;

}  // namespace pravik::mc::sorlen_regs
