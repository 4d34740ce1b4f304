/*
 * Describes the graphics engine's reset bits and status fields as constant tables and hands them
 * to the shared reset control, which looks blocks and statuses up in them. The one step done here
 * is in ResetDevice: it turns the branch mask into a register pulse, widens it where blocks must
 * be reset together, and passes it on.
 */
#include "pravik/families/gorvale/gv_reset_control.h"

#include "pravik/device/graphics_device.h"

namespace {

// Each entry is a name and its bit in kSoftReset. Bits 9 and 13 have no entry, so positions in
// this table and bit numbers part ways from SX on.
constexpr GraphicsEngineResetLayout::Branch kBranches[] = {
    {"CP", 0},  {"CB", 1},  {"RLC", 2}, {"DB", 3},  {"GDS", 4}, {"PA", 5},   {"SC", 6},
    {"BCI", 7}, {"SPI", 8}, {"SX", 10}, {"TC", 11}, {"TA", 12}, {"VGT", 14}, {"IA", 15},
};
constexpr std::uint32_t kSoftReset = 0x2008;
// These masks repeat bit numbers from kBranches and must change along with them.
constexpr std::uint32_t kRLCBit = 1u << 2;
constexpr std::uint32_t kSCBit = 1u << 6;
constexpr std::uint32_t kSPIBit = 1u << 8;
constexpr std::uint32_t kKeptAcrossReset = 0x2418;

// Sources: 0 the engine status, 1 the second engine status, 2 and 3 the two shader engines.
constexpr std::uint32_t kStatusRegisters[] = {0x2004, 0x2002, 0x2005, 0x2006};

// Each entry gives a name, the index of its source in kStatusRegisters, the first bit and the
// width; CMDFIFO_AVAIL is the four bits from bit 0.
constexpr GraphicsEngineResetLayout::Status kEngineStatus[] = {
    {"CMDFIFO_AVAIL", 0, 0, 4},    {"SRBM_RQ_PENDING", 0, 5, 1},    {"CF_RQ_PENDING", 0, 7, 1},
    {"PF_RQ_PENDING", 0, 8, 1},    {"GRBM_EE_BUSY", 0, 10, 1},      {"DB_CLEAN", 0, 12, 1},
    {"CB_CLEAN", 0, 13, 1},        {"TA_BUSY", 0, 14, 1},           {"IA_BUSY_NO_DMA", 0, 18, 1},
    {"VGT_BUSY", 0, 17, 1},        {"SX_BUSY", 0, 20, 1},           {"SH_BUSY", 0, 23, 1},
    {"SPI_BUSY", 0, 22, 1},        {"SC_BUSY", 0, 24, 1},           {"PA_BUSY", 0, 25, 1},
    {"DB_BUSY", 0, 26, 1},         {"CP_COHERENCY_BUSY", 0, 28, 1}, {"CP_BUSY", 0, 29, 1},
    {"CB_BUSY", 0, 30, 1},         {"GUI_ACTIVE", 0, 31, 1},        {"RING2_RQ_PENDING", 0, 4, 1},
    {"RING1_RQ_PENDING", 0, 6, 1}, {"GDS_DMA_RQ_PENDING", 0, 9, 1}, {"GDS_BUSY", 0, 15, 1},
    {"IA_BUSY_NO_DMA", 0, 18, 1},  {"IA_BUSY", 0, 19, 1},           {"RLC_BUSY", 1, 8, 1},
    {"TC_BUSY", 1, 9, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine0[] = {
    {"DB_CLEAN (SE0)", 2, 1, 1},  {"CB_CLEAN (SE0)", 2, 2, 1},  {"TA_BUSY (SE0)", 2, 25, 1},
    {"SX_BUSY (SE0)", 2, 26, 1},  {"SPI_BUSY (SE0)", 2, 27, 1}, {"BCI_BUSY (SE0)", 2, 22, 1},
    {"SC_BUSY (SE0)", 2, 29, 1},  {"DB_BUSY (SE0)", 2, 30, 1},  {"CB_BUSY (SE0)", 2, 31, 1},
    {"VGT_BUSY (SE0)", 2, 23, 1}, {"PA_BUSY (SE0)", 2, 24, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine1[] = {
    {"DB_CLEAN (SE1)", 3, 1, 1},  {"CB_CLEAN (SE1)", 3, 2, 1},  {"TA_BUSY (SE1)", 3, 25, 1},
    {"SX_BUSY (SE1)", 3, 26, 1},  {"SPI_BUSY (SE1)", 3, 27, 1}, {"BCI_BUSY (SE1)", 3, 22, 1},
    {"SC_BUSY (SE1)", 3, 29, 1},  {"DB_BUSY (SE1)", 3, 30, 1},  {"CB_BUSY (SE1)", 3, 31, 1},
    {"VGT_BUSY (SE1)", 3, 23, 1}, {"PA_BUSY (SE1)", 3, 24, 1},
};

constexpr auto kStatuses = JoinStatuses(kEngineStatus, kShaderEngine0, kShaderEngine1);
// 28 engine entries plus 11 for each of the two shader engines; adding or dropping a row means
// changing this number.
static_assert(kStatuses.size() == 50);

constexpr GraphicsEngineResetLayout kLayout = {kSoftReset, kBranches, kStatusRegisters, kStatuses};

}  // namespace

CGVResetControl::CGVResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}

bool CGVResetControl::ResetDevice(std::uint32_t type, std::uint32_t branchMask)
{
    std::uint32_t pulse = BranchPulse(branchMask);
    // A pulse of 0x100 becomes 0x140. The branch mask itself is passed on unchanged, so the added
    // SC bit shows only in the pulse.
    if ((pulse & kSPIBit) != 0) {
        pulse |= kSCBit;
    }
    return ResetKeeping(type, branchMask, pulse, kRLCBit, kKeptAcrossReset);
}
