/*
 * Borrows the TCC window of the voltage group and serves function 3 when the machine has nothing
 * there.
 */
#include "pravik/platform/sim/tezlin/tezlin_thermal_blocks.h"

#include <memory>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kHostBridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;

}  // namespace

TezlinThermalBlocks::TezlinThermalBlocks(TezlinRegisterBlock& gpu, Machine& machine)
{
    m_tcc = &gpu.Blocks<TezlinVoltageBlocks>().Tcc();
    const PciLocation htcFunction = {0, 0, kHostBridgeDevice, 3};
    // A function already attached stays in place; m_function3 then remains null and "d18f3" goes
    // unread.
    if (machine.Pci().Behaviour(htcFunction) == nullptr) {
        auto function =
            std::make_unique<ConfigDwordFunction>(gpu.Params().Numbers("d18f3", kConfigRegisters));
        // The pointer is taken before the move, which empties the unique_ptr.
        m_function3 = function.get();
        machine.Pci().Attach(htcFunction, std::move(function));
    }
}

}  // namespace pravik::sim
