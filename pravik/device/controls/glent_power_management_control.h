#pragma once

#include "pravik/device/controls/power_management_control.h"

// The power-management control of the Glent APUs and the base of the later families' controls:
// the register list holds the memory bus's "MEMBUS" register; every operation answers as the
// interface does (nothing supported).
class CGlentPowerManagementControl : public CPowerManagementControl {
public:
    explicit CGlentPowerManagementControl(CGraphicsDevice* device);
};
