#include "pravik/platform/sim/acpi/sim_acpi.h"

#include <mutex>

#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/problems.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::sim {

std::vector<platform::AcpiTable> SimAcpi::Tables()
{
    std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
    AddressSpace& memory = m_machine.Memory();
    std::vector<std::uint8_t> area(platform::kBiosAreaLength);
    memory.ReadBytes(platform::kBiosAreaBase, area);
    const std::optional<std::size_t> found = platform::FindRootPointerSignature(area);
    if (!found) {
        return {};
    }
    std::array<std::uint8_t, platform::kRootPointerLength> rootPointer{};
    memory.ReadBytes(platform::kBiosAreaBase + *found, rootPointer);
    const std::optional<platform::RootTableLocation> root = platform::RootTableOf(rootPointer);
    if (!root) {
        return {};
    }
    std::vector<platform::AcpiTable> tables;
    std::vector<std::string> problems;
    platform::AcpiTableReader reader([&memory](std::uint64_t address, std::span<std::uint8_t> out) {
        memory.ReadBytes(address, out);
        return true;
    });
    reader.ReadListedTables(*root, platform::kMaxListedAcpiTables, &tables, &problems);
    for (const std::string& problem : problems) {
        platform::ReportProblem("sim::Machine - ACPI " + problem);
    }
    return tables;
}

AcpiStatus SimAcpi::InjectedStatus(std::string_view entryPoint)
{
    const auto found = m_injected.find(entryPoint);
    return found == m_injected.end() ? kAcpiOk : found->second;
}

}  // namespace pravik::sim
