// The Gorvale memory controller's register tables: the rows for GDDR5 memory and for the other
// memory types, their group names and the GDDR5 init register list.
#include <vector>

#include "pravik/families/gorvale/gv_mc_register_tables.h"
#include "pravik/families/shared/mc/mc_register_rows.h"

namespace gv_mc {

namespace {

using pravik::mc::kIoDebug;
using pravik::mc::kMmreg;

// MCDs share a register offset and differ only in the selector: 0x295C with 0x500 is the FIFO
// control of MCD5. Both the GDDR5 table and the other table take in these eight rows, so a change
// here alters both row counts.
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

// The first number is an IO-debug index here and not an MMIO offset, which is what kIoDebug marks;
// the name repeats it in decimal. The third number goes with the register and not with the MCD:
// UP_1 has 1 and UP_9 has 2 on both.
const McRegisterEntry kGddr5IoDebugUp1Rows[] = {
    {0x1, 0x400, 1, "MC_IO_DEBUG_UP_1-MCD4", kIoDebug, 1},
    {0x9, 0x400, 2, "MC_IO_DEBUG_UP_9-MCD4", kIoDebug, 1},
    {0x1, 0x500, 1, "MC_IO_DEBUG_UP_1-MCD5", kIoDebug, 1},
    {0x9, 0x500, 2, "MC_IO_DEBUG_UP_9-MCD5", kIoDebug, 1},
};

// D0 and D1 are two registers four bytes apart, and their third numbers differ as well, 3 for D0
// and 4 for D1.
const McRegisterEntry kGddr5SeqByteRemapD0Rows[] = {
    {0x2A4C, 0x400, 3, "MC_SEQ_BYTE_REMAP_D0-MCD4", kMmreg, 1},
    {0x2A50, 0x400, 4, "MC_SEQ_BYTE_REMAP_D1-MCD4", kMmreg, 1},
    {0x2A4C, 0x500, 3, "MC_SEQ_BYTE_REMAP_D0-MCD5", kMmreg, 1},
    {0x2A50, 0x500, 4, "MC_SEQ_BYTE_REMAP_D1-MCD5", kMmreg, 1},
};

// The offsets rise by 4 for the next B and by 0x10 from D0 to D1: B2_D1 is 0x2A8C + 0x10 + 2 * 4 =
// 0x2AA4. The third number is 5 for the D0 rows and 6 for the D1 rows, whatever the B. Eight
// registers on two MCDs make the 16 rows.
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
};

// 252 rows.
const std::vector<McRegisterEntry> kGddr5Registers =
    pravik::mc::JoinRows<McRegisterEntry>({pravik::mc::kSharedChmapRows,
                                           pravik::mc::kArbMisc2Rows,
                                           pravik::mc::kArbBankmapRows,
                                           pravik::mc::kArbWcdrRows,
                                           pravik::mc::kSeqDramRows,
                                           kSeqCntlRows,
                                           pravik::mc::kSeqRasTimingGddr5Rows,
                                           pravik::mc::kPmgCfgRows,
                                           pravik::mc::kSeqPmdPgHwcntlRows,
                                           pravik::mc::kIoPadCntlD0Rows,
                                           pravik::mc::kIoDebugDqb0lOfscalD0Gddr5Rows,
                                           pravik::mc::kIoDebugCkTxphaseD0Rows,
                                           pravik::mc::kIoDebugUp0Rows,
                                           kGddr5IoDebugUp1Rows,
                                           pravik::mc::kIoDebugUp2Rows,
                                           pravik::mc::kIoDebugUp12Rows,
                                           pravik::mc::kSeqMisc0Rows,
                                           kGddr5SeqByteRemapD0Rows,
                                           pravik::mc::kSeqBitRemapB0D0Rows,
                                           kGddr5SeqBitRemapB0D0Rows,
                                           pravik::mc::kIoDebugDqb0lTxbstPdD0Rows});

// 133 rows.
const std::vector<McRegisterEntry> kOtherRegisters = pravik::mc::JoinRows<McRegisterEntry>(
    {pravik::mc::kSharedChmapRows, pravik::mc::kArbMisc2Rows, pravik::mc::kArbBankmapRows,
     pravik::mc::kArbWcdrRows, pravik::mc::kSeqDramRows, kSeqCntlRows,
     pravik::mc::kSeqRasTimingOtherRows, pravik::mc::kPmgCfgRows, pravik::mc::kSeqPmdPgHwcntlRows,
     pravik::mc::kIoPadCntlD0Rows, pravik::mc::kIoDebugDqb0lOfscalD0OtherRows,
     pravik::mc::kIoDebugCkTxphaseD0Rows, pravik::mc::kIoDebugEdcTxphaseD0OtherRows});

// This register has no MCD in its name and carries the tag INIT where the other rows of this file
// carry their MCD. It is the first row of the joined list.
const McInitListEntry kInitArbRamcfgRows[] = {
    {"MC_ARB_RAMCFG", "INIT"},
};

// The tag repeats the MCD at the end of the name, so the two have to be changed together. The
// names are spelled as in kGddr5IoDebugUp1Rows.
const McInitListEntry kInitIoDebugUp1Mcd4Rows[] = {
    {"MC_IO_DEBUG_UP_1-MCD4", "MCD4"},
    {"MC_IO_DEBUG_UP_9-MCD4", "MCD4"},
    {"MC_IO_DEBUG_UP_1-MCD5", "MCD5"},
    {"MC_IO_DEBUG_UP_9-MCD5", "MCD5"},
};

// Two registers on six MCDs make 12 rows, sorted by register first and MCD second, whereas the
// register rows above go MCD by MCD. MCD4 and MCD5 are listed here together with the first four.
const McInitListEntry kInitSeqByteRemapD0Rows[] = {
    {"MC_SEQ_BYTE_REMAP_D0-MCD0", "MCD0"}, {"MC_SEQ_BYTE_REMAP_D0-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD2", "MCD2"}, {"MC_SEQ_BYTE_REMAP_D0-MCD3", "MCD3"},
    {"MC_SEQ_BYTE_REMAP_D0-MCD4", "MCD4"}, {"MC_SEQ_BYTE_REMAP_D0-MCD5", "MCD5"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD0", "MCD0"}, {"MC_SEQ_BYTE_REMAP_D1-MCD1", "MCD1"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD2", "MCD2"}, {"MC_SEQ_BYTE_REMAP_D1-MCD3", "MCD3"},
    {"MC_SEQ_BYTE_REMAP_D1-MCD4", "MCD4"}, {"MC_SEQ_BYTE_REMAP_D1-MCD5", "MCD5"},
};

// Seven registers for each of the two MCDs, B1_D0 to B3_D1, make 14 rows, with all of MCD4 before
// MCD5.
const McInitListEntry kInitSeqBitRemapMcd4Rows[] = {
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
    {kInitArbRamcfgRows, pravik::mc::kSeqDramInitRows, pravik::mc::kIoPadCntlD0InitRows,
     kInitIoDebugUp1Mcd4Rows, pravik::mc::kIoDebugUp11InitRows, pravik::mc::kSeqMisc0InitRows,
     kInitSeqByteRemapD0Rows, pravik::mc::kSeqBitRemapB0D0InitRows, kInitSeqBitRemapMcd4Rows});

}  // namespace

// The joined vectors are filled at program start, and objects of one source file are initialised
// in the order they stand in, so the tables must come after them. Static initialisers of another
// source file may run earlier and cannot count on the rows. The header's extern declarations give
// these constants external linkage; a const at namespace scope would otherwise be private to this
// file.
const McRegisterTables kGddr5Tables = {kGddr5Registers, pravik::mc::kGddr5GroupNames};
// The rows and the group names of one memory type belong together: the GDDR5 table has 11 names
// and this one 8, so the two sets cannot be exchanged.
const McRegisterTables kOtherTables = {kOtherRegisters, pravik::mc::kOtherGroupNames};
// This is a view and not a copy, so it holds only as long as kInitListRows exists and keeps its
// storage. The vector is const and lives until the program ends.
const std::span<const McInitListEntry> kInitList = kInitListRows;

}  // namespace gv_mc
