/*
 * Puts functions 3, 4 and 5 of PCI device 0x18 on the machine's bus, filled from the parameters.
 * The bus side owns the attached behaviours, while this group keeps plain pointers for its
 * accessors. Function 5 combines its dwords and a TCC window behind one front, which displaces the
 * behaviour that stood there.
 */
#include "pravik/platform/sim/calvik/calvik_northbridge_blocks.h"

#include <memory>

#include "pravik/platform/sim/blocks/tcc_fronted_function.h"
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
    // Taken before the move, which leaves the unique_ptr null; the object itself does not move, so
    // the pointer stays good.
    Function* attached = behaviour.get();
    machine.Pci().Attach({0, 0, kNorthbridgeDevice, function}, std::move(behaviour));
    return attached;
}

// Function 5's dwords behind the TCC window, in place of the host bridge's TCC window.
NbPstateFunction* AttachFunction5(Machine& machine, ModelParams& params, TccWindow*& tcc,
                                  std::unique_ptr<PciConfigBehaviour>& hostWindow)
{
    auto function = std::make_unique<NbPstateFunction>(params.Numbers("d18f5", kConfigRegisters));
    NbPstateFunction* attached = function.get();
    auto window = std::make_unique<TccWindow>(params.Object("tcc"), params.Field("tcc"));
    tcc = window.get();
    // The displaced behaviour is kept, not dropped, because destroying it would leave the host
    // bridge with a dangling pointer.
    hostWindow = machine.Pci().Replace(
        {0, 0, kNorthbridgeDevice, 5},
        std::make_unique<TccFrontedFunction>(std::move(window), std::move(function)));
    return attached;
}

}  // namespace

CalvikNorthbridgeBlocks::CalvikNorthbridgeBlocks(CalvikRegisterBlock& gpu, Machine& machine)
{
    m_function4 =
        Attach<ConfigDwordFunction>(machine, 4, gpu.Params().Numbers("d18f4", kConfigRegisters));
    m_function5 = AttachFunction5(machine, gpu.Params(), m_tcc, m_hostWindow);
    const std::map<std::uint32_t, std::uint32_t> function3 =
        gpu.Params().Numbers("d18f3", kConfigRegisters);
    // Function 3 is attached only where nothing serves it yet; otherwise m_function3 stays null
    // and the "d18f3" values are not applied.
    if (machine.Pci().Behaviour({0, 0, kNorthbridgeDevice, 3}) == nullptr) {
        m_function3 = Attach<ConfigDwordFunction>(machine, 3, function3);
    }
    // The parameter is inverted: nb_pstate_moves false holds the status.
    m_function5->Hold(!gpu.Params().Bool("nb_pstate_moves", true));
}

}  // namespace pravik::sim
