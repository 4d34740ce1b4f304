#pragma once

#include "pravik/board/regulators/i2c_voltage_control.h"

// The offset-register codes of the older boards' regulators and the volts each gives, in
// ascending voltage order: 0x80 | n is n steps down from the rail's nominal voltage, n is n
// steps up.
namespace fixed_vid_tables {

const VIDTable& TraspVDDC();
const VIDTable& TraspMVDDC();
// Dunsk VDDC, also Belgo VDDC; its steps are uneven as the boards have them.
const VIDTable& DunskVDDC();
const VIDTable& DunskMVDDC();
const VIDTable& BelgoMVDDC();
// Both memory rails of the Fennic boards.
const VIDTable& Fennic();

}  // namespace fixed_vid_tables
