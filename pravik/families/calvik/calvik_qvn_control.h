#pragma once

#include "pravik/device/controls/qvn_control.h"

// The video encoder's status of the Calvik APUs: powered off while bits 15:8 of SMU 0x1F14C are
// all clear, active while any of bits 7:1 of MM 0x8001 is set.
class CCalvikQVNControl : public CQVNControl {
public:
    using CQVNControl::CQVNControl;

    bool IsQVNPoweredOff() override;
    bool GetQVNStatus() override { return true; }
    bool IsQVNActive() override;
};
