// The memory controller's register catalogue (one table for GDDR5 memory, one for the other
// types), the MCD selection its rows name, the list and group operations, and the frame-buffer
// dword window.
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;

namespace {

// Access kind of rows whose first number is a memory-mapped register offset. In this catalogue
// these offsets run from 0x2004 to 0x2B44 and are multiples of four, one step per dword, whereas
// orlin_mc_registers.h gives its registers as dword indices. Index 2696 there would be 0x2A20 on
// the scale used here, so a constant from that header can't be put into a row as it stands.
const char kMmreg[] = "MMREG";
// Access kind of rows whose first number is a small index, 0x0 to 0x14F in this catalogue, rather
// than an MMREG offset. Number and kind must be changed together, because the number alone doesn't
// say which of the two numberings it belongs to.
const char kTrainingWord[] = "MCIODEBUGIND";

// Tells which tables a row belongs to. TableWithout takes the same values in the opposite sense,
// as the rows to leave out, so building the GDDR5 table means passing kOtherOnly.
enum Tables { kBoth, kOtherOnly, kGddr5Only };

// Pairs a register entry with its table membership. The membership is used only while a table is
// being built and doesn't go into it, so a finished table can't tell a shared row from one of its
// own. The register number doesn't identify a row either: 0x2894 stands four times, and only the
// second number and the name tell those rows apart.
struct CatalogueRow {
    // Rows marked kBoth all have 0 as their third number. A nonzero third number occurs only in
    // rows of a single table, since each table has its own numbering of groups; a shared row with
    // a nonzero number would fall under a different group name in each table.
    Tables tables;
    // The second number selects the MCD. It is 0xF in rows whose name has no MCD suffix, and
    // otherwise the MCD number shifted left by eight, so a name ending in -MCD2 goes with 0x200. A
    // register listed per MCD takes four rows, 0x0 to 0x300. The third number is the group, with 0
    // in rows that have no group of their own. Group 7 holds the DBI TXPHASE rows in the other
    // table but the DQ RXEQ rows in the GDDR5 table, so a number must be read together with its
    // table.
    McRegisterEntry entry;
};

// Both tables keep this order; a row stands in the tables its first field names.
const CatalogueRow kCatalogue[] = {
    {kBoth, {0x2004, 0xF, 0, "MC_SHARED_CHMAP", kMmreg, 0}},
    {kBoth, {0x2008, 0xF, 0, "MC_SHARED_CHREMAP", kMmreg, 0}},
    {kBoth, {0x2754, 0xF, 0, "MC_ARB_DEBUG", kMmreg, 1}},
    {kBoth, {0x275C, 0xF, 0, "MC_ARB_BANKMAP", kMmreg, 0}},
    {kBoth, {0x2760, 0xF, 0, "MC_ARB_RAMCFG", kMmreg, 0}},
    {kBoth, {0x2774, 0xF, 0, "MC_ARB_DRAM_TIMING", kMmreg, 0}},
    {kBoth, {0x2778, 0xF, 0, "MC_ARB_DRAM_TIMING2", kMmreg, 0}},
    {kBoth, {0x2808, 0xF, 0, "MC_ARB_BURST_TIME", kMmreg, 1}},
    {kBoth, {0x280C, 0xF, 0, "MC_ARB_SCRAMBLE_KEY0", kMmreg, 1}},
    {kBoth, {0x2810, 0xF, 0, "MC_ARB_SCRAMBLE_KEY1", kMmreg, 1}},
    {kBoth, {0x27B0, 0xF, 0, "MC_ARB_RFSH_RATE", kMmreg, 0}},
    {kBoth, {0x27EC, 0xF, 0, "MC_ARB_TCCDL4", kMmreg, 1}},
    {kBoth, {0x27CC, 0xF, 0, "MC_ARB_REPLAY", kMmreg, 1}},
    {kBoth, {0x2898, 0xF, 0, "MC_SEQ_DRAM", kMmreg, 0}},
    {kBoth, {0x289C, 0xF, 0, "MC_SEQ_DRAM_2", kMmreg, 0}},
    {kBoth, {0x2894, 0x0, 0, "MC_SEQ_CNTL-MCD0", kMmreg, 1}},
    {kBoth, {0x2894, 0x100, 0, "MC_SEQ_CNTL-MCD1", kMmreg, 1}},
    {kBoth, {0x2894, 0x200, 0, "MC_SEQ_CNTL-MCD2", kMmreg, 1}},
    {kBoth, {0x2894, 0x300, 0, "MC_SEQ_CNTL-MCD3", kMmreg, 1}},
    {kBoth, {0x295C, 0x0, 0, "MC_SEQ_FIFO_CTL-MCD0", kMmreg, 1}},
    {kBoth, {0x295C, 0x100, 0, "MC_SEQ_FIFO_CTL-MCD1", kMmreg, 1}},
    {kBoth, {0x295C, 0x200, 0, "MC_SEQ_FIFO_CTL-MCD2", kMmreg, 1}},
    {kBoth, {0x295C, 0x300, 0, "MC_SEQ_FIFO_CTL-MCD3", kMmreg, 1}},
    {kOtherOnly, {0x28B4, 0xF, 0, "MC_SEQ_RD_CTL_D0", kMmreg, 0}},
    {kOtherOnly, {0x28B8, 0xF, 0, "MC_SEQ_RD_CTL_D1", kMmreg, 0}},
    {kOtherOnly, {0x28BC, 0xF, 0, "MC_SEQ_WR_CTL_D0", kMmreg, 0}},
    {kOtherOnly, {0x28C0, 0xF, 0, "MC_SEQ_WR_CTL_D1", kMmreg, 0}},
    {kBoth, {0x28A0, 0xF, 0, "MC_SEQ_RAS_TIMING", kMmreg, 0}},
    {kBoth, {0x28A4, 0xF, 0, "MC_SEQ_CAS_TIMING", kMmreg, 0}},
    {kBoth, {0x28A8, 0xF, 0, "MC_SEQ_MISC_TIMING", kMmreg, 0}},
    {kBoth, {0x28AC, 0xF, 0, "MC_SEQ_MISC_TIMING2", kMmreg, 0}},
    {kBoth, {0x28B0, 0xF, 0, "MC_SEQ_PMG_TIMING", kMmreg, 0}},
    {kBoth, {0x2AAC, 0xF, 0, "MC_PMG_CMD_MRS", kMmreg, 0}},
    {kBoth, {0x2A0C, 0xF, 0, "MC_PMG_CMD_EMRS", kMmreg, 0}},
    {kBoth, {0x2B44, 0xF, 0, "MC_PMG_CMD_MRS1", kMmreg, 0}},
    {kBoth, {0x2A10, 0xF, 0, "MC_PMG_CFG", kMmreg, 0}},
    {kBoth, {0x28D0, 0xF, 0, "MC_PMG_AUTO_CMD", kMmreg, 0}},
    {kBoth, {0x28D4, 0xF, 0, "MC_PMG_AUTO_CFG", kMmreg, 0}},
    {kBoth, {0x2ADC, 0xF, 0, "MC_SEQ_IO_RESERVE_D0", kMmreg, 0}},
    {kBoth, {0x2AE0, 0xF, 0, "MC_SEQ_IO_RESERVE_D1", kMmreg, 0}},
    {kBoth, {0x2924, 0xF, 0, "MC_IO_TXCNTL_DPHY0_D0", kMmreg, 0}},
    {kBoth, {0x293C, 0xF, 0, "MC_IO_TXCNTL_DPHY0_D1", kMmreg, 0}},
    {kBoth, {0x2928, 0xF, 0, "MC_IO_TXCNTL_DPHY1_D0", kMmreg, 0}},
    {kBoth, {0x2940, 0xF, 0, "MC_IO_TXCNTL_DPHY1_D1", kMmreg, 0}},
    {kBoth, {0x292C, 0xF, 0, "MC_IO_TXCNTL_APHY_D0", kMmreg, 0}},
    {kBoth, {0x2944, 0xF, 0, "MC_IO_TXCNTL_APHY_D1", kMmreg, 0}},
    {kBoth, {0x2930, 0xF, 0, "MC_IO_RXCNTL_DPHY0_D0", kMmreg, 0}},
    {kBoth, {0x2948, 0xF, 0, "MC_IO_RXCNTL_DPHY0_D1", kMmreg, 0}},
    {kBoth, {0x2934, 0xF, 0, "MC_IO_RXCNTL_DPHY1_D0", kMmreg, 0}},
    {kBoth, {0x294C, 0xF, 0, "MC_IO_RXCNTL_DPHY1_D1", kMmreg, 0}},
    {kBoth, {0x2938, 0xF, 0, "MC_IO_DPHY_STR_CNTL_D0", kMmreg, 0}},
    {kBoth, {0x2950, 0xF, 0, "MC_IO_DPHY_STR_CNTL_D1", kMmreg, 0}},
    {kBoth, {0x2A5C, 0xF, 0, "MC_IO_APHY_STR_CNTL_D0", kMmreg, 0}},
    {kBoth, {0x2A60, 0xF, 0, "MC_IO_APHY_STR_CNTL_D1", kMmreg, 0}},
    {kGddr5Only, {0x2954, 0xF, 0, "MC_IO_CDRCNTL_D0", kMmreg, 1}},
    {kGddr5Only, {0x2958, 0xF, 0, "MC_IO_CDRCNTL_D1", kMmreg, 1}},
    {kBoth, {0x2B38, 0xF, 0, "MC_PHY_TIMING_2", kMmreg, 1}},
    {kBoth, {0x28D8, 0xF, 0, "MC_IMP_CNTL", kMmreg, 1}},
    {kBoth, {0x2AE4, 0xF, 0, "MC_IMP_CNTL_1", kMmreg, 1}},
    {kBoth, {0x29CC, 0xF, 0, "MC_IO_PAD_CNTL", kMmreg, 1}},
    {kBoth, {0x2AF0, 0xF, 0, "MC_IO_PAD_CNTL_1", kMmreg, 1}},
    {kBoth, {0x29D0, 0xF, 0, "MC_IO_PAD_CNTL_D0", kMmreg, 0}},
    {kBoth, {0x29D4, 0xF, 0, "MC_IO_PAD_CNTL_D1", kMmreg, 0}},
    {kBoth, {0xCB, 0xF, 0, "MC_IO_DEBUG_CK_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xDB, 0xF, 0, "MC_IO_DEBUG_CK_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xC0, 0xF, 0, "MC_IO_DEBUG_DQB0L_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xD0, 0xF, 0, "MC_IO_DEBUG_DQB0L_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xC8, 0xF, 0, "MC_IO_DEBUG_DBI_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xD8, 0xF, 0, "MC_IO_DEBUG_DBI_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xC9, 0xF, 0, "MC_IO_DEBUG_EDC_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xD9, 0xF, 0, "MC_IO_DEBUG_EDC_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xCC, 0xF, 0, "MC_IO_DEBUG_ADDRL_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xDC, 0xF, 0, "MC_IO_DEBUG_ADDRL_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xCE, 0xF, 0, "MC_IO_DEBUG_ACMD_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xDE, 0xF, 0, "MC_IO_DEBUG_ACMD_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xCF, 0xF, 0, "MC_IO_DEBUG_CMD_CLKSEL_D0", kTrainingWord, 1}},
    {kBoth, {0xDF, 0xF, 0, "MC_IO_DEBUG_CMD_CLKSEL_D1", kTrainingWord, 1}},
    {kBoth, {0xE0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D0", kTrainingWord, 1}},
    {kBoth, {0xF0, 0xF, 0, "MC_IO_DEBUG_DQB0L_OFSCAL_D1", kTrainingWord, 1}},
    {kBoth, {0x12B, 0xF, 0, "MC_IO_DEBUG_CK_TXPHASE_D0", kTrainingWord, 0}},
    {kBoth, {0x13B, 0xF, 0, "MC_IO_DEBUG_CK_TXPHASE_D1", kTrainingWord, 0}},
    {kBoth, {0x12C, 0xF, 0, "MC_IO_DEBUG_ADDRL_TXPHASE_D0", kTrainingWord, 0}},
    {kBoth, {0x13C, 0xF, 0, "MC_IO_DEBUG_ADDRL_TXPHASE_D1", kTrainingWord, 0}},
    {kBoth, {0x12D, 0xF, 0, "MC_IO_DEBUG_ADDRH_TXPHASE_D0", kTrainingWord, 0}},
    {kBoth, {0x13D, 0xF, 0, "MC_IO_DEBUG_ADDRH_TXPHASE_D1", kTrainingWord, 0}},
    {kBoth, {0x12E, 0xF, 0, "MC_IO_DEBUG_ACMD_TXPHASE_D0", kTrainingWord, 0}},
    {kBoth, {0x13E, 0xF, 0, "MC_IO_DEBUG_ACMD_TXPHASE_D1", kTrainingWord, 0}},
    {kBoth, {0x12F, 0xF, 0, "MC_IO_DEBUG_CMD_TXPHASE_D0", kTrainingWord, 0}},
    {kBoth, {0x13F, 0xF, 0, "MC_IO_DEBUG_CMD_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x129, 0xF, 6, "MC_IO_DEBUG_EDC_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x139, 0xF, 6, "MC_IO_DEBUG_EDC_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x128, 0xF, 7, "MC_IO_DEBUG_DBI_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x138, 0xF, 7, "MC_IO_DEBUG_DBI_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x12A, 0xF, 0, "MC_IO_DEBUG_WCK_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x13A, 0xF, 0, "MC_IO_DEBUG_WCK_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x120, 0xF, 1, "MC_IO_DEBUG_DQB0L_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x121, 0xF, 1, "MC_IO_DEBUG_DQB0H_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x122, 0xF, 1, "MC_IO_DEBUG_DQB1L_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x123, 0xF, 1, "MC_IO_DEBUG_DQB1H_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x124, 0xF, 1, "MC_IO_DEBUG_DQB2L_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x125, 0xF, 1, "MC_IO_DEBUG_DQB2H_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x126, 0xF, 1, "MC_IO_DEBUG_DQB3L_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x127, 0xF, 1, "MC_IO_DEBUG_DQB3H_TXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x130, 0xF, 2, "MC_IO_DEBUG_DQB0L_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x131, 0xF, 2, "MC_IO_DEBUG_DQB0H_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x132, 0xF, 2, "MC_IO_DEBUG_DQB1L_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x133, 0xF, 2, "MC_IO_DEBUG_DQB1H_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x134, 0xF, 2, "MC_IO_DEBUG_DQB2L_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x135, 0xF, 2, "MC_IO_DEBUG_DQB2H_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x136, 0xF, 2, "MC_IO_DEBUG_DQB3L_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x137, 0xF, 2, "MC_IO_DEBUG_DQB3H_TXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x109, 0xF, 3, "MC_IO_DEBUG_EDC_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x119, 0xF, 3, "MC_IO_DEBUG_EDC_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x100, 0xF, 4, "MC_IO_DEBUG_DQB0L_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x101, 0xF, 4, "MC_IO_DEBUG_DQB0H_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x102, 0xF, 4, "MC_IO_DEBUG_DQB1L_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x103, 0xF, 4, "MC_IO_DEBUG_DQB1H_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x104, 0xF, 4, "MC_IO_DEBUG_DQB2L_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x105, 0xF, 4, "MC_IO_DEBUG_DQB2H_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x106, 0xF, 4, "MC_IO_DEBUG_DQB3L_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x107, 0xF, 4, "MC_IO_DEBUG_DQB3H_RXPHASE_D0", kTrainingWord, 0}},
    {kOtherOnly, {0x110, 0xF, 5, "MC_IO_DEBUG_DQB0L_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x111, 0xF, 5, "MC_IO_DEBUG_DQB0H_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x112, 0xF, 5, "MC_IO_DEBUG_DQB1L_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x113, 0xF, 5, "MC_IO_DEBUG_DQB1H_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x114, 0xF, 5, "MC_IO_DEBUG_DQB2L_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x115, 0xF, 5, "MC_IO_DEBUG_DQB2H_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x116, 0xF, 5, "MC_IO_DEBUG_DQB3L_RXPHASE_D1", kTrainingWord, 0}},
    {kOtherOnly, {0x117, 0xF, 5, "MC_IO_DEBUG_DQB3H_RXPHASE_D1", kTrainingWord, 0}},
    {kGddr5Only, {0x140, 0xF, 7, "MC_IO_DEBUG_DQ0_RXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x141, 0xF, 7, "MC_IO_DEBUG_DQ1_RXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x142, 0xF, 9, "MC_IO_DEBUG_EDC0_RXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x143, 0xF, 9, "MC_IO_DEBUG_EDC1_RXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x148, 0xF, 7, "MC_IO_DEBUG_DQ0_RXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x149, 0xF, 7, "MC_IO_DEBUG_DQ1_RXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x14A, 0xF, 9, "MC_IO_DEBUG_EDC0_RXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x14B, 0xF, 9, "MC_IO_DEBUG_EDC1_RXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x144, 0xF, 8, "MC_IO_DEBUG_DQ0_TXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x145, 0xF, 8, "MC_IO_DEBUG_DQ1_TXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x146, 0xF, 10, "MC_IO_DEBUG_EDC0_TXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x147, 0xF, 10, "MC_IO_DEBUG_EDC1_TXEQ_D0", kTrainingWord, 1}},
    {kGddr5Only, {0x14C, 0xF, 8, "MC_IO_DEBUG_DQ0_TXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x14D, 0xF, 8, "MC_IO_DEBUG_DQ1_TXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x14E, 0xF, 10, "MC_IO_DEBUG_EDC0_TXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x14F, 0xF, 10, "MC_IO_DEBUG_EDC1_TXEQ_D1", kTrainingWord, 1}},
    {kGddr5Only, {0x0, 0xF, 0, "MC_IO_DEBUG_UP_0", kTrainingWord, 0}},
    {kGddr5Only, {0x1, 0x0, 1, "MC_IO_DEBUG_UP_1-MCD0", kTrainingWord, 0}},
    {kGddr5Only, {0x9, 0x0, 2, "MC_IO_DEBUG_UP_9-MCD0", kTrainingWord, 0}},
    {kGddr5Only, {0x1, 0x100, 1, "MC_IO_DEBUG_UP_1-MCD1", kTrainingWord, 0}},
    {kGddr5Only, {0x9, 0x100, 2, "MC_IO_DEBUG_UP_9-MCD1", kTrainingWord, 0}},
    {kGddr5Only, {0x1, 0x200, 1, "MC_IO_DEBUG_UP_1-MCD2", kTrainingWord, 0}},
    {kGddr5Only, {0x9, 0x200, 2, "MC_IO_DEBUG_UP_9-MCD2", kTrainingWord, 0}},
    {kGddr5Only, {0x1, 0x300, 1, "MC_IO_DEBUG_UP_1-MCD3", kTrainingWord, 0}},
    {kGddr5Only, {0x9, 0x300, 2, "MC_IO_DEBUG_UP_9-MCD3", kTrainingWord, 0}},
    {kGddr5Only, {0x2, 0xF, 0, "MC_IO_DEBUG_UP_2", kTrainingWord, 0}},
    {kGddr5Only, {0x3, 0xF, 0, "MC_IO_DEBUG_UP_3", kTrainingWord, 0}},
    {kGddr5Only, {0x4, 0xF, 0, "MC_IO_DEBUG_UP_4", kTrainingWord, 0}},
    {kGddr5Only, {0x5, 0xF, 0, "MC_IO_DEBUG_UP_5", kTrainingWord, 0}},
    {kGddr5Only, {0x6, 0xF, 0, "MC_IO_DEBUG_UP_6", kTrainingWord, 1}},
    {kGddr5Only, {0x7, 0xF, 0, "MC_IO_DEBUG_UP_7", kTrainingWord, 1}},
    {kGddr5Only, {0x8, 0xF, 0, "MC_IO_DEBUG_UP_8", kTrainingWord, 1}},
    {kGddr5Only, {0xA, 0xF, 0, "MC_IO_DEBUG_UP_10", kTrainingWord, 1}},
    {kGddr5Only, {0xB, 0xF, 0, "MC_IO_DEBUG_UP_11", kTrainingWord, 0}},
    {kBoth, {0x2A00, 0xF, 0, "MC_SEQ_MISC0", kMmreg, 0}},
    {kBoth, {0x2A04, 0xF, 0, "MC_SEQ_MISC1-MR1/MR0", kMmreg, 0}},
    {kBoth, {0x2A08, 0xF, 0, "MC_SEQ_RESERVE_M-MR3/MR2", kMmreg, 0}},
    {kGddr5Only, {0x2A2C, 0xF, 0, "MC_SEQ_MISC3-MR5/MR4", kMmreg, 0}},
    {kGddr5Only, {0x2A30, 0xF, 0, "MC_SEQ_MISC4-MR7/MR6", kMmreg, 0}},
    {kGddr5Only, {0x2A54, 0xF, 0, "MC_SEQ_MISC5", kMmreg, 0}},
    {kGddr5Only, {0x2A58, 0xF, 0, "MC_SEQ_MISC6", kMmreg, 0}},
    {kGddr5Only, {0x2A64, 0xF, 0, "MC_SEQ_MISC7", kMmreg, 0}},
    {kGddr5Only, {0x297C, 0xF, 0, "MC_SEQ_MISC8", kMmreg, 0}},
    {kGddr5Only, {0x2878, 0xF, 0, "MC_SEQ_RESERVE_0_S", kMmreg, 0}},
    {kGddr5Only, {0x287C, 0xF, 0, "MC_SEQ_RESERVE_1_S", kMmreg, 0}},
    {kGddr5Only, {0x2A4C, 0x0, 3, "MC_SEQ_BYTE_REMAP_D0-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A50, 0x0, 4, "MC_SEQ_BYTE_REMAP_D1-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A4C, 0x100, 3, "MC_SEQ_BYTE_REMAP_D0-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A50, 0x100, 4, "MC_SEQ_BYTE_REMAP_D1-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A4C, 0x200, 3, "MC_SEQ_BYTE_REMAP_D0-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A50, 0x200, 4, "MC_SEQ_BYTE_REMAP_D1-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A4C, 0x300, 3, "MC_SEQ_BYTE_REMAP_D0-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A50, 0x300, 4, "MC_SEQ_BYTE_REMAP_D1-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A8C, 0x0, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A90, 0x0, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A94, 0x0, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A98, 0x0, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A9C, 0x0, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2AA0, 0x0, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2AA4, 0x0, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2AA8, 0x0, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD0", kMmreg, 0}},
    {kGddr5Only, {0x2A8C, 0x100, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A90, 0x100, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A94, 0x100, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A98, 0x100, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A9C, 0x100, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2AA0, 0x100, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2AA4, 0x100, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2AA8, 0x100, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD1", kMmreg, 0}},
    {kGddr5Only, {0x2A8C, 0x200, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A90, 0x200, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A94, 0x200, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A98, 0x200, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A9C, 0x200, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2AA0, 0x200, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2AA4, 0x200, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2AA8, 0x200, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD2", kMmreg, 0}},
    {kGddr5Only, {0x2A8C, 0x300, 5, "MC_SEQ_BIT_REMAP_B0_D0-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A90, 0x300, 5, "MC_SEQ_BIT_REMAP_B1_D0-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A94, 0x300, 5, "MC_SEQ_BIT_REMAP_B2_D0-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A98, 0x300, 5, "MC_SEQ_BIT_REMAP_B3_D0-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2A9C, 0x300, 6, "MC_SEQ_BIT_REMAP_B0_D1-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2AA0, 0x300, 6, "MC_SEQ_BIT_REMAP_B1_D1-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2AA4, 0x300, 6, "MC_SEQ_BIT_REMAP_B2_D1-MCD3", kMmreg, 0}},
    {kGddr5Only, {0x2AA8, 0x300, 6, "MC_SEQ_BIT_REMAP_B3_D1-MCD3", kMmreg, 0}},
};

// Builds one table by copying the entries whose membership differs from the argument. The argument
// has to be one of the two single-table values: kBoth would drop the shared rows and mix the GDDR5
// rows with the other ones in a single table, where their group numbers clash.
std::vector<McRegisterEntry> TableWithout(Tables left)
{
    // The table is returned by value, so the caller owns it, and a second call would build a
    // separate copy. The two accessors below therefore keep one result each.
    std::vector<McRegisterEntry> table;
    // Walking the array from front to back is what gives both tables the same relative order for
    // the rows they share. Moving a row in the catalogue moves it in each table that contains it.
    for (const CatalogueRow& row : kCatalogue) {
        // With kGddr5Only left out, MC_IO_CDRCNTL_D0 is skipped, while MC_SEQ_RD_CTL_D0
        // (kOtherOnly) and MC_SHARED_CHMAP (kBoth) pass. With kOtherOnly left out, the first and
        // the last of these pass and MC_SEQ_RD_CTL_D0 is skipped. A kBoth row passes in either
        // case because it equals neither argument.
        if (row.tables != left) {
            // Positions in a table are not positions in the catalogue: each skipped row moves the
            // later ones up by one. An index found in one table must not be used in the other.
            table.push_back(row.entry);
        }
    }
    // The result is never empty for the two arguments in use, because the shared rows are in it
    // either way.
    return table;
}

// Gives the table for memory types other than GDDR5. The reference stays valid until the program's
// static objects are destroyed, and the table is shared by all control objects, which is why it is
// handed out as const.
const std::vector<McRegisterEntry>& OtherTable()
{
    // The argument is the opposite of the table's own name: leaving out kGddr5Only keeps the kBoth
    // and kOtherOnly rows. The table is built on the first call, and C++ guarantees that this
    // happens once even if several threads arrive together.
    static const std::vector<McRegisterEntry> table = TableWithout(kGddr5Only);
    // Later calls skip the build and return the same object, so addresses of its entries stay
    // fixed between calls.
    return table;
}

// Gives the GDDR5 table, with the same lifetime and sharing as OtherTable. The two are independent
// objects, and the one for the memory type that isn't present may never be built.
const std::vector<McRegisterEntry>& Gddr5Table()
{
    // Leaving out kOtherOnly keeps the kBoth and kGddr5Only rows, so the per-byte TXPHASE and
    // RXPHASE rows are absent here and the RXEQ, TXEQ, UP and remap rows are present.
    static const std::vector<McRegisterEntry> table = TableWithout(kOtherOnly);
    // Nothing modifies the vector after it has been built, so readers need no lock.
    return table;
}

}  // namespace

// Picks the register table and the group names for this control according to the memory type. The
// choice is made when this is called and isn't repeated here if the type changes later, so the
// type has to be known beforehand.
void COrlinMcControl::ChooseRegisterTables()
{
    // The test is for GDDR5 alone; DDR3 and the remaining types, including one that wasn't
    // recognised, take the other branch.
    if (IsType("GDDR5")) {
        // The table and its list of names must be passed as a matching pair. The third number of a
        // row refers to the list chosen with it: in this table the numbers go up to 10, in the
        // other one only up to 7.
        ChooseTables({Gddr5Table(), pravik::mc::kGddr5GroupNames});
    } else {
        // Pairing this table with the GDDR5 names would mislabel its groups: group 1 holds the DQ
        // TXPHASE_D0 rows here but the UP_1 rows in the GDDR5 table.
        ChooseTables({OtherTable(), pravik::mc::kOtherGroupNames});
    }
}

// Reads one dword of the frame buffer through the indirect register access, so there is no
// separate window code in this class. The offset arrives as two halves and goes on as two halves,
// without being joined into a 64-bit value.
std::uint32_t COrlinMcControl::ReadFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh)
{
    // The cast changes only the type and keeps the bit pattern: a high half of -1 goes on as
    // 0xFFFFFFFF. The offset is not checked or aligned here, so the caller has to supply a dword
    // offset that exists.
    return ReadIndirectReg(offsetLow, static_cast<std::uint32_t>(offsetHigh));
}

// Counterpart of ReadFrameBuffer32, with the same split of the offset, so that a value written
// with one pair of halves is read back with the same pair.
void COrlinMcControl::WriteFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh,
                                         std::uint32_t value)
{
    // The whole dword is replaced. To change only some of its bits, a caller has to read it first
    // and merge them itself. Nothing is read back here, so a write that had no effect goes
    // unnoticed.
    WriteIndirectReg(offsetLow, static_cast<std::uint32_t>(offsetHigh), value);
}
