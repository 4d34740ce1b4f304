/*
 * Answers reads with a code worked out from the volts of the input that the configuration byte
 * selects. Start counts the reads since the last configuration write and settles whether this one
 * finds the conversion done; ReadByte then gives out code and status. One byte counter serves both
 * directions, so each Start resets it.
 */
#include "pravik/platform/sim/i2c/ads1112_converter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ads1112Converter> kRegistration("ads1112");

constexpr std::array<double, 4> kSteps = {0.001, 0.00025, 0.000125, 0.0000625};
constexpr std::uint8_t kNotReady = 0x80;

}  // namespace

Ads1112Converter::Ads1112Converter(const ChipSetup& setup)
    : m_readsPerConversion(static_cast<std::uint32_t>(
          NumberOr(setup.description, "reads_per_conversion", setup.where, 100, 2))),
      m_neverReady(BoolOr(setup.description, "never_ready", setup.where, false))
{
    CheckObject(setup.description, setup.where,
                {"chip", "address", "volts", "reads_per_conversion", "never_ready"});
    const nlohmann::json& volts = ArrayOr(setup.description, "volts", setup.where);
    if (volts.size() > m_volts.size()) {
        throw MachineError(setup.where + ".volts: four inputs at most");
    }
    for (std::size_t i = 0; i < volts.size(); ++i) {
        if (!volts[i].is_number()) {
            throw MachineError(setup.where + ".volts[" + std::to_string(i) +
                               "]: expected a number");
        }
        m_volts[i] = volts[i].get<double>();
    }
    // Start takes the poll count modulo this value, so a given 0 is raised to 1, which makes every
    // read ready.
    m_readsPerConversion = std::max<std::uint32_t>(m_readsPerConversion, 1);
}

std::int16_t Ads1112Converter::Code() const
{
    const double volts = m_volts[(m_configuration >> 5) & 3u];
    // In the starting configuration 0x8C (input 0, step 62.5 uV), 1.00003 V gives 16000. 3 V would
    // give 48000 and is held at 32767; the clamp comes before the cast because a double outside
    // the target's range has no defined conversion.
    const double code = std::floor(volts / kSteps[(m_configuration >> 2) & 3u]);
    return static_cast<std::int16_t>(std::clamp(code, -32768.0, 32767.0));
}

bool Ads1112Converter::Start(bool read)
{
    m_byte = 0;
    if (read) {
        ++m_polls;
        // With two reads per conversion, polls 1, 2, 3, 4 are busy, ready, busy, ready. The result
        // is kept for the whole read, so a repeated status byte agrees with the first.
        m_ready = !m_neverReady && m_polls % m_readsPerConversion == 0;
    }
    return true;
}

bool Ads1112Converter::WriteByte(std::uint8_t value)
{
    // The first byte configures and restarts the count; further bytes are acknowledged and
    // dropped.
    if (m_byte++ == 0) {
        m_configuration = value;
        m_polls = 0;
    }
    return true;
}

std::uint8_t Ads1112Converter::ReadByte()
{
    const auto code = static_cast<std::uint16_t>(Code());
    switch (m_byte++ % 3) {
    case 0:
        return static_cast<std::uint8_t>(code >> 8);
    case 1:
        return static_cast<std::uint8_t>(code);
    default:
        // The written start bit is masked out, so bit 7 reports the state of the conversion alone.
        return static_cast<std::uint8_t>((m_configuration & ~kNotReady) |
                                         (m_ready ? 0 : kNotReady));
    }
}

}  // namespace pravik::sim
