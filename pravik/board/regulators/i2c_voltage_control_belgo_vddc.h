#pragma once

#include "pravik/board/regulators/i2c_voltage_control_dunsk_vddc.h"

// The VDDC output of the Belgo boards' regulator, with the Dunsk codes, on line 6.
class CI2CVoltageControlBelgoVDDC : public CI2CVoltageControlDunskVDDC {
public:
    explicit CI2CVoltageControlBelgoVDDC(CI2CControl* i2c);

protected:
    using CI2CVoltageControlDunskVDDC::CI2CVoltageControlDunskVDDC;
};
