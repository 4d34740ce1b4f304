// Feeds arbitrary text to the machine-file reader: a description is either built or refused
// with a MachineError, and a built machine answers accesses anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace {

// Chips' state files all go to one file of the working directory (the target's work
// directory): whatever path the input names, nothing is read or written elsewhere.
void ConfineStateFiles(nlohmann::json& value)
{
    if (value.is_object() && value.contains("chip") && value.contains("state") &&
        value["state"].is_string()) {
        value["state"] = "fuzz.state";
    }
    if (value.is_structured()) {
        for (nlohmann::json& child : value) {
            ConfineStateFiles(child);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json description =
        nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (description.is_discarded()) {
        return 0;
    }
    ConfineStateFiles(description);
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
