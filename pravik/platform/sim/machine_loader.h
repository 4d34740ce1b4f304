#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pravik::sim {

class AddressSpace;
class Machine;
class PciFunction;
struct PciLocation;

// Fills a machine from its description; throws MachineError naming the field at fault.
class MachineLoader {
public:
    explicit MachineLoader(Machine& machine) : m_machine(machine) {}

    void Load(const nlohmann::json& description);

private:
    void LoadProcessors(const nlohmann::json& section);
    void LoadRegions(const nlohmann::json& list, const char* key, AddressSpace& space,
                     std::uint64_t limit);
    void LoadPciFunction(const nlohmann::json& entry, const std::string& where);
    void LoadBars(const nlohmann::json& entry, const std::string& where,
                  const std::string& location, unsigned slots, PciFunction& function);
    // The function's model: behaviour in front of its configuration space.
    void AttachFunctionModel(const nlohmann::json& entry, const std::string& where,
                             const PciLocation& location);
    void LoadToolsDriver(const nlohmann::json& section);
    void LoadMutexes(const nlohmann::json& section);

    Machine& m_machine;
};

}  // namespace pravik::sim
