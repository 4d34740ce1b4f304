#include "pravik/families/farvale/morvane_reset_control.h"

namespace {

constexpr GraphicsEngineResetLayout::Branch kBranches[] = {
    {"CP", 0}, {"CB", 1},  {"DB", 3},  {"GDS", 4}, {"PA", 5},   {"SC", 6},  {"SPI", 8},
    {"SH", 9}, {"SX", 10}, {"TC", 11}, {"TA", 12}, {"VGT", 14}, {"IA", 15},
};

constexpr std::uint32_t kStatusRegisters[] = {8196, 8197, 8198};

// IA_BUSY_NO_DMA has two indices (9 and 25) for the same bit.
constexpr GraphicsEngineResetLayout::Status kStatuses[] = {
    {"CMDFIFO_AVAIL", 0, 0, 4},    {"SRBM_RQ_PENDING", 0, 5, 1},  {"CF_RQ_PENDING", 0, 7, 1},
    {"PF_RQ_PENDING", 0, 8, 1},    {"GRBM_EE_BUSY", 0, 10, 1},    {"SX_CLEAN", 0, 11, 1},
    {"DB_CLEAN", 0, 12, 1},        {"CB_CLEAN", 0, 13, 1},        {"TA_BUSY", 0, 14, 1},
    {"IA_BUSY_NO_DMA", 0, 18, 1},  {"VGT_BUSY", 0, 17, 1},        {"SX_BUSY", 0, 20, 1},
    {"SH_BUSY", 0, 21, 1},         {"SPI_BUSY", 0, 22, 1},        {"SC_BUSY", 0, 24, 1},
    {"PA_BUSY", 0, 25, 1},         {"DB_BUSY", 0, 26, 1},         {"CP_COHERENCY_BUSY", 0, 28, 1},
    {"CP_BUSY", 0, 29, 1},         {"CB_BUSY", 0, 30, 1},         {"GUI_ACTIVE", 0, 31, 1},
    {"RING2_RQ_PENDING", 0, 4, 1}, {"RING1_RQ_PENDING", 0, 6, 1}, {"GDS_DMA_RQ_PENDING", 0, 9, 1},
    {"GDS_BUSY", 0, 15, 1},        {"IA_BUSY_NO_DMA", 0, 18, 1},  {"IA_BUSY", 0, 19, 1},
    {"SX_CLEAN (SE0)", 1, 0, 1},   {"DB_CLEAN (SE0)", 1, 1, 1},   {"CB_CLEAN (SE0)", 1, 2, 1},
    {"TA_BUSY (SE0)", 1, 25, 1},   {"SX_BUSY (SE0)", 1, 26, 1},   {"SPI_BUSY (SE0)", 1, 27, 1},
    {"SH_BUSY (SE0)", 1, 28, 1},   {"SC_BUSY (SE0)", 1, 29, 1},   {"DB_BUSY (SE0)", 1, 30, 1},
    {"CB_BUSY (SE0)", 1, 31, 1},   {"VGT_BUSY (SE0)", 1, 23, 1},  {"PA_BUSY (SE0)", 1, 24, 1},
    {"SX_CLEAN (SE1)", 2, 0, 1},   {"DB_CLEAN (SE1)", 2, 1, 1},   {"CB_CLEAN (SE1)", 2, 2, 1},
    {"TA_BUSY (SE1)", 2, 25, 1},   {"SX_BUSY (SE1)", 2, 26, 1},   {"SPI_BUSY (SE1)", 2, 27, 1},
    {"SH_BUSY (SE1)", 2, 28, 1},   {"SC_BUSY (SE1)", 2, 29, 1},   {"DB_BUSY (SE1)", 2, 30, 1},
    {"CB_BUSY (SE1)", 2, 31, 1},   {"VGT_BUSY (SE1)", 2, 23, 1},  {"PA_BUSY (SE1)", 2, 24, 1},
};

constexpr GraphicsEngineResetLayout kLayout = {8200, kBranches, kStatusRegisters, kStatuses};

}  // namespace

CMorvaneResetControl::CMorvaneResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}
