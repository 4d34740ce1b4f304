#pragma once

#include <cstdint>

// The registers of the Yarrel DRAM controller's selected DCT: byte offsets into the
// configuration space of its function 2 (0:18.2), not the dword indices of the memory-mapped
// controller registers. Each is named once here, after the name the hardware gives it (in the
// comment).
namespace pravik::mc::yarrel_f2 {

// The sequencer's timing, command and calibration registers.
inline constexpr std::uint32_t kMcSeqReserve0S = 0xC78;        // MC_SEQ_RESERVE_0_S
inline constexpr std::uint32_t kMcSeqDram = 0xC98;             // MC_SEQ_DRAM
inline constexpr std::uint32_t kMcSeqRasTiming = 0xCA0;        // MC_SEQ_RAS_TIMING
inline constexpr std::uint32_t kMcSeqCasTiming = 0xCA4;        // MC_SEQ_CAS_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming = 0xCA8;       // MC_SEQ_MISC_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming2 = 0xCAC;      // MC_SEQ_MISC_TIMING2
inline constexpr std::uint32_t kMcSeqPmgTiming = 0xCB0;        // MC_SEQ_PMG_TIMING
inline constexpr std::uint32_t kMcSeqWrCtlD0 = 0xCBC;          // MC_SEQ_WR_CTL_D0
inline constexpr std::uint32_t kMcSeqCmd = 0xCC4;              // MC_SEQ_CMD
inline constexpr std::uint32_t kMcImpCntl = 0xCD8;             // MC_IMP_CNTL
inline constexpr std::uint32_t kMcSeqTrainWakeupCntl = 0xCE8;  // MC_SEQ_TRAIN_WAKEUP_CNTL
inline constexpr std::uint32_t kMcSeqCasTimingLp = 0xE70;      // MC_SEQ_CAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqWrCtlD0Lp = 0xE7C;        // MC_SEQ_WR_CTL_D0_LP

// The IO pads of the two sub-channels.
inline constexpr std::uint32_t kMcIoTxcntlDphy0D0 = 0xD24;   // MC_IO_TXCNTL_DPHY0_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy1D0 = 0xD28;   // MC_IO_TXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoTxcntlAphyD0 = 0xD2C;    // MC_IO_TXCNTL_APHY_D0
inline constexpr std::uint32_t kMcIoRxcntlDphy0D0 = 0xD30;   // MC_IO_RXCNTL_DPHY0_D0
inline constexpr std::uint32_t kMcIoRxcntlDphy1D0 = 0xD34;   // MC_IO_RXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoDphyStrCntlD0 = 0xD38;   // MC_IO_DPHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy0D1 = 0xD3C;   // MC_IO_TXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy1D1 = 0xD40;   // MC_IO_TXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoTxcntlAphyD1 = 0xD44;    // MC_IO_TXCNTL_APHY_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy0D1 = 0xD48;   // MC_IO_RXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy1D1 = 0xD4C;   // MC_IO_RXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoDphyStrCntlD1 = 0xD50;   // MC_IO_DPHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcIoAphyStrCntlD0 = 0xE5C;   // MC_IO_APHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoAphyStrCntlD1 = 0xE60;   // MC_IO_APHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D0 = 0xF7C;  // MC_IO_RXCNTL1_DPHY0_D0
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D0 = 0xF80;  // MC_IO_RXCNTL1_DPHY1_D0
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D1 = 0xF84;  // MC_IO_RXCNTL1_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D1 = 0xF88;  // MC_IO_RXCNTL1_DPHY1_D1
inline constexpr std::uint32_t kMcIoPadCntl = 0xDCC;         // MC_IO_PAD_CNTL
inline constexpr std::uint32_t kMcIoPadCntlD0 = 0xDD0;       // MC_IO_PAD_CNTL_D0
inline constexpr std::uint32_t kMcIoPadCntlD1 = 0xDD4;       // MC_IO_PAD_CNTL_D1

// Framing, performance counters and status.
inline constexpr std::uint32_t kMcSeqFifoCtl = 0xD5C;           // MC_SEQ_FIFO_CTL
inline constexpr std::uint32_t kMcSeqTxframingByte0D0 = 0xD60;  // MC_SEQ_TXFRAMING_BYTE0_D0
inline constexpr std::uint32_t kMcSeqTxframingEdcD0 = 0xD74;    // MC_SEQ_TXFRAMING_EDC_D0
inline constexpr std::uint32_t kMcSeqPerfCntl = 0xDDC;          // MC_SEQ_PERF_CNTL
inline constexpr std::uint32_t kMcSeqPerfSeqCtl = 0xDE0;        // MC_SEQ_PERF_SEQ_CTL
inline constexpr std::uint32_t kMcSeqPerfSeqCntBI0 = 0xDEC;     // MC_SEQ_PERF_SEQ_CNT_B_I0
inline constexpr std::uint32_t kMcSeqPerfSeqCntBI1 = 0xDF0;     // MC_SEQ_PERF_SEQ_CNT_B_I1
inline constexpr std::uint32_t kMcSeqPerfSeqCntDI0 = 0xF6C;     // MC_SEQ_PERF_SEQ_CNT_D_I0
inline constexpr std::uint32_t kMcSeqPerfSeqCntDI1 = 0xF70;     // MC_SEQ_PERF_SEQ_CNT_D_I1
inline constexpr std::uint32_t kMcSeqStatusM = 0xDF4;           // MC_SEQ_STATUS_M

// The sequencer's miscellaneous registers and the IO-debug index/data pair.
inline constexpr std::uint32_t kMcSeqMisc0 = 0xE00;         // MC_SEQ_MISC0
inline constexpr std::uint32_t kMcSeqMisc1 = 0xE04;         // MC_SEQ_MISC1
inline constexpr std::uint32_t kMcSeqReserveM = 0xE08;      // MC_SEQ_RESERVE_M
inline constexpr std::uint32_t kMcSeqMisc4 = 0xE30;         // MC_SEQ_MISC4
inline constexpr std::uint32_t kMcSeqIoDebugIndex = 0xE44;  // MC_SEQ_IO_DEBUG_INDEX
inline constexpr std::uint32_t kMcSeqIoDebugData = 0xE48;   // MC_SEQ_IO_DEBUG_DATA
inline constexpr std::uint32_t kMcSeqMisc5 = 0xE54;         // MC_SEQ_MISC5
inline constexpr std::uint32_t kMcSeqMisc6 = 0xE58;         // MC_SEQ_MISC6
inline constexpr std::uint32_t kMcSeqMisc7 = 0xE64;         // MC_SEQ_MISC7
inline constexpr std::uint32_t kMcSeqCg = 0xE68;            // MC_SEQ_CG
inline constexpr std::uint32_t kMcPhyTiming2 = 0xF38;       // MC_PHY_TIMING_2
inline constexpr std::uint32_t kMcSeqMisc9 = 0xF9C;         // MC_SEQ_MISC9

// The memory clock's power management and DLL.
inline constexpr std::uint32_t kMclkPwrmgtCntl = 0xFA0;  // MCLK_PWRMGT_CNTL
inline constexpr std::uint32_t kDllCntl = 0xFA4;         // DLL_CNTL

}  // namespace pravik::mc::yarrel_f2
