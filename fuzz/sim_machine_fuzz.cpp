// Feeds arbitrary text to the machine-file reader: a description is either built or refused
// with a MachineError, and a built machine answers accesses anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const nlohmann::json description =
        nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (description.is_discarded()) {
        return 0;
    }
    try {
        const auto machine = pravik::sim::Machine::FromJson(description);
        volatile std::uint64_t sink = machine->Memory().Read(0xFFFFFFFFFFFFFFFC, 8);
        sink = sink + machine->Ports().Read(0xFFFE, 4);
        sink = sink + machine->Pci().Read({0, 0, 0, 0}, 0xFFC, 4);
        (void)sink;
    } catch (const pravik::sim::MachineError&) {
    }
    return 0;
}
