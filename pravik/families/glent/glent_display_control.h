#pragma once

#include "pravik/families/tamsel/tamsel_display_control.h"

// The display status of the Glent APUs: the Tamsel-family status words and KSV check.
class CGlentDisplayControl : public CTamselDisplayControl {
public:
    using CTamselDisplayControl::CTamselDisplayControl;
};
