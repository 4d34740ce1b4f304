#pragma once

#include <cstdint>

#include "pravik/families/varrow/varrow_hwid_control.h"

// The compute units of the Tezlin APU, counted as on Varrow through 0xC200 but in the two
// shader arrays of its one shader engine. It has neither a hardware-id word nor a leakage id.
class CTezlinHWIDControl : public CVarrowHWIDControl {
public:
    using CVarrowHWIDControl::CVarrowHWIDControl;

    bool GetHWConfigRegister(std::uint32_t* /*value*/) override { return false; }
    bool GetLeakageID(std::uint32_t* /*id*/) override { return false; }
    bool GetLeakageCurrentValue(float* /*value*/) override { return false; }

protected:
    std::uint32_t ShaderEngineCount() override { return 1; }
    const char* ClassName() const override { return "CTezlinHWIDControl"; }
};
