#include "pravik/families/farvale/fv_mc_outlier.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_edc_control.h"
#include "pravik/families/shared/mc/mcd_selection.h"

CFVMcOutlier::CFVMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName,
                           bool dumpPerBatch)
    : CTileMcOutlier(device, dumpFileName, dumpPerBatch, CFVEDCControl::GetMCTileCount(device)),
      m_bSecondTileSelect(pravik::IsQuistDevice(device))
{
}

std::uint32_t CFVMcOutlier::SelectChannel(std::uint32_t tile, std::uint32_t mask)
{
    return SelectTile(tile, mask, m_bSecondTileSelect);
}

bool CFVMcOutlier::BuildOutlierTable()
{
    const CMcdSelectionScope selection(CMcdSelection(m_pDevice, m_bSecondTileSelect));
    return CTileMcOutlier::BuildOutlierTable();
}
