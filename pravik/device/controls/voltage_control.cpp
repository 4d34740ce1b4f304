#include "pravik/device/controls/voltage_control.h"

#include <stdexcept>

double CVoltageControl::GetVDDNB(std::uint32_t /*flags*/)
{
    throw std::runtime_error("GetVDDNB() not available");
}

bool CVoltageControl::SetVDDNB(double /*volts*/, std::uint32_t /*flags*/)
{
    throw std::runtime_error("SetVDDNB() not available");
}

bool& CVoltageControl::RailSupported(Rail rail)
{
    switch (rail) {
    case kRailVDDCI:
        return VDDCISupported;
    case kRailMVDDC:
        return MVDDCSupported;
    case kRailMVDDQ:
        return MVDDQSupported;
    case kRailVDDC:
        break;
    }
    return VDDCSupported;
}
