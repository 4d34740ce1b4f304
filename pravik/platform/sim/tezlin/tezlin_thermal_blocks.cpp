#include "pravik/platform/sim/tezlin/tezlin_thermal_blocks.h"

#include <memory>

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kHostBridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;

}  // namespace

TezlinThermalBlocks::TezlinThermalBlocks(TezlinRegisters& gpu, Machine& machine)
{
    auto window =
        std::make_unique<TccWindow>(gpu.Params().Object("tcc"), gpu.Params().Field("tcc"));
    m_tcc = window.get();
    machine.Pci().Attach({0, 0, kHostBridgeDevice, 5}, std::move(window));
    const PciLocation htcFunction = {0, 0, kHostBridgeDevice, 3};
    if (machine.Pci().Behaviour(htcFunction) == nullptr) {
        auto function =
            std::make_unique<ConfigDwordFunction>(gpu.Params().Numbers("d18f3", kConfigRegisters));
        m_function3 = function.get();
        machine.Pci().Attach(htcFunction, std::move(function));
    }
}

}  // namespace pravik::sim
