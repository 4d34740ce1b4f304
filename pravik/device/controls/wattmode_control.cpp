#include "pravik/device/controls/wattmode_control.h"

bool CWattmodeControl::MCUcodeInUse()
{
    return true;
}

bool CWattmodeControl::LoadWMLibMcUcode()
{
    return false;
}

std::uint8_t CWattmodeControl::SetWattmodeModeFlags(std::uint8_t flags)
{
    m_modeFlags = flags;
    return m_modeFlags;
}

std::uint8_t CWattmodeControl::GetWattmodeModeFlags()
{
    return m_modeFlags;
}

bool CWattmodeControl::IsDpmStateActive(std::uint32_t domain, std::uint32_t state)
{
    return state < GetMaxNumDPMStates(domain);
}
