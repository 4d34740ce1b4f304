#include "pravik/platform/sim/glent/glent_voltage_blocks.h"

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t dword)
{
    return dword * 4;
}

constexpr std::uint32_t kToggle = 1u << 0;
constexpr std::uint32_t kLevelBits = 0x6;
constexpr Handshake::Layout kCgClient = {Byte(0x1DC), kToggle, Byte(0x1DD), kToggle};
constexpr Handshake::Layout kDispClient = {Byte(0x1DE), kToggle, Byte(0x1DF), kToggle};

}  // namespace

GlentVoltageBlocks::GlentVoltageBlocks(GlentRegisterBlock& gpu, Machine& machine)
{
    const Handshake::Fault fault = gpu.Params().Bool("voltage_clients_answer", true)
                                       ? Handshake::Fault::kNone
                                       : Handshake::Fault::kNever;
    Handshake& cg = gpu.AddBlock<Handshake>(gpu, machine.Clock(), kCgClient, Handshake::Delay{});
    cg.FollowToggle(kLevelBits);
    cg.SetFault(fault);
    Handshake& disp =
        gpu.AddBlock<Handshake>(gpu, machine.Clock(), kDispClient, Handshake::Delay{});
    disp.FollowToggle(0);
    disp.SetFault(fault);
}

}  // namespace pravik::sim
