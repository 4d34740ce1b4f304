#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

// Models by the name a machine file gives them. Models register themselves at load time with a
// static ModelRegistration.
class ModelRegistry {
public:
    using Factory = std::function<std::unique_ptr<Model>(const ModelSetup&)>;

    static ModelRegistry& Instance();

    void Add(const std::string& name, Factory factory);
    // Throws MachineError for an unknown name or a model that refuses its parameters.
    std::unique_ptr<Model> Create(const std::string& name, const ModelSetup& setup) const;

private:
    std::map<std::string, Factory> m_factories;
};

template <typename T>
class ModelRegistration {
public:
    explicit ModelRegistration(const char* name)
    {
        ModelRegistry::Instance().Add(name, [](const ModelSetup& setup) { return std::make_unique<T>(setup); });
    }
};

}  // namespace pravik::sim
