#include "pravik/platform/sim/calvik/calvik_thermal_blocks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "pravik/platform/sim/blocks/space_blocks.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kReading = 0x1F390;
constexpr std::uint32_t kThrottleEnable = 0x1F108;
constexpr std::uint32_t kThrottleLimits = 0x1F10C;
constexpr std::uint32_t kInterruptControl = 0x1CE * 4;
constexpr std::uint32_t kHighMasked = 1u << 24;
constexpr std::uint32_t kLowMasked = 1u << 25;
constexpr double kOffset = 49;
constexpr double kEighth = 0.125;
constexpr double kColdest = -49;
constexpr double kHottest = 206;

TemperatureSensors::Layout ReadingLayout()
{
    return {kEighth, {{{kReading, 0, 11}, std::nullopt}}, std::nullopt};
}

}  // namespace

// Plain registers of a store whose writes the SMU looks at.
class CalvikThermalBlocks::Watched : public RegisterBlock {
public:
    Watched(RegisterStore& store, std::initializer_list<std::uint32_t> offsets,
            std::function<void()> onWrite)
        : m_store(store), m_onWrite(std::move(onWrite))
    {
        for (const std::uint32_t offset : offsets) {
            Claim(offset);
        }
    }

    std::uint32_t Read(std::uint32_t offset) override { return m_store.Peek(offset); }
    void Write(std::uint32_t offset, std::uint32_t value) override
    {
        m_store.Poke(offset, value);
        m_onWrite();
    }

private:
    RegisterStore& m_store;
    std::function<void()> m_onWrite;
};

CalvikThermalBlocks::CalvikThermalBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
    : m_gpu(gpu),
      m_smu(gpu.Blocks<CalvikDeviceBlocks>().Smu()),
      m_celsius(gpu.Params().Real("temperature_c", 40))
{
    SpaceBlocks& smu = gpu.Blocks<CalvikDeviceBlocks>().SmuBlocks();
    m_sensor = &smu.Add<TemperatureSensors>(smu, ReadingLayout(), 0.0);
    smu.Add<Watched>(smu, std::initializer_list<std::uint32_t>{kThrottleEnable, kThrottleLimits},
                     [this] { Evaluate(); });
    gpu.AddBlock<Watched>(gpu, std::initializer_list<std::uint32_t>{kInterruptControl},
                          [this] { Evaluate(); });
    // The SMU starts in the conditions of its reset state with nothing raised.
    SetTemperature(m_celsius);
    m_interrupts.clear();
}

void CalvikThermalBlocks::SetTemperature(double celsius)
{
    m_celsius = std::clamp(celsius, kColdest, kHottest);
    // The sensor shows the temperature above its -49 °C zero.
    m_sensor->Set(0, m_celsius + kOffset);
    Evaluate();
}

void CalvikThermalBlocks::Evaluate()
{
    const double shown = m_celsius + kOffset;
    EvaluateInterrupts(static_cast<std::int64_t>(std::floor(shown)));
    EvaluateThrottling(std::llround(shown / kEighth));
}

void CalvikThermalBlocks::EvaluateInterrupts(std::int64_t degrees)
{
    const std::uint32_t control = m_gpu.Peek(kInterruptControl);
    const bool aboveHigh = degrees >= static_cast<std::int64_t>(control & 0xFFu);
    const bool belowLow = degrees < static_cast<std::int64_t>(control >> 8 & 0xFFu);
    if (aboveHigh && !m_aboveHigh && (control & kHighMasked) == 0) {
        m_interrupts.push_back(kHighInterrupt);
    }
    if (belowLow && !m_belowLow && (control & kLowMasked) == 0) {
        m_interrupts.push_back(kLowInterrupt);
    }
    // A masked side fires once it is unmasked while the temperature is still there.
    m_aboveHigh = aboveHigh && (control & kHighMasked) == 0;
    m_belowLow = belowLow && (control & kLowMasked) == 0;
}

void CalvikThermalBlocks::EvaluateThrottling(std::int64_t eighths)
{
    const std::uint32_t limits = m_smu.Read(kThrottleLimits);
    if ((m_smu.Read(kThrottleEnable) & 1u) == 0) {
        m_throttling = false;
    } else if (eighths >= static_cast<std::int64_t>(limits >> 16)) {
        m_throttling = true;
    } else if (eighths < static_cast<std::int64_t>(limits & 0xFFFFu)) {
        m_throttling = false;
    }
}

}  // namespace pravik::sim
