/*
 * Hands the shared tile outlier test the two counts it needs, MC tiles and memory channels, both
 * from CGVEDCControl.
 */
#include "pravik/families/gorvale/gv_mc_outlier.h"

#include "pravik/families/gorvale/gv_edc_control.h"

CGVMcOutlier::CGVMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool appendFlag)
    : CMcdTileMcOutlier(device, fileName, appendFlag, CGVEDCControl::GetMCTileCount(device))
{
}

std::uint32_t CGVMcOutlier::MemoryChannels()
{
    return CGVEDCControl::GetMemoryChannelCount(m_pDevice);
}
