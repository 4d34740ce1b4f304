#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

// Factories by the name a machine file gives them (models, chips). A name registered twice keeps
// its first factory; the second registration is refused and recorded, for the structure test.
template <typename Product, typename Setup>
class NamedRegistry {
public:
    using Factory = std::function<std::unique_ptr<Product>(const Setup&)>;

    // kind names the products in errors, field the setup's field that names them:
    // "<where><field>: unknown <kind> "<name>"".
    NamedRegistry(const char* kind, const char* field) : m_kind(kind), m_field(field) {}

    void Add(const std::string& name, Factory factory)
    {
        if (!m_factories.emplace(name, std::move(factory)).second) {
            m_duplicates.push_back(name);
        }
    }

    // Null for a name nobody registered.
    const Factory* Find(const std::string& name) const
    {
        const auto found = m_factories.find(name);
        return found == m_factories.end() ? nullptr : &found->second;
    }

    // Throws MachineError for an unknown name or a product that refuses its setup.
    std::unique_ptr<Product> Create(const std::string& name, const Setup& setup) const
    {
        const Factory* factory = Find(name);
        if (factory == nullptr) {
            throw MachineError(setup.where + m_field + ": unknown " + m_kind + " \"" + name + "\"");
        }
        return (*factory)(setup);
    }

    // Every registered name, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : m_factories) {
            names.push_back(entry.first);
        }
        return names;
    }

    // The names registered more than once, once for each refused registration.
    const std::vector<std::string>& Duplicates() const { return m_duplicates; }

private:
    const char* m_kind;
    const char* m_field;
    std::map<std::string, Factory> m_factories;
    std::vector<std::string> m_duplicates;
};

// Registers T, built from its setup, under a name at load time:
// `const ModelRegistration<GpuRegisterModel> kRegistration("gpu_registers");`.
template <typename Registry, typename T>
class Registration {
public:
    explicit Registration(const char* name)
    {
        Registry::Instance().Add(name, [](const auto& setup) { return std::make_unique<T>(setup); });
    }
};

}  // namespace pravik::sim
