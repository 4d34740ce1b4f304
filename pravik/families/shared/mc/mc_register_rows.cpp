#include "pravik/families/shared/mc/mc_register_rows.h"

namespace pravik::mc {

namespace {

const McRegisterEntry kSharedChmap[] = {
    {0x2004, 0xF, 0, "MC_SHARED_CHMAP", kMmreg, 0},
    {0x2008, 0xF, 0, "MC_SHARED_CHREMAP", kMmreg, 0},
};

const McRegisterEntry kArbBankmap[] = {
    {0x275C, 0xF, 0, "MC_ARB_BANKMAP", kMmreg, 0},
    {0x2760, 0xF, 0, "MC_ARB_RAMCFG", kMmreg, 0},
    {0x2774, 0xF, 0, "MC_ARB_DRAM_TIMING", kMmreg, 0},
    {0x2778, 0xF, 0, "MC_ARB_DRAM_TIMING2", kMmreg, 0},
    {0x2808, 0xF, 0, "MC_ARB_BURST_TIME", kMmreg, 1},
    {0x280C, 0xF, 0, "MC_ARB_SCRAMBLE_KEY0", kMmreg, 1},
    {0x2810, 0xF, 0, "MC_ARB_SCRAMBLE_KEY1", kMmreg, 1},
    {0x27B0, 0xF, 0, "MC_ARB_RFSH_RATE", kMmreg, 0},
    {0x27EC, 0xF, 0, "MC_ARB_TCCDL4", kMmreg, 1},
};

const McRegisterEntry kSeqDram[] = {
    {0x2898, 0xF, 0, "MC_SEQ_DRAM", kMmreg, 0},
    {0x289C, 0xF, 0, "MC_SEQ_DRAM_2", kMmreg, 0},
    {0x2894, 0x0, 0, "MC_SEQ_CNTL-MCD0", kMmreg, 1},
    {0x2894, 0x100, 0, "MC_SEQ_CNTL-MCD1", kMmreg, 1},
    {0x2894, 0x200, 0, "MC_SEQ_CNTL-MCD2", kMmreg, 1},
    {0x2894, 0x300, 0, "MC_SEQ_CNTL-MCD3", kMmreg, 1},
};

const McRegisterEntry kIoDebugUp0[] = {
    {0x0, 0xF, 0, "MC_IO_DEBUG_UP_0", kIoDebug, 0},
    {0x1, 0x0, 1, "MC_IO_DEBUG_UP_1-MCD0", kIoDebug, 0},
    {0x9, 0x0, 2, "MC_IO_DEBUG_UP_9-MCD0", kIoDebug, 0},
    {0x1, 0x100, 1, "MC_IO_DEBUG_UP_1-MCD1", kIoDebug, 1},
    {0x9, 0x100, 2, "MC_IO_DEBUG_UP_9-MCD1", kIoDebug, 1},
    {0x1, 0x200, 1, "MC_IO_DEBUG_UP_1-MCD2", kIoDebug, 1},
    {0x9, 0x200, 2, "MC_IO_DEBUG_UP_9-MCD2", kIoDebug, 1},
    {0x1, 0x300, 1, "MC_IO_DEBUG_UP_1-MCD3", kIoDebug, 1},
    {0x9, 0x300, 2, "MC_IO_DEBUG_UP_9-MCD3", kIoDebug, 1},
};

const McRegisterEntry kIoDebugUp2[] = {
    {0x2, 0xF, 0, "MC_IO_DEBUG_UP_2", kIoDebug, 0},
    {0x3, 0xF, 0, "MC_IO_DEBUG_UP_3", kIoDebug, 0},
    {0x4, 0xF, 0, "MC_IO_DEBUG_UP_4", kIoDebug, 0},
    {0x5, 0xF, 0, "MC_IO_DEBUG_UP_5", kIoDebug, 0},
    {0x6, 0xF, 0, "MC_IO_DEBUG_UP_6", kIoDebug, 1},
    {0x7, 0xF, 0, "MC_IO_DEBUG_UP_7", kIoDebug, 1},
    {0x8, 0xF, 0, "MC_IO_DEBUG_UP_8", kIoDebug, 1},
    {0xA, 0xF, 0, "MC_IO_DEBUG_UP_10", kIoDebug, 1},
    {0xB, 0xF, 0, "MC_IO_DEBUG_UP_11", kIoDebug, 0},
};

const McRegisterEntry kSeqMisc0[] = {
    {0x2A00, 0xF, 0, "MC_SEQ_MISC0", kMmreg, 0},
    {0x2A04, 0xF, 0, "MC_SEQ_MISC1-MR1/MR0", kMmreg, 0},
    {0x2A08, 0xF, 0, "MC_SEQ_RESERVE_M-MR3/MR2", kMmreg, 0},
    {0x2A2C, 0xF, 0, "MC_SEQ_MISC3-MR5/MR4", kMmreg, 0},
    {0x2A30, 0xF, 0, "MC_SEQ_MISC4-MR7/MR6", kMmreg, 0},
    {0x2A54, 0xF, 0, "MC_SEQ_MISC5", kMmreg, 0},
    {0x2A58, 0xF, 0, "MC_SEQ_MISC6", kMmreg, 0},
    {0x2A64, 0xF, 0, "MC_SEQ_MISC7", kMmreg, 0},
    {0x297C, 0xF, 0, "MC_SEQ_MISC8", kMmreg, 0},
    {0x2878, 0xF, 0, "MC_SEQ_RESERVE_0_S", kMmreg, 0},
    {0x287C, 0xF, 0, "MC_SEQ_RESERVE_1_S", kMmreg, 0},
    {0x2A4C, 0x0, 3, "MC_SEQ_BYTE_REMAP_D0-MCD0", kMmreg, 1},
    {0x2A50, 0x0, 4, "MC_SEQ_BYTE_REMAP_D1-MCD0", kMmreg, 1},
    {0x2A4C, 0x100, 3, "MC_SEQ_BYTE_REMAP_D0-MCD1", kMmreg, 1},
    {0x2A50, 0x100, 4, "MC_SEQ_BYTE_REMAP_D1-MCD1", kMmreg, 1},
    {0x2A4C, 0x200, 3, "MC_SEQ_BYTE_REMAP_D0-MCD2", kMmreg, 1},
    {0x2A50, 0x200, 4, "MC_SEQ_BYTE_REMAP_D1-MCD2", kMmreg, 1},
    {0x2A4C, 0x300, 3, "MC_SEQ_BYTE_REMAP_D0-MCD3", kMmreg, 1},
    {0x2A50, 0x300, 4, "MC_SEQ_BYTE_REMAP_D1-MCD3", kMmreg, 1},
};

const McRegisterEntry kSeqBitRemapB0D0[] = {
    {0x2A8C, 0x0, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD0", kMmreg, 1},
    {0x2A90, 0x0, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD0", kMmreg, 1},
    {0x2A94, 0x0, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD0", kMmreg, 1},
    {0x2A98, 0x0, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD0", kMmreg, 1},
    {0x2A9C, 0x0, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD0", kMmreg, 1},
    {0x2AA0, 0x0, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD0", kMmreg, 1},
    {0x2AA4, 0x0, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD0", kMmreg, 1},
    {0x2AA8, 0x0, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD0", kMmreg, 1},
    {0x2A8C, 0x100, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD1", kMmreg, 1},
    {0x2A90, 0x100, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD1", kMmreg, 1},
    {0x2A94, 0x100, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD1", kMmreg, 1},
    {0x2A98, 0x100, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD1", kMmreg, 1},
    {0x2A9C, 0x100, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD1", kMmreg, 1},
    {0x2AA0, 0x100, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD1", kMmreg, 1},
    {0x2AA4, 0x100, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD1", kMmreg, 1},
    {0x2AA8, 0x100, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD1", kMmreg, 1},
    {0x2A8C, 0x200, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD2", kMmreg, 1},
    {0x2A90, 0x200, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD2", kMmreg, 1},
    {0x2A94, 0x200, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD2", kMmreg, 1},
    {0x2A98, 0x200, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD2", kMmreg, 1},
    {0x2A9C, 0x200, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD2", kMmreg, 1},
    {0x2AA0, 0x200, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD2", kMmreg, 1},
    {0x2AA4, 0x200, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD2", kMmreg, 1},
    {0x2AA8, 0x200, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD2", kMmreg, 1},
    {0x2A8C, 0x300, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD3", kMmreg, 1},
    {0x2A90, 0x300, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD3", kMmreg, 1},
    {0x2A94, 0x300, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD3", kMmreg, 1},
    {0x2A98, 0x300, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD3", kMmreg, 1},
    {0x2A9C, 0x300, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD3", kMmreg, 1},
    {0x2AA0, 0x300, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD3", kMmreg, 1},
    {0x2AA4, 0x300, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD3", kMmreg, 1},
    {0x2AA8, 0x300, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD3", kMmreg, 1},
};

const McInitListEntry kSeqDramInit[] = {
    {"MC_SEQ_DRAM", "INIT"},
    {"MC_SEQ_DRAM_2", "INIT"},
    {"MC_SEQ_CNTL", "MCDW"},
    {"MC_SEQ_CNTL", "MCDX"},
    {"MC_SEQ_CNTL", "MCDY"},
    {"MC_SEQ_CNTL", "MCDZ"},
    {"MC_PMG_CFG", "INIT"},
    {"MC_PMG_AUTO_CFG", "INIT"},
    {"MC_SEQ_IO_RESERVE_D0", "INIT"},
    {"MC_SEQ_IO_RESERVE_D1", "INIT"},
    {"MC_IO_TXCNTL_DPHY0_D0", "INIT"},
    {"MC_IO_TXCNTL_DPHY0_D1", "INIT"},
    {"MC_IO_TXCNTL_DPHY1_D0", "INIT"},
    {"MC_IO_TXCNTL_DPHY1_D1", "INIT"},
    {"MC_IO_TXCNTL_APHY_D0", "INIT"},
    {"MC_IO_TXCNTL_APHY_D1", "INIT"},
    {"MC_IO_RXCNTL_DPHY0_D0", "INIT"},
    {"MC_IO_RXCNTL_DPHY0_D1", "INIT"},
    {"MC_IO_RXCNTL_DPHY1_D0", "INIT"},
    {"MC_IO_RXCNTL_DPHY1_D1", "INIT"},
    {"MC_IO_DPHY_STR_CNTL_D0", "INIT"},
    {"MC_IO_DPHY_STR_CNTL_D1", "INIT"},
    {"MC_IO_APHY_STR_CNTL_D0", "INIT"},
    {"MC_IO_APHY_STR_CNTL_D1", "INIT"},
    {"MC_IO_CDRCNTL_D0", "INIT"},
    {"MC_IO_CDRCNTL_D1", "INIT"},
    {"MC_PHY_TIMING_2", "INIT"},
    {"MC_IO_PAD_CNTL", "INIT"},
};

const McInitListEntry kIoDebugUp11Init[] = {
    {"MC_IO_DEBUG_UP_11", "INIT"},
    {"MC_IO_DEBUG_UP_12", "INIT"},
    {"MC_IO_DEBUG_UP_13", "INIT"},
    {"MC_IO_DEBUG_UP_14", "INIT"},
    {"MC_IO_DEBUG_UP_15", "INIT"},
    {"MC_IO_DEBUG_CK_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_CK_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_DQB0L_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_DQB0L_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_EDC_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_EDC_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_ADDRL_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_ADDRL_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_ADDRH_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_ADDRH_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_ACMD_CLKSEL_D0", "INIT"},
    {"MC_IO_DEBUG_ACMD_CLKSEL_D1", "INIT"},
    {"MC_IO_DEBUG_DQB0L_OFSCAL_D0", "INIT"},
    {"MC_IO_DEBUG_DQB0L_OFSCAL_D1", "INIT"},
    {"MC_IO_DEBUG_EDC_OFSCAL_D0", "INIT"},
    {"MC_IO_DEBUG_EDC_OFSCAL_D1", "INIT"},
    {"MC_IO_DEBUG_CK_TXPHASE_D0", "INIT"},
    {"MC_IO_DEBUG_CK_TXPHASE_D1", "INIT"},
    {"MC_IO_DEBUG_ADDRL_TXPHASE_D0", "INIT"},
    {"MC_IO_DEBUG_ADDRL_TXPHASE_D1", "INIT"},
    {"MC_IO_DEBUG_ADDRH_TXPHASE_D0", "INIT"},
    {"MC_IO_DEBUG_ADDRH_TXPHASE_D1", "INIT"},
    {"MC_IO_DEBUG_ACMD_TXPHASE_D0", "INIT"},
    {"MC_IO_DEBUG_ACMD_TXPHASE_D1", "INIT"},
    {"MC_IO_DEBUG_CMD_TXPHASE_D0", "INIT"},
    {"MC_IO_DEBUG_CMD_TXPHASE_D1", "INIT"},
};

const McInitListEntry kSeqMisc0Init[] = {
    {"MC_SEQ_MISC0", "INIT"},       {"MC_SEQ_MISC1", "INIT"},       {"MC_SEQ_RESERVE_M", "INIT"},
    {"MC_SEQ_MISC3", "INIT"},       {"MC_SEQ_MISC4", "INIT"},       {"MC_SEQ_MISC5", "INIT"},
    {"MC_SEQ_MISC6", "INIT"},       {"MC_SEQ_MISC7", "INIT"},       {"MC_SEQ_MISC8", "INIT"},
    {"MC_SEQ_RESERVE_0_S", "INIT"}, {"MC_SEQ_RESERVE_1_S", "INIT"},
};

const McRegisterEntry kPmgCfg[] = {
    {0x2A10, 0xF, 0, "MC_PMG_CFG", kMmreg, 1},
    {0x28D0, 0xF, 0, "MC_PMG_AUTO_CMD", kMmreg, 1},
    {0x28D4, 0xF, 0, "MC_PMG_AUTO_CFG", kMmreg, 1},
    {0x2ADC, 0xF, 0, "MC_SEQ_IO_RESERVE_D0", kMmreg, 0},
    {0x2AE0, 0xF, 0, "MC_SEQ_IO_RESERVE_D1", kMmreg, 0},
    {0x2924, 0xF, 0, "MC_IO_TXCNTL_DPHY0_D0", kMmreg, 0},
    {0x293C, 0xF, 0, "MC_IO_TXCNTL_DPHY0_D1", kMmreg, 0},
    {0x2928, 0xF, 0, "MC_IO_TXCNTL_DPHY1_D0", kMmreg, 0},
    {0x2940, 0xF, 0, "MC_IO_TXCNTL_DPHY1_D1", kMmreg, 0},
    {0x292C, 0xF, 0, "MC_IO_TXCNTL_APHY_D0", kMmreg, 0},
    {0x2944, 0xF, 0, "MC_IO_TXCNTL_APHY_D1", kMmreg, 0},
    {0x2930, 0xF, 0, "MC_IO_RXCNTL_DPHY0_D0", kMmreg, 0},
    {0x2948, 0xF, 0, "MC_IO_RXCNTL_DPHY0_D1", kMmreg, 0},
    {0x2934, 0xF, 0, "MC_IO_RXCNTL_DPHY1_D0", kMmreg, 0},
    {0x294C, 0xF, 0, "MC_IO_RXCNTL_DPHY1_D1", kMmreg, 0},
    {0x2938, 0xF, 0, "MC_IO_DPHY_STR_CNTL_D0", kMmreg, 0},
    {0x2950, 0xF, 0, "MC_IO_DPHY_STR_CNTL_D1", kMmreg, 0},
    {0x2A5C, 0xF, 0, "MC_IO_APHY_STR_CNTL_D0", kMmreg, 0},
    {0x2A60, 0xF, 0, "MC_IO_APHY_STR_CNTL_D1", kMmreg, 0},
    {0x2954, 0xF, 0, "MC_IO_CDRCNTL_D0", kMmreg, 1},
    {0x2958, 0xF, 0, "MC_IO_CDRCNTL_D1", kMmreg, 1},
    {0x2B38, 0xF, 0, "MC_PHY_TIMING_2", kMmreg, 1},
    {0x28D8, 0xF, 0, "MC_IMP_CNTL", kMmreg, 1},
};

const McRegisterEntry kSeqRasTimingGddr5[] = {
    {0x28A0, 0xF, 0, "MC_SEQ_RAS_TIMING", kMmreg, 0},
    {0x28A4, 0xF, 0, "MC_SEQ_CAS_TIMING", kMmreg, 0},
    {0x28A8, 0xF, 0, "MC_SEQ_MISC_TIMING", kMmreg, 0},
    {0x28AC, 0xF, 0, "MC_SEQ_MISC_TIMING2", kMmreg, 0},
    {0x2A6C, 0xF, 0, "MC_SEQ_RAS_TIMING_LP", kMmreg, 0},
    {0x2A70, 0xF, 0, "MC_SEQ_CAS_TIMING_LP", kMmreg, 0},
    {0x2A74, 0xF, 0, "MC_SEQ_MISC_TIMING_LP", kMmreg, 0},
    {0x2A78, 0xF, 0, "MC_SEQ_MISC_TIMING2_LP", kMmreg, 0},
    {0x28B4, 0xF, 0, "MC_SEQ_RD_CTL_D0", kMmreg, 0},
    {0x28BC, 0xF, 0, "MC_SEQ_WR_CTL_D0", kMmreg, 0},
    {0x2A7C, 0xF, 0, "MC_SEQ_WR_CTL_D0_LP", kMmreg, 0},
    {0x28B8, 0xF, 0, "MC_SEQ_RD_CTL_D1", kMmreg, 0},
    {0x28C0, 0xF, 0, "MC_SEQ_WR_CTL_D1", kMmreg, 0},
    {0x2A80, 0xF, 0, "MC_SEQ_WR_CTL_D1_LP", kMmreg, 0},
    {0x28B0, 0xF, 0, "MC_SEQ_PMG_TIMING", kMmreg, 0},
    {0x2AAC, 0xF, 0, "MC_PMG_CMD_MRS", kMmreg, 0},
    {0x2A0C, 0xF, 0, "MC_PMG_CMD_EMRS", kMmreg, 0},
    {0x2B44, 0xF, 0, "MC_PMG_CMD_MRS1", kMmreg, 0},
    {0x2A88, 0xF, 0, "MC_SEQ_PMG_CMD_MRS_LP", kMmreg, 0},
    {0x2A84, 0xF, 0, "MC_SEQ_PMG_CMD_EMRS_LP", kMmreg, 0},
    {0x2B48, 0xF, 0, "MC_SEQ_PMG_CMD_MRS1_LP", kMmreg, 0},
};

const McRegisterEntry kSeqRasTimingOther[] = {
    {0x28A0, 0xF, 0, "MC_SEQ_RAS_TIMING", kMmreg, 0},
    {0x28A4, 0xF, 0, "MC_SEQ_CAS_TIMING", kMmreg, 0},
    {0x28A8, 0xF, 0, "MC_SEQ_MISC_TIMING", kMmreg, 0},
    {0x28AC, 0xF, 0, "MC_SEQ_MISC_TIMING2", kMmreg, 0},
    {0x28B0, 0xF, 0, "MC_SEQ_PMG_TIMING", kMmreg, 0},
    {0x2AAC, 0xF, 0, "MC_PMG_CMD_MRS", kMmreg, 0},
    {0x2A0C, 0xF, 0, "MC_PMG_CMD_EMRS", kMmreg, 0},
    {0x2B44, 0xF, 0, "MC_PMG_CMD_MRS1", kMmreg, 0},
};

const McRegisterEntry kIoPadCntlD0[] = {
    {0x29D0, 0xF, 0, "MC_IO_PAD_CNTL_D0", kMmreg, 0},
    {0x29D4, 0xF, 0, "MC_IO_PAD_CNTL_D1", kMmreg, 0},
    {0xCB, 0xF, 0, "MC_IO_DEBUG_CK_CLKSEL_D0", kIoDebug, 1},
    {0xDB, 0xF, 0, "MC_IO_DEBUG_CK_CLKSEL_D1", kIoDebug, 1},
    {0xC0, 0xF, 0, "MC_IO_DEBUG_DQB0L_CLKSEL_D0", kIoDebug, 1},
    {0xD0, 0xF, 0, "MC_IO_DEBUG_DQB0L_CLKSEL_D1", kIoDebug, 1},
    {0xC8, 0xF, 0, "MC_IO_DEBUG_DBI_CLKSEL_D0", kIoDebug, 1},
    {0xD8, 0xF, 0, "MC_IO_DEBUG_DBI_CLKSEL_D1", kIoDebug, 1},
    {0xC9, 0xF, 0, "MC_IO_DEBUG_EDC_CLKSEL_D0", kIoDebug, 1},
    {0xD9, 0xF, 0, "MC_IO_DEBUG_EDC_CLKSEL_D1", kIoDebug, 1},
    {0xCC, 0xF, 0, "MC_IO_DEBUG_ADDRL_CLKSEL_D0", kIoDebug, 1},
    {0xDC, 0xF, 0, "MC_IO_DEBUG_ADDRL_CLKSEL_D1", kIoDebug, 1},
    {0xCE, 0xF, 0, "MC_IO_DEBUG_ACMD_CLKSEL_D0", kIoDebug, 1},
    {0xDE, 0xF, 0, "MC_IO_DEBUG_ACMD_CLKSEL_D1", kIoDebug, 1},
    {0xCF, 0xF, 0, "MC_IO_DEBUG_CMD_CLKSEL_D0", kIoDebug, 1},
    {0xDF, 0xF, 0, "MC_IO_DEBUG_CMD_CLKSEL_D1", kIoDebug, 1},
};

const McRegisterEntry kIoDebugCkTxphaseD0[] = {
    {0x12B, 0xF, 0, "MC_IO_DEBUG_CK_TXPHASE_D0", kIoDebug, 0},
    {0x13B, 0xF, 0, "MC_IO_DEBUG_CK_TXPHASE_D1", kIoDebug, 0},
    {0x12C, 0xF, 0, "MC_IO_DEBUG_ADDRL_TXPHASE_D0", kIoDebug, 0},
    {0x13C, 0xF, 0, "MC_IO_DEBUG_ADDRL_TXPHASE_D1", kIoDebug, 0},
    {0x12D, 0xF, 0, "MC_IO_DEBUG_ADDRH_TXPHASE_D0", kIoDebug, 0},
    {0x13D, 0xF, 0, "MC_IO_DEBUG_ADDRH_TXPHASE_D1", kIoDebug, 0},
    {0x12E, 0xF, 0, "MC_IO_DEBUG_ACMD_TXPHASE_D0", kIoDebug, 0},
    {0x13E, 0xF, 0, "MC_IO_DEBUG_ACMD_TXPHASE_D1", kIoDebug, 0},
    {0x12F, 0xF, 0, "MC_IO_DEBUG_CMD_TXPHASE_D0", kIoDebug, 0},
    {0x13F, 0xF, 0, "MC_IO_DEBUG_CMD_TXPHASE_D1", kIoDebug, 0},
};

const McRegisterEntry kIoDebugDqb0lOfscalD0Gddr5[] = {
    {0xE0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D0", kIoDebug, 0},
    {0xF0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D1", kIoDebug, 0},
};

const McRegisterEntry kIoDebugDqb0lOfscalD0Other[] = {
    {0xE0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D0", kIoDebug, 1},
    {0xF0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D1", kIoDebug, 1},
};

const McRegisterEntry kIoDebugEdcTxphaseD0Other[] = {
    {0x129, 0xF, 6, "MC_IO_DEBUG_EDC_TXPHASE_D0", kIoDebug, 0},
    {0x139, 0xF, 6, "MC_IO_DEBUG_EDC_TXPHASE_D1", kIoDebug, 0},
    {0x128, 0xF, 7, "MC_IO_DEBUG_DBI_TXPHASE_D0", kIoDebug, 0},
    {0x138, 0xF, 7, "MC_IO_DEBUG_DBI_TXPHASE_D1", kIoDebug, 0},
    {0x12A, 0xF, 0, "MC_IO_DEBUG_WCK_TXPHASE_D0", kIoDebug, 0},
    {0x13A, 0xF, 0, "MC_IO_DEBUG_WCK_TXPHASE_D1", kIoDebug, 0},
    {0x120, 0xF, 1, "MC_IO_DEBUG_DQB0L_TXPHASE_D0", kIoDebug, 0},
    {0x121, 0xF, 1, "MC_IO_DEBUG_DQB0H_TXPHASE_D0", kIoDebug, 0},
    {0x122, 0xF, 1, "MC_IO_DEBUG_DQB1L_TXPHASE_D0", kIoDebug, 0},
    {0x123, 0xF, 1, "MC_IO_DEBUG_DQB1H_TXPHASE_D0", kIoDebug, 0},
    {0x124, 0xF, 1, "MC_IO_DEBUG_DQB2L_TXPHASE_D0", kIoDebug, 0},
    {0x125, 0xF, 1, "MC_IO_DEBUG_DQB2H_TXPHASE_D0", kIoDebug, 0},
    {0x126, 0xF, 1, "MC_IO_DEBUG_DQB3L_TXPHASE_D0", kIoDebug, 0},
    {0x127, 0xF, 1, "MC_IO_DEBUG_DQB3H_TXPHASE_D0", kIoDebug, 0},
    {0x130, 0xF, 2, "MC_IO_DEBUG_DQB0L_TXPHASE_D1", kIoDebug, 0},
    {0x131, 0xF, 2, "MC_IO_DEBUG_DQB0H_TXPHASE_D1", kIoDebug, 0},
    {0x132, 0xF, 2, "MC_IO_DEBUG_DQB1L_TXPHASE_D1", kIoDebug, 0},
    {0x133, 0xF, 2, "MC_IO_DEBUG_DQB1H_TXPHASE_D1", kIoDebug, 0},
    {0x134, 0xF, 2, "MC_IO_DEBUG_DQB2L_TXPHASE_D1", kIoDebug, 0},
    {0x135, 0xF, 2, "MC_IO_DEBUG_DQB2H_TXPHASE_D1", kIoDebug, 0},
    {0x136, 0xF, 2, "MC_IO_DEBUG_DQB3L_TXPHASE_D1", kIoDebug, 0},
    {0x137, 0xF, 2, "MC_IO_DEBUG_DQB3H_TXPHASE_D1", kIoDebug, 0},
    {0x109, 0xF, 3, "MC_IO_DEBUG_EDC_RXPHASE_D0", kIoDebug, 0},
    {0x119, 0xF, 3, "MC_IO_DEBUG_EDC_RXPHASE_D1", kIoDebug, 0},
    {0x100, 0xF, 4, "MC_IO_DEBUG_DQB0L_RXPHASE_D0", kIoDebug, 0},
    {0x101, 0xF, 4, "MC_IO_DEBUG_DQB0H_RXPHASE_D0", kIoDebug, 0},
    {0x102, 0xF, 4, "MC_IO_DEBUG_DQB1L_RXPHASE_D0", kIoDebug, 0},
    {0x103, 0xF, 4, "MC_IO_DEBUG_DQB1H_RXPHASE_D0", kIoDebug, 0},
    {0x104, 0xF, 4, "MC_IO_DEBUG_DQB2L_RXPHASE_D0", kIoDebug, 0},
    {0x105, 0xF, 4, "MC_IO_DEBUG_DQB2H_RXPHASE_D0", kIoDebug, 0},
    {0x106, 0xF, 4, "MC_IO_DEBUG_DQB3L_RXPHASE_D0", kIoDebug, 0},
    {0x107, 0xF, 4, "MC_IO_DEBUG_DQB3H_RXPHASE_D0", kIoDebug, 0},
    {0x110, 0xF, 5, "MC_IO_DEBUG_DQB0L_RXPHASE_D1", kIoDebug, 0},
    {0x111, 0xF, 5, "MC_IO_DEBUG_DQB0H_RXPHASE_D1", kIoDebug, 0},
    {0x112, 0xF, 5, "MC_IO_DEBUG_DQB1L_RXPHASE_D1", kIoDebug, 0},
    {0x113, 0xF, 5, "MC_IO_DEBUG_DQB1H_RXPHASE_D1", kIoDebug, 0},
    {0x114, 0xF, 5, "MC_IO_DEBUG_DQB2L_RXPHASE_D1", kIoDebug, 0},
    {0x115, 0xF, 5, "MC_IO_DEBUG_DQB2H_RXPHASE_D1", kIoDebug, 0},
    {0x116, 0xF, 5, "MC_IO_DEBUG_DQB3L_RXPHASE_D1", kIoDebug, 0},
    {0x117, 0xF, 5, "MC_IO_DEBUG_DQB3H_RXPHASE_D1", kIoDebug, 0},
    {0x2A00, 0xF, 0, "MC_SEQ_MISC0", kMmreg, 0},
    {0x2A04, 0xF, 0, "MC_SEQ_MISC1-MR1/MR0", kMmreg, 0},
    {0x2A08, 0xF, 0, "MC_SEQ_RESERVE_M-MR3/MR2", kMmreg, 0},
};

const McRegisterEntry kArbMisc2[] = {
    {0x2754, 0xF, 0, "MC_ARB_MISC2", kMmreg, 0},
};

const McRegisterEntry kArbWcdr[] = {
    {0x27EC, 0xF, 0, "MC_ARB_WCDR", kMmreg, 0},
    {0x27CC, 0xF, 0, "MC_ARB_REPLAY", kMmreg, 0},
};

const McRegisterEntry kSeqPmdPgHwcntl[] = {
    {0x2AE4, 0xF, 0, "MC_SEQ_PMD_PG_HWCNTL", kMmreg, 1},
    {0x29CC, 0xF, 0, "MC_IO_PAD_CNTL", kMmreg, 1},
    {0x2AF0, 0xF, 0, "MC_IMP_DQ_STATUS", kMmreg, 1},
};

const McRegisterEntry kIoDebugUp12[] = {
    {0xC, 0xF, 0, "MC_IO_DEBUG_UP_12", kIoDebug, 0},
    {0xD, 0xF, 0, "MC_IO_DEBUG_UP_13", kIoDebug, 0},
    {0xE, 0xF, 0, "MC_IO_DEBUG_UP_14", kIoDebug, 0},
    {0xF, 0xF, 0, "MC_IO_DEBUG_UP_15", kIoDebug, 0},
    {0x10, 0xF, 0, "MC_IO_DEBUG_UP_16", kIoDebug, 0},
};

const McRegisterEntry kIoDebugDqb0lTxbstPdD0[] = {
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

const McInitListEntry kIoPadCntlD0Init[] = {
    {"MC_IO_PAD_CNTL_D0", "INIT"},     {"MC_IO_PAD_CNTL_D1", "INIT"},
    {"MC_IO_DEBUG_UP_0", "INIT"},      {"MC_IO_DEBUG_UP_1-MCD0", "MCD0"},
    {"MC_IO_DEBUG_UP_9-MCD0", "MCD0"}, {"MC_IO_DEBUG_UP_1-MCD1", "MCD1"},
    {"MC_IO_DEBUG_UP_9-MCD1", "MCD1"}, {"MC_IO_DEBUG_UP_1-MCD2", "MCD2"},
    {"MC_IO_DEBUG_UP_9-MCD2", "MCD2"}, {"MC_IO_DEBUG_UP_1-MCD3", "MCD3"},
    {"MC_IO_DEBUG_UP_9-MCD3", "MCD3"},
};

const McInitListEntry kSeqBitRemapB0D0Init[] = {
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
};

}  // namespace

const std::span<const McRegisterEntry> kSharedChmapRows = kSharedChmap;
const std::span<const McRegisterEntry> kArbBankmapRows = kArbBankmap;
const std::span<const McRegisterEntry> kSeqDramRows = kSeqDram;
const std::span<const McRegisterEntry> kIoDebugUp0Rows = kIoDebugUp0;
const std::span<const McRegisterEntry> kIoDebugUp2Rows = kIoDebugUp2;
const std::span<const McRegisterEntry> kSeqMisc0Rows = kSeqMisc0;
const std::span<const McRegisterEntry> kSeqBitRemapB0D0Rows = kSeqBitRemapB0D0;
const std::span<const McInitListEntry> kSeqDramInitRows = kSeqDramInit;
const std::span<const McInitListEntry> kIoDebugUp11InitRows = kIoDebugUp11Init;
const std::span<const McInitListEntry> kSeqMisc0InitRows = kSeqMisc0Init;
const std::span<const McRegisterEntry> kPmgCfgRows = kPmgCfg;
const std::span<const McRegisterEntry> kSeqRasTimingGddr5Rows = kSeqRasTimingGddr5;
const std::span<const McRegisterEntry> kSeqRasTimingOtherRows = kSeqRasTimingOther;
const std::span<const McRegisterEntry> kIoPadCntlD0Rows = kIoPadCntlD0;
const std::span<const McRegisterEntry> kIoDebugCkTxphaseD0Rows = kIoDebugCkTxphaseD0;
const std::span<const McRegisterEntry> kIoDebugDqb0lOfscalD0Gddr5Rows = kIoDebugDqb0lOfscalD0Gddr5;
const std::span<const McRegisterEntry> kIoDebugDqb0lOfscalD0OtherRows = kIoDebugDqb0lOfscalD0Other;
const std::span<const McRegisterEntry> kIoDebugEdcTxphaseD0OtherRows = kIoDebugEdcTxphaseD0Other;
const std::span<const McRegisterEntry> kArbMisc2Rows = kArbMisc2;
const std::span<const McRegisterEntry> kArbWcdrRows = kArbWcdr;
const std::span<const McRegisterEntry> kSeqPmdPgHwcntlRows = kSeqPmdPgHwcntl;
const std::span<const McRegisterEntry> kIoDebugUp12Rows = kIoDebugUp12;
const std::span<const McRegisterEntry> kIoDebugDqb0lTxbstPdD0Rows = kIoDebugDqb0lTxbstPdD0;
const std::span<const McInitListEntry> kIoPadCntlD0InitRows = kIoPadCntlD0Init;
const std::span<const McInitListEntry> kSeqBitRemapB0D0InitRows = kSeqBitRemapB0D0Init;

}  // namespace pravik::mc
