#include "pravik/platform/sim/model_registry.h"

#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

ModelRegistry& ModelRegistry::Instance()
{
    static ModelRegistry registry;
    return registry;
}

void ModelRegistry::Add(const std::string& name, Factory factory)
{
    m_factories[name] = std::move(factory);
}

std::unique_ptr<Model> ModelRegistry::Create(const std::string& name, const ModelSetup& setup) const
{
    const auto found = m_factories.find(name);
    if (found == m_factories.end()) {
        throw MachineError(setup.where + ": unknown model \"" + name + "\"");
    }
    return found->second(setup);
}

}  // namespace pravik::sim
