#pragma once

#include <cstdint>

#include "pravik/families/varrow/varrow_hwid_control.h"

// The compute units of the Yarrel APU, counted as on Varrow through 0xC200 over two shader
// engines of two arrays each. It has no hardware-id word; the leakage id is efuse bits 301 to
// 310, its leakage 0.05 x 1000 ^ (id / 1023).
class CYarrelHWIDControl : public CVarrowHWIDControl {
public:
    explicit CYarrelHWIDControl(CGraphicsDevice* device);

    bool GetHWConfigRegister(std::uint32_t* /*value*/) override { return false; }

protected:
    float LeakageOf(std::uint32_t id) const override;
    const char* ClassName() const override { return "CYarrelHWIDControl"; }
};
