#pragma once

#include <cstdint>

#include "pravik/families/gorvale/gv_hwid_control.h"

// The compute units of Varrow GPUs, counted as on Gorvale from the inactive-CU masks
// 0x226F/0x2270 of two shader engines of two arrays each, selected through 0xC200. The
// hardware-id word is SMC register 0xC06001CC; the leakage id is efuse bits 442 to 451, its
// leakage 0.05 x 10 ^ (3 x id / 1023).
class CVarrowHWIDControl : public CGVHWIDControl {
public:
    explicit CVarrowHWIDControl(CGraphicsDevice* device);

    bool GetHWConfigRegister(std::uint32_t* value) override;
    // 0 and false without an efuse control or when the fuses do not read.
    bool GetLeakageID(std::uint32_t* id) override;
    // 0.0 and false when the id does not read.
    bool GetLeakageCurrentValue(float* value) override;

protected:
    // The efuse bits of the leakage id.
    struct LeakageField {
        std::uint32_t firstBit;
        std::uint32_t lastBit;
    };

    CVarrowHWIDControl(CGraphicsDevice* device, LeakageField leakage);

    std::uint32_t ArraySelectRegister() const override;
    std::uint32_t ShaderEngineCount() override;
    const char* ClassName() const override { return "CVarrowHWIDControl"; }
    // The leakage of an id.
    virtual float LeakageOf(std::uint32_t id) const;

private:
    LeakageField m_leakage;
};
