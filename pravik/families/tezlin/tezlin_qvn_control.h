#pragma once

#include "pravik/families/calvik/calvik_qvn_control.h"

// The video encoder's status of the Tezlin APU: the Calvik encoder's, powered off while bit 1 of
// SMU 0xC020029C is set.
class CTezlinQVNControl : public CCalvikQVNControl {
public:
    using CCalvikQVNControl::CCalvikQVNControl;

    bool IsQVNPoweredOff() override;
};
