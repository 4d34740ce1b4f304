#pragma once

#include "pravik/families/glent/glent_qvx_control.h"

// The video decoder's status of the Calvik APUs: the Glent decoder's, powered off while bits 15:8
// of SMU 0x1F150 are all clear.
class CCalvikQVXControl : public CGlentQVXControl {
public:
    using CGlentQVXControl::CGlentQVXControl;

    bool IsQVXPoweredOff() override;
};
