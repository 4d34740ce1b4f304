#include "pravik/families/farvale/fv_mc_outlier.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_edc_control.h"

namespace {

constexpr std::uint32_t kMcConfig = 2048;
constexpr std::uint32_t kQuistTileSelect = 2088;

}  // namespace

CFVMcOutlier::CFVMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName,
                           bool dumpPerBatch)
    : CTileMcOutlier(device, dumpFileName, dumpPerBatch, CFVEDCControl::GetMCTileCount(device)),
      m_bSecondTileSelect(pravik::IsQuistDevice(device))
{
}

std::uint32_t CFVMcOutlier::SelectChannel(std::uint32_t tile, std::uint32_t mask)
{
    m_pDevice->MMRegWrite32(kMcConfig, ((tile & 0x3) << 4) | (mask & 0xF));
    const std::uint32_t selected = m_pDevice->MMRegRead32(kMcConfig);
    if (m_bSecondTileSelect) {
        m_pDevice->MMRegWrite32(kQuistTileSelect, ((tile & 0x7) << 8) | (mask & 0x3F));
        m_pDevice->MMRegRead32(kQuistTileSelect);
    }
    return selected;
}

bool CFVMcOutlier::BuildOutlierTable()
{
    const std::uint32_t mcConfig = m_pDevice->MMRegRead32(kMcConfig);
    const std::uint32_t tileSelect =
        m_bSecondTileSelect ? m_pDevice->MMRegRead32(kQuistTileSelect) : 0;
    const bool built = CTileMcOutlier::BuildOutlierTable();
    m_pDevice->MMRegWrite32(kMcConfig, mcConfig);
    if (m_bSecondTileSelect) {
        m_pDevice->MMRegWrite32(kQuistTileSelect, tileSelect);
    }
    return built;
}
