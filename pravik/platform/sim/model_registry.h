#pragma once

#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/named_registry.h"

namespace pravik::sim {

// Models by the name a machine file gives them. Models register themselves at load time with a
// static ModelRegistration.
class ModelRegistry : public NamedRegistry<Model, ModelSetup> {
public:
    static ModelRegistry& Instance();

private:
    ModelRegistry() : NamedRegistry("model", "") {}
};

template <typename T>
using ModelRegistration = Registration<ModelRegistry, T>;

}  // namespace pravik::sim
