#pragma once

#include "pravik/families/varrow/varrow_reset_control.h"

// Soft resets of the Tezlin APU's graphics engine: the same soft-reset register 0x2008, six
// branches, 0x2418 kept across the pulse and 95 status items as the Varrow GPUs.
class CTezlinResetControl : public CVarrowResetControl {
public:
    using CVarrowResetControl::CVarrowResetControl;
};
