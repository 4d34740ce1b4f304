#pragma once

#include <cstdint>

#include "pravik/device/controls/display_control.h"

// The display status of Tamsel-family GPUs: the two status words 7265 and 7266 and the check of
// the HDCP key selection vector they hold (40 bits: 7265 and bits 7:0 of 7266).
class CTamselDisplayControl : public CDisplayControl {
public:
    using CDisplayControl::CDisplayControl;

    // Item 0 and 1 the status words, 2 whether the KSV is valid (1) or not (0).
    bool DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value) override;
};
