// The Yarrel memory-controller control's training dumps, FA status and sequencer register dump:
// a row for each register with a column for each MCD, each value read after the MCD's DCT is
// selected.
#include <cstdio>
#include <initializer_list>

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_register_dumps.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

namespace {

using pravik::mc::Bits;
using pravik::mc::sorlen_regs::kMcIoDebugUcodeVersion;

constexpr char kControl[] = "CYarrelMcControl";
constexpr std::uint32_t kMcds = 4;

// The DCTs as the shared dumps reach them: the sequencer registers that the discrete memory
// controllers have from MM dword 0xA00 up are the DCT's function 2 registers from 0xC00 up.
class SequencerPort final : public CMcToolPort {
public:
    explicit SequencerPort(CYarrelDramController& dct) : m_dct(dct) {}

    std::uint32_t ToolRead(std::uint32_t reg) override { return m_dct.ReadF2(F2Offset(reg)); }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override
    {
        m_dct.WriteF2(F2Offset(reg), value);
    }
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override
    {
        return m_dct.ToolReadIoDebug(index);
    }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        m_dct.ToolWriteIoDebug(index, value);
    }
    void ToolSelectMcd(std::uint32_t mcd) override { m_dct.ToolSelectMcd(mcd); }
    void ToolSelectAllMcds() override { m_dct.ToolSelectAllMcds(); }
    void ToolSaveSelection() override { m_dct.ToolSaveSelection(); }
    void ToolRestoreSelection() override { m_dct.ToolRestoreSelection(); }
    std::uint32_t ToolChannelCount() override { return m_dct.ToolChannelCount(); }
    void ToolDelay(std::uint32_t microseconds) override { m_dct.ToolDelay(microseconds); }

private:
    static std::uint32_t F2Offset(std::uint32_t reg) { return (reg - 0x700) * 4; }

    CYarrelDramController& m_dct;
};

// Sequencer registers at rising offsets from first, four bytes apart.
struct SequencerRun {
    std::uint32_t first;
    std::initializer_list<const char*> names;
};

// In the order of the file, which is not that of the offsets.
const SequencerRun kSequencerRuns[] = {
    {0x600, {"MC_SEQ_CNTL_3",         "MC_SEQ_G5PDX_CTRL",      "MC_SEQ_G5PDX_CTRL_LP",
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
    {0xC94, {"MC_SEQ_CNTL"}},
    {0xF50, {"MC_SEQ_CNTL_2"}},
    {0xC98,
     {"MC_SEQ_DRAM", "MC_SEQ_DRAM_2", "MC_SEQ_RAS_TIMING", "MC_SEQ_CAS_TIMING",
      "MC_SEQ_MISC_TIMING", "MC_SEQ_MISC_TIMING2", "MC_SEQ_PMG_TIMING", "MC_SEQ_RD_CTL_D0",
      "MC_SEQ_RD_CTL_D1", "MC_SEQ_WR_CTL_D0", "MC_SEQ_WR_CTL_D1"}},
    {0xF54, {"MC_SEQ_WR_CTL_2"}},
    {0xCC4, {"MC_SEQ_CMD"}},
    {0xE0C, {"MC_PMG_CMD_EMRS"}},
    {0xEAC, {"MC_PMG_CMD_MRS"}},
    {0xF44, {"MC_PMG_CMD_MRS1"}},
    {0xF5C, {"MC_PMG_CMD_MRS2"}},
    {0xE10, {"MC_PMG_CFG"}},
    {0xCD0, {"MC_PMG_AUTO_CMD", "MC_PMG_AUTO_CFG", "MC_IMP_CNTL", "MC_IMP_DEBUG", "MC_IMP_STATUS"}},
    {0xEF0, {"MC_IMP_DQ_STATUS"}},
    {0xCE4, {"MC_SEQ_WCDR_CTRL", "MC_SEQ_TRAIN_WAKEUP_CNTL", "MC_SEQ_TRAIN_EDC_THRESHOLD"}},
    {0xFF8, {"MC_SEQ_TRAIN_EDC_THRESHOLD2", "MC_SEQ_TRAIN_EDC_THRESHOLD3"}},
    {0xCF0,
     {"MC_SEQ_TRAIN_WAKEUP_EDGE", "MC_SEQ_TRAIN_WAKEUP_MASK", "MC_SEQ_TRAIN_CAPTURE",
      "MC_SEQ_TRAIN_WAKEUP_CLEAR", "MC_SEQ_TRAIN_TIMING", "MC_TRAIN_EDCCDR_R_D0",
      "MC_TRAIN_EDCCDR_R_D1", "MC_TRAIN_PRBSERR_0_D0", "MC_TRAIN_PRBSERR_1_D0"}},
    {0xFEC, {"MC_TRAIN_PRBSERR_2_D0"}},
    {0xD14, {"MC_TRAIN_EDC_STATUS_D0", "MC_TRAIN_PRBSERR_0_D1", "MC_TRAIN_PRBSERR_1_D1"}},
    {0xFF0, {"MC_TRAIN_PRBSERR_2_D1"}},
    {0xD20,
     {"MC_TRAIN_EDC_STATUS_D1", "MC_IO_TXCNTL_DPHY0_D0", "MC_IO_TXCNTL_DPHY1_D0",
      "MC_IO_TXCNTL_APHY_D0", "MC_IO_RXCNTL_DPHY0_D0"}},
    {0xF7C, {"MC_IO_RXCNTL1_DPHY0_D0"}},
    {0xD34, {"MC_IO_RXCNTL_DPHY1_D0"}},
    {0xF80, {"MC_IO_RXCNTL1_DPHY1_D0"}},
    {0xD38, {"MC_IO_DPHY_STR_CNTL_D0"}},
    {0xE5C, {"MC_IO_APHY_STR_CNTL_D0"}},
    {0xD3C,
     {"MC_IO_TXCNTL_DPHY0_D1", "MC_IO_TXCNTL_DPHY1_D1", "MC_IO_TXCNTL_APHY_D1",
      "MC_IO_RXCNTL_DPHY0_D1"}},
    {0xF84, {"MC_IO_RXCNTL1_DPHY0_D1"}},
    {0xD4C, {"MC_IO_RXCNTL_DPHY1_D1"}},
    {0xF88, {"MC_IO_RXCNTL1_DPHY1_D1"}},
    {0xD50, {"MC_IO_DPHY_STR_CNTL_D1"}},
    {0xE60, {"MC_IO_APHY_STR_CNTL_D1"}},
    {0xD54, {"MC_IO_CDRCNTL_D0"}},
    {0xF74, {"MC_IO_CDRCNTL1_D0"}},
    {0xF90, {"MC_IO_CDRCNTL2_D0"}},
    {0xD58, {"MC_IO_CDRCNTL_D1"}},
    {0xF78, {"MC_IO_CDRCNTL1_D1"}},
    {0xF94, {"MC_IO_CDRCNTL2_D1"}},
    {0xD5C,
     {"MC_SEQ_FIFO_CTL", "MC_SEQ_TXFRAMING_BYTE0_D0", "MC_SEQ_TXFRAMING_BYTE1_D0",
      "MC_SEQ_TXFRAMING_BYTE2_D0", "MC_SEQ_TXFRAMING_BYTE3_D0", "MC_SEQ_TXFRAMING_DBI_D0",
      "MC_SEQ_TXFRAMING_EDC_D0", "MC_SEQ_TXFRAMING_FCK_D0"}},
    {0xD80,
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
    {0xE38, {"MC_BIST_CMD_CNTL"}},
    {0xC14,
     {"MC_BIST_CNTL", "MC_BIST_AUTO_CNTL", "MC_BIST_DIR_CNTL", "MC_BIST_SADDR", "MC_BIST_EADDR"}},
    {0xE34, {"MC_BIST_CMP_CNTL"}},
    {0xED8, {"MC_BIST_CMP_CNTL_2"}},
    {0xC28,
     {"MC_BIST_DATA_WORD0",  "MC_BIST_DATA_WORD1",    "MC_BIST_DATA_WORD2",  "MC_BIST_DATA_WORD3",
      "MC_BIST_DATA_WORD4",  "MC_BIST_DATA_WORD5",    "MC_BIST_DATA_WORD6",  "MC_BIST_DATA_WORD7",
      "MC_BIST_DATA_MASK",   "MC_BIST_MISMATCH_ADDR", "MC_BIST_RDATA_WORD0", "MC_BIST_RDATA_WORD1",
      "MC_BIST_RDATA_WORD2", "MC_BIST_RDATA_WORD3",   "MC_BIST_RDATA_WORD4", "MC_BIST_RDATA_WORD5",
      "MC_BIST_RDATA_WORD6", "MC_BIST_RDATA_WORD7",   "MC_BIST_RDATA_MASK",  "MC_BIST_RDATA_EDC"}},
    {0xDDC, {"MC_SEQ_PERF_CNTL"}},
    {0xFF4, {"MC_SEQ_PERF_CNTL_1"}},
    {0xDE0,
     {"MC_SEQ_PERF_SEQ_CTL", "MC_SEQ_PERF_SEQ_CNT_A_I0", "MC_SEQ_PERF_SEQ_CNT_A_I1",
      "MC_SEQ_PERF_SEQ_CNT_B_I0", "MC_SEQ_PERF_SEQ_CNT_B_I1"}},
    {0xF64,
     {"MC_SEQ_PERF_SEQ_CNT_C_I0", "MC_SEQ_PERF_SEQ_CNT_C_I1", "MC_SEQ_PERF_SEQ_CNT_D_I0",
      "MC_SEQ_PERF_SEQ_CNT_D_I1"}},
    {0xDF4, {"MC_SEQ_STATUS_M"}},
    {0xC80, {"MC_SEQ_STATUS_S"}},
    {0xDF8, {"MC_SEQ_VENDOR_ID_I0", "MC_SEQ_VENDOR_ID_I1", "MC_SEQ_MISC0", "MC_SEQ_MISC1"}},
    {0xC78, {"MC_SEQ_RESERVE_0_S", "MC_SEQ_RESERVE_1_S"}},
    {0xE08, {"MC_SEQ_RESERVE_M"}},
    {0xEDC, {"MC_SEQ_IO_RESERVE_D0", "MC_SEQ_IO_RESERVE_D1"}},
    {0xCC8, {"MC_SEQ_SUP_CNTL", "MC_SEQ_SUP_PGM"}},
    {0xE3C, {"MC_SEQ_SUP_GP0_STAT", "MC_SEQ_SUP_GP1_STAT"}},
    {0xE14,
     {"MC_SEQ_SUP_GP2_STAT", "MC_SEQ_SUP_GP3_STAT", "MC_SEQ_SUP_IR_STAT", "MC_SEQ_SUP_DEC_STAT",
      "MC_SEQ_SUP_PGM_STAT", "MC_SEQ_SUP_R_PGM", "MC_SEQ_MISC3", "MC_SEQ_MISC4"}},
    {0xE54, {"MC_SEQ_MISC5", "MC_SEQ_MISC6"}},
    {0xE64, {"MC_SEQ_MISC7"}},
    {0xD7C, {"MC_SEQ_MISC8"}},
    {0xF9C, {"MC_SEQ_MISC9"}},
    {0xE68, {"MC_SEQ_CG"}},
    {0xE4C, {"MC_SEQ_BYTE_REMAP_D0", "MC_SEQ_BYTE_REMAP_D1"}},
    {0xE8C,
     {"MC_SEQ_BIT_REMAP_B0_D0", "MC_SEQ_BIT_REMAP_B1_D0", "MC_SEQ_BIT_REMAP_B2_D0",
      "MC_SEQ_BIT_REMAP_B3_D0", "MC_SEQ_BIT_REMAP_B0_D1", "MC_SEQ_BIT_REMAP_B1_D1",
      "MC_SEQ_BIT_REMAP_B2_D1", "MC_SEQ_BIT_REMAP_B3_D1"}},
    {0xE6C,
     {"MC_SEQ_RAS_TIMING_LP", "MC_SEQ_CAS_TIMING_LP", "MC_SEQ_MISC_TIMING_LP",
      "MC_SEQ_MISC_TIMING2_LP"}},
    {0xF1C, {"MC_SEQ_RD_CTL_D0_LP", "MC_SEQ_RD_CTL_D1_LP"}},
    {0xE7C, {"MC_SEQ_WR_CTL_D0_LP", "MC_SEQ_WR_CTL_D1_LP"}},
    {0xF58, {"MC_SEQ_WR_CTL_2_LP"}},
    {0xE84, {"MC_SEQ_PMG_CMD_EMRS_LP", "MC_SEQ_PMG_CMD_MRS_LP"}},
    {0xF48, {"MC_SEQ_PMG_CMD_MRS1_LP"}},
    {0xF60, {"MC_SEQ_PMG_CMD_MRS2_LP"}},
    {0xF4C, {"MC_SEQ_PMG_TIMING_LP"}},
    {0xEB0,
     {"MC_SEQ_IO_RWORD0", "MC_SEQ_IO_RWORD1", "MC_SEQ_IO_RWORD2", "MC_SEQ_IO_RWORD3",
      "MC_SEQ_IO_RWORD4", "MC_SEQ_IO_RWORD5", "MC_SEQ_IO_RWORD6", "MC_SEQ_IO_RWORD7",
      "MC_SEQ_IO_RDBI", "MC_SEQ_IO_REDC"}},
    {0xEF4,
     {"MC_SEQ_TCG_CNTL", "MC_SEQ_TSM_CTRL", "MC_SEQ_TSM_GCNT", "MC_SEQ_TSM_OCNT", "MC_SEQ_TSM_NCNT",
      "MC_SEQ_TSM_BCNT", "MC_SEQ_TSM_FLAG", "MC_SEQ_TSM_UPDATE", "MC_SEQ_TSM_EDC",
      "MC_SEQ_TSM_DBI"}},
    {0xF8C, {"MC_SEQ_TSM_WCDR"}},
    {0xF98, {"MC_SEQ_TSM_MISC"}},
    {0xF24,
     {"MC_SEQ_TIMER_WR", "MC_SEQ_TIMER_RD", "MC_SEQ_DRAM_ERROR_INSERTION", "MC_PHY_TIMING_D0",
      "MC_PHY_TIMING_D1", "MC_PHY_TIMING_2"}},
    {0xC88, {"MC_SEQ_MPLL_OVERRIDE"}},
    {0xFA0,
     {"MCLK_PWRMGT_CNTL", "DLL_CNTL", "MPLL_SEQ_UCODE_1", "MPLL_SEQ_UCODE_2", "MPLL_CNTL_MODE",
      "MPLL_FUNC_CNTL", "MPLL_FUNC_CNTL_1", "MPLL_FUNC_CNTL_2", "MPLL_AD_FUNC_CNTL",
      "MPLL_DQ_FUNC_CNTL", "MPLL_TIME", "MPLL_SS1", "MPLL_SS2", "MPLL_CONTROL", "MPLL_AD_STATUS",
      "MPLL_DQ_0_0_STATUS", "MPLL_DQ_0_1_STATUS", "MPLL_DQ_1_0_STATUS", "MPLL_DQ_1_1_STATUS"}},
    {0xEE4, {"MC_SEQ_PMG_PG_HWCNTL", "MC_SEQ_PMG_PG_SWCNTL_0", "MC_SEQ_PMG_PG_SWCNTL_1"}},
    {0xF3C, {"MC_SEQ_TSM_DEBUG_INDEX", "MC_SEQ_TSM_DEBUG_DATA"}},
    {0xE44, {"MC_SEQ_IO_DEBUG_INDEX", "MC_SEQ_IO_DEBUG_DATA"}},
};

pravik::mc::DumpRows SequencerRows(const CYarrelDramController& dct)
{
    pravik::mc::DumpRows rows;
    for (const SequencerRun& run : kSequencerRuns) {
        std::uint32_t reg = run.first;
        for (const char* name : run.names) {
            rows.push_back({name, [&dct, reg] { return dct.ReadF2(reg); }});
            reg += 4;
        }
    }
    rows.push_back({});
    return rows;
}

}  // namespace

bool CYarrelMcControl::DumpRegisters(pravik::mc::DumpKind kind)
{
    SequencerPort port(m_dct);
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

bool CYarrelMcControl::DumpSeqRegisters()
{
    SequencerPort port(m_dct);
    const pravik::mc::DumpRows rows = SequencerRows(m_dct);
    return pravik::mc::WriteRegisterDump(
        port, {"mcregseq.log", rows, pravik::mc::kDumpNameColumn, kMcds, kControl});
}

bool CYarrelMcControl::GetMcUcodeVersion(std::uint32_t* code, char* text, std::size_t textSize)
{
    const std::uint32_t word = m_dct.ReadIndexed(kMcIoDebugUcodeVersion);
    const std::uint32_t major = Bits(word, 15, 8);
    const std::uint32_t minor = Bits(word, 7, 4);
    pravik::mc::Put(code, 100 * major + 10 * minor + Bits(word, 3, 0));
    if (text != nullptr && textSize != 0) {
        std::snprintf(text, textSize, "%0.2f, %d",
                      static_cast<double>(static_cast<float>(major) / 100.0f),
                      static_cast<int>(minor));
    }
    return true;
}

bool CYarrelMcControl::CheckFAStatus()
{
    const std::uint32_t channels = m_dct.ChannelCount();
    SequencerPort port(m_dct);
    std::string text = pravik::mc::FaStatusHead({kMcds, channels / 3, true, channels / 2}) + "\n";
    bool ok = true;
    text += pravik::mc::FaStatusChecks(port, kMcds, &ok);
    pravik::mc::PrintConsole(text);
    return ok;
}
