/*
 * Keeps the output voltage as a number and converts it both ways. Reads of the two nominal
 * registers compute their bytes from it, while DAC, half step and override writes recompute it
 * from the registers once the override is on. SetVolts() changes the number alone, so the nominal
 * registers follow it and the DAC registers keep their codes.
 */
#include "pravik/platform/sim/i2c/vt1556m_regulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Vt1556mRegulator> kRegistration("vt1556m");

constexpr std::uint8_t kOverrideOn = 0x01;
constexpr std::uint8_t kUnlockKey = 0x55;
constexpr std::uint8_t kHalfStep = 0x80;
constexpr double kBaseVolts = 0.25;
constexpr double kVoltsPerCode = 0.01;
constexpr double kHalfStepVolts = 0.005;
constexpr double kMargin = 1e-6;

}  // namespace

Vt1556mRegulator::Vt1556mRegulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts", "setpoint"}),
      m_volts(RealOr(setup.description, "volts", setup.where, 1.0))
{
    SetRegister(kDeviceIdRegister, kDeviceId);
    SetRegister(kSetPointRegister, static_cast<std::uint8_t>(NumberOr(setup.description, "setpoint",
                                                                      setup.where, 15, 7)));
}

double Vt1556mRegulator::SetPointVolts(std::uint8_t index)
{
    return 0.625 * (7 - std::min<int>(index, 14));
}

std::uint8_t Vt1556mRegulator::NominalByte(std::uint8_t index) const
{
    // With no offset, 1.005 V is 151 half steps: the low bit gives 0x80 in the half step byte, the
    // rest code 75. The limit of 511 is code 255 plus the half step.
    const double halfSteps = std::clamp(
        std::floor((m_volts - Offset() - kBaseVolts) / kHalfStepVolts + kMargin), 0.0, 511.0);
    const auto steps = static_cast<std::uint32_t>(halfSteps);
    return index == kNominalRegister ? static_cast<std::uint8_t>((steps & 1) != 0 ? kHalfStep : 0)
                                     : static_cast<std::uint8_t>(steps >> 1);
}

std::uint8_t Vt1556mRegulator::ReadRegister(std::uint8_t index)
{
    if (index == kNominalRegister || index == kUnlockRegister) {
        return NominalByte(index);
    }
    return RegisterPointerChip::ReadRegister(index);
}

void Vt1556mRegulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    if (index == kUnlockRegister) {
        m_unlocked = value == kUnlockKey;
        // The key is not stored: reads of this register return the nominal code.
        return;
    }
    if (index == kOverrideRegister && !m_unlocked) {
        return;
    }
    RegisterPointerChip::WriteRegister(index, value);
    // The override register counts as well, so that switching it on applies codes stored earlier.
    const bool dacWrite =
        index == kDacRegister || index == kHalfStepRegister || index == kOverrideRegister;
    if (dacWrite && (Register(kOverrideRegister) & kOverrideOn) != 0) {
        m_volts = Offset() + kBaseVolts + Register(kDacRegister) * kVoltsPerCode +
                  ((Register(kHalfStepRegister) & kHalfStep) != 0 ? kHalfStepVolts : 0.0);
    }
}

}  // namespace pravik::sim
