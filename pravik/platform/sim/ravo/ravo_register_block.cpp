#include "pravik/platform/sim/ravo/ravo_register_block.h"

#include <vector>

#include "pravik/platform/sim/blocks/gpio_loopback.h"
#include "pravik/platform/sim/blocks/lowest_enabled_state.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<RavoRegisterBlock> kRegistration("ravo_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

// The frequency counter: select 487, ids in bits 3:0, the crystal's 27 MHz by default.
constexpr ClockCounterBlock::Layout kFrequencyCounter = {487, 0xF, 27};

// The DPM's current state (451 bits 3:2) follows the states allowed in 450 (LOW), 449 (MED)
// and 448 (HIGH) by bit 10.
const LowestEnabledState::Layout kDpmStates = {
    Byte(451), 2, 0x3, {Byte(450), Byte(449), Byte(448)}, 1u << 10};

// The memory controller's frame-buffer location (start in bits 15:0, top in bits 31:16, in
// 16 MB units) and the copy engine that works in its addresses.
constexpr std::uint32_t kFrameBufferLocation = 2144;
constexpr unsigned kLocationUnitShift = 24;
const CopyEngine::Layout kCopyEngine = {Byte(8576), Byte(8577), Byte(8578), Byte(8584)};
constexpr std::uint64_t kMaximumVramMb = 2048;
// The Ulmar parts' UPLL: the control request (504 bit 3) acknowledged by CTLACK and CTLACK2
// (504 bits 31:30).
const Handshake::Layout kUpllControl = {Byte(504), 1u << 3, Byte(504), 0xC0000000};

const VipHostPort::Layout kVip = {Byte(784), Byte(788), Byte(800), Byte(801)};

// The Fasko boards' VID pins: GENERAL_PWRMGT bit 17 and LOW_VID_LOWER_GPIO_CNTL bits 18, 15
// and 19, read back in bits 21, 18, 15 and 20 of the GPIO input register.
constexpr std::uint32_t kGpioInput = 1513;
const std::vector<GpioLoopback::Pin> kVidPins = {
    {Byte(390), 17, 21}, {Byte(457), 18, 18}, {Byte(457), 15, 15}, {Byte(457), 19, 20}};

}  // namespace

RavoRegisterBlock::RavoRegisterBlock(const ModelSetup& setup) : DiscreteGpuModel(setup)
{
    AddDiscreteGpuCommonBlocks(
        setup.machine,
        {.clockCounters = kFrequencyCounter, .crystalReference = true, .display = UlmarDisplay()});
    ModelParams& params = Params();
    m_vip = &AddBlock<VipHostPort>(kVip, *this);
    m_upllControlAck =
        &AddBlock<Handshake>(*this, setup.machine.Clock(), kUpllControl, HandshakeDelay{});
    if (params.Bool("vid_loopback", false)) {
        AddBlock<GpioLoopback>(*this, Byte(kGpioInput), kVidPins);
    }
    if (params.Bool("dpm_states", false)) {
        AddBlock<LowestEnabledState>(*this, kDpmStates);
    }
    const std::uint64_t vramMb = params.PowerOfTwo("vram_mb", kMaximumVramMb, 256);
    m_videoMemory =
        &AddBlock<FrameBufferWindow>(*this, FrameBufferWindow::kNoUpperIndex, vramMb << 20);
    m_copyEngine =
        &AddBlock<CopyEngine>(*this, kCopyEngine, *m_videoMemory,
                              [this](std::uint32_t address) { return FrameBufferOffset(address); });
}

std::optional<std::uint64_t> RavoRegisterBlock::FrameBufferOffset(std::uint32_t address)
{
    const std::uint32_t location = PeekIndex(kFrameBufferLocation);
    const std::uint64_t start = std::uint64_t{location & 0xFFFF} << kLocationUnitShift;
    const std::uint64_t top = ((std::uint64_t{location >> 16} + 1) << kLocationUnitShift) - 1;
    if (address < start || address > top) {
        return std::nullopt;
    }
    return address - start;
}

}  // namespace pravik::sim
