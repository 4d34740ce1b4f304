#include "pravik/board/regulators/i2c_voltage_control_dunsk_vddc.h"

#include "pravik/board/regulators/fixed_vid_tables.h"

CI2CVoltageControlDunskVDDC::CI2CVoltageControlDunskVDDC(CI2CControl* i2c)
    : CI2CVoltageControlTraspVDDC(i2c, Board{0xA0, 0xF8, 2, fixed_vid_tables::DunskVDDC()})
{
}
