#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddc.h"

#include "pravik/board/regulators/fixed_vid_tables.h"

CI2CVoltageControlFennicMVDDC::CI2CVoltageControlFennicMVDDC(CI2CControl* i2c)
    : CI2CVoltageControlTraspMVDDC(i2c, Board{0xA0, 0xF9, 6, fixed_vid_tables::Fennic()})
{
}
