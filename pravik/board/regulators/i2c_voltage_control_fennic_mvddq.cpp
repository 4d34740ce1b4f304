#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddq.h"

#include "pravik/board/regulators/fixed_vid_tables.h"

CI2CVoltageControlFennicMVDDQ::CI2CVoltageControlFennicMVDDQ(CI2CControl* i2c)
    : CI2CVoltageControlTraspVDDC(i2c, Board{0xA0, 0xF8, 6, fixed_vid_tables::Fennic()})
{
}
