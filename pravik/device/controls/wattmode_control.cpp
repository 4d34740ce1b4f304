#include "pravik/device/controls/wattmode_control.h"

bool CWattmodeControl::MCUcodeInUse()
{
    return true;
}

bool CWattmodeControl::LoadWMLibMcUcode()
{
    return false;
}
