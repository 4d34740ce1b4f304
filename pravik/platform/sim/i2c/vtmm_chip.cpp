/*
 * Serves a 12-bit word through two byte registers, chosen by the control register at the moment of
 * each read. The words are kept outside the register bytes, and registers other than these two
 * read through the base class.
 */
#include "pravik/platform/sim/i2c/vtmm_chip.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<VtmmChip> kRegistration("vtmm");

constexpr std::uint8_t kLow = 0;
constexpr std::uint8_t kHigh = 1;
constexpr std::uint8_t kPresence = 2;
constexpr std::uint8_t kControl = 3;
constexpr std::uint8_t kCalibrationRead = 0xF0;
constexpr std::uint8_t kChannelBit = 0x40;
constexpr std::uint64_t kWord = 0xFFF;

}  // namespace

VtmmChip::VtmmChip(const ChipSetup& setup)
    : RegisterPointerChip(setup,
                          {"chip", "address", "registers", "calibration", "channel0", "channel1",
                           "presence"},
                          {{kPresence, 0xFF}}),
      m_calibration(static_cast<std::uint16_t>(
          NumberOr(setup.description, "calibration", setup.where, kWord, 0x800))),
      m_readings{static_cast<std::uint16_t>(NumberOr(setup.description, "channel0", setup.where, kWord, 0)),
                 static_cast<std::uint16_t>(NumberOr(setup.description, "channel1", setup.where, kWord, 0))}
{
    SetRegister(kPresence, static_cast<std::uint8_t>(
                               NumberOr(setup.description, "presence", setup.where, 0xFF, 0xFF)));
}

std::uint16_t VtmmChip::SelectedWord()
{
    const std::uint8_t control = Register(kControl);
    // The whole byte is compared, and before the channel bit: 0xF0 has bit 6 set too and would
    // otherwise select channel 1.
    if (control == kCalibrationRead) {
        return m_calibration;
    }
    return m_readings[(control & kChannelBit) != 0 ? 1 : 0];
}

// A word of 0xABC reads as 0xBC from register 0 and 0x0A from register 1. Each read selects anew,
// so changing the control register between them mixes bytes of two words.
std::uint8_t VtmmChip::ReadRegister(std::uint8_t index)
{
    switch (index) {
    case kLow:
        return static_cast<std::uint8_t>(SelectedWord());
    case kHigh:
        return static_cast<std::uint8_t>(SelectedWord() >> 8);
    default:
        return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
