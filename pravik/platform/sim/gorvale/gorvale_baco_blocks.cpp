#include "pravik/platform/sim/gorvale/gorvale_baco_blocks.h"

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kControllers[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
constexpr std::uint32_t kControllerEnable = 1u << 0;
constexpr std::uint32_t kMasterEnableState = 1u << 16;
constexpr PcieLinkPort::WidthLayout kPortLinkWidth = {0xA2, 0x7, 1u << 8, 0x70};
const Handshake::Layout kEncoderPowerDown = {Byte(0x1919), 1u << 0, Byte(0x191A), 0x900};
constexpr HandshakeDelay kFirstRead = {0, 0};

}  // namespace

DisplayControllerStop::DisplayControllerStop(RegisterStore& store) : m_store(store)
{
    for (const std::uint32_t controller : kControllers) {
        Claim(Byte(controller));
    }
}

void DisplayControllerStop::Write(std::uint32_t offset, std::uint32_t value)
{
    const bool stops = !m_never && (value & kControllerEnable) == 0;
    m_store.Poke(offset, stops ? value & ~kMasterEnableState : value);
}

GorvaleBacoBlocks::GorvaleBacoBlocks(GorvaleRegisterBlock& gpu, Machine& machine)
{
    gpu.PortRegisters().SetWidthLayout(kPortLinkWidth);
    m_encoderPowerDown =
        &gpu.AddBlock<Handshake>(gpu, machine.Clock(), kEncoderPowerDown, kFirstRead);
    m_controllerStop = &gpu.AddBlock<DisplayControllerStop>(gpu);
}

}  // namespace pravik::sim
