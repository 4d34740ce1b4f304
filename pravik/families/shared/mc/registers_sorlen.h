#pragma once

#include <cstdint>

// The registers (dword indices) of the memory controllers from the Sorlen generation on: the
// Sorlen, Fennic and Belgo parts, Orlin, Farvale, Gorvale, Varrow and the Yarrel DRAM controller
// keep them at the same places. Each is named once here, after the name the hardware gives it
// (in the comment); the registers whose name it does not give are named by what they hold.
namespace pravik::mc::sorlen_regs {

// The memory PLL and the clock's power management.
inline constexpr std::uint32_t kMemoryPllControl = 0x180;
inline constexpr std::uint32_t kMemoryPllFeedback = 0x182;
inline constexpr std::uint32_t kMclkPwrmgtCntl = 0x192;  // MCLK_PWRMGT_CNTL
// The status whose bits 13:8 are the memory controller's busy flags.
inline constexpr std::uint32_t kMcBusyStatus = 0x394;

inline constexpr std::uint32_t kMcConfig = 0x800;         // MC_CONFIG
inline constexpr std::uint32_t kMcSharedChmap = 0x801;    // MC_SHARED_CHMAP
inline constexpr std::uint32_t kMcSharedChremap = 0x802;  // MC_SHARED_CHREMAP
inline constexpr std::uint32_t kMcFrameBufferLocation = 0x809;
inline constexpr std::uint32_t kMcTileSelect = 0x828;
inline constexpr std::uint32_t kMcTrainingHold = 0x82B;
inline constexpr std::uint32_t kMcWriteDelayControl = 0x970;
inline constexpr std::uint32_t kMcReplayControl0 = 0x992;
inline constexpr std::uint32_t kMcReplayControl1 = 0x993;
inline constexpr std::uint32_t kMcPerfPairSelect = 0x9C6;
// Bit 0: GECC on.
inline constexpr std::uint32_t kMcGeccEnable = 0x9C9;
inline constexpr std::uint32_t kMcArbDebug = 0x9D5;  // MC_ARB_DEBUG
// The Gorvale generation on names MC_ARB_DEBUG MC_ARB_MISC2.
inline constexpr std::uint32_t kMcArbMisc2 = kMcArbDebug;
inline constexpr std::uint32_t kMcArbBankmap = 0x9D7;   // MC_ARB_BANKMAP
inline constexpr std::uint32_t kMcArbRamcfg = 0x9D8;    // MC_ARB_RAMCFG
inline constexpr std::uint32_t kMcArbDisplayClient = 0x9EB;
inline constexpr std::uint32_t kMcArbRfshRate = 0x9EC;  // MC_ARB_RFSH_RATE
inline constexpr std::uint32_t kMcArbReplay = 0x9F3;    // MC_ARB_REPLAY
inline constexpr std::uint32_t kMcArbPerfMonitorControl = 0x9F6;
inline constexpr std::uint32_t kMcArbPerfMonCntl1 = 0x9F7;  // MC_ARB_PERF_MON_CNTL1
inline constexpr std::uint32_t kMcArbPerfMonitorCount0 = 0x9F8;
inline constexpr std::uint32_t kMcArbPerfMonitorCount1 = 0x9F9;
inline constexpr std::uint32_t kMcSeqReserve0S = 0xA1E;    // MC_SEQ_RESERVE_0_S
inline constexpr std::uint32_t kMcSeqCntl = 0xA25;         // MC_SEQ_CNTL
inline constexpr std::uint32_t kMcSeqDram = 0xA26;         // MC_SEQ_DRAM
inline constexpr std::uint32_t kMcSeqRasTiming = 0xA28;    // MC_SEQ_RAS_TIMING
inline constexpr std::uint32_t kMcSeqCasTiming = 0xA29;    // MC_SEQ_CAS_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming = 0xA2A;   // MC_SEQ_MISC_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming2 = 0xA2B;  // MC_SEQ_MISC_TIMING2
inline constexpr std::uint32_t kMcSeqPmgTiming = 0xA2C;    // MC_SEQ_PMG_TIMING
inline constexpr std::uint32_t kMcSeqWrCtlD0 = 0xA2F;      // MC_SEQ_WR_CTL_D0
inline constexpr std::uint32_t kMcModeRegisterCommand = 0xA31;
inline constexpr std::uint32_t kMcSeqSupCntl = 0xA32;  // MC_SEQ_SUP_CNTL
inline constexpr std::uint32_t kMcImpCntl = 0xA36;     // MC_IMP_CNTL
inline constexpr std::uint32_t kMcSeqTrainStatus = 0xA3A;
inline constexpr std::uint32_t kMcIoTxcntlDphy0D0 = 0xA49;      // MC_IO_TXCNTL_DPHY0_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy1D0 = 0xA4A;      // MC_IO_TXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoTxcntlAphyD0 = 0xA4B;       // MC_IO_TXCNTL_APHY_D0
inline constexpr std::uint32_t kMcIoRxcntlDphy0D0 = 0xA4C;      // MC_IO_RXCNTL_DPHY0_D0
inline constexpr std::uint32_t kMcIoRxcntlDphy1D0 = 0xA4D;      // MC_IO_RXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoDphyStrCntlD0 = 0xA4E;      // MC_IO_DPHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy0D1 = 0xA4F;      // MC_IO_TXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy1D1 = 0xA50;      // MC_IO_TXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoTxcntlAphyD1 = 0xA51;       // MC_IO_TXCNTL_APHY_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy0D1 = 0xA52;      // MC_IO_RXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy1D1 = 0xA53;      // MC_IO_RXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoDphyStrCntlD1 = 0xA54;      // MC_IO_DPHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcSeqFifoCtl = 0xA57;           // MC_SEQ_FIFO_CTL
inline constexpr std::uint32_t kMcSeqTxframingByte0D0 = 0xA58;  // MC_SEQ_TXFRAMING_BYTE0_D0
inline constexpr std::uint32_t kMcSeqTxframingFckD0 = 0xA5D;    // MC_SEQ_TXFRAMING_FCK_D0
inline constexpr std::uint32_t kMcIoPadCntl = 0xA73;            // MC_IO_PAD_CNTL
inline constexpr std::uint32_t kMcIoPadCntlD0 = 0xA74;          // MC_IO_PAD_CNTL_D0
inline constexpr std::uint32_t kMcIoPadCntlD1 = 0xA75;          // MC_IO_PAD_CNTL_D1
inline constexpr std::uint32_t kMcSeqPerfCounterControl = 0xA77;
inline constexpr std::uint32_t kMcSeqPerfSeqCtl = 0xA78;  // MC_SEQ_PERF_SEQ_CTL
// The sequencer's counters of reads and of writes (D0; D1 follows each) and their EDC error
// counters (D0, D1).
inline constexpr std::uint32_t kMcSeqReadCountD0 = 0xA79;
inline constexpr std::uint32_t kMcSeqReadEdcD0 = 0xA7B;
inline constexpr std::uint32_t kMcSeqReadEdcD1 = 0xA7C;
inline constexpr std::uint32_t kMcTimingSet = 0xA7D;
inline constexpr std::uint32_t kMcCaptureD0 = 0xA7E;
inline constexpr std::uint32_t kMcSeqMisc0 = 0xA80;         // MC_SEQ_MISC0
inline constexpr std::uint32_t kMcSeqMisc1 = 0xA81;         // MC_SEQ_MISC1
inline constexpr std::uint32_t kMcSeqReserveM = 0xA82;      // MC_SEQ_RESERVE_M
inline constexpr std::uint32_t kMcSeqMisc4 = 0xA8C;         // MC_SEQ_MISC4
inline constexpr std::uint32_t kMcSeqIoDebugIndex = 0xA91;  // MC_SEQ_IO_DEBUG_INDEX
inline constexpr std::uint32_t kMcSeqIoDebugData = 0xA92;   // MC_SEQ_IO_DEBUG_DATA
inline constexpr std::uint32_t kMcSeqByteRemapD0 = 0xA93;   // MC_SEQ_BYTE_REMAP_D0
inline constexpr std::uint32_t kMcSeqByteRemapD1 = 0xA94;   // MC_SEQ_BYTE_REMAP_D1
inline constexpr std::uint32_t kMcSeqMisc5 = 0xA95;         // MC_SEQ_MISC5
inline constexpr std::uint32_t kMcSeqMisc6 = 0xA96;         // MC_SEQ_MISC6
inline constexpr std::uint32_t kMcIoAphyStrCntlD0 = 0xA97;  // MC_IO_APHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoAphyStrCntlD1 = 0xA98;  // MC_IO_APHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcSeqMisc7 = 0xA99;         // MC_SEQ_MISC7
inline constexpr std::uint32_t kMcSeqCg = 0xA9A;            // MC_SEQ_CG
inline constexpr std::uint32_t kMcSeqCasTimingLp = 0xA9C;   // MC_SEQ_CAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqWrCtlD0Lp = 0xA9F;     // MC_SEQ_WR_CTL_D0_LP
inline constexpr std::uint32_t kMcSeqBitRemapD0 = 0xAA3;
inline constexpr std::uint32_t kMcSeqIoReserveD0 = 0xAB7;    // MC_SEQ_IO_RESERVE_D0
inline constexpr std::uint32_t kMcSeqIoReserveD1 = 0xAB8;    // MC_SEQ_IO_RESERVE_D1
inline constexpr std::uint32_t kMcImpCntl1 = 0xAB9;          // MC_IMP_CNTL_1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D0 = 0xADF;  // MC_IO_RXCNTL1_DPHY0_D0
inline constexpr std::uint32_t kMcSeqWriteCountD0 = 0xAD9;
inline constexpr std::uint32_t kMcSeqWriteEdcD0 = 0xADB;
inline constexpr std::uint32_t kMcSeqWriteEdcD1 = 0xADC;
inline constexpr std::uint32_t kMcReadDllControl = 0xAE8;
inline constexpr std::uint32_t kMcReadDllOff = 0xAE9;
inline constexpr std::uint32_t kMcSeqPerfControl2 = 0xAFD;
inline constexpr std::uint32_t kMcXbarTwochan = 0xC8C;  // MC_XBAR_TWOCHAN
inline constexpr std::uint32_t kMcMemorySize = 0x150A;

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
inline constexpr std::uint32_t kMcIoDebugDqRxphaseD0 = 0x100;
inline constexpr std::uint32_t kMcIoDebugDbiRxphaseD0 = 0x108;
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseD0 = 0x109;  // MC_IO_DEBUG_EDC_RXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugEdcRxphaseWordD0 = 0x10A;
inline constexpr std::uint32_t kMcIoDebugDqTxphaseD0 = 0x120;
inline constexpr std::uint32_t kMcIoDebugDbiTxphaseD0 = 0x128;    // MC_IO_DEBUG_DBI_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugEdcTxphaseD0 = 0x129;    // MC_IO_DEBUG_EDC_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD0 = 0x12A;    // MC_IO_DEBUG_WCK_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugCkTxphaseD0 = 0x12B;     // MC_IO_DEBUG_CK_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugAddrlTxphaseD0 = 0x12C;  // MC_IO_DEBUG_ADDRL_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugAddrhTxphaseD0 = 0x12D;  // MC_IO_DEBUG_ADDRH_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugAcmdTxphaseD0 = 0x12E;   // MC_IO_DEBUG_ACMD_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugCmdTxphaseD0 = 0x12F;    // MC_IO_DEBUG_CMD_TXPHASE_D0
inline constexpr std::uint32_t kMcIoDebugWckTxphaseD1 = 0x13A;    // MC_IO_DEBUG_WCK_TXPHASE_D1
inline constexpr std::uint32_t kMcIoDebugD1 = 0x10;

}  // namespace pravik::mc::sorlen_regs
