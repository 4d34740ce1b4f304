/*
 * Answers the VID and telemetry registers from the base class's current voltage, encoded anew on
 * each read, and leaves other registers to the stored bytes. The base applies VID writes using the
 * registers, bit and conversion passed to it.
 */
#include "pravik/platform/sim/i2c/chl8225_regulator.h"

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/i2c/chl82xx_codes.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Chl8225Regulator> kRegistration("chl8225");

}  // namespace

Chl8225Regulator::Chl8225Regulator(const ChipSetup& setup)
    : VidOverrideRegulator(setup, {kVidRegister, kOverrideRegister, kOverrideBit}, chl82xx::VoltsOf)
{
    SetRegister(kManufacturerIdRegister, kManufacturerId);
}

std::uint8_t Chl8225Regulator::ReadRegister(std::uint8_t index)
{
    switch (index) {
    case kVidRegister:
        // Encodes the actual output, so a VID written while the override bit is clear does not
        // read back until it is applied.
        return chl82xx::CodeOf(Volts());
    case kTelemetryHigh:
        return chl82xx::Linear11Of(Volts())[0];
    case kTelemetryLow:
        return chl82xx::Linear11Of(Volts())[1];
    default:
        return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
