#include "pravik/families/shared/apu/apu_qvn_clock_gating.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kQvnBlock = 12;

}  // namespace

CApuQvnClockGatingControl::CApuQvnClockGatingControl(CGraphicsDevice* device,
                                                     const ApuQvnClockGatingLayout& layout)
    : CGlentPowerManagementControl(device), m_layout(layout)
{
}

std::uint32_t CApuQvnClockGatingControl::ReadSwitch()
{
    if (m_layout.index != 0) {
        m_pDevice->MMRegWrite32(m_layout.index, 0);
    }
    return m_pDevice->MMRegRead32(m_layout.data);
}

void CApuQvnClockGatingControl::WriteSwitch(std::uint32_t value)
{
    if (m_layout.index != 0) {
        m_pDevice->MMRegWrite32(m_layout.index, 0);
    }
    m_pDevice->MMRegWrite32(m_layout.data, value);
}

bool CApuQvnClockGatingControl::QueryClockGating(std::uint32_t block)
{
    return block == kQvnBlock;
}

bool CApuQvnClockGatingControl::QueryClockGatingControl(std::uint32_t block)
{
    return block == kQvnBlock;
}

bool CApuQvnClockGatingControl::GetClockGatingStatus(std::uint32_t block)
{
    return block == kQvnBlock && (ReadSwitch() & m_layout.offBit) == 0;
}

void CApuQvnClockGatingControl::SetClockGatingControl(std::uint32_t block, std::uint32_t enable)
{
    if (block != kQvnBlock) {
        return;
    }
    const std::uint32_t value = ReadSwitch();
    WriteSwitch(enable != 0 ? value & ~m_layout.offBit : value | m_layout.offBit);
}
