#pragma once

#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"

// The VDDC output of the Dunsk boards' regulator.
class CI2CVoltageControlDunskVDDC : public CI2CVoltageControlTraspVDDC {
public:
    explicit CI2CVoltageControlDunskVDDC(CI2CControl* i2c);

protected:
    using CI2CVoltageControlTraspVDDC::CI2CVoltageControlTraspVDDC;
};
