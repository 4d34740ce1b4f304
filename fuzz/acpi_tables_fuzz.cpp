// Feeds bytes as the firmware's ACPI tables in a simulated machine's physical memory: the first
// byte chooses the root pointer (bit 0: revision 2, bit 1: an XSDT), the rest lies at 1 MB,
// where both root tables point. Then runs the ECAM window search and the platform's table
// reader; every input must end in a result, without an access outside a buffer or an endless walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_log.h"
#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/platform/acpi_tables.h"
#include "pravik/platform/sim/acpi/acpi_table_builder.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr std::uint64_t kRootPointer = 0xF0000;
constexpr std::uint32_t kTables = 0x100000;
constexpr std::size_t kTablesSize = 0x1000;

pravik::sim::Machine& Setup()
{
    const auto description = nlohmann::json::parse(R"({
        "pci": [{"bus": 0, "device": 0, "function": 0, "vendor_id": "0x1022", "device_id": "0x1450"}],
        "memory": [{"name": "bios area", "base": "0xE0000", "size": "0x20000"},
                   {"name": "tables", "base": "0x100000", "size": "0x1000"}]})");
    if (!pravik::sim::InstallMachine(description)) {
        std::abort();
    }
    CToolLog::Instance()->SetVerbosity(0);
    CHWService::Instance();
    return *pravik::sim::ActiveMachine();
}

void LoadTables(pravik::sim::Machine& machine, const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t control = data[0];
    const std::vector<std::uint8_t> pointer =
        pravik::sim::BuildRootPointer(control & 1 ? 2 : 0, kTables, control & 2 ? kTables : 0);
    machine.Memory().WriteBytes(kRootPointer, pointer);
    std::vector<std::uint8_t> tables(kTablesSize, 0);
    std::copy(data + 1, data + std::min(size, kTablesSize + 1), tables.begin());
    machine.Memory().WriteBytes(kTables, tables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static pravik::sim::Machine& machine = Setup();
    if (size == 0) {
        return 0;
    }
    LoadTables(machine, data, size);
    for (const pravik::platform::AcpiTable& table : pravik::platform::ReadAcpiTables()) {
        if (table.bytes.size() < 36 || table.signature.size() != 4) {
            std::abort();
        }
    }
    CHWService& service = *CHWService::Instance();
    try {
        pci_mmio ecam(service.m_pMemoryMappedIO, service.m_pMemoryAccess);
        std::uint32_t id = 0;
        ecam.readDWordEx(0, 0, 0, 0, 0, &id);
    } catch (const std::runtime_error&) {
        // No usable window: the service would keep the driver's configuration requests.
    }
    return 0;
}
