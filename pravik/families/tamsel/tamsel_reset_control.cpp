#include "pravik/families/tamsel/tamsel_reset_control.h"

namespace {

constexpr std::uint32_t kStatusRegisters[] = {8196, 8197, 8198};

constexpr GraphicsEngineResetLayout::Status kNoDmaBusy[] = {{"VGT_BUSY_NO_DMA", 0, 16, 1}};

constexpr auto kStatusItems = JoinStatuses(kEngineStatusHead, kNoDmaBusy, kEngineStatusBusy,
                                           kShaderEngine0Status, kShaderEngine1Status);

constexpr GraphicsEngineResetLayout kLayout = {8200, kGraphicsEngineBranches, kStatusRegisters,
                                               kStatusItems};

}  // namespace

CTamselResetControl::CTamselResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}
