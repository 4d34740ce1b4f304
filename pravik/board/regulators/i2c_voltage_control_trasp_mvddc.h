#pragma once

#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"

// The memory regulator of the Trasp boards.
class CI2CVoltageControlTraspMVDDC : public CI2CVoltageControlTraspVDDC {
public:
    explicit CI2CVoltageControlTraspMVDDC(CI2CControl* i2c);

protected:
    using CI2CVoltageControlTraspVDDC::CI2CVoltageControlTraspVDDC;
};
