#pragma once

#include "pravik/board/regulators/i2c_voltage_control_trasp_mvddc.h"

// The MVDDC output of the Fennic boards' memory regulator.
class CI2CVoltageControlFennicMVDDC : public CI2CVoltageControlTraspMVDDC {
public:
    explicit CI2CVoltageControlFennicMVDDC(CI2CControl* i2c);

protected:
    using CI2CVoltageControlTraspMVDDC::CI2CVoltageControlTraspMVDDC;
};
