// The Farvale memory controller's register tables: the rows for GDDR5 memory and for the other
// memory types, their group names and the GDDR5 init register list.
#include <vector>

#include "pravik/families/farvale/fv_mc_register_tables.h"
#include "pravik/families/shared/mc/mc_register_rows.h"

namespace fv_mc {

namespace {

using pravik::mc::kIoDebug;
using pravik::mc::kMmreg;

const McRegisterEntry kArbDebugRows[] = {
    {0x2754, 0xF, 0, "MC_ARB_DEBUG", kMmreg, 0},
};

const McRegisterEntry kArbReplayRows[] = {
    {0x27CC, 0xF, 0, "MC_ARB_REPLAY", kMmreg, 1},
};

const McRegisterEntry kSeqFifoCtlRows[] = {
    {0x295C, 0x0, 0, "MC_SEQ_FIFO_CTL-MCD0", kMmreg, 1},
    {0x295C, 0x100, 0, "MC_SEQ_FIFO_CTL-MCD1", kMmreg, 1},
    {0x295C, 0x200, 0, "MC_SEQ_FIFO_CTL-MCD2", kMmreg, 1},
    {0x295C, 0x300, 0, "MC_SEQ_FIFO_CTL-MCD3", kMmreg, 1},
};

const McRegisterEntry kImpCntl1Rows[] = {
    {0x2AE4, 0xF, 0, "MC_IMP_CNTL_1", kMmreg, 1},
    {0x29CC, 0xF, 0, "MC_IO_PAD_CNTL", kMmreg, 1},
    {0x2AF0, 0xF, 0, "MC_IO_PAD_CNTL_1", kMmreg, 1},
};

const McRegisterEntry kGddr5IoDebugDq0RxeqD0Rows[] = {
    {0x140, 0xF, 7, "MC_IO_DEBUG_DQ0_RXEQ_D0", kIoDebug, 0},
    {0x141, 0xF, 7, "MC_IO_DEBUG_DQ1_RXEQ_D0", kIoDebug, 1},
    {0x142, 0xF, 9, "MC_IO_DEBUG_EDC0_RXEQ_D0", kIoDebug, 1},
    {0x143, 0xF, 9, "MC_IO_DEBUG_EDC1_RXEQ_D0", kIoDebug, 1},
    {0x148, 0xF, 7, "MC_IO_DEBUG_DQ0_RXEQ_D1", kIoDebug, 0},
    {0x149, 0xF, 7, "MC_IO_DEBUG_DQ1_RXEQ_D1", kIoDebug, 1},
    {0x14A, 0xF, 9, "MC_IO_DEBUG_EDC0_RXEQ_D1", kIoDebug, 1},
    {0x14B, 0xF, 9, "MC_IO_DEBUG_EDC1_RXEQ_D1", kIoDebug, 1},
    {0x144, 0xF, 8, "MC_IO_DEBUG_DQ0_TXEQ_D0", kIoDebug, 0},
    {0x145, 0xF, 8, "MC_IO_DEBUG_DQ1_TXEQ_D0", kIoDebug, 1},
    {0x146, 0xF, 10, "MC_IO_DEBUG_EDC0_TXEQ_D0", kIoDebug, 1},
    {0x147, 0xF, 10, "MC_IO_DEBUG_EDC1_TXEQ_D0", kIoDebug, 1},
    {0x14C, 0xF, 8, "MC_IO_DEBUG_DQ0_TXEQ_D1", kIoDebug, 0},
    {0x14D, 0xF, 8, "MC_IO_DEBUG_DQ1_TXEQ_D1", kIoDebug, 1},
    {0x14E, 0xF, 10, "MC_IO_DEBUG_EDC0_TXEQ_D1", kIoDebug, 1},
    {0x14F, 0xF, 10, "MC_IO_DEBUG_EDC1_TXEQ_D1", kIoDebug, 1},
};

// 183 rows.
const std::vector<McRegisterEntry> kGddr5Registers = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, kArbDebugRows, pravik::mc::kArbBankmapRows, kArbReplayRows,
     pravik::mc::kSeqDramRows, kSeqFifoCtlRows, pravik::mc::kSeqRasTimingGddr5Rows,
     pravik::mc::kPmgCfgRows, kImpCntl1Rows, pravik::mc::kIoPadCntlD0Rows,
     pravik::mc::kIoDebugDqb0lOfscalD0Gddr5Rows, pravik::mc::kIoDebugCkTxphaseD0Rows,
     kGddr5IoDebugDq0RxeqD0Rows, pravik::mc::kIoDebugUp0Rows, pravik::mc::kIoDebugUp2Rows,
     pravik::mc::kSeqMisc0Rows, pravik::mc::kSeqBitRemapB0D0Rows});

// 128 rows.
const std::vector<McRegisterEntry> kOtherRegisters = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, kArbDebugRows, pravik::mc::kArbBankmapRows, kArbReplayRows,
     pravik::mc::kSeqDramRows, kSeqFifoCtlRows, pravik::mc::kSeqRasTimingOtherRows,
     pravik::mc::kPmgCfgRows, kImpCntl1Rows, pravik::mc::kIoPadCntlD0Rows,
     pravik::mc::kIoDebugDqb0lOfscalD0OtherRows, pravik::mc::kIoDebugCkTxphaseD0Rows,
     pravik::mc::kIoDebugEdcTxphaseD0OtherRows});

const McInitListEntry kInitArbDebugRows[] = {
    {"MC_ARB_DEBUG", "INIT"},
    {"MC_ARB_RAMCFG", "INIT"},
    {"MC_ARB_REPLAY", "INIT"},
};

const McInitListEntry kInitIoPadCntl1Rows[] = {
    {"MC_IO_PAD_CNTL_1", "INIT"}, {"MC_IO_PAD_CNTL_D0", "INIT"}, {"MC_IO_PAD_CNTL_D1", "INIT"},
    {"MC_IO_DEBUG_UP_0", "INIT"}, {"MC_IO_DEBUG_UP_1", "MCDW"},  {"MC_IO_DEBUG_UP_9", "MCDW"},
    {"MC_IO_DEBUG_UP_1", "MCDX"}, {"MC_IO_DEBUG_UP_9", "MCDX"},  {"MC_IO_DEBUG_UP_1", "MCDY"},
    {"MC_IO_DEBUG_UP_9", "MCDY"}, {"MC_IO_DEBUG_UP_1", "MCDZ"},  {"MC_IO_DEBUG_UP_9", "MCDZ"},
    {"MC_IO_DEBUG_UP_2", "INIT"}, {"MC_IO_DEBUG_UP_3", "INIT"},  {"MC_IO_DEBUG_UP_4", "INIT"},
    {"MC_IO_DEBUG_UP_5", "INIT"},
};

const McInitListEntry kInitIoDebugDq0RxeqD0Rows[] = {
    {"MC_IO_DEBUG_DQ0_RXEQ_D0", "INIT"},
    {"MC_IO_DEBUG_DQ0_RXEQ_D1", "INIT"},
    {"MC_IO_DEBUG_DQ0_TXEQ_D0", "INIT"},
    {"MC_IO_DEBUG_DQ0_TXEQ_D1", "INIT"},
};

const McInitListEntry kInitSeqByteRemapD0Rows[] = {
    {"MC_SEQ_BYTE_REMAP_D0-MCD0", "MCDW"},   {"MC_SEQ_BYTE_REMAP_D0-MCD1", "MCDX"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD2", "MCDY"},   {"MC_SEQ_BYTE_REMAP_D0-MCD3", "MCDZ"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD0", "MCDW"},   {"MC_SEQ_BYTE_REMAP_D1-MCD1", "MCDX"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD2", "MCDY"},   {"MC_SEQ_BYTE_REMAP_D1-MCD3", "MCDZ"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD0", "MCDW"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD0", "MCDW"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD0", "MCDW"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD0", "MCDW"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD0", "MCDW"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD0", "MCDW"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD0", "MCDW"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD0", "MCDW"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD1", "MCDX"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD1", "MCDX"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD1", "MCDX"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD1", "MCDX"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD1", "MCDX"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD1", "MCDX"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD1", "MCDX"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD1", "MCDX"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD2", "MCDY"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD2", "MCDY"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD2", "MCDY"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD2", "MCDY"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD2", "MCDY"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD2", "MCDY"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD2", "MCDY"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD2", "MCDY"},
    {"MC_SEQ_BIT_REMAP_B0_D0-MCD3", "MCDZ"}, {"MC_SEQ_BIT_REMAP_B1_D0-MCD3", "MCDZ"},
    {"MC_SEQ_BIT_REMAP_B2_D0-MCD3", "MCDZ"}, {"MC_SEQ_BIT_REMAP_B3_D0-MCD3", "MCDZ"},
    {"MC_SEQ_BIT_REMAP_B0_D1-MCD3", "MCDZ"}, {"MC_SEQ_BIT_REMAP_B1_D1-MCD3", "MCDZ"},
    {"MC_SEQ_BIT_REMAP_B2_D1-MCD3", "MCDZ"}, {"MC_SEQ_BIT_REMAP_B3_D1-MCD3", "MCDZ"},
};

// 133 rows.
const std::vector<McInitListEntry> kGddr5InitList = pravik::mc::JoinRows<McInitListEntry>(
    {kInitArbDebugRows, pravik::mc::kSeqDramInitRows, kInitIoPadCntl1Rows,
     pravik::mc::kIoDebugUp11InitRows, kInitIoDebugDq0RxeqD0Rows, pravik::mc::kSeqMisc0InitRows,
     kInitSeqByteRemapD0Rows});

}  // namespace

const McRegisterTables kGddr5Tables = {kGddr5Registers, pravik::mc::kGddr5GroupNames};
const McRegisterTables kOtherTables = {kOtherRegisters, pravik::mc::kOtherGroupNames};
const std::span<const McInitListEntry> kInitList = kGddr5InitList;

}  // namespace fv_mc
