/*
 * Supplies the Varrow side of the hardware-id control: the register and engine count handed to the
 * base class through overrides, the hardware-id word, and the leakage id with its value.
 * GetLeakageCurrentValue takes the id from GetLeakageID and passes it to LeakageOf. A derived
 * class can change the fuse bits through the protected constructor and the curve by overriding
 * LeakageOf.
 */
#include "pravik/families/varrow/varrow_hwid_control.h"

#include <cmath>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kArraySelect = 0xC200;
constexpr std::uint32_t kShaderEngines = 2;
constexpr std::uint32_t kHardwareIdWord = 0xC06001CC;
constexpr std::uint32_t kLeakageFirstBit = 442;
constexpr std::uint32_t kLeakageLastBit = 451;
// The leakage spans three decades from 0.05 over the ten bits' 1023 steps.
constexpr double kLeakageAtZero = 0.05;
constexpr double kLeakageDecades = 3.0;
constexpr double kLeakageSteps = 1023.0;

}  // namespace

std::uint32_t CVarrowHWIDControl::ArraySelectRegister() const
{
    return kArraySelect;
}

std::uint32_t CVarrowHWIDControl::ShaderEngineCount()
{
    return kShaderEngines;
}

CVarrowHWIDControl::CVarrowHWIDControl(CGraphicsDevice* device)
    : CVarrowHWIDControl(device, {kLeakageFirstBit, kLeakageLastBit})
{
}

CVarrowHWIDControl::CVarrowHWIDControl(CGraphicsDevice* device, LeakageField leakage)
    : CGVHWIDControl(device), m_leakage(leakage)
{
}

float CVarrowHWIDControl::LeakageOf(std::uint32_t id) const
{
    // The double constants keep the division from truncating. Id 0 gives 0.05, id 341 gives 0.5
    // (one decade) and id 1023 gives 50.
    return static_cast<float>(kLeakageAtZero *
                              std::pow(10.0, kLeakageDecades * id / kLeakageSteps));
}

bool CVarrowHWIDControl::GetHWConfigRegister(std::uint32_t* value)
{
    *value = m_pDevice->SMUINDConfigRegRead32(kHardwareIdWord);
    return true;
}

bool CVarrowHWIDControl::GetLeakageID(std::uint32_t* id)
{
    *id = 0;
    CEfuseControl* efuse = m_pDevice->GetEfuseControl();
    std::uint64_t fuses = 0;
    // The null test comes first, so a missing control is not called. The id is already 0 on this
    // path.
    if (efuse == nullptr ||
        !efuse->ReadEfuseByIndex(m_leakage.firstBit, m_leakage.lastBit, &fuses)) {
        return false;
    }
    *id = static_cast<std::uint32_t>(fuses);
    return true;
}

bool CVarrowHWIDControl::GetLeakageCurrentValue(float* value)
{
    std::uint32_t id = 0;
    if (!GetLeakageID(&id)) {
        *value = 0.0f;
        return false;
    }
    *value = LeakageOf(id);
    return true;
}
