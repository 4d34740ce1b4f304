/*
 * Supplies the shared MCD tile outlier test with what differs on Varrow: the tile count, fetched
 * once at construction, and a channel count read from the device at each call.
 */
#include "pravik/families/varrow/varrow_mc_outlier.h"

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_edc_control.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kLastCountedCode = 3;

}  // namespace

CVarrowMcOutlier::CVarrowMcOutlier(CGraphicsDevice* device, const std::string& fileName,
                                   bool dumpEachCycle)
    : CMcdTileMcOutlier(device, fileName, dumpEachCycle, CVarrowEDCControl::GetMCTileCount(device))
{
}

std::uint32_t CVarrowMcOutlier::MemoryChannels()
{
    const std::uint32_t code =
        pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcSharedChmap), kMcSharedChmapChannelCode);
    // The range check guards the shift: code 3 gives 8, code 4 gives 0 rather than 16.
    return code <= kLastCountedCode ? 1u << code : 0;
}
