#include "pravik/board/regulators/i2c_voltage_control_trasp_mvddc.h"

#include "pravik/board/regulators/fixed_vid_tables.h"

CI2CVoltageControlTraspMVDDC::CI2CVoltageControlTraspMVDDC(CI2CControl* i2c)
    : CI2CVoltageControlTraspVDDC(i2c, Board{0xA0, 0xF9, 2, fixed_vid_tables::TraspMVDDC()})
{
}
