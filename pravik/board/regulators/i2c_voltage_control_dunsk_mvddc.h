#pragma once

#include "pravik/board/regulators/i2c_voltage_control_trasp_mvddc.h"

// The memory output of the Dunsk boards' regulator.
class CI2CVoltageControlDunskMVDDC : public CI2CVoltageControlTraspMVDDC {
public:
    explicit CI2CVoltageControlDunskMVDDC(CI2CControl* i2c);

protected:
    using CI2CVoltageControlTraspMVDDC::CI2CVoltageControlTraspMVDDC;
};
