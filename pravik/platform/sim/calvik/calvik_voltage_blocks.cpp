#include "pravik/platform/sim/calvik/calvik_voltage_blocks.h"

#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

// A client's toggled request and the bits of it its acknowledge register shows.
struct Client {
    Handshake::Layout layout;
    std::uint32_t followedBits = 0;
};

constexpr Client kClients[] = {
    {{0x18F * 4, 1u << 2, 0x190 * 4, 1u << 0}},
    {{0x1DC * 4, 1u << 0, 0x1DD * 4, 1u << 0}, 0xFFu << 1},
    {{0x1DE * 4, 1u << 0, 0x1DF * 4, 1u << 0}},
};

}  // namespace

CalvikVoltageBlocks::CalvikVoltageBlocks(CalvikRegisterBlock& gpu, Machine& machine)
{
    const Handshake::Fault fault = gpu.Params().Bool("voltage_clients_answer", true)
                                       ? Handshake::Fault::kNone
                                       : Handshake::Fault::kNever;
    for (const Client& client : kClients) {
        Handshake& handshake =
            gpu.AddBlock<Handshake>(gpu, machine.Clock(), client.layout, Handshake::Delay{});
        handshake.FollowToggle(client.followedBits);
        handshake.SetFault(fault);
    }
}

}  // namespace pravik::sim
