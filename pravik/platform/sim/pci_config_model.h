#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/named_registry.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

class Machine;

// What a function's model is built from: the machine, its parameters from the machine file and
// the function it stands in front of. where names the function in errors ("pci[0]").
struct PciConfigSetup {
    Machine& machine;
    const nlohmann::json& params;
    PciLocation location;
    std::string where;
};

// Behaviour in front of a function's configuration space by the name a machine file gives it
// (the function's "model"). Models register themselves at load time with a static
// PciConfigModelRegistration.
class PciConfigModelRegistry : public NamedRegistry<PciConfigBehaviour, PciConfigSetup> {
public:
    static PciConfigModelRegistry& Instance();

private:
    PciConfigModelRegistry() : NamedRegistry("configuration model", ".model") {}
};

template <typename T>
using PciConfigModelRegistration = Registration<PciConfigModelRegistry, T>;

// Builds the named model and puts it in front of the setup's function, whose bus keeps it.
// Throws MachineError for an unknown name or parameters the model refuses.
PciConfigBehaviour& AttachPciConfigModel(const std::string& name, const PciConfigSetup& setup);

}  // namespace pravik::sim
