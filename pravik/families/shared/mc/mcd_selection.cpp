#include "pravik/families/shared/mc/mcd_selection.h"

#include "pravik/base/device_access.h"
#include "pravik/device/graphics_device.h"

namespace pravik::mc {

std::uint32_t ReadIoDebug(CGraphicsDevice* device, std::uint32_t index)
{
    device->MMRegWrite32(kMcSeqIoDebugIndex, index);
    return device->MMRegRead32(kMcSeqIoDebugData);
}

void WriteIoDebug(CGraphicsDevice* device, std::uint32_t index, std::uint32_t value)
{
    device->MMRegWrite32(kMcSeqIoDebugIndex, index);
    device->MMRegWrite32(kMcSeqIoDebugData, value);
}

}  // namespace pravik::mc

using namespace pravik::mc;

std::uint32_t pravik::mc::ReadDctSelect(CGraphicsDevice* device)
{
    std::uint32_t value = 0xFFFFFFFF;
    if (!device->GetDeviceAccess().ReadPCIConfigEx32(0, kDctSelectDevfn, kDctSelect, &value)) {
        value = 0xFFFFFFFF;
    }
    return value;
}

void pravik::mc::WriteDctSelect(CGraphicsDevice* device, std::uint32_t value)
{
    device->GetDeviceAccess().WritePCIConfigEx32(0, kDctSelectDevfn, kDctSelect, value);
}

void CMcdSelection::Save()
{
    m_savedMcConfig = m_device->MMRegRead32(kMcConfig);
    if (m_tileSelect) {
        m_savedTileSelect = m_device->MMRegRead32(kMcTileSelect);
    }
    if (m_dctSelect) {
        m_savedDctSelect = ReadDctSelect(m_device);
    }
}

void CMcdSelection::Restore() const
{
    const auto restore = [this](std::uint32_t reg, std::uint32_t value) {
        m_device->MMRegWrite32(reg, value);
        if (m_dctSelect) {
            m_device->MMRegRead32(reg);
        }
    };
    restore(kMcConfig, m_savedMcConfig);
    if (m_tileSelect) {
        restore(kMcTileSelect, m_savedTileSelect);
    }
    if (m_dctSelect) {
        WriteDctSelect(m_device, m_savedDctSelect);
        ReadDctSelect(m_device);
    }
}

void CMcdSelection::SelectAll(bool readBack) const
{
    if (m_tileSelect) {
        m_device->MMRegWrite32(kMcTileSelect, kAllMcds);
    }
    m_device->MMRegWrite32(kMcConfig, kAllMcds);
    if (readBack) {
        m_device->MMRegRead32(kMcConfig);
        if (m_tileSelect) {
            m_device->MMRegRead32(kMcTileSelect);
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
        m_device->MMRegWrite32(kMcTileSelect, TileSelectOf(mcd));
    }
}
