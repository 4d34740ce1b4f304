#include "pravik/platform/sim/gorvale/gorvale_thermal_blocks.h"

#include <cstdint>

#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/handshake_group.h"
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

}  // namespace pravik::sim
