#include "pravik/device/controls/wattmode_control.h"

bool CWattmodeControl::GetWMMode(std::uint32_t* /*mode*/)
{
    return false;
}

bool CWattmodeControl::QueryWattmodeMode(char* /*buffer*/, std::uint32_t /*size*/,
                                         std::uint32_t /*mode*/, std::uint32_t /*detail*/)
{
    return false;
}

std::uint32_t CWattmodeControl::GetCurrentDPMState(std::uint32_t /*domain*/)
{
    return 0;
}

std::uint32_t CWattmodeControl::GetMaxNumDPMStates(std::uint32_t /*domain*/)
{
    return 0;
}

bool CWattmodeControl::MCUcodeInUse()
{
    return true;
}

bool CWattmodeControl::LoadWMLibMcUcode()
{
    return false;
}
