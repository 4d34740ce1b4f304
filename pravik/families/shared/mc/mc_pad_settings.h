#pragma once

#include "pravik/device/controls/mc_control.h"

namespace pravik::mc {

// The settings table of the controllers with pad registers per signal group, columns clock,
// command, data, strobe and address, on standard output through the control's own getters and
// decoders. Each line is printed only when every getter before it succeeded; the final empty
// line always is.
void PrintPadSettings(CMcControl& control);

}  // namespace pravik::mc
