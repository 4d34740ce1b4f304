/*
 * Supplies the tables that drive the shared graphics engine reset on these GPUs. The constructor
 * hands the layout to the base class, and no logic of its own is added here.
 */
#include "pravik/families/sorlen/sorlen_reset_control.h"

namespace {

constexpr std::uint32_t kStatusRegisters[] = {8196, 8197};

// Each entry gives a name, an index into kStatusRegisters, the lowest bit and the width: CB0_BUSY
// is bit 20 of register 8197. The entries of the second register are grouped by block and not by
// bit, so TA0 to TA3 take bits 12 to 15, TA4 to TA11 bits 24 to 31, and TA12 to TA15 bits 4 to 7.
constexpr GraphicsEngineResetLayout::Status kStatuses[] = {
    {"CMDFIFO_AVAIL", 0, 0, 4}, {"SRBM_RQ_PENDING", 0, 5, 1},    {"CF_RQ_PENDING", 0, 7, 1},
    {"PF_RQ_PENDING", 0, 8, 1}, {"GRBM_EE_BUSY", 0, 10, 1},      {"DB03_CLEAN", 0, 12, 1},
    {"CB03_CLEAN", 0, 13, 1},   {"TA_BUSY", 0, 14, 1},           {"VGT_BUSY_NO_DMA", 0, 16, 1},
    {"VGT_BUSY", 0, 17, 1},     {"SX_BUSY", 0, 20, 1},           {"SH_BUSY", 0, 21, 1},
    {"SPI03_BUSY", 0, 22, 1},   {"SC_BUSY", 0, 24, 1},           {"PA_BUSY", 0, 25, 1},
    {"DB03_BUSY", 0, 26, 1},    {"CP_COHERENCY_BUSY", 0, 28, 1}, {"CP_BUSY", 0, 29, 1},
    {"CB03_BUSY", 0, 30, 1},    {"GUI_ACTIVE", 0, 31, 1},        {"SX_CLEAN", 1, 1, 1},
    {"CB0_BUSY", 1, 20, 1},     {"CB1_BUSY", 1, 21, 1},          {"CB2_BUSY", 1, 22, 1},
    {"CB3_BUSY", 1, 23, 1},     {"DB0_BUSY", 1, 16, 1},          {"DB1_BUSY", 1, 17, 1},
    {"DB2_BUSY", 1, 18, 1},     {"DB3_BUSY", 1, 19, 1},          {"SPI0_BUSY", 1, 8, 1},
    {"SPI1_BUSY", 1, 9, 1},     {"SPI2_BUSY", 1, 10, 1},         {"SPI3_BUSY", 1, 11, 1},
    {"TA0_BUSY", 1, 12, 1},     {"TA1_BUSY", 1, 13, 1},          {"TA2_BUSY", 1, 14, 1},
    {"TA3_BUSY", 1, 15, 1},     {"TA4_BUSY", 1, 24, 1},          {"TA5_BUSY", 1, 25, 1},
    {"TA6_BUSY", 1, 26, 1},     {"TA7_BUSY", 1, 27, 1},          {"TA8_BUSY", 1, 28, 1},
    {"TA9_BUSY", 1, 29, 1},     {"TA10_BUSY", 1, 30, 1},         {"TA11_BUSY", 1, 31, 1},
    {"TA12_BUSY", 1, 4, 1},     {"TA13_BUSY", 1, 5, 1},          {"TA14_BUSY", 1, 6, 1},
    {"TA15_BUSY", 1, 7, 1},
};

constexpr GraphicsEngineResetLayout kLayout = {8200, kGraphicsEngineBranches, kStatusRegisters,
                                               kStatuses};

}  // namespace

CSorlenResetControl::CSorlenResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}
