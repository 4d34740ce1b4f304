/*
 * Creates a configuration model by its registered name and moves it to the machine's bus.
 */
#include "pravik/platform/sim/pci_config_model.h"

#include <memory>

#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

PciConfigModelRegistry& PciConfigModelRegistry::Instance()
{
    static PciConfigModelRegistry registry;
    return registry;
}

PciConfigBehaviour& AttachPciConfigModel(const std::string& name, const PciConfigSetup& setup)
{
    std::unique_ptr<PciConfigBehaviour> model =
        PciConfigModelRegistry::Instance().Create(name, setup);
    // Taken before the move, which leaves model null; it stays valid while the bus keeps the
    // object.
    PciConfigBehaviour& kept = *model;
    setup.machine.Pci().Attach(setup.location, std::move(model));
    return kept;
}

}  // namespace pravik::sim
