// The memory controller's register catalogue (one table for GDDR5 memory, one for the other
// types), the MCD selection its rows name, the list and group operations, and the frame-buffer
// dword window.
#include <cstring>
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;

namespace {

const char kMmreg[] = "MMREG";
const char kTrainingWord[] = "MCIODEBUGIND";

constexpr std::uint32_t kFrameBufferMemoryBit = 0x80000000;
constexpr unsigned kFrameBufferUpperShift = 31;

enum Tables { kBoth, kOtherOnly, kGddr5Only };

struct CatalogueRow {
    Tables tables;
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

const char* const kOtherGroups[] = {
    "unknown group",
    "MC_IO_DEBUG_DQBxx_TXPHASE_D0",
    "MC_IO_DEBUG_DQBxx_TXPHASE_D1",
    "MC_IO_DEBUG_EDC_RXPHASE_Dx",
    "MC_IO_DEBUG_DQBxx_RXPHASE_D0",
    "MC_IO_DEBUG_DQBxx_RXPHASE_D1",
    "MC_IO_DEBUG_EDC_TXPHASE_Dx",
    "MC_IO_DEBUG_DBI_TXPHASE_Dx",
};

const char* const kGddr5Groups[] = {
    "unknown group",
    "MC_IO_DEBUG_UP_1-x",
    "MC_IO_DEBUG_UP_9-x",
    "MC_SEQ_BYTE_REMAP_D0-x",
    "MC_SEQ_BYTE_REMAP_D1-x",
    "MC_SEC_BIT_REMAP_Bx_D0",
    "MC_SEC_BIT_REMAP_Bx_D1",
    "MC_IO_DEBUG_DQx_RXEQ_D0",
    "MC_IO_DEBUG_DQx_TXEQ_D0",
    "MC_IO_DEBUG_EDCx_RXEQ_D1",
    "MC_IO_DEBUG_EDCx_TXEQ_D0",
};

std::vector<McRegisterEntry> TableWithout(Tables left)
{
    std::vector<McRegisterEntry> table;
    for (const CatalogueRow& row : kCatalogue) {
        if (row.tables != left) {
            table.push_back(row.entry);
        }
    }
    return table;
}

const std::vector<McRegisterEntry>& OtherTable()
{
    static const std::vector<McRegisterEntry> table = TableWithout(kGddr5Only);
    return table;
}

const std::vector<McRegisterEntry>& Gddr5Table()
{
    static const std::vector<McRegisterEntry> table = TableWithout(kOtherOnly);
    return table;
}

bool Visible(const McRegisterEntry& row, std::uint32_t includeInternal)
{
    return includeInternal != 0 || row.internal == 0;
}

bool IsRegister(const McRegisterEntry& row)
{
    return std::strcmp(row.space, kMmreg) == 0;
}

void CopyText(char* target, const char* text)
{
    std::memcpy(target, text, std::strlen(text) + 1);
}

}  // namespace

void COrlinMcControl::ChooseRegisterTables()
{
    const bool gddr5 = IsType("GDDR5");
    const std::vector<McRegisterEntry>& table = gddr5 ? Gddr5Table() : OtherTable();
    m_registerTable = table.data();
    m_registerCount = static_cast<std::uint32_t>(table.size());
    m_groupNames = gddr5 ? kGddr5Groups : kOtherGroups;
    m_groupCount = gddr5 ? std::size(kGddr5Groups) : std::size(kOtherGroups);
}

void COrlinMcControl::SelectRegisterMCD(std::uint32_t mcdSelect)
{
    if (mcdSelect == kAllMcds) {
        m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
        m_pDevice->MMRegWrite32(kTileSelect, kAllMcds);
        return;
    }
    const std::uint32_t mcdBit = 1u << ((mcdSelect >> 8) & 0x3);
    m_pDevice->MMRegWrite32(kMcConfig, (mcdSelect >> 4) | mcdBit);
    m_pDevice->MMRegWrite32(kTileSelect, mcdBit | mcdSelect);
}

const McRegisterEntry* COrlinMcControl::FindRow(std::uint32_t offset) const
{
    return FindVisibleRow(offset, 1);
}

const McRegisterEntry* COrlinMcControl::FindVisibleRow(std::uint32_t offset,
                                                       std::uint32_t includeInternal) const
{
    for (std::uint32_t i = 0; i < m_registerCount; ++i) {
        const McRegisterEntry& row = m_registerTable[i];
        if (row.offset == offset && Visible(row, includeInternal)) {
            return &row;
        }
    }
    return nullptr;
}

const McRegisterEntry* COrlinMcControl::FindVisibleRow(std::uint32_t offset,
                                                       std::uint32_t mcdSelect,
                                                       std::uint32_t includeInternal) const
{
    for (std::uint32_t i = 0; i < m_registerCount; ++i) {
        const McRegisterEntry& row = m_registerTable[i];
        if (row.offset == offset && row.mcdSelect == mcdSelect && Visible(row, includeInternal)) {
            return &row;
        }
    }
    return nullptr;
}

std::uint32_t COrlinMcControl::ReadRow(const McRegisterEntry& row)
{
    return IsRegister(row) ? m_pDevice->MMRegRead32(row.offset >> 2) : ReadIoDebug(row.offset);
}

void COrlinMcControl::WriteRow(const McRegisterEntry& row, std::uint32_t value)
{
    if (IsRegister(row)) {
        m_pDevice->MMRegWrite32(row.offset >> 2, value);
    } else {
        WriteIoDebug(row.offset, value);
    }
}

// An offset without a row is a register by its byte offset.
bool COrlinMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    const McRegisterEntry* row = FindRow(offset);
    const std::uint32_t read = row != nullptr && !IsRegister(*row)
                                   ? ReadIoDebug(offset)
                                   : m_pDevice->MMRegRead32(offset >> 2);
    if (value != nullptr) {
        *value = read;
    }
    return true;
}

bool COrlinMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    const McRegisterEntry* row = FindRow(offset);
    if (row != nullptr && !IsRegister(*row)) {
        WriteIoDebug(offset, value);
    } else {
        m_pDevice->MMRegWrite32(offset >> 2, value);
    }
    return true;
}

bool COrlinMcControl::RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect,
                                   std::uint32_t includeInternal, char* name)
{
    const McRegisterEntry* row = FindVisibleRow(offset, mcdSelect, includeInternal);
    if (row == nullptr || name == nullptr) {
        return false;
    }
    CopyText(name, row->name);
    return true;
}

bool COrlinMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    if (name == nullptr || offset == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_registerCount; ++i) {
        if (std::strcmp(m_registerTable[i].name, name) == 0) {
            *offset = m_registerTable[i].offset;
            return true;
        }
    }
    return false;
}

bool COrlinMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                 std::uint32_t includeInternal, std::uint32_t* count)
{
    if (offsets == nullptr || mcdSelects == nullptr || count == nullptr) {
        return false;
    }
    std::uint32_t copied = 0;
    for (std::uint32_t i = 0; i < m_registerCount && i < *count; ++i) {
        const McRegisterEntry& row = m_registerTable[i];
        if (Visible(row, includeInternal)) {
            offsets[copied] = row.offset;
            mcdSelects[copied] = row.mcdSelect;
            ++copied;
        }
    }
    *count = copied;
    return true;
}

bool COrlinMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                                  std::uint32_t includeInternal, std::uint32_t* values,
                                  std::uint32_t* count)
{
    if (count == nullptr ||
        (*count != 0 && (offsets == nullptr || mcdSelects == nullptr || values == nullptr))) {
        return false;
    }
    SaveSelection();
    std::uint32_t i = 0;
    for (; i < *count; ++i) {
        const McRegisterEntry* row = FindVisibleRow(offsets[i], mcdSelects[i], includeInternal);
        if (row == nullptr) {
            break;
        }
        SelectRegisterMCD(row->mcdSelect);
        values[i] = ReadRow(*row);
    }
    const bool all = i == *count;
    *count = i;
    RestoreSelection();
    return all;
}

bool COrlinMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                                   const std::uint32_t* values, std::uint32_t* count)
{
    if (count == nullptr ||
        (*count != 0 && (offsets == nullptr || mcdSelects == nullptr || values == nullptr))) {
        return false;
    }
    SaveSelection();
    const std::uint32_t callerMcConfig = m_savedMcConfig;
    const std::uint32_t callerTileSelect = m_savedTileSelect;
    std::uint32_t i = 0;
    for (; i < *count; ++i) {
        const McRegisterEntry* row = FindVisibleRow(offsets[i], mcdSelects[i], 1);
        if (row == nullptr) {
            break;
        }
        SelectRegisterMCD(row->mcdSelect);
        WriteRow(*row, values[i]);
        ReadRow(*row);
    }
    const bool all = i == *count;
    *count = i;
    if (i != 0) {
        SettleAfterTuning();
    }
    m_savedMcConfig = callerMcConfig;
    m_savedTileSelect = callerTileSelect;
    RestoreSelection();
    return all;
}

template <class Access>
bool COrlinMcControl::AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                     std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                     std::uint32_t* count, Access access)
{
    if (count == nullptr) {
        return false;
    }
    if (*count == 0) {
        return true;
    }
    if (offsets == nullptr || mcdSelects == nullptr) {
        return false;
    }
    SaveSelection();
    const McRegisterEntry* first = FindVisibleRow(offset, includeInternal);
    if (first == nullptr) {
        *count = 0;
        RestoreSelection();
        return false;
    }
    std::uint32_t taken = 0;
    const auto take = [&](const McRegisterEntry& row) {
        offsets[taken] = row.offset;
        mcdSelects[taken] = row.mcdSelect;
        SelectRegisterMCD(row.mcdSelect);
        access(row, taken);
        ++taken;
    };
    if (first->group == 0) {
        take(*first);
    } else {
        for (std::uint32_t i = 0; i < m_registerCount && taken < *count; ++i) {
            const McRegisterEntry& row = m_registerTable[i];
            if (row.group == first->group && Visible(row, includeInternal)) {
                take(row);
            }
        }
    }
    *count = taken;
    RestoreSelection();
    return true;
}

bool COrlinMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                   std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                   std::uint32_t* values, std::uint32_t* count)
{
    if (values == nullptr) {
        return false;
    }
    return AccessRegGroup(
        offset, offsets, mcdSelects, includeInternal, count,
        [&](const McRegisterEntry& row, std::uint32_t slot) { values[slot] = ReadRow(row); });
}

bool COrlinMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                    std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                    std::uint32_t includeInternal, std::uint32_t* count)
{
    return AccessRegGroup(offset, offsets, mcdSelects, includeInternal, count,
                          [&](const McRegisterEntry& row, std::uint32_t) {
                              WriteRow(row, value);
                              ReadRow(row);
                          });
}

bool COrlinMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t includeInternal,
                                        char* name)
{
    const McRegisterEntry* row =
        FindVisibleRow(offset, static_cast<std::uint32_t>(includeInternal));
    if (row == nullptr || row->group == 0 || row->group >= m_groupCount || name == nullptr) {
        return false;
    }
    CopyText(name, m_groupNames[row->group]);
    return true;
}

bool COrlinMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                        std::uint32_t includeInternal)
{
    if (m_groupCount < 2 || name == nullptr || offset == nullptr) {
        return false;
    }
    std::uint32_t group = 1;
    while (group < m_groupCount && std::strcmp(m_groupNames[group], name) != 0) {
        ++group;
    }
    for (std::uint32_t i = 0; group < m_groupCount && i < m_registerCount; ++i) {
        const McRegisterEntry& row = m_registerTable[i];
        if (row.group == group && Visible(row, includeInternal)) {
            *offset = row.offset;
            return true;
        }
    }
    return false;
}

// Bit 31 of the index selects video memory, bits 30:0 carry the offset's; the upper index
// takes bits 62:31 of the signed offset.
void COrlinMcControl::PointFrameBufferWindow(std::uint32_t offsetLow, std::int32_t offsetHigh)
{
    const auto offset = static_cast<std::int64_t>(
        (std::uint64_t{static_cast<std::uint32_t>(offsetHigh)} << 32) | offsetLow);
    m_pDevice->MMRegWrite32(kFrameBufferIndex, offsetLow | kFrameBufferMemoryBit);
    m_pDevice->MMRegWrite32(kFrameBufferUpperIndex,
                            static_cast<std::uint32_t>(offset >> kFrameBufferUpperShift));
}

std::uint32_t COrlinMcControl::ReadFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh)
{
    PointFrameBufferWindow(offsetLow, offsetHigh);
    return m_pDevice->MMRegRead32(kFrameBufferData);
}

void COrlinMcControl::WriteFrameBuffer32(std::uint32_t offsetLow, std::int32_t offsetHigh,
                                         std::uint32_t value)
{
    PointFrameBufferWindow(offsetLow, offsetHigh);
    m_pDevice->MMRegWrite32(kFrameBufferData, value);
}

std::uint32_t COrlinMcControl::ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    return ReadFrameBuffer32(offsetLow, static_cast<std::int32_t>(offsetHigh));
}

std::uint32_t COrlinMcControl::WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                                std::uint32_t value)
{
    WriteFrameBuffer32(offsetLow, static_cast<std::int32_t>(offsetHigh), value);
    return 0;
}
