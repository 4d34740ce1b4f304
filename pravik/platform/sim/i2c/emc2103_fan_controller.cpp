/*
 * Simulates a fan controller on top of a register-pointer chip, which stores the plain registers.
 * Reads of the tachometer and identification registers are answered here instead, the tachometer
 * from the current fan speed and the stored fan configuration, so a change to either shows at the
 * next read.
 */
#include "pravik/platform/sim/i2c/emc2103_fan_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Emc2103FanController> kRegistration("emc2103");

constexpr std::uint8_t kProductId = 0x24;
constexpr std::uint8_t kManufacturerId = 0x5D;
constexpr std::uint8_t kDefaultFanConfiguration = 0x2B;
constexpr std::uint64_t kTachClock = 3932160;
constexpr std::uint16_t kLargestCount = 0x1FFF;

}  // namespace

Emc2103FanController::Emc2103FanController(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "fan_rpm"},
                          {{kFanConfiguration1, kDefaultFanConfiguration}}),
      m_fanRpm(static_cast<std::uint32_t>(RealOr(setup.description, "fan_rpm", setup.where, 0.0)))
{
}

std::uint16_t Emc2103FanController::TachCountOf(std::uint32_t rpm, std::uint8_t configuration)
{
    // A standing fan would otherwise divide by zero below.
    if (rpm == 0) {
        return kLargestCount;
    }
    const std::uint64_t edges = (configuration >> 3) & 3u;
    const std::uint64_t range = (configuration >> 5) & 3u;
    // Configuration 0x2B gives edges 1 and range 1, so 3000 rpm counts 4 * 3932160 / 6000 = 2621.
    // The count is capped before the cast, since a slow fan's count can exceed 16 bits; at 0x2B
    // the cap takes effect from 960 rpm down.
    const std::uint64_t count = ((edges + 1) << range) * kTachClock / (2 * std::uint64_t{rpm});
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(count, kLargestCount));
}

std::uint8_t Emc2103FanController::ReadRegister(std::uint8_t index)
{
    const std::uint16_t count = TachCountOf(m_fanRpm, Register(kFanConfiguration1));
    switch (index) {
        case kTachReadingHigh:
            // The 13-bit count is split 8 and 5: 2621 reads as 0x51 here and 0xE8 in the low
            // register.
            return static_cast<std::uint8_t>(count >> 5);
        case kTachReadingLow:
            return static_cast<std::uint8_t>((count & 0x1F) << 3);
        case kProductIdRegister:
            return kProductId;
        case kManufacturerIdRegister:
            return kManufacturerId;
        default:
            return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
