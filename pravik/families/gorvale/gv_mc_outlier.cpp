#include "pravik/families/gorvale/gv_mc_outlier.h"

#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_edc_control.h"
#include "pravik/families/shared/mcd_selection.h"

using pravik::mc::kMcConfig;
using pravik::mc::kTileSelect;

CGVMcOutlier::CGVMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool appendFlag)
    : CTileMcOutlier(device, fileName, appendFlag, CGVEDCControl::GetMCTileCount(device))
{
}

std::uint32_t CGVMcOutlier::MemoryChannels()
{
    return CGVEDCControl::GetMemoryChannelCount(m_pDevice);
}

std::uint32_t CGVMcOutlier::SelectChannel(std::uint32_t tile, std::uint32_t mask)
{
    return SelectTile(tile, mask, true);
}

bool CGVMcOutlier::BuildOutlierTable()
{
    m_savedMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_savedMcdSelect = m_pDevice->MMRegRead32(kTileSelect);
    return CTileMcOutlier::BuildOutlierTable();
}

void CGVMcOutlier::EndCapture()
{
    m_pDevice->MMRegWrite32(kMcConfig, m_savedMcConfig);
    m_pDevice->MMRegRead32(kMcConfig);
    m_pDevice->MMRegWrite32(kTileSelect, m_savedMcdSelect);
    m_pDevice->MMRegRead32(kTileSelect);
}
