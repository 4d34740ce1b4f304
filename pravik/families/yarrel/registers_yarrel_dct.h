#pragma once

#include <cstdint>

#include "pravik/families/shared/mc/mc_register_field.h"

// The registers of the Yarrel DRAM controller's selected DCT: byte offsets into the
// configuration space of its function 2 (0:18.2), not the dword indices of the memory-mapped
// controller registers. Each is named once here, after the name the hardware gives it (in the
// comment); the fields of a register follow it.
namespace pravik::mc::yarrel_f2 {

// The F2 offset at which the DCT shows a sequencer register of the discrete controllers, given
// by its MM dword index (MM 0xA00 is F2 0xC00).
constexpr std::uint32_t SequencerOffset(std::uint32_t dword)
{
    return (dword - 0x700) * 4;
}

// The sequencer's control and debug registers below the DCT's timing block, and the DCT's
// offset sync and EDC error injection.
inline constexpr std::uint32_t kMcSeqCntl3 = 0x600;  // MC_SEQ_CNTL_3
// The request of the DCT's offset sync (bit 14), its hold and its end bits.
inline constexpr std::uint32_t kOffsetSyncControl = 0x69C;
inline constexpr std::uint32_t kDctEdcInjection = 0xB40;
// The count of errors to inject and the injection's mode.
inline constexpr RegField kDctEdcInjectionCount = {kDctEdcInjection, 0, 20};
inline constexpr RegField kDctEdcInjectionMode = {kDctEdcInjection, 24, 2};

// The BIST engine.
inline constexpr std::uint32_t kMcBistCntl = 0xC14;       // MC_BIST_CNTL
inline constexpr std::uint32_t kMcBistDataWord0 = 0xC28;  // MC_BIST_DATA_WORD0
inline constexpr std::uint32_t kMcBistCmpCntl = 0xE34;    // MC_BIST_CMP_CNTL
inline constexpr std::uint32_t kMcBistCmdCntl = 0xE38;    // MC_BIST_CMD_CNTL
inline constexpr std::uint32_t kMcBistCmpCntl2 = 0xED8;   // MC_BIST_CMP_CNTL_2

// The sequencer's timing, command and calibration registers.
inline constexpr std::uint32_t kMcSeqReserve0S = 0xC78;        // MC_SEQ_RESERVE_0_S
inline constexpr std::uint32_t kMcSeqStatusS = 0xC80;          // MC_SEQ_STATUS_S
inline constexpr std::uint32_t kMcSeqMpllOverride = 0xC88;     // MC_SEQ_MPLL_OVERRIDE
inline constexpr std::uint32_t kMcSeqCntl = 0xC94;             // MC_SEQ_CNTL
inline constexpr std::uint32_t kMcSeqDram = 0xC98;             // MC_SEQ_DRAM
inline constexpr std::uint32_t kMcSeqRasTiming = 0xCA0;        // MC_SEQ_RAS_TIMING
inline constexpr std::uint32_t kMcSeqCasTiming = 0xCA4;        // MC_SEQ_CAS_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming = 0xCA8;       // MC_SEQ_MISC_TIMING
inline constexpr std::uint32_t kMcSeqMiscTiming2 = 0xCAC;      // MC_SEQ_MISC_TIMING2
inline constexpr std::uint32_t kMcSeqPmgTiming = 0xCB0;        // MC_SEQ_PMG_TIMING
inline constexpr std::uint32_t kMcSeqWrCtlD0 = 0xCBC;          // MC_SEQ_WR_CTL_D0
inline constexpr std::uint32_t kMcSeqCmd = 0xCC4;              // MC_SEQ_CMD
// Set, it issues the mode-register word in the low half.
inline constexpr RegField kMcSeqCmdIssue = {kMcSeqCmd, 16, 1};
inline constexpr std::uint32_t kMcSeqSupCntl = 0xCC8;          // MC_SEQ_SUP_CNTL
inline constexpr std::uint32_t kMcPmgAutoCmd = 0xCD0;          // MC_PMG_AUTO_CMD
inline constexpr std::uint32_t kMcImpCntl = 0xCD8;             // MC_IMP_CNTL
// Set while the impedance calibration runs.
inline constexpr RegField kMcImpCntlCalibrating = {kMcImpCntl, 31, 1};
inline constexpr std::uint32_t kMcSeqWcdrCtrl = 0xCE4;         // MC_SEQ_WCDR_CTRL
inline constexpr std::uint32_t kMcSeqTrainWakeupCntl = 0xCE8;  // MC_SEQ_TRAIN_WAKEUP_CNTL
inline constexpr std::uint32_t kMcSeqTrainWakeupEdge = 0xCF0;  // MC_SEQ_TRAIN_WAKEUP_EDGE
inline constexpr std::uint32_t kMcTrainEdcStatusD0 = 0xD14;    // MC_TRAIN_EDC_STATUS_D0
inline constexpr std::uint32_t kMcTrainEdcStatusD1 = 0xD20;    // MC_TRAIN_EDC_STATUS_D1
inline constexpr std::uint32_t kMcPmgCmdEmrs = 0xE0C;          // MC_PMG_CMD_EMRS
inline constexpr std::uint32_t kMcPmgCfg = 0xE10;              // MC_PMG_CFG
inline constexpr std::uint32_t kMcSeqSupGp2Stat = 0xE14;       // MC_SEQ_SUP_GP2_STAT
inline constexpr std::uint32_t kMcSeqSupGp0Stat = 0xE3C;       // MC_SEQ_SUP_GP0_STAT
inline constexpr std::uint32_t kMcSeqRasTimingLp = 0xE6C;      // MC_SEQ_RAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqCasTimingLp = 0xE70;      // MC_SEQ_CAS_TIMING_LP
inline constexpr std::uint32_t kMcSeqWrCtlD0Lp = 0xE7C;        // MC_SEQ_WR_CTL_D0_LP
inline constexpr std::uint32_t kMcSeqPmgCmdEmrsLp = 0xE84;     // MC_SEQ_PMG_CMD_EMRS_LP
inline constexpr std::uint32_t kMcPmgCmdMrs = 0xEAC;           // MC_PMG_CMD_MRS
inline constexpr std::uint32_t kMcSeqIoRword0 = 0xEB0;         // MC_SEQ_IO_RWORD0
inline constexpr std::uint32_t kMcSeqPmgPgHwcntl = 0xEE4;      // MC_SEQ_PMG_PG_HWCNTL
inline constexpr std::uint32_t kMcImpDqStatus = 0xEF0;         // MC_IMP_DQ_STATUS
inline constexpr std::uint32_t kMcSeqTcgCntl = 0xEF4;          // MC_SEQ_TCG_CNTL
inline constexpr std::uint32_t kMcSeqRdCtlD0Lp = 0xF1C;        // MC_SEQ_RD_CTL_D0_LP
inline constexpr std::uint32_t kMcSeqTimerWr = 0xF24;          // MC_SEQ_TIMER_WR
inline constexpr std::uint32_t kMcSeqTsmDebugIndex = 0xF3C;    // MC_SEQ_TSM_DEBUG_INDEX
inline constexpr std::uint32_t kMcPmgCmdMrs1 = 0xF44;          // MC_PMG_CMD_MRS1
inline constexpr std::uint32_t kMcSeqPmgCmdMrs1Lp = 0xF48;     // MC_SEQ_PMG_CMD_MRS1_LP
inline constexpr std::uint32_t kMcSeqPmgTimingLp = 0xF4C;      // MC_SEQ_PMG_TIMING_LP
inline constexpr std::uint32_t kMcSeqCntl2 = 0xF50;            // MC_SEQ_CNTL_2
inline constexpr std::uint32_t kMcSeqWrCtl2 = 0xF54;           // MC_SEQ_WR_CTL_2
inline constexpr std::uint32_t kMcSeqWrCtl2Lp = 0xF58;         // MC_SEQ_WR_CTL_2_LP
inline constexpr std::uint32_t kMcPmgCmdMrs2 = 0xF5C;          // MC_PMG_CMD_MRS2
inline constexpr std::uint32_t kMcSeqPmgCmdMrs2Lp = 0xF60;     // MC_SEQ_PMG_CMD_MRS2_LP
inline constexpr std::uint32_t kMcSeqTsmWcdr = 0xF8C;          // MC_SEQ_TSM_WCDR
inline constexpr std::uint32_t kMcSeqTsmMisc = 0xF98;          // MC_SEQ_TSM_MISC
inline constexpr std::uint32_t kMcTrainPrbserr2D0 = 0xFEC;     // MC_TRAIN_PRBSERR_2_D0
inline constexpr std::uint32_t kMcTrainPrbserr2D1 = 0xFF0;     // MC_TRAIN_PRBSERR_2_D1
inline constexpr std::uint32_t kMcSeqTrainEdcThreshold2 = 0xFF8;  // MC_SEQ_TRAIN_EDC_THRESHOLD2

// The IO pads of the two sub-channels.
inline constexpr std::uint32_t kMcIoTxcntlDphy0D0 = 0xD24;   // MC_IO_TXCNTL_DPHY0_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy1D0 = 0xD28;   // MC_IO_TXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoTxcntlAphyD0 = 0xD2C;    // MC_IO_TXCNTL_APHY_D0
inline constexpr std::uint32_t kMcIoRxcntlDphy0D0 = 0xD30;   // MC_IO_RXCNTL_DPHY0_D0
// Set for the DDR3-style VREF of 50 or 70 %, without offsets or a read delay.
inline constexpr RegField kMcIoRxcntlDphy0D0Ddr3Vref = {kMcIoRxcntlDphy0D0, 7, 1};
// The low bits of the data and strobe VREF offsets, and the internal data VREF.
inline constexpr RegField kMcIoRxcntlDphy0D0DataOffset = {kMcIoRxcntlDphy0D0, 8, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0StrobeOffset = {kMcIoRxcntlDphy0D0, 12, 4};
inline constexpr RegField kMcIoRxcntlDphy0D0InternalVref = {kMcIoRxcntlDphy0D0, 16, 1};
// The read delay and its top bit.
inline constexpr RegField kMcIoRxcntlDphy0D0ReadDelay = {kMcIoRxcntlDphy0D0, 20, 3};
inline constexpr RegField kMcIoRxcntlDphy0D0ReadDelayTop = {kMcIoRxcntlDphy0D0, 28, 1};
inline constexpr std::uint32_t kMcIoRxcntlDphy1D0 = 0xD34;   // MC_IO_RXCNTL_DPHY1_D0
inline constexpr std::uint32_t kMcIoDphyStrCntlD0 = 0xD38;   // MC_IO_DPHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoTxcntlDphy0D1 = 0xD3C;   // MC_IO_TXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoTxcntlDphy1D1 = 0xD40;   // MC_IO_TXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoTxcntlAphyD1 = 0xD44;    // MC_IO_TXCNTL_APHY_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy0D1 = 0xD48;   // MC_IO_RXCNTL_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntlDphy1D1 = 0xD4C;   // MC_IO_RXCNTL_DPHY1_D1
inline constexpr std::uint32_t kMcIoDphyStrCntlD1 = 0xD50;   // MC_IO_DPHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcIoCdrcntlD0 = 0xD54;       // MC_IO_CDRCNTL_D0
inline constexpr std::uint32_t kMcIoCdrcntlD1 = 0xD58;       // MC_IO_CDRCNTL_D1
inline constexpr std::uint32_t kMcIoAphyStrCntlD0 = 0xE5C;   // MC_IO_APHY_STR_CNTL_D0
inline constexpr std::uint32_t kMcIoAphyStrCntlD1 = 0xE60;   // MC_IO_APHY_STR_CNTL_D1
inline constexpr std::uint32_t kMcIoCdrcntl1D0 = 0xF74;      // MC_IO_CDRCNTL1_D0
inline constexpr std::uint32_t kMcIoCdrcntl1D1 = 0xF78;      // MC_IO_CDRCNTL1_D1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D0 = 0xF7C;  // MC_IO_RXCNTL1_DPHY0_D0
// The top bits of the data and strobe VREF offsets, the VREF codes of data (in two copies) and
// strobe, the data offset in full, and the internal strobe and data VREF.
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataOffsetTop = {kMcIoRxcntl1Dphy0D0, 0, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataVref = {kMcIoRxcntl1Dphy0D0, 1, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0StrobeOffsetTop = {kMcIoRxcntl1Dphy0D0, 4, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0StrobeVref = {kMcIoRxcntl1Dphy0D0, 5, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataOffset = {kMcIoRxcntl1Dphy0D0, 8, 5};
inline constexpr RegField kMcIoRxcntl1Dphy0D0DataVrefCopy = {kMcIoRxcntl1Dphy0D0, 13, 3};
inline constexpr RegField kMcIoRxcntl1Dphy0D0InternalStrobeVref = {kMcIoRxcntl1Dphy0D0, 16, 1};
inline constexpr RegField kMcIoRxcntl1Dphy0D0InternalDataVref = {kMcIoRxcntl1Dphy0D0, 17, 1};
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D0 = 0xF80;  // MC_IO_RXCNTL1_DPHY1_D0
inline constexpr std::uint32_t kMcIoRxcntl1Dphy0D1 = 0xF84;  // MC_IO_RXCNTL1_DPHY0_D1
inline constexpr std::uint32_t kMcIoRxcntl1Dphy1D1 = 0xF88;  // MC_IO_RXCNTL1_DPHY1_D1
inline constexpr std::uint32_t kMcIoCdrcntl2D0 = 0xF90;      // MC_IO_CDRCNTL2_D0
inline constexpr std::uint32_t kMcIoCdrcntl2D1 = 0xF94;      // MC_IO_CDRCNTL2_D1
inline constexpr std::uint32_t kMcIoPadCntl = 0xDCC;         // MC_IO_PAD_CNTL
// Set when the pads take their delays Gray-coded.
inline constexpr RegField kMcIoPadCntlGrayCoded = {kMcIoPadCntl, 16, 1};
inline constexpr std::uint32_t kMcIoPadCntlD0 = 0xDD0;       // MC_IO_PAD_CNTL_D0
inline constexpr std::uint32_t kMcIoPadCntlD1 = 0xDD4;       // MC_IO_PAD_CNTL_D1

// Framing, performance counters and status.
inline constexpr std::uint32_t kMcSeqFifoCtl = 0xD5C;           // MC_SEQ_FIFO_CTL
inline constexpr std::uint32_t kMcSeqTxframingByte0D0 = 0xD60;  // MC_SEQ_TXFRAMING_BYTE0_D0
inline constexpr std::uint32_t kMcSeqTxframingEdcD0 = 0xD74;    // MC_SEQ_TXFRAMING_EDC_D0
inline constexpr std::uint32_t kMcSeqTxframingByte0D1 = 0xD80;  // MC_SEQ_TXFRAMING_BYTE0_D1
inline constexpr std::uint32_t kMcSeqPerfCntl = 0xDDC;          // MC_SEQ_PERF_CNTL
inline constexpr std::uint32_t kMcSeqPerfSeqCtl = 0xDE0;        // MC_SEQ_PERF_SEQ_CTL
inline constexpr std::uint32_t kMcSeqPerfSeqCntBI0 = 0xDEC;     // MC_SEQ_PERF_SEQ_CNT_B_I0
inline constexpr std::uint32_t kMcSeqPerfSeqCntBI1 = 0xDF0;     // MC_SEQ_PERF_SEQ_CNT_B_I1
inline constexpr std::uint32_t kMcSeqPerfSeqCntCI0 = 0xF64;     // MC_SEQ_PERF_SEQ_CNT_C_I0
inline constexpr std::uint32_t kMcSeqPerfSeqCntDI0 = 0xF6C;     // MC_SEQ_PERF_SEQ_CNT_D_I0
inline constexpr std::uint32_t kMcSeqPerfSeqCntDI1 = 0xF70;     // MC_SEQ_PERF_SEQ_CNT_D_I1
inline constexpr std::uint32_t kMcSeqPerfCntl1 = 0xFF4;         // MC_SEQ_PERF_CNTL_1
inline constexpr std::uint32_t kMcSeqStatusM = 0xDF4;           // MC_SEQ_STATUS_M
inline constexpr std::uint32_t kMcSeqVendorIdI0 = 0xDF8;        // MC_SEQ_VENDOR_ID_I0

// The sequencer's miscellaneous registers and the IO-debug index/data pair.
inline constexpr std::uint32_t kMcSeqMisc8 = 0xD7C;         // MC_SEQ_MISC8
inline constexpr std::uint32_t kMcSeqMisc0 = 0xE00;         // MC_SEQ_MISC0
// A status bit, and the memory type.
inline constexpr RegField kMcSeqMisc0Status = {kMcSeqMisc0, 5, 1};
inline constexpr RegField kMcSeqMisc0Type = {kMcSeqMisc0, 28, 4};
inline constexpr std::uint32_t kMcSeqMisc1 = 0xE04;         // MC_SEQ_MISC1
inline constexpr std::uint32_t kMcSeqReserveM = 0xE08;      // MC_SEQ_RESERVE_M
inline constexpr std::uint32_t kMcSeqMisc4 = 0xE30;         // MC_SEQ_MISC4
// The memory's mode register 6, in it its VREFD: internal when the flag is set, its offset (in
// two copies); then mode register 7, in it the flag of a VREFD of 50 % (else 70 %).
inline constexpr RegField kMcSeqMisc4Mr6 = {kMcSeqMisc4, 0, 16};
inline constexpr RegField kMcSeqMisc4VrefdGiven = {kMcSeqMisc4, 3, 1};
inline constexpr RegField kMcSeqMisc4VrefdLow = {kMcSeqMisc4, 4, 4};
inline constexpr RegField kMcSeqMisc4VrefdHigh = {kMcSeqMisc4, 8, 4};
inline constexpr RegField kMcSeqMisc4Mr7 = {kMcSeqMisc4, 16, 16};
inline constexpr RegField kMcSeqMisc4Vrefd50 = {kMcSeqMisc4, 23, 1};
inline constexpr std::uint32_t kMcSeqIoDebugIndex = 0xE44;  // MC_SEQ_IO_DEBUG_INDEX
inline constexpr std::uint32_t kMcSeqIoDebugData = 0xE48;   // MC_SEQ_IO_DEBUG_DATA
inline constexpr std::uint32_t kMcSeqByteRemapD0 = 0xE4C;   // MC_SEQ_BYTE_REMAP_D0
inline constexpr std::uint32_t kMcSeqMisc5 = 0xE54;         // MC_SEQ_MISC5
// The clock code from which the speed is high.
inline constexpr RegField kMcSeqMisc5SpeedThreshold = {kMcSeqMisc5, 4, 4};
inline constexpr std::uint32_t kMcSeqMisc6 = 0xE58;         // MC_SEQ_MISC6
inline constexpr std::uint32_t kMcSeqMisc7 = 0xE64;         // MC_SEQ_MISC7
// Set while the GDDR5 replay is off.
inline constexpr RegField kMcSeqMisc7ReplayOff = {kMcSeqMisc7, 26, 1};
inline constexpr std::uint32_t kMcSeqCg = 0xE68;            // MC_SEQ_CG
inline constexpr RegField kMcSeqCgClockCode = {kMcSeqCg, 24, 4};
inline constexpr std::uint32_t kMcSeqBitRemapB0D0 = 0xE8C;  // MC_SEQ_BIT_REMAP_B0_D0
inline constexpr std::uint32_t kMcSeqIoReserveD0 = 0xEDC;   // MC_SEQ_IO_RESERVE_D0
inline constexpr std::uint32_t kMcPhyTiming2 = 0xF38;       // MC_PHY_TIMING_2
// A status field.
inline constexpr RegField kMcPhyTiming2Status = {kMcPhyTiming2, 12, 4};
inline constexpr std::uint32_t kMcSeqMisc9 = 0xF9C;         // MC_SEQ_MISC9
// The outlier capture's state (4 when it is done) and its enable.
inline constexpr RegField kMcSeqMisc9CaptureState = {kMcSeqMisc9, 0, 4};
inline constexpr RegField kMcSeqMisc9CaptureEnable = {kMcSeqMisc9, 8, 1};

// The memory clock's power management and DLL.
inline constexpr std::uint32_t kMclkPwrmgtCntl = 0xFA0;  // MCLK_PWRMGT_CNTL
// Both clear while the read DLL is off.
inline constexpr RegField kMclkPwrmgtCntlReadDllOn = {kMclkPwrmgtCntl, 8, 2};
inline constexpr std::uint32_t kDllCntl = 0xFA4;         // DLL_CNTL
// Set while the read DLL is off.
inline constexpr RegField kDllCntlReadDllOff = {kDllCntl, 24, 2};

}  // namespace pravik::mc::yarrel_f2
