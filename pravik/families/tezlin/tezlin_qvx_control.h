#pragma once

#include "pravik/families/glent/glent_qvx_control.h"

// The video decoder's status of the Tezlin APU: the Glent decoder's, powered off while bit 2 of
// SMU 0xC020029C is set.
class CTezlinQVXControl : public CGlentQVXControl {
public:
    using CGlentQVXControl::CGlentQVXControl;

    bool IsQVXPoweredOff() override;
};
