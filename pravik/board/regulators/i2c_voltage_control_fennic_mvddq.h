#pragma once

#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"

// The MVDDQ output of the Fennic boards' memory regulator.
class CI2CVoltageControlFennicMVDDQ : public CI2CVoltageControlTraspVDDC {
public:
    explicit CI2CVoltageControlFennicMVDDQ(CI2CControl* i2c);

protected:
    using CI2CVoltageControlTraspVDDC::CI2CVoltageControlTraspVDDC;
};
