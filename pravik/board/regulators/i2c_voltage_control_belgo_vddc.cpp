#include "pravik/board/regulators/i2c_voltage_control_belgo_vddc.h"

#include "pravik/board/regulators/fixed_vid_tables.h"

CI2CVoltageControlBelgoVDDC::CI2CVoltageControlBelgoVDDC(CI2CControl* i2c)
    : CI2CVoltageControlDunskVDDC(i2c, Board{0xA0, 0xF8, 6, fixed_vid_tables::DunskVDDC()})
{
}
