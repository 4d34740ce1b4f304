/*
 * Adds the BACO model as an overlay and ties the engine PLL's change status to the request bits in
 * the SMC space. The status is worked out at each read from the plain store, so nothing has to be
 * scheduled or cleared.
 */
#include "pravik/platform/sim/varrow/varrow_baco_blocks.h"

#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kControl = Byte(0x14E5);
constexpr std::uint32_t kStrap = Byte(0x14D7);
constexpr std::uint32_t kBacoCapable = 1u << 1;
constexpr std::uint32_t kSpllControl2 = 0xC0500144;
constexpr std::uint32_t kSpllChangeRequests = (1u << 22) | (1u << 23);
constexpr std::uint32_t kSpllStatus = 0xC050015C;
constexpr std::uint32_t kSpllChanged = 1u << 1;

}  // namespace

Baco& AddVarrowBaco(GpuRegisterModel& model, VirtualClock& clock,
                    const std::vector<Baco::Range>& powered)
{
    std::vector<Baco::Range> bus = powered;
    // Range ends are inclusive: kStrap + 3 is the strap's last byte.
    bus.push_back({kStrap, kStrap + 3});
    return model.AddOverlay<StatusBaco>(model, clock, kControl, bus, HandshakeDelay{0, 0});
}

std::uint32_t SpllChangeStatus::Read(std::uint32_t address)
{
    // Bit 1 is dropped first, so a value written there cannot show; 0x00400000 in kSpllControl2
    // then makes it read 1.
    const std::uint32_t others = m_plain.Read(address) & ~kSpllChanged;
    const bool changing = (m_plain.Read(kSpllControl2) & kSpllChangeRequests) != 0;
    return changing && !m_never ? others | kSpllChanged : others;
}

std::uint32_t SpllChangeStatus::HiddenBits(std::uint32_t /*address*/) const
{
    return kSpllChanged;
}

VarrowBacoBlocks::VarrowBacoBlocks(VarrowRegisterBlock& gpu, Machine& /*machine*/)
    : m_gpu(gpu), m_spllStatus(gpu.Blocks<VarrowSmcBlocks>().Space().Plain())
{
    if (gpu.Params().Bool("baco_capable", true)) {
        gpu.Poke(kStrap, gpu.Peek(kStrap) | kBacoCapable);
    }
    // The reads above go to the plain store, not through this route, which would lead back here.
    gpu.Blocks<VarrowSmcBlocks>().Space().Route(kSpllStatus, kSpllStatus, m_spllStatus);
}

StatusBaco& VarrowBacoBlocks::ChipPower()
{
    // Throws std::bad_cast if the GPU's chip power model is no StatusBaco.
    return dynamic_cast<StatusBaco&>(m_gpu.ChipPower());
}

}  // namespace pravik::sim
