/*
 * Adapts the shared tile outlier test to these devices by giving it an MCD count and the register
 * write that selects a channel.
 */
#include "pravik/families/tamsel/orlin_mc_outlier.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

namespace {

constexpr std::uint32_t kMcdField = 0x3;
constexpr std::uint32_t kMaskField = 0xF;

std::uint32_t McdCountOf(CGraphicsDevice* device)
{
    if (pravik::IsOrlinDevice(device)) {
        return 4;
    }
    return pravik::IsPashelDevice(device) || pravik::IsKettarDevice(device) ? 2 : 1;
}

}  // namespace

COrlinMcOutlier::COrlinMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName,
                                 bool dumpPerBatch)
    : CTileMcOutlier(device, dumpFileName, dumpPerBatch, McdCountOf(device))
{
}

std::uint32_t COrlinMcOutlier::SelectChannel(std::uint32_t mcd, std::uint32_t mask)
{
    // An mcd of 2 with mask 0xF writes 0x2F; an mcd of 4 would wrap round to 0.
    m_pDevice->MMRegWrite32(orlin_mc::kMcConfig, ((mcd & kMcdField) << 4) | (mask & kMaskField));
    return m_pDevice->MMRegRead32(orlin_mc::kMcConfig);
}
