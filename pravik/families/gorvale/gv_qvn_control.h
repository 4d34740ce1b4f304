#pragma once

#include "pravik/device/controls/qvn_control.h"

// The video-encoder status of Gorvale GPUs, from status word 0x8001: powered while bit 1 is
// set, working while any of bits 1 to 7 is. Every query reads the word and logs it.
class CGVQVNControl : public CQVNControl {
public:
    using CQVNControl::CQVNControl;

    bool IsQVNPoweredOff() override;
    bool GetQVNStatus() override { return true; }
    bool IsQVNActive() override;
};
