/*
 * Computes the temperature, tachometer and id registers at the moment they are read, and leaves
 * the other registers to the base class's ReadRegister. A temperature first becomes a count of
 * quarter degrees, from which one register takes the whole degrees and another the remainder, so
 * the two parts agree as long as the temperature is not changed between the reads.
 */
#include "pravik/platform/sim/i2c/adt7473_monitor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Adt7473Monitor> kRegistration("adt7473");

constexpr std::uint8_t kDeviceId = 0x73;
constexpr std::uint8_t kManufacturerId = 0x41;
constexpr std::int32_t kOffset = 64;
constexpr std::uint32_t kTachCountsPerMinute = 5400000;
constexpr std::uint16_t kStoppedCount = 0xFFFF;

}  // namespace

Adt7473Monitor::Adt7473Monitor(const ChipSetup& setup)
    : RegisterPointerChip(setup, {"chip", "address", "registers", "remote1_temperature",
                                  "remote2_temperature", "fan_rpm"})
{
    m_temperatures = {RealOr(setup.description, "remote1_temperature", setup.where, 45.0),
                      RealOr(setup.description, "remote2_temperature", setup.where, 45.0)};
    const nlohmann::json fans = setup.description.value("fan_rpm", nlohmann::json::array());
    if (!fans.is_array() || fans.size() > kFanCount) {
        throw std::invalid_argument(setup.where + ".fan_rpm: a list of at most four speeds");
    }
    // Fans beyond the end of the list keep speed 0 and so read as standing.
    for (std::size_t fan = 0; fan < fans.size(); ++fan) {
        m_fanRpm[fan] = static_cast<std::uint32_t>(
            NumberAt(fans[fan], setup.where + ".fan_rpm", 0xFFFFFFFFu));
    }
}

std::uint16_t Adt7473Monitor::TachCountOf(std::uint32_t rpm)
{
    if (rpm == 0) {
        return kStoppedCount;
    }
    // 1500 rpm gives 3600 (0x0E10). Slow fans are capped at 0xFFFE, since 50 rpm would give
    // 108000, which does not fit 16 bits, and 0xFFFF is kept for a standing fan.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(kTachCountsPerMinute / rpm, 0xFFFE));
}

std::int32_t Adt7473Monitor::Quarters(unsigned remote) const
{
    // The limits are what a byte with offset 64 can hold: -64 reads as 0 and 191.75 as 255 with
    // three quarters.
    const double celsius = std::clamp(Temperature(remote), -64.0, 191.75);
    // Rounding down keeps the remainder positive below zero: -0.25 becomes -1, which splits into
    // -1 whole degree (reading 63) and 3 quarters.
    return static_cast<std::int32_t>(std::floor(celsius * 4.0));
}

std::uint8_t Adt7473Monitor::Reading(unsigned remote) const
{
    return static_cast<std::uint8_t>((Quarters(remote) >> 2) + kOffset);
}

std::uint8_t Adt7473Monitor::ExtendedResolution() const
{
    // Remote 1 at 45.5 and remote 2 at 30.75 have remainders 2 and 3, which gives 0x08 | 0xC0 =
    // 0xC8.
    return static_cast<std::uint8_t>((Quarters(1) & 3) << 2 | (Quarters(2) & 3) << 6);
}

std::uint8_t Adt7473Monitor::ReadRegister(std::uint8_t index)
{
    // Two registers per fan: 0x2B is 3 past the first, so it is the high byte of fan 1.
    if (index >= kFirstTachLow && index < kFirstTachLow + 2 * kFanCount) {
        const std::uint16_t count = TachCountOf(m_fanRpm[(index - kFirstTachLow) / 2]);
        return static_cast<std::uint8_t>((index - kFirstTachLow) % 2 == 0 ? count : count >> 8);
    }
    switch (index) {
        case kRemote1Temperature:
            return Reading(1);
        case kRemote2Temperature:
            return Reading(2);
        case kExtendedResolution:
            return ExtendedResolution();
        case kDeviceIdRegister:
            return kDeviceId;
        case kManufacturerIdRegister:
            return kManufacturerId;
        default:
            return RegisterPointerChip::ReadRegister(index);
    }
}

}  // namespace pravik::sim
