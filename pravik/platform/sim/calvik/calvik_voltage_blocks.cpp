#include "pravik/platform/sim/calvik/calvik_voltage_blocks.h"

#include "pravik/platform/sim/blocks/toggle_acknowledge.h"

namespace pravik::sim {

namespace {

constexpr ToggleAcknowledge::Layout kClients[] = {
    {0x18F * 4, 1u << 2, 0x190 * 4, 1u << 0},
    {0x1DC * 4, 1u << 0, 0x1DD * 4, 1u << 0, 0xFFu << 1},
    {0x1DE * 4, 1u << 0, 0x1DF * 4, 1u << 0},
};

}  // namespace

CalvikVoltageBlocks::CalvikVoltageBlocks(CalvikRegisterBlock& gpu, Machine& /*machine*/)
{
    const bool answers = gpu.Params().Bool("voltage_clients_answer", true);
    for (const ToggleAcknowledge::Layout& client : kClients) {
        gpu.AddBlock<ToggleAcknowledge>(gpu, client, answers);
    }
}

}  // namespace pravik::sim
