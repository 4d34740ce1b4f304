#include "pravik/families/farvale/fv_mc_outlier.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_edc_control.h"
#include "pravik/families/shared/mcd_selection.h"

using pravik::mc::kMcConfig;
using pravik::mc::kTileSelect;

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
        m_pDevice->MMRegWrite32(kTileSelect, ((tile & 0x7) << 8) | (mask & 0x3F));
        m_pDevice->MMRegRead32(kTileSelect);
    }
    return selected;
}

bool CFVMcOutlier::BuildOutlierTable()
{
    const CMcdSelectionScope selection(CMcdSelection(m_pDevice, m_bSecondTileSelect));
    return CTileMcOutlier::BuildOutlierTable();
}
