/*
 * Places two sets of temperature sensors and a fan tachometer in the SMC's register space, which
 * must exist before this group is built. Both sensor sets start at the one "temperature_c" value
 * but encode it in different units and fields. The tachometer works out its counting clock from
 * two other registers of the same space each time it is read.
 */
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr double kDegree = 1.0;
constexpr double kHalfDegree = 0.5;
constexpr double kQuarterDegree = 0.25;
constexpr std::uint32_t kDieReadings = 0xC0300014;
const TemperatureSensors::Capture kDieCapture = {
    VarrowThermalBlocks::kDie, 0xC0300010,          1u << 9,
    {0xC0300018, 0, 9},        {0xC0300018, 16, 9}, kHalfDegree};

struct SensorRun {
    std::uint32_t first;
    std::uint32_t count;
};
constexpr SensorRun kArrayRuns[] = {{0xC0300100, 8}, {0xC0300140, 8}, {0xC0300300, 1}};
// Quarter degrees in bits 23:12: 30 degrees is 120 counts, so the register holds 0x78000; -10
// degrees is -40 counts, 0xFD8 in the field.
constexpr unsigned kArrayLowBit = 12;
constexpr unsigned kArrayBits = 12;

constexpr std::uint32_t kTachometerPeriod = 0xC0300074;
constexpr std::uint32_t kXclkDivide = 0xC05001A0;
constexpr std::uint32_t kXclkQuarter = 1u << 1;
constexpr std::uint32_t kXclkFixed = 0xC05001A4;
constexpr std::uint32_t kXclkFixedBit = 1u << 8;
constexpr std::uint64_t kFixedXclkHz = 10'000'000;
constexpr std::uint64_t kMegahertz = 1'000'000;
constexpr std::uint64_t kDefaultXclkMhz = 100;

// The tachometer counting xclk as the clock generator selects it at each read.
class XclkTachometer : public FanTachometer {
public:
    XclkTachometer(IndexedSpace& space, std::uint64_t referenceHz, std::uint32_t rpm)
        : FanTachometer(kTachometerPeriod, referenceHz, rpm),
          m_space(space),
          m_referenceHz(referenceHz)
    {
    }

    std::uint32_t Read(std::uint32_t offset) override
    {
        // The rate is refreshed before the base class computes the period, so a change of the
        // clock registers shows in the very next read.
        SetCountingHz(Xclk());
        return FanTachometer::Read(offset);
    }

private:
    std::uint64_t Xclk()
    {
        // The fixed clock wins over the divider. With a 100 MHz reference the result is 10 MHz
        // while this bit is set, otherwise 25 MHz with the quarter bit and 100 MHz without it.
        if ((m_space.Read(kXclkFixed) & kXclkFixedBit) != 0) {
            return kFixedXclkHz;
        }
        return (m_space.Read(kXclkDivide) & kXclkQuarter) != 0 ? m_referenceHz / 4 : m_referenceHz;
    }

    IndexedSpace& m_space;
    std::uint64_t m_referenceHz;
};

// The sensors must be listed in the order of DieSensor, because callers and the capture pick them
// by that index: kDie is the field at bit 9, kSecond the one at bit 0.
TemperatureSensors::Layout DieLayout()
{
    return {kDegree,
            {{{kDieReadings, 9, 9}, std::nullopt}, {{kDieReadings, 0, 9}, std::nullopt}},
            kDieCapture};
}

TemperatureSensors::Layout ArrayLayout()
{
    TemperatureSensors::Layout layout{kQuarterDegree, {}, std::nullopt};
    for (const SensorRun& run : kArrayRuns) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            // The runs are flattened into one list, so a sensor's index depends on the order of
            // kArrayRuns: index 9 is the second run's i = 1, at 0xC0300144.
            layout.sensors.push_back({{run.first + 4 * i, kArrayLowBit, kArrayBits}, std::nullopt});
        }
    }
    return layout;
}

}  // namespace

VarrowThermalBlocks::VarrowThermalBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_blocks(gpu.Blocks<VarrowSmcBlocks>().Space())
{
    ModelParams& params = gpu.Params();
    const double celsius = params.Real("temperature_c", 30.0);
    m_die = &m_blocks.Add<TemperatureSensors>(m_blocks, DieLayout(), celsius);
    m_array = &m_blocks.Add<TemperatureSensors>(m_blocks, ArrayLayout(), celsius);
    // Needs 64 bits: the largest accepted value, 10000 MHz, is 10,000,000,000 Hz.
    const std::uint64_t referenceHz =
        params.Number("xclk_mhz", 10000, kDefaultXclkMhz) * kMegahertz;
    m_tachometer = &m_blocks.Add<XclkTachometer>(
        gpu.Blocks<VarrowSmcBlocks>().Space(), referenceHz,
        static_cast<std::uint32_t>(params.Number("fan_rpm", 100000, 0)));
}

}  // namespace pravik::sim
