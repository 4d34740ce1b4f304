#pragma once

#include "pravik/board/regulators/vid_volt_ilvar.h"

// The GPIO VID regulator of the Ilvar board of the Nelko variant: the Ilvar regulator with
// other pins on the same registers.
class CVIDVoltIlvarNelko : public CVIDVoltIlvar {
public:
    explicit CVIDVoltIlvarNelko(CRegAccess* access);
};
