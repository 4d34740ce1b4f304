#include "pravik/families/shared/mcd_selection.h"

#include "pravik/device/graphics_device.h"

namespace pravik::mc {

std::uint32_t ReadIoDebug(CGraphicsDevice* device, std::uint32_t index)
{
    device->MMRegWrite32(kIoDebugIndex, index);
    return device->MMRegRead32(kIoDebugData);
}

void WriteIoDebug(CGraphicsDevice* device, std::uint32_t index, std::uint32_t value)
{
    device->MMRegWrite32(kIoDebugIndex, index);
    device->MMRegWrite32(kIoDebugData, value);
}

}  // namespace pravik::mc

using namespace pravik::mc;

void CMcdSelection::Save()
{
    m_savedMcConfig = m_device->MMRegRead32(kMcConfig);
    if (m_tileSelect) {
        m_savedTileSelect = m_device->MMRegRead32(kTileSelect);
    }
}

void CMcdSelection::Restore() const
{
    m_device->MMRegWrite32(kMcConfig, m_savedMcConfig);
    if (m_tileSelect) {
        m_device->MMRegWrite32(kTileSelect, m_savedTileSelect);
    }
}

void CMcdSelection::SelectAll(bool readBack) const
{
    if (m_tileSelect) {
        m_device->MMRegWrite32(kTileSelect, kAllMcds);
    }
    m_device->MMRegWrite32(kMcConfig, kAllMcds);
    if (readBack) {
        m_device->MMRegRead32(kMcConfig);
        if (m_tileSelect) {
            m_device->MMRegRead32(kTileSelect);
        }
    }
}

void CMcdSelection::Select(std::uint32_t mcd) const
{
    if (mcd == kAllMcds) {
        SelectAll();
        return;
    }
    m_device->MMRegWrite32(kMcConfig, McConfigOf(mcd));
    if (m_tileSelect) {
        m_device->MMRegWrite32(kTileSelect, TileSelectOf(mcd));
    }
}
