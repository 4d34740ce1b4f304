#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

ModelRegistry& ModelRegistry::Instance()
{
    static ModelRegistry registry;
    return registry;
}

std::unique_ptr<Model> ModelRegistry::Create(const std::string& name, const ModelSetup& setup) const
{
    return Make(name, setup, setup.where + ": unknown model \"" + name + "\"");
}

}  // namespace pravik::sim
