#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"

#include <memory>

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
constexpr std::uint64_t kConfigRegisters = 0xFFF;

template <class Function>
Function* Attach(Machine& machine, std::uint8_t function,
                 std::map<std::uint32_t, std::uint32_t> dwords)
{
    auto behaviour = std::make_unique<Function>(std::move(dwords));
    Function* attached = behaviour.get();
    machine.Pci().Attach({0, 0, kNorthbridgeDevice, function}, std::move(behaviour));
    return attached;
}

}  // namespace

CalvikNorthbridgeBlocks::CalvikNorthbridgeBlocks(CalvikRegisterBlock& gpu, Machine& machine)
{
    m_function4 =
        Attach<ConfigDwordFunction>(machine, 4, gpu.Params().Numbers("d18f4", kConfigRegisters));
    m_function5 =
        Attach<NbPstateFunction>(machine, 5, gpu.Params().Numbers("d18f5", kConfigRegisters));
    m_function5->Hold(!gpu.Params().Bool("nb_pstate_moves", true));
}

}  // namespace pravik::sim
