/*
 * Derives the output telemetry from the base class's voltage on each read, while the base gets the
 * VID registers, the control bit and the code conversion to do the override. The id registers are
 * bytes set once at construction.
 */
#include "pravik/platform/sim/i2c/chl8214_regulator.h"

#include <algorithm>
#include <cmath>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/i2c/chl82xx_codes.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Chl8214Regulator> kRegistration("chl8214");

constexpr double kCountsPerVolt = 128.0;
constexpr double kMargin = 1e-6;

}  // namespace

Chl8214Regulator::Chl8214Regulator(const ChipSetup& setup)
    : VidOverrideRegulator(setup, {kVidRegister, kControlRegister, kVidControlBit},
                           chl82xx::VoltsOf)
{
    SetRegister(kDeviceIdRegister, kDeviceId);
    SetRegister(kManufacturerIdRegister, kManufacturerId);
}

std::uint8_t Chl8214Regulator::ReadRegister(std::uint8_t index)
{
    if (index != kOutputRegister) {
        return RegisterPointerChip::ReadRegister(index);
    }
    // 1.0 V reads 128 and 1.99 V (254.72 counts) reads 254. Clamping comes before the cast because
    // converting an out-of-range double to a byte is undefined.
    return static_cast<std::uint8_t>(
        std::clamp(std::floor(Volts() * kCountsPerVolt + kMargin), 0.0, 255.0));
}

}  // namespace pravik::sim
