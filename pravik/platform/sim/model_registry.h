#pragma once

#include <memory>
#include <string>

#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/named_registry.h"

namespace pravik::sim {

// Models by the name a machine file gives them. Models register themselves at load time with a
// static ModelRegistration.
class ModelRegistry : public NamedRegistry<Model, ModelSetup> {
public:
    static ModelRegistry& Instance();

    // Throws MachineError for an unknown name or a model that refuses its parameters.
    std::unique_ptr<Model> Create(const std::string& name, const ModelSetup& setup) const;
};

template <typename T>
using ModelRegistration = Registration<ModelRegistry, T>;

}  // namespace pravik::sim
