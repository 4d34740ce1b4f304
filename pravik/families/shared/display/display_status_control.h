#pragma once

#include <cstdint>

#include "pravik/device/controls/display_control.h"

// The display status of the Ravo chips: the two status registers 7501 and 7502.
class CRavoDisplayControl : public CDisplayControl {
public:
    using CDisplayControl::CDisplayControl;

    // Item 0 or 1; any other item reads 0 and fails.
    bool DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value) override;
};
