#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pravik/platform/acpi_ops.h"

namespace pravik::sim {

class Machine;

// The simulated firmware's ACPI: its tables live in the machine's physical memory (the root
// pointer on a 16-byte boundary of 0xE0000-0xFFFFF); its control methods are native; start-up
// failures of the kit are knobs.
class SimAcpi : public platform::AcpiOps {
public:
    explicit SimAcpi(Machine& machine) : m_machine(machine) {}

    // Malformed tables are left out, each with an Error line.
    std::vector<platform::AcpiTable> Tables() override;
    std::vector<AcpiMethodDefinition> Methods() override { return m_methods; }
    AcpiStatus InjectedStatus(std::string_view entryPoint) override;

    // Methods added after the kit loaded its tables are not seen by it.
    void AddMethod(AcpiMethodDefinition definition) { m_methods.push_back(std::move(definition)); }
    // The start-up entry point (such as "AcpiLoadTables") fails with the status.
    void InjectStatus(const std::string& entryPoint, AcpiStatus status) { m_injected[entryPoint] = status; }

private:
    Machine& m_machine;
    std::vector<AcpiMethodDefinition> m_methods;
    std::map<std::string, AcpiStatus, std::less<>> m_injected;
};

}  // namespace pravik::sim
