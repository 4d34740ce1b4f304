#pragma once

#include "pravik/families/tezlin/tezlin_reset_control.h"

// Soft resets of the Yarrel APU's graphics engine: the Tezlin branches, register 0x2418 kept
// across the pulse and the 95 status items.
class CYarrelResetControl : public CTezlinResetControl {
public:
    using CTezlinResetControl::CTezlinResetControl;
};
