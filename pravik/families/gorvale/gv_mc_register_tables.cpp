// The Gorvale memory controller's register tables: the rows for GDDR5 memory and for the other
// memory types, their group names and the GDDR5 init register list.
#include <vector>

#include "pravik/families/gorvale/gv_mc_register_tables.h"
#include "pravik/families/shared/mc_register_rows.h"

namespace gv_mc {

namespace {

using pravik::mc::kIoDebug;
using pravik::mc::kMmreg;

const McRegisterEntry kArbMisc2Rows[] = {
    {0x2754, 0xF, 0, "MC_ARB_MISC2", kMmreg, 0},
};

const McRegisterEntry kArbWcdrRows[] = {
    {0x27EC, 0xF, 0, "MC_ARB_WCDR", kMmreg, 0},
    {0x27CC, 0xF, 0, "MC_ARB_REPLAY", kMmreg, 0},
};

const McRegisterEntry kSeqCntlRows[] = {
    {0x2894, 0x400, 0, "MC_SEQ_CNTL-MCD4", kMmreg, 1},
    {0x2894, 0x500, 0, "MC_SEQ_CNTL-MCD5", kMmreg, 1},
    {0x295C, 0x0, 0, "MC_SEQ_FIFO_CTL-MCD0", kMmreg, 1},
    {0x295C, 0x100, 0, "MC_SEQ_FIFO_CTL-MCD1", kMmreg, 1},
    {0x295C, 0x200, 0, "MC_SEQ_FIFO_CTL-MCD2", kMmreg, 1},
    {0x295C, 0x300, 0, "MC_SEQ_FIFO_CTL-MCD3", kMmreg, 1},
    {0x295C, 0x400, 0, "MC_SEQ_FIFO_CTL-MCD4", kMmreg, 1},
    {0x295C, 0x500, 0, "MC_SEQ_FIFO_CTL-MCD5", kMmreg, 1},
};

const McRegisterEntry kSeqPmdPgHwcntlRows[] = {
    {0x2AE4, 0xF, 0, "MC_SEQ_PMD_PG_HWCNTL", kMmreg, 1},
    {0x29CC, 0xF, 0, "MC_IO_PAD_CNTL", kMmreg, 1},
    {0x2AF0, 0xF, 0, "MC_IMP_DQ_STATUS", kMmreg, 1},
};

const McRegisterEntry kGddr5IoDebugUp1Rows[] = {
    {0x1, 0x400, 1, "MC_IO_DEBUG_UP_1-MCD4", kIoDebug, 1},
    {0x9, 0x400, 2, "MC_IO_DEBUG_UP_9-MCD4", kIoDebug, 1},
    {0x1, 0x500, 1, "MC_IO_DEBUG_UP_1-MCD5", kIoDebug, 1},
    {0x9, 0x500, 2, "MC_IO_DEBUG_UP_9-MCD5", kIoDebug, 1},
};

const McRegisterEntry kGddr5IoDebugUp12Rows[] = {
    {0xC, 0xF, 0, "MC_IO_DEBUG_UP_12", kIoDebug, 0},
    {0xD, 0xF, 0, "MC_IO_DEBUG_UP_13", kIoDebug, 0},
    {0xE, 0xF, 0, "MC_IO_DEBUG_UP_14", kIoDebug, 0},
    {0xF, 0xF, 0, "MC_IO_DEBUG_UP_15", kIoDebug, 0},
    {0x10, 0xF, 0, "MC_IO_DEBUG_UP_16", kIoDebug, 0},
};

const McRegisterEntry kGddr5SeqByteRemapD0Rows[] = {
    {0x2A4C, 0x400, 3, "MC_SEQ_BYTE_REMAP_D0-MCD4", kMmreg, 1},
    {0x2A50, 0x400, 4, "MC_SEQ_BYTE_REMAP_D1-MCD4", kMmreg, 1},
    {0x2A4C, 0x500, 3, "MC_SEQ_BYTE_REMAP_D0-MCD5", kMmreg, 1},
    {0x2A50, 0x500, 4, "MC_SEQ_BYTE_REMAP_D1-MCD5", kMmreg, 1},
};

const McRegisterEntry kGddr5SeqBitRemapB0D0Rows[] = {
    {0x2A8C, 0x400, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD4", kMmreg, 1},
    {0x2A90, 0x400, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD4", kMmreg, 1},
    {0x2A94, 0x400, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD4", kMmreg, 1},
    {0x2A98, 0x400, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD4", kMmreg, 1},
    {0x2A9C, 0x400, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD4", kMmreg, 1},
    {0x2AA0, 0x400, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD4", kMmreg, 1},
    {0x2AA4, 0x400, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD4", kMmreg, 1},
    {0x2AA8, 0x400, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD4", kMmreg, 1},
    {0x2A8C, 0x500, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD5", kMmreg, 1},
    {0x2A90, 0x500, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD5", kMmreg, 1},
    {0x2A94, 0x500, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD5", kMmreg, 1},
    {0x2A98, 0x500, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD5", kMmreg, 1},
    {0x2A9C, 0x500, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD5", kMmreg, 1},
    {0x2AA0, 0x500, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD5", kMmreg, 1},
    {0x2AA4, 0x500, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD5", kMmreg, 1},
    {0x2AA8, 0x500, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD5", kMmreg, 1},
    {0x180, 0xF, 0, "MC_IO_DEBUG_DQB0L_TXBST_PD_D0", kIoDebug, 0},
    {0x1A0, 0xF, 0, "MC_IO_DEBUG_DQB0L_TXBST_PU_D0", kIoDebug, 0},
    {0x1E7, 0xF, 0, "MC_IO_DEBUG_WCDR_TXBST_PD_D0", kIoDebug, 1},
    {0x1E8, 0xF, 0, "MC_IO_DEBUG_WCDR_TXBST_PU_D0", kIoDebug, 1},
    {0x18E, 0xF, 0, "MC_IO_DEBUG_ACMD_TXBST_PD_D0", kIoDebug, 1},
    {0x1AE, 0xF, 0, "MC_IO_DEBUG_ACMD_TXBST_PU_D0", kIoDebug, 1},
    {0x18B, 0xF, 0, "MC_IO_DEBUG_CK_TXBST_PD_D0", kIoDebug, 1},
    {0x1AB, 0xF, 0, "MC_IO_DEBUG_CK_TXBST_PU_D0", kIoDebug, 1},
    {0x1C0, 0xF, 0, "MC_IO_DEBUG_DQB0L_RX_EQ_D0", kIoDebug, 0},
    {0x1CA, 0xF, 0, "MC_IO_DEBUG_WCK_RX_EQ_D0", kIoDebug, 1},
    {0x1E9, 0xF, 0, "MC_IO_DEBUG_WCDR_RX_EQ_D0", kIoDebug, 1},
    {0x140, 0xF, 0, "MC_IO_DEBUG_DQB0L_RX_VREF_CAL_D0", kIoDebug, 0},
    {0x148, 0xF, 0, "MC_IO_DEBUG_DBI_RX_VREF_CAL_D0", kIoDebug, 1},
    {0x149, 0xF, 0, "MC_IO_DEBUG_EDC_RX_VREF_CAL_D0", kIoDebug, 1},
    {0x14A, 0xF, 0, "MC_IO_DEBUG_WCK_RX_VREF_CAL_D0", kIoDebug, 1},
    {0x1E5, 0xF, 0, "MC_IO_DEBUG_WCDR_RX_VREF_CAL_D0", kIoDebug, 1},
    {0x14B, 0xF, 0, "MC_IO_DEBUG_DQB0_CDR_PHSIZE_D0", kIoDebug, 0},
    {0xED, 0xF, 0, "MC_IO_DEBUG_EDC_CDR_PHSIZE_D0", kIoDebug, 1},
    {0x1EA, 0xF, 0, "MC_IO_DEBUG_WCDR_CDR_PHSIZE_D0", kIoDebug, 1},
    {0xE0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D0", kIoDebug, 1},
    {0xEF, 0xF, 0, "MC_IO_DEBUG_CMD_OFSCAL_D0", kIoDebug, 1},
    {0xE9, 0xF, 0, "MC_IO_DEBUG_EDC_OFSCAL_D0", kIoDebug, 1},
    {0x1E2, 0xF, 0, "MC_IO_DEBUG_WCDR_OFSCAL_D0", kIoDebug, 1},
    {0x1CB, 0xF, 0, "MC_IO_DEBUG_DQ0_RX_EQ_PM_D0", kIoDebug, 0},
    {0xEB, 0xF, 0, "MC_IO_DEBUG_EDC_RX_EQ_PM_D0", kIoDebug, 0},
    {0x1EB, 0xF, 0, "MC_IO_DEBUG_WCDR_RX_EQ_PM_D0", kIoDebug, 0},
    {0x1CD, 0xF, 0, "MC_IO_DEBUG_DQ0_RX_DYN_PM_D0", kIoDebug, 0},
    {0xEC, 0xF, 0, "MC_IO_DEBUG_EDC_RX_DYN_PM_D0", kIoDebug, 0},
    {0x1EC, 0xF, 0, "MC_IO_DEBUG_WCDR_RX_DYN_PM_D0", kIoDebug, 0},
    {0x2B7C, 0xF, 0, "MC_IO_RXCNTL1_DPHY0_D0", kMmreg, 0},
    {0x2B84, 0xF, 0, "MC_IO_RXCNTL1_DPHY0_D1", kMmreg, 0},
    {0x2B80, 0xF, 0, "MC_IO_RXCNTL1_DPHY1_D0", kMmreg, 0},
    {0x2B88, 0xF, 0, "MC_IO_RXCNTL1_DPHY1_D1", kMmreg, 0},
    {0x2B74, 0xF, 0, "MC_IO_CDRCNTL1_D0", kMmreg, 0},
    {0x2B78, 0xF, 0, "MC_IO_CDRCNTL1_D1", kMmreg, 0},
    {0x2B90, 0xF, 0, "MC_IO_CDRCNTL2_D0", kMmreg, 0},
    {0x2B94, 0xF, 0, "MC_IO_CDRCNTL2_D1", kMmreg, 0},
    {0x2B54, 0xF, 0, "MC_SEQ_WR_CTL_2", kMmreg, 0},
    {0x2B58, 0xF, 0, "MC_SEQ_WR_CTL_2_LP", kMmreg, 0},
    {0x28E4, 0xF, 0, "MC_SEQ_WCDR_CTRL", kMmreg, 0},
    {0x2B1C, 0xF, 0, "MC_SEQ_RD_CTL_D0_LP", kMmreg, 1},
    {0x2B20, 0xF, 0, "MC_SEQ_RD_CTL_D1_LP", kMmreg, 1},
    {0x2B50, 0xF, 0, "MC_SEQ_CNTL_2", kMmreg, 0},
    {0x3230, 0x1, 0, "MC_XBAR_TWOCHAN-MCC0", kMmreg, 0},
    {0x3230, 0x101, 0, "MC_XBAR_TWOCHAN-MCC1", kMmreg, 0},
    {0x3230, 0x201, 0, "MC_XBAR_TWOCHAN-MCC2", kMmreg, 0},
    {0x3230, 0x301, 0, "MC_XBAR_TWOCHAN-MCC3", kMmreg, 0},
    {0x322C, 0x1, 0, "MC_XBAR_CHTRIREMAP-MCC0", kMmreg, 0},
    {0x322C, 0x101, 0, "MC_XBAR_CHTRIREMAP-MCC1", kMmreg, 0},
    {0x322C, 0x201, 0, "MC_XBAR_CHTRIREMAP-MCC2", kMmreg, 0},
    {0x322C, 0x301, 0, "MC_XBAR_CHTRIREMAP-MCC3", kMmreg, 0},
};

// 252 rows.
const std::vector<McRegisterEntry> kGddr5Registers =
    pravik::mc::JoinRows<McRegisterEntry>({pravik::mc::kSharedChmapRows,
                                           kArbMisc2Rows,
                                           pravik::mc::kArbBankmapRows,
                                           kArbWcdrRows,
                                           pravik::mc::kSeqDramRows,
                                           kSeqCntlRows,
                                           pravik::mc::kSeqRasTimingGddr5Rows,
                                           pravik::mc::kPmgCfgRows,
                                           kSeqPmdPgHwcntlRows,
                                           pravik::mc::kIoPadCntlD0Rows,
                                           pravik::mc::kIoDebugDqb0lOfscalD0Gddr5Rows,
                                           pravik::mc::kIoDebugCkTxphaseD0Rows,
                                           pravik::mc::kIoDebugUp0Rows,
                                           kGddr5IoDebugUp1Rows,
                                           pravik::mc::kIoDebugUp2Rows,
                                           kGddr5IoDebugUp12Rows,
                                           pravik::mc::kSeqMisc0Rows,
                                           kGddr5SeqByteRemapD0Rows,
                                           pravik::mc::kSeqBitRemapB0D0Rows,
                                           kGddr5SeqBitRemapB0D0Rows});

// 133 rows.
const std::vector<McRegisterEntry> kOtherRegisters = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, kArbMisc2Rows, pravik::mc::kArbBankmapRows, kArbWcdrRows,
     pravik::mc::kSeqDramRows, kSeqCntlRows, pravik::mc::kSeqRasTimingOtherRows,
     pravik::mc::kPmgCfgRows, kSeqPmdPgHwcntlRows, pravik::mc::kIoPadCntlD0Rows,
     pravik::mc::kIoDebugDqb0lOfscalD0OtherRows, pravik::mc::kIoDebugCkTxphaseD0Rows,
     pravik::mc::kIoDebugEdcTxphaseD0OtherRows});

const McInitListEntry kInitArbRamcfgRows[] = {
    {"MC_ARB_RAMCFG", "INIT"},
};

const McInitListEntry kInitIoPadCntlD0Rows[] = {
    {"MC_IO_PAD_CNTL_D0", "INIT"},     {"MC_IO_PAD_CNTL_D1", "INIT"},
    {"MC_IO_DEBUG_UP_0", "INIT"},      {"MC_IO_DEBUG_UP_1-MCD0", "MCD0"},
    {"MC_IO_DEBUG_UP_9-MCD0", "MCD0"}, {"MC_IO_DEBUG_UP_1-MCD1", "MCD1"},
    {"MC_IO_DEBUG_UP_9-MCD1", "MCD1"}, {"MC_IO_DEBUG_UP_1-MCD2", "MCD2"},
    {"MC_IO_DEBUG_UP_9-MCD2", "MCD2"}, {"MC_IO_DEBUG_UP_1-MCD3", "MCD3"},
    {"MC_IO_DEBUG_UP_9-MCD3", "MCD3"}, {"MC_IO_DEBUG_UP_1-MCD4", "MCD4"},
    {"MC_IO_DEBUG_UP_9-MCD4", "MCD4"}, {"MC_IO_DEBUG_UP_1-MCD5", "MCD5"},
    {"MC_IO_DEBUG_UP_9-MCD5", "MCD5"},
};

const McInitListEntry kInitSeqByteRemapD0Rows[] = {
    {"MC_SEQ_BYTE_REMAP_D0-MCD0", "MCD0"},   {"MC_SEQ_BYTE_REMAP_D0-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD2", "MCD2"},   {"MC_SEQ_BYTE_REMAP_D0-MCD3", "MCD3"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD4", "MCD4"},   {"MC_SEQ_BYTE_REMAP_D0-MCD5", "MCD5"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD0", "MCD0"},   {"MC_SEQ_BYTE_REMAP_D1-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD2", "MCD2"},   {"MC_SEQ_BYTE_REMAP_D1-MCD3", "MCD3"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD4", "MCD4"},   {"MC_SEQ_BYTE_REMAP_D1-MCD5", "MCD5"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD0", "MCD0"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD0", "MCD0"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD0", "MCD0"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD0", "MCD0"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD0", "MCD0"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD0", "MCD0"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD0", "MCD0"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD0", "MCD0"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD1", "MCD1"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD1", "MCD1"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD1", "MCD1"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD1", "MCD1"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD1", "MCD1"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD1", "MCD1"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD1", "MCD1"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD1", "MCD1"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD2", "MCD2"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD2", "MCD2"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD2", "MCD2"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD2", "MCD2"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD2", "MCD2"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD2", "MCD2"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD2", "MCD2"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD2", "MCD2"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD3", "MCD3"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD3", "MCD3"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD3", "MCD3"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD3", "MCD3"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD3", "MCD3"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD3", "MCD3"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD3", "MCD3"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD3", "MCD3"},
    {"MC_SEQ_BIT_REMAP_B1_D0-MCD4", "MCD4"}, {"MC_SEQ_BIT_REMAP_B2_D0-MCD4", "MCD4"},
    {"MC_SEQ_BIT_REMAP_B3_D0-MCD4", "MCD4"}, {"MC_SEQ_BIT_REMAP_B0_D1-MCD4", "MCD4"},
    {"MC_SEQ_BIT_REMAP_B1_D1-MCD4", "MCD4"}, {"MC_SEQ_BIT_REMAP_B2_D1-MCD4", "MCD4"},
    {"MC_SEQ_BIT_REMAP_B3_D1-MCD4", "MCD4"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD5", "MCD5"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD5", "MCD5"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD5", "MCD5"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD5", "MCD5"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD5", "MCD5"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD5", "MCD5"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD5", "MCD5"},
};

// 144 rows.
const std::vector<McInitListEntry> kInitListRows = pravik::mc::JoinRows<McInitListEntry>(
    {kInitArbRamcfgRows, pravik::mc::kSeqDramInitRows, kInitIoPadCntlD0Rows,
     pravik::mc::kIoDebugUp11InitRows, pravik::mc::kSeqMisc0InitRows, kInitSeqByteRemapD0Rows});

}  // namespace

const McRegisterTables kGddr5Tables = {kGddr5Registers, pravik::mc::kGddr5GroupNames};
const McRegisterTables kOtherTables = {kOtherRegisters, pravik::mc::kOtherGroupNames};
const std::span<const McInitListEntry> kInitList = kInitListRows;

}  // namespace gv_mc
