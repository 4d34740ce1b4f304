#include "pravik/families/farvale/morvane_reset_control.h"

namespace {

constexpr GraphicsEngineResetLayout::Branch kBranches[] = {
    {"CP", 0}, {"CB", 1},  {"DB", 3},  {"GDS", 4}, {"PA", 5},   {"SC", 6},  {"SPI", 8},
    {"SH", 9}, {"SX", 10}, {"TC", 11}, {"TA", 12}, {"VGT", 14}, {"IA", 15},
};

constexpr std::uint32_t kStatusRegisters[] = {8196, 8197, 8198};

constexpr GraphicsEngineResetLayout::Status kNoDmaBusy[] = {{"IA_BUSY_NO_DMA", 0, 18, 1}};
// The ring and GDS requests, and the input assembler's bits again (the same bit as index 9).
constexpr GraphicsEngineResetLayout::Status kEngineStatusMore[] = {
    {"RING2_RQ_PENDING", 0, 4, 1}, {"RING1_RQ_PENDING", 0, 6, 1}, {"GDS_DMA_RQ_PENDING", 0, 9, 1},
    {"GDS_BUSY", 0, 15, 1},        {"IA_BUSY_NO_DMA", 0, 18, 1},  {"IA_BUSY", 0, 19, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine0More[] = {{"VGT_BUSY (SE0)", 1, 23, 1},
                                                                    {"PA_BUSY (SE0)", 1, 24, 1}};
constexpr GraphicsEngineResetLayout::Status kShaderEngine1More[] = {{"VGT_BUSY (SE1)", 2, 23, 1},
                                                                    {"PA_BUSY (SE1)", 2, 24, 1}};

constexpr auto kStatuses = JoinStatuses(kEngineStatusHead, kNoDmaBusy, kEngineStatusBusy,
                                        kEngineStatusMore, kShaderEngine0Status, kShaderEngine0More,
                                        kShaderEngine1Status, kShaderEngine1More);
static_assert(kStatuses.size() == 51);

constexpr GraphicsEngineResetLayout kLayout = {8200, kBranches, kStatusRegisters, kStatuses};

}  // namespace

CMorvaneResetControl::CMorvaneResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}
