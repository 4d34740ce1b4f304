#include "pravik/device/controls/pcie_control.h"

std::uint32_t CPCIEControl::GetMaxLinkSpeed()
{
    return 0;
}

std::uint32_t CPCIEControl::GetMaxLinkSpeedRC()
{
    return 0;
}

bool CPCIEControl::SetDebugControl(std::uint32_t /*item*/, std::uint32_t /*value*/)
{
    return false;
}
