/*
 * Works out the output voltage from the registers on each call: the override bit chooses between a
 * voltage fixed by the VID pins and the code in the register in force. Mode and pins come from the
 * machine file once, so the register in force stays the same after construction.
 */
#include "pravik/platform/sim/i2c/vt1165_regulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Vt1165Regulator> kRegistration("vt1165");

constexpr std::uint8_t kOverrideOn = 0x01;
constexpr std::uint8_t kUnlockKey = 0x55;
constexpr std::uint8_t kCodeBits = 0x7F;
constexpr std::uint8_t kDacHighRange = 0x80;
constexpr double kBaseVolts = 0.45;
constexpr double kVoltsPerCode = 0.0125;
constexpr double kPinVolts = 1.0;
constexpr double kVoltsPerPinVid = 0.05;
constexpr double kMargin = 1e-6;
// Register 4's VID type bits for the two modes (bit 7 of register 3 clear).
constexpr std::uint8_t kSvidTypeBits = 0x06;
constexpr std::uint8_t kDacTypeBits = 0x04;

// A missing "mode" means "svid"; other text than the two exact spellings is an error, not a
// fallback.
bool DacModeOf(const ChipSetup& setup)
{
    const std::string mode = TextOr(setup.description, "mode", setup.where, "svid");
    if (mode != "svid" && mode != "dac") {
        throw MachineError(setup.where + ".mode: expected \"svid\" or \"dac\"");
    }
    return mode == "dac";
}

// 1.0 V gives 0.55 / 0.0125 = code 44. The clamp to 127 keeps bit 7 free for the DAC range bit.
std::uint8_t CodeOf(double volts)
{
    return static_cast<std::uint8_t>(
        std::clamp(std::floor((volts - kBaseVolts) / kVoltsPerCode + kMargin), 0.0, 127.0));
}

}  // namespace

Vt1165Regulator::Vt1165Regulator(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "volts", "mode",
                                  "dac_offset_index", "vid", "override"}),
      m_dacMode(DacModeOf(setup)),
      m_vid(static_cast<std::uint8_t>(NumberOr(setup.description, "vid", setup.where, 3, 0)))
{
    const auto offsetIndex = static_cast<std::uint8_t>(
        NumberOr(setup.description, "dac_offset_index", setup.where, 31, 7));
    SetRegister(kDeviceIdRegister, kDeviceId);
    // The index is split over two registers: 7 gives 0xE0 here and 0 in register 3, 31 gives 0xE0
    // and 0x03.
    SetRegister(2, static_cast<std::uint8_t>((offsetIndex & 0x07) << 5));
    SetRegister(3, static_cast<std::uint8_t>(offsetIndex >> 3));
    SetRegister(4, m_dacMode ? kDacTypeBits : kSvidTypeBits);
    SetRegister(kVidRegister, static_cast<std::uint8_t>(m_vid | m_vid << 4));
    SetRegister(kOverrideRegister,
                BoolOr(setup.description, "override", setup.where, true) ? kOverrideOn : 0);
    SetVolts(RealOr(setup.description, "volts", setup.where, 1.0));
}

bool Vt1165Regulator::Overridden() const
{
    return (Register(kOverrideRegister) & kOverrideOn) != 0;
}

std::uint8_t Vt1165Regulator::RegisterInForce() const
{
    return m_dacMode ? kDacRegister : static_cast<std::uint8_t>(kFirstSvidRegister + m_vid);
}

double Vt1165Regulator::Volts() const
{
    if (!Overridden()) {
        return kPinVolts + kVoltsPerPinVid * m_vid;
    }
    const std::uint8_t code = Register(RegisterInForce());
    // Only a DAC code can lack the base: 0x2C is 0.55 V, 0xAC is 1.0 V. In SVID mode bit 7 is
    // ignored.
    const double base = !m_dacMode || (code & kDacHighRange) != 0 ? kBaseVolts : 0.0;
    return (code & kCodeBits) * kVoltsPerCode + base;
}

void Vt1165Regulator::SetVolts(double volts)
{
    if (m_dacMode) {
        // CodeOf() counts from 0.45 V, so the range bit must go with its code for Volts() to
        // return the same voltage.
        SetRegister(kDacRegister, static_cast<std::uint8_t>(CodeOf(volts) | kDacHighRange));
    } else {
        SetRegister(RegisterInForce(), CodeOf(volts));
    }
}

// The key matters in DAC mode only, where locked writes to the DAC and override registers are
// dropped silently. Another byte than the key locks them again.
void Vt1165Regulator::WriteRegister(std::uint8_t index, std::uint8_t value)
{
    if (index == kUnlockRegister) {
        m_unlocked = value == kUnlockKey;
    }
    const bool protectedRegister =
        m_dacMode && (index == kDacRegister || index == kOverrideRegister);
    if (!protectedRegister || m_unlocked) {
        RegisterPointerChip::WriteRegister(index, value);
    }
}

}  // namespace pravik::sim
