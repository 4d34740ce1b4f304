#include "pravik/platform/sim/gorvale/gorvale_thermal_blocks.h"

#include <cmath>
#include <cstdint>

#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/handshake_group.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const Handshake::Layout kUpllControl = {Byte(0x18D), 1u << 3, Byte(0x18D), 0xC0000000};
const Handshake::Layout kUpllFeedback = {Byte(0x18D), 1u << 6, Byte(0x193), 1u << 2};
constexpr HandshakeDelay kFirstRead = {0, 0};
constexpr std::uint32_t kTachometerPeriod = 0x1DD;

// The TMON registers' runs in the clock-generator space, and their reading field.
constexpr std::uint32_t kClockGenerator = 0xC0030000;
struct TmonRun {
    std::uint32_t first;
    std::uint32_t last;
};
constexpr TmonRun kTmonRuns[] = {{0x300, 0x337}, {0x380, 0x381}};
constexpr unsigned kReadingShift = 12;
constexpr std::uint32_t kReadingMask = 0xFFF;
constexpr double kCountsPerDegree = 4.0;

}  // namespace

GorvaleThermalBlocks::GorvaleThermalBlocks(GorvaleRegisterBlock& gpu, Machine& machine)
{
    HandshakeGroup& group = gpu.AddBlock<HandshakeGroup>(gpu, machine.Clock());
    m_upllControlAck = &group.Add(kUpllControl, kFirstRead);
    m_upllFeedbackAck = &group.Add(kUpllFeedback, kFirstRead);
    ModelParams& params = gpu.Params();
    const std::uint64_t xclkHz = params.Number("xclk_mhz", 10000, 100) * 1'000'000;
    m_tachometer = &gpu.AddOverlay<FanTachometer>(
        Byte(kTachometerPeriod), xclkHz,
        static_cast<std::uint32_t>(params.Number("fan_rpm", 100000, 0)));
}

GorvaleTmonSensors::GorvaleTmonSensors(GorvaleRegisterBlock& gpu, Machine& /*machine*/)
    : m_memory(gpu.Blocks<GorvaleSmcBlocks>().Memory())
{
    const double celsius = gpu.Params().Real("tmon_c", gpu.Temperatures().Temperature(0));
    for (const TmonRun& run : kTmonRuns) {
        for (std::uint32_t cgRegister = run.first; cgRegister <= run.last; ++cgRegister) {
            Set(cgRegister, celsius);
        }
    }
}

void GorvaleTmonSensors::Set(std::uint32_t cgRegister, double celsius)
{
    const std::uint32_t address = (kClockGenerator + cgRegister) & ~3u;
    const auto counts = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(std::lround(celsius * kCountsPerDegree)));
    const std::uint32_t others = m_memory.Read(address) & ~(kReadingMask << kReadingShift);
    m_memory.Write(address, others | ((counts & kReadingMask) << kReadingShift));
}

}  // namespace pravik::sim
