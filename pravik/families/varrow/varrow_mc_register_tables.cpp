// The Varrow memory controller's register tables: the rows for GDDR5 memory and for the other
// memory types, their group names and the GDDR5 init register list, joined from the runs the
// families name alike and the sequencer FIFO rows of Varrow's four MCDs.
#include <vector>

#include "pravik/families/shared/mc/mc_register_rows.h"
#include "pravik/families/varrow/varrow_mc_register_tables.h"

namespace vr_mc {

namespace {

using pravik::mc::kMmreg;

// The four rows share offset 0x295C and differ in the second number, the instance, which is the
// MCD number shifted left by 8, as ToolSelectMcd builds it. The offset alone can't tell them
// apart, so the name carries the MCD as well. Both register tables below join these rows.
const McRegisterEntry kSeqFifoCtlRows[] = {
    {0x295C, 0x0, 0, "MC_SEQ_FIFO_CTL-MCD0", kMmreg, 1},
    {0x295C, 0x100, 0, "MC_SEQ_FIFO_CTL-MCD1", kMmreg, 1},
    {0x295C, 0x200, 0, "MC_SEQ_FIFO_CTL-MCD2", kMmreg, 1},
    {0x295C, 0x300, 0, "MC_SEQ_FIFO_CTL-MCD3", kMmreg, 1},
};

// 224 rows.
const std::vector<McRegisterEntry> kGddr5Registers = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, pravik::mc::kArbMisc2Rows, pravik::mc::kArbBankmapRows,
     pravik::mc::kArbWcdrRows, pravik::mc::kSeqDramRows, kSeqFifoCtlRows,
     pravik::mc::kSeqRasTimingGddr5Rows, pravik::mc::kPmgCfgRows, pravik::mc::kSeqPmdPgHwcntlRows,
     pravik::mc::kIoPadCntlD0Rows, pravik::mc::kIoDebugDqb0lOfscalD0Gddr5Rows,
     pravik::mc::kIoDebugCkTxphaseD0Rows, pravik::mc::kIoDebugUp0Rows, pravik::mc::kIoDebugUp2Rows,
     pravik::mc::kIoDebugUp12Rows, pravik::mc::kSeqMisc0Rows, pravik::mc::kSeqBitRemapB0D0Rows,
     pravik::mc::kIoDebugDqb0lTxbstPdD0Rows});

// 129 rows.
const std::vector<McRegisterEntry> kOtherRegisters = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, pravik::mc::kArbMisc2Rows, pravik::mc::kArbBankmapRows,
     pravik::mc::kArbWcdrRows, pravik::mc::kSeqDramRows, kSeqFifoCtlRows,
     pravik::mc::kSeqRasTimingOtherRows, pravik::mc::kPmgCfgRows, pravik::mc::kSeqPmdPgHwcntlRows,
     pravik::mc::kIoPadCntlD0Rows, pravik::mc::kIoDebugDqb0lOfscalD0OtherRows,
     pravik::mc::kIoDebugCkTxphaseD0Rows, pravik::mc::kIoDebugEdcTxphaseD0OtherRows});

const McInitListEntry kInitArbRamcfgRows[] = {
    {"MC_ARB_RAMCFG", "INIT"},
};

// The second string repeats the MCD suffix of the name, so the two must be changed together; the
// names are grouped by D0 and D1, then by MCD.
const McInitListEntry kInitSeqByteRemapRows[] = {
    {"MC_SEQ_BYTE_REMAP_D0-MCD0", "MCD0"}, {"MC_SEQ_BYTE_REMAP_D0-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD2", "MCD2"}, {"MC_SEQ_BYTE_REMAP_D0-MCD3", "MCD3"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD0", "MCD0"}, {"MC_SEQ_BYTE_REMAP_D1-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD2", "MCD2"}, {"MC_SEQ_BYTE_REMAP_D1-MCD3", "MCD3"},
};

// 122 rows.
const std::vector<McInitListEntry> kInitListRows = pravik::mc::JoinRows<McInitListEntry>(
    {kInitArbRamcfgRows, pravik::mc::kSeqDramInitRows, pravik::mc::kIoPadCntlD0InitRows,
     pravik::mc::kIoDebugUp11InitRows, pravik::mc::kSeqMisc0InitRows, kInitSeqByteRemapRows,
     pravik::mc::kSeqBitRemapB0D0InitRows});

}  // namespace

// The joined vectors are filled at program start. They stand above these definitions because
// objects in one source file are initialised from top to bottom; moved below, they would still be
// empty when read here.
const McRegisterTables kGddr5Tables = {kGddr5Registers, pravik::mc::kGddr5GroupNames};
// Beyond the timing and OFSCAL rows that differ by memory type, this table has the EDC TXPHASE
// rows where the GDDR5 one has the UP0, UP2, UP12, MISC0, bit-remap and TXBST rows.
const McRegisterTables kOtherTables = {kOtherRegisters, pravik::mc::kOtherGroupNames};
// A span owns nothing: it points into kInitListRows, which must neither be resized nor destroyed
// while the list is in use.
const std::span<const McInitListEntry> kInitList = kInitListRows;

}  // namespace vr_mc
