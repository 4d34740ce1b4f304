// The Yarrel memory-controller control's training dumps, FA status and sequencer register dump:
// a row for each register with a column for each MCD, each value read after the MCD's DCT is
// selected.
#include <cstdio>
#include <initializer_list>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

using namespace pravik::mc::fields;

// The name this control gives the shared code. DumpRegisters and DumpSeqRegisters both pass this
// one constant, so all the dumps carry the same name.
constexpr char kControl[] = "CYarrelMcControl";
// The number of MCDs, passed to the register dumps and to both halves of the FA status text. It is
// a fixed count, while the channel count in CheckFAStatus is asked of the controller at run time.
constexpr std::uint32_t kMcds = 4;

// The DCTs as the shared dumps reach them: the sequencer registers that the discrete memory
// controllers have from MM dword 0xA00 up are the DCT's function 2 registers from 0xC00 up.
class SequencerPort final : public CMcToolPort {
public:
    // Only binds the reference. Making a port touches no register, so each dump can make its own
    // on the stack and drop it when it returns.
    explicit SequencerPort(CYarrelDramController& dct) : m_dct(dct) {}

    std::uint32_t ToolRead(std::uint32_t reg) override
    {
        // The shared code passes the register number of a discrete memory controller, so it has to
        // be turned into a function 2 offset before the read. A caller that already holds a
        // function 2 offset must go to ReadF2 directly, as the rows from SequencerRows do, or the
        // offset would be translated twice.
        return m_dct.ReadF2(f2::SequencerOffset(reg));
    }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override
    {
        // Uses the same translation as ToolRead, so a read, change and write back with one
        // register number stays on one register.
        m_dct.WriteF2(f2::SequencerOffset(reg), value);
    }
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override
    {
        // An IO debug index is not a sequencer register number, so it goes to the controller as it
        // is, without SequencerOffset.
        return m_dct.ToolReadIoDebug(index);
    }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        m_dct.ToolWriteIoDebug(index, value);
    }
    // The selection lives in the controller and not in the port, so it also decides what code
    // reads when it calls the same controller without going through the port. The sequencer dump
    // depends on this: the port selects the MCD, and the row readers then call ReadF2 themselves.
    void ToolSelectMcd(std::uint32_t mcd) override { m_dct.ToolSelectMcd(mcd); }
    void ToolSelectAllMcds() override { m_dct.ToolSelectAllMcds(); }
    // The port has no field for the saved selection; the controller does the saving and the
    // restoring. The shared code can therefore save, walk over the MCDs and restore through the
    // port, and the port stays a plain forwarder.
    void ToolSaveSelection() override { m_dct.ToolSaveSelection(); }
    void ToolRestoreSelection() override { m_dct.ToolRestoreSelection(); }
    // This is the controller's ToolChannelCount, a different call from the ChannelCount that
    // CheckFAStatus makes.
    std::uint32_t ToolChannelCount() override { return m_dct.ToolChannelCount(); }
    void ToolDelay(std::uint32_t microseconds) override { m_dct.ToolDelay(microseconds); }

private:
    // Not owned. The controller must outlive the port, which holds here because each port is a
    // local of a CYarrelMcControl method and refers to that object's own m_dct.
    CYarrelDramController& m_dct;
};

// Sequencer registers at rising offsets from first, four bytes apart.
struct SequencerRun {
    // The function 2 offset of the first name, ready for ReadF2 with no translation. The offsets
    // of the other names follow from their place: in the run that starts at kMcBistCntl,
    // MC_BIST_EADDR is the fifth name and so is read at first + 16. Adding or dropping a name in
    // the middle of a run moves every later name to another register, and a gap in the offsets
    // needs a new run.
    std::uint32_t first;
    // An initializer_list does not own its strings' array. The arrays last as long as the program
    // because kSequencerRuns is a namespace-scope array of aggregates initialized with braces.
    // Giving SequencerRun a constructor that takes the list would end that, and the lists would
    // dangle once the table was built.
    std::initializer_list<const char*> names;
};

// In the order of the file, which is not that of the offsets.
const SequencerRun kSequencerRuns[] = {
    {f2::kMcSeqCntl3, {"MC_SEQ_CNTL_3",         "MC_SEQ_G5PDX_CTRL",      "MC_SEQ_G5PDX_CTRL_LP",
                       "MC_SEQ_G5PDX_CMD0",     "MC_SEQ_G5PDX_CMD0_LP",   "MC_SEQ_G5PDX_CMD1",
                       "MC_SEQ_G5PDX_CMD1_LP",  "MC_SEQ_SREG_READ",       "MC_SEQ_SREG_STATUS",
                       "MC_SEQ_PHYREG_BCAST",   "MC_SEQ_PMG_DVS_CTL",     "MC_SEQ_PMG_DVS_CTL_LP",
                       "MC_SEQ_PMG_DVS_CMD",    "MC_SEQ_PMG_DVS_CMD_LP",  "MC_SEQ_DLL_STBY",
                       "MC_SEQ_DLL_STBY_LP",    "MC_DLB_MISCCTRL0",       "MC_DLB_MISCCTRL1",
                       "MC_DLB_MISCCTRL2",      "MC_DLB_CONFIG0",         "MC_DLB_CONFIG1",
                       "MC_DLB_SETUP",          "MC_DLB_SETUPSWEEP",      "MC_DLB_SETUPFIFO",
                       "MC_DLB_WRITE_MASK",     "MC_DLB_STATUS",          "MC_DLB_STATUS_MISC0",
                       "MC_DLB_STATUS_MISC1",   "MC_DLB_STATUS_MISC2",    "MC_DLB_STATUS_MISC3",
                       "MC_DLB_STATUS_MISC4",   "MC_DLB_STATUS_MISC5",    "MC_DLB_STATUS_MISC6",
                       "MC_DLB_STATUS_MISC7",   "MC_SEQ_CNTL_MISC",       "MC_SEQ_DCT_CTRL",
                       "MC_SEQ_DCTFIFO_CTRL_D", "MC_SEQ_DCTFIFO_CTRL_D1", "MC_SEQ_PPT_DATA",
                       "MC_SEQ_PPT_CNTL0",      "MC_SEQ_PPT_CNTL1",       "MC_SEQ_PPT_CNTL2",
                       "MC_SEQ_PPT_DEBUG",      "MC_SEQ_DEBUG_0",         "MC_SEQ_DEBUG_1",
                       "MC_SEQ_DEBUG_2",        "MC_SEQ_DEBUG_3",         "MC_SEQ_DEBUG_4",
                       "MC_SEQ_DEBUG_5",        "MC_SEQ_DEBUG_6",         "MC_SEQ_DEBUG_7",
                       "MC_SEQ_DEBUG_8",        "MC_SEQ_DEBUG_9",         "MC_SEQ_DEBUG_10",
                       "MC_SEQ_DEBUG_11",       "MC_SEQ_DEBUG_12",        "MC_SEQ_DEBUG_13",
                       "MC_SEQ_DEBUG_14",       "MC_SEQ_DEBUG_15",        "MC_SEQ_DEBUG_16",
                       "MC_SEQ_DEBUG_17",       "MC_SEQ_DEBUG_18",        "MC_SEQ_DEBUG_19",
                       "MC_SEQ_DEBUG_20"}},
    {f2::kMcSeqCntl, {"MC_SEQ_CNTL"}},
    {f2::kMcSeqCntl2, {"MC_SEQ_CNTL_2"}},
    {f2::kMcSeqDram,
     {"MC_SEQ_DRAM", "MC_SEQ_DRAM_2", "MC_SEQ_RAS_TIMING", "MC_SEQ_CAS_TIMING",
      "MC_SEQ_MISC_TIMING", "MC_SEQ_MISC_TIMING2", "MC_SEQ_PMG_TIMING", "MC_SEQ_RD_CTL_D0",
      "MC_SEQ_RD_CTL_D1", "MC_SEQ_WR_CTL_D0", "MC_SEQ_WR_CTL_D1"}},
    {f2::kMcSeqWrCtl2, {"MC_SEQ_WR_CTL_2"}},
    {f2::kMcSeqCmd, {"MC_SEQ_CMD"}},
    {f2::kMcPmgCmdEmrs, {"MC_PMG_CMD_EMRS"}},
    {f2::kMcPmgCmdMrs, {"MC_PMG_CMD_MRS"}},
    {f2::kMcPmgCmdMrs1, {"MC_PMG_CMD_MRS1"}},
    {f2::kMcPmgCmdMrs2, {"MC_PMG_CMD_MRS2"}},
    {f2::kMcPmgCfg, {"MC_PMG_CFG"}},
    {f2::kMcPmgAutoCmd,
     {"MC_PMG_AUTO_CMD", "MC_PMG_AUTO_CFG", "MC_IMP_CNTL", "MC_IMP_DEBUG", "MC_IMP_STATUS"}},
    {f2::kMcImpDqStatus, {"MC_IMP_DQ_STATUS"}},
    {f2::kMcSeqWcdrCtrl,
     {"MC_SEQ_WCDR_CTRL", "MC_SEQ_TRAIN_WAKEUP_CNTL", "MC_SEQ_TRAIN_EDC_THRESHOLD"}},
    {f2::kMcSeqTrainEdcThreshold2, {"MC_SEQ_TRAIN_EDC_THRESHOLD2", "MC_SEQ_TRAIN_EDC_THRESHOLD3"}},
    {f2::kMcSeqTrainWakeupEdge,
     {"MC_SEQ_TRAIN_WAKEUP_EDGE", "MC_SEQ_TRAIN_WAKEUP_MASK", "MC_SEQ_TRAIN_CAPTURE",
      "MC_SEQ_TRAIN_WAKEUP_CLEAR", "MC_SEQ_TRAIN_TIMING", "MC_TRAIN_EDCCDR_R_D0",
      "MC_TRAIN_EDCCDR_R_D1", "MC_TRAIN_PRBSERR_0_D0", "MC_TRAIN_PRBSERR_1_D0"}},
    {f2::kMcTrainPrbserr2D0, {"MC_TRAIN_PRBSERR_2_D0"}},
    {f2::kMcTrainEdcStatusD0,
     {"MC_TRAIN_EDC_STATUS_D0", "MC_TRAIN_PRBSERR_0_D1", "MC_TRAIN_PRBSERR_1_D1"}},
    {f2::kMcTrainPrbserr2D1, {"MC_TRAIN_PRBSERR_2_D1"}},
    {f2::kMcTrainEdcStatusD1,
     {"MC_TRAIN_EDC_STATUS_D1", "MC_IO_TXCNTL_DPHY0_D0", "MC_IO_TXCNTL_DPHY1_D0",
      "MC_IO_TXCNTL_APHY_D0", "MC_IO_RXCNTL_DPHY0_D0"}},
    {f2::kMcIoRxcntl1Dphy0D0, {"MC_IO_RXCNTL1_DPHY0_D0"}},
    {f2::kMcIoRxcntlDphy1D0, {"MC_IO_RXCNTL_DPHY1_D0"}},
    {f2::kMcIoRxcntl1Dphy1D0, {"MC_IO_RXCNTL1_DPHY1_D0"}},
    {f2::kMcIoDphyStrCntlD0, {"MC_IO_DPHY_STR_CNTL_D0"}},
    {f2::kMcIoAphyStrCntlD0, {"MC_IO_APHY_STR_CNTL_D0"}},
    {f2::kMcIoTxcntlDphy0D1,
     {"MC_IO_TXCNTL_DPHY0_D1", "MC_IO_TXCNTL_DPHY1_D1", "MC_IO_TXCNTL_APHY_D1",
      "MC_IO_RXCNTL_DPHY0_D1"}},
    {f2::kMcIoRxcntl1Dphy0D1, {"MC_IO_RXCNTL1_DPHY0_D1"}},
    {f2::kMcIoRxcntlDphy1D1, {"MC_IO_RXCNTL_DPHY1_D1"}},
    {f2::kMcIoRxcntl1Dphy1D1, {"MC_IO_RXCNTL1_DPHY1_D1"}},
    {f2::kMcIoDphyStrCntlD1, {"MC_IO_DPHY_STR_CNTL_D1"}},
    {f2::kMcIoAphyStrCntlD1, {"MC_IO_APHY_STR_CNTL_D1"}},
    {f2::kMcIoCdrcntlD0, {"MC_IO_CDRCNTL_D0"}},
    {f2::kMcIoCdrcntl1D0, {"MC_IO_CDRCNTL1_D0"}},
    {f2::kMcIoCdrcntl2D0, {"MC_IO_CDRCNTL2_D0"}},
    {f2::kMcIoCdrcntlD1, {"MC_IO_CDRCNTL_D1"}},
    {f2::kMcIoCdrcntl1D1, {"MC_IO_CDRCNTL1_D1"}},
    {f2::kMcIoCdrcntl2D1, {"MC_IO_CDRCNTL2_D1"}},
    {f2::kMcSeqFifoCtl,
     {"MC_SEQ_FIFO_CTL", "MC_SEQ_TXFRAMING_BYTE0_D0", "MC_SEQ_TXFRAMING_BYTE1_D0",
      "MC_SEQ_TXFRAMING_BYTE2_D0", "MC_SEQ_TXFRAMING_BYTE3_D0", "MC_SEQ_TXFRAMING_DBI_D0",
      "MC_SEQ_TXFRAMING_EDC_D0", "MC_SEQ_TXFRAMING_FCK_D0"}},
    {f2::kMcSeqTxframingByte0D1,
     {"MC_SEQ_TXFRAMING_BYTE0_D1",
      "MC_SEQ_TXFRAMING_BYTE1_D1",
      "MC_SEQ_TXFRAMING_BYTE2_D1",
      "MC_SEQ_TXFRAMING_BYTE3_D1",
      "MC_SEQ_TXFRAMING_DBI_D1",
      "MC_SEQ_TXFRAMING_EDC_D1",
      "MC_SEQ_TXFRAMING_FCK_D1",
      "MC_SEQ_RXFRAMING_BYTE0_D0",
      "MC_SEQ_RXFRAMING_BYTE1_D0",
      "MC_SEQ_RXFRAMING_BYTE2_D0",
      "MC_SEQ_RXFRAMING_BYTE3_D0",
      "MC_SEQ_RXFRAMING_DBI_D0",
      "MC_SEQ_RXFRAMING_EDC_D0",
      "MC_SEQ_RXFRAMING_BYTE0_D1",
      "MC_SEQ_RXFRAMING_BYTE1_D1",
      "MC_SEQ_RXFRAMING_BYTE2_D1",
      "MC_SEQ_RXFRAMING_BYTE3_D1",
      "MC_SEQ_RXFRAMING_DBI_D1",
      "MC_SEQ_RXFRAMING_EDC_D1",
      "MC_IO_PAD_CNTL",
      "MC_IO_PAD_CNTL_D0",
      "MC_IO_PAD_CNTL_D1",
      "MC_NPL_STATUS"}},
    {f2::kMcBistCmdCntl, {"MC_BIST_CMD_CNTL"}},
    {f2::kMcBistCntl,
     {"MC_BIST_CNTL", "MC_BIST_AUTO_CNTL", "MC_BIST_DIR_CNTL", "MC_BIST_SADDR", "MC_BIST_EADDR"}},
    {f2::kMcBistCmpCntl, {"MC_BIST_CMP_CNTL"}},
    {f2::kMcBistCmpCntl2, {"MC_BIST_CMP_CNTL_2"}},
    {f2::kMcBistDataWord0,
     {"MC_BIST_DATA_WORD0",  "MC_BIST_DATA_WORD1",    "MC_BIST_DATA_WORD2",  "MC_BIST_DATA_WORD3",
      "MC_BIST_DATA_WORD4",  "MC_BIST_DATA_WORD5",    "MC_BIST_DATA_WORD6",  "MC_BIST_DATA_WORD7",
      "MC_BIST_DATA_MASK",   "MC_BIST_MISMATCH_ADDR", "MC_BIST_RDATA_WORD0", "MC_BIST_RDATA_WORD1",
      "MC_BIST_RDATA_WORD2", "MC_BIST_RDATA_WORD3",   "MC_BIST_RDATA_WORD4", "MC_BIST_RDATA_WORD5",
      "MC_BIST_RDATA_WORD6", "MC_BIST_RDATA_WORD7",   "MC_BIST_RDATA_MASK",  "MC_BIST_RDATA_EDC"}},
    {f2::kMcSeqPerfCntl, {"MC_SEQ_PERF_CNTL"}},
    {f2::kMcSeqPerfCntl1, {"MC_SEQ_PERF_CNTL_1"}},
    {f2::kMcSeqPerfSeqCtl,
     {"MC_SEQ_PERF_SEQ_CTL", "MC_SEQ_PERF_SEQ_CNT_A_I0", "MC_SEQ_PERF_SEQ_CNT_A_I1",
      "MC_SEQ_PERF_SEQ_CNT_B_I0", "MC_SEQ_PERF_SEQ_CNT_B_I1"}},
    {f2::kMcSeqPerfSeqCntCI0,
     {"MC_SEQ_PERF_SEQ_CNT_C_I0", "MC_SEQ_PERF_SEQ_CNT_C_I1", "MC_SEQ_PERF_SEQ_CNT_D_I0",
      "MC_SEQ_PERF_SEQ_CNT_D_I1"}},
    {f2::kMcSeqStatusM, {"MC_SEQ_STATUS_M"}},
    {f2::kMcSeqStatusS, {"MC_SEQ_STATUS_S"}},
    {f2::kMcSeqVendorIdI0,
     {"MC_SEQ_VENDOR_ID_I0", "MC_SEQ_VENDOR_ID_I1", "MC_SEQ_MISC0", "MC_SEQ_MISC1"}},
    {f2::kMcSeqReserve0S, {"MC_SEQ_RESERVE_0_S", "MC_SEQ_RESERVE_1_S"}},
    {f2::kMcSeqReserveM, {"MC_SEQ_RESERVE_M"}},
    {f2::kMcSeqIoReserveD0, {"MC_SEQ_IO_RESERVE_D0", "MC_SEQ_IO_RESERVE_D1"}},
    {f2::kMcSeqSupCntl, {"MC_SEQ_SUP_CNTL", "MC_SEQ_SUP_PGM"}},
    {f2::kMcSeqSupGp0Stat, {"MC_SEQ_SUP_GP0_STAT", "MC_SEQ_SUP_GP1_STAT"}},
    {f2::kMcSeqSupGp2Stat,
     {"MC_SEQ_SUP_GP2_STAT", "MC_SEQ_SUP_GP3_STAT", "MC_SEQ_SUP_IR_STAT", "MC_SEQ_SUP_DEC_STAT",
      "MC_SEQ_SUP_PGM_STAT", "MC_SEQ_SUP_R_PGM", "MC_SEQ_MISC3", "MC_SEQ_MISC4"}},
    {f2::kMcSeqMisc5, {"MC_SEQ_MISC5", "MC_SEQ_MISC6"}},
    {f2::kMcSeqMisc7, {"MC_SEQ_MISC7"}},
    {f2::kMcSeqMisc8, {"MC_SEQ_MISC8"}},
    {f2::kMcSeqMisc9, {"MC_SEQ_MISC9"}},
    {f2::kMcSeqCg, {"MC_SEQ_CG"}},
    {f2::kMcSeqByteRemapD0, {"MC_SEQ_BYTE_REMAP_D0", "MC_SEQ_BYTE_REMAP_D1"}},
    {f2::kMcSeqBitRemapB0D0,
     {"MC_SEQ_BIT_REMAP_B0_D0", "MC_SEQ_BIT_REMAP_B1_D0", "MC_SEQ_BIT_REMAP_B2_D0",
      "MC_SEQ_BIT_REMAP_B3_D0", "MC_SEQ_BIT_REMAP_B0_D1", "MC_SEQ_BIT_REMAP_B1_D1",
      "MC_SEQ_BIT_REMAP_B2_D1", "MC_SEQ_BIT_REMAP_B3_D1"}},
    {f2::kMcSeqRasTimingLp,
     {"MC_SEQ_RAS_TIMING_LP", "MC_SEQ_CAS_TIMING_LP", "MC_SEQ_MISC_TIMING_LP",
      "MC_SEQ_MISC_TIMING2_LP"}},
    {f2::kMcSeqRdCtlD0Lp, {"MC_SEQ_RD_CTL_D0_LP", "MC_SEQ_RD_CTL_D1_LP"}},
    {f2::kMcSeqWrCtlD0Lp, {"MC_SEQ_WR_CTL_D0_LP", "MC_SEQ_WR_CTL_D1_LP"}},
    {f2::kMcSeqWrCtl2Lp, {"MC_SEQ_WR_CTL_2_LP"}},
    {f2::kMcSeqPmgCmdEmrsLp, {"MC_SEQ_PMG_CMD_EMRS_LP", "MC_SEQ_PMG_CMD_MRS_LP"}},
    {f2::kMcSeqPmgCmdMrs1Lp, {"MC_SEQ_PMG_CMD_MRS1_LP"}},
    {f2::kMcSeqPmgCmdMrs2Lp, {"MC_SEQ_PMG_CMD_MRS2_LP"}},
    {f2::kMcSeqPmgTimingLp, {"MC_SEQ_PMG_TIMING_LP"}},
    {f2::kMcSeqIoRword0,
     {"MC_SEQ_IO_RWORD0", "MC_SEQ_IO_RWORD1", "MC_SEQ_IO_RWORD2", "MC_SEQ_IO_RWORD3",
      "MC_SEQ_IO_RWORD4", "MC_SEQ_IO_RWORD5", "MC_SEQ_IO_RWORD6", "MC_SEQ_IO_RWORD7",
      "MC_SEQ_IO_RDBI", "MC_SEQ_IO_REDC"}},
    {f2::kMcSeqTcgCntl,
     {"MC_SEQ_TCG_CNTL", "MC_SEQ_TSM_CTRL", "MC_SEQ_TSM_GCNT", "MC_SEQ_TSM_OCNT", "MC_SEQ_TSM_NCNT",
      "MC_SEQ_TSM_BCNT", "MC_SEQ_TSM_FLAG", "MC_SEQ_TSM_UPDATE", "MC_SEQ_TSM_EDC",
      "MC_SEQ_TSM_DBI"}},
    {f2::kMcSeqTsmWcdr, {"MC_SEQ_TSM_WCDR"}},
    {f2::kMcSeqTsmMisc, {"MC_SEQ_TSM_MISC"}},
    {f2::kMcSeqTimerWr,
     {"MC_SEQ_TIMER_WR", "MC_SEQ_TIMER_RD", "MC_SEQ_DRAM_ERROR_INSERTION", "MC_PHY_TIMING_D0",
      "MC_PHY_TIMING_D1", "MC_PHY_TIMING_2"}},
    {f2::kMcSeqMpllOverride, {"MC_SEQ_MPLL_OVERRIDE"}},
    {f2::kMclkPwrmgtCntl,
     {"MCLK_PWRMGT_CNTL", "DLL_CNTL", "MPLL_SEQ_UCODE_1", "MPLL_SEQ_UCODE_2", "MPLL_CNTL_MODE",
      "MPLL_FUNC_CNTL", "MPLL_FUNC_CNTL_1", "MPLL_FUNC_CNTL_2", "MPLL_AD_FUNC_CNTL",
      "MPLL_DQ_FUNC_CNTL", "MPLL_TIME", "MPLL_SS1", "MPLL_SS2", "MPLL_CONTROL", "MPLL_AD_STATUS",
      "MPLL_DQ_0_0_STATUS", "MPLL_DQ_0_1_STATUS", "MPLL_DQ_1_0_STATUS", "MPLL_DQ_1_1_STATUS"}},
    {f2::kMcSeqPmgPgHwcntl,
     {"MC_SEQ_PMG_PG_HWCNTL", "MC_SEQ_PMG_PG_SWCNTL_0", "MC_SEQ_PMG_PG_SWCNTL_1"}},
    {f2::kMcSeqTsmDebugIndex, {"MC_SEQ_TSM_DEBUG_INDEX", "MC_SEQ_TSM_DEBUG_DATA"}},
    {f2::kMcSeqIoDebugIndex, {"MC_SEQ_IO_DEBUG_INDEX", "MC_SEQ_IO_DEBUG_DATA"}},
};

// Flattens the runs into one row for each name, keeping the table's order. No register is read
// here: each row carries a function that reads its register when the dump calls it, so the same
// row can give a different value for each selected MCD. The rows refer to dct and must not be used
// after it is gone.
pravik::mc::DumpRows SequencerRows(const CYarrelDramController& dct)
{
    pravik::mc::DumpRows rows;
    for (const SequencerRun& run : kSequencerRuns) {
        // Starts again from the run's own offset, so a wrong length in one run cannot shift the
        // registers of the next.
        std::uint32_t reg = run.first;
        for (const char* name : run.names) {
            // reg is captured by value because it moves on in the next line and ends with the
            // loop; by reference, the rows would lose their own offsets and be left with a dead
            // variable. dct is captured by reference so that the read sees the selection in force
            // at that moment.
            rows.push_back({name, [&dct, reg] { return dct.ReadF2(reg); }});
            reg += 4;
        }
    }
    // The list closes with an empty row that has no register behind it, so it is one longer than
    // the number of names.
    rows.push_back({});
    return rows;
}

}  // namespace

// The common path of the frame, phase and training dumps, which differ only in the kind they pass.
// The rows for a kind come from the shared code, which reaches the registers through the port.
bool CYarrelMcControl::DumpRegisters(pravik::mc::DumpKind kind)
{
    SequencerPort port(m_dct);
    // The namespace must be spelled out: inside the class, a plain DumpRegisters finds this
    // one-argument member and hides the shared function.
    return pravik::mc::DumpRegisters(kind, port, kMcds, kControl);
}

bool CYarrelMcControl::DumpFrameRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kFrame);
}

bool CYarrelMcControl::DumpPhaseRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kPhase);
}

bool CYarrelMcControl::DumpTrainingRegisters()
{
    return DumpRegisters(pravik::mc::DumpKind::kTraining);
}

// Unlike the other three dumps, this one supplies its own row list, since the offsets in
// kSequencerRuns belong to this DCT.
bool CYarrelMcControl::DumpSeqRegisters()
{
    SequencerPort port(m_dct);
    // The rows must be built on the same controller as the port. The port selects the MCD and the
    // rows read through m_dct, so with two different controllers the columns would not follow the
    // selection.
    const pravik::mc::DumpRows rows = SequencerRows(m_dct);
    return pravik::mc::WriteRegisterDump(
        port, {"mcregseq.log", rows, pravik::mc::kDumpNameColumn, kMcds, kControl});
}

// Gives the version as a number in code and, if the caller wants it, as text. There is no failure
// path: the result is true whatever the register holds.
bool CYarrelMcControl::GetMcUcodeVersion(std::uint32_t* code, char* text, std::size_t textSize)
{
    // Read once, so that all the parts of the version come from the same register value.
    const std::uint32_t word = m_dct.ReadIndexed(kMcIoDebugUcodeVersion);
    const std::uint32_t major = FieldOf(word, kMcIoDebugUcodeVersionHundreds);
    const std::uint32_t minor = FieldOf(word, kMcIoDebugUcodeVersionTens);
    // Joins the three fields as decimal digits: 2, 3 and 4 give 200 + 30 + 4 = 234. The digits
    // stay apart only while the lower two fields are below 10.
    pravik::mc::Put(code, 100 * major + 10 * minor + FieldOf(word, kMcIoDebugUcodeVersionOnes));
    // A caller that needs only the number can pass a null text or a zero size. Otherwise snprintf
    // writes at most textSize - 1 characters and a terminating zero, so a short buffer cuts the
    // text off but does not overflow.
    if (text != nullptr && textSize != 0) {
        std::snprintf(text, textSize, "%0.2f, %d",
                      static_cast<double>(static_cast<float>(major) / 100.0f),
                      static_cast<int>(minor));
    }
    return true;
}

// Builds the whole report as one string, the head first and the checks after it, and prints it in
// one call. The verdict comes back through ok, apart from the text.
bool CYarrelMcControl::CheckFAStatus()
{
    const std::uint32_t channels = m_dct.ChannelCount();
    SequencerPort port(m_dct);
    // The divisions are on integers and drop the remainder: 4 channels give 1 and 2, while 2
    // channels give 0 and 1.
    std::string text = pravik::mc::FaStatusHead({kMcds, channels / 3, true, channels / 2}) + "\n";
    bool ok = true;
    // The checks do two jobs in one call: they return the text to append and report the outcome
    // through ok, so the call is needed even if the text were not.
    text += pravik::mc::FaStatusChecks(port, kMcds, &ok);
    // Printed before the return and without looking at ok, so the report appears for a failed
    // status too.
    pravik::mc::PrintConsole(text);
    return ok;
}
