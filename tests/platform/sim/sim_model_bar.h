#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {

// A machine of its own whose register BAR a model of the named kind serves with the params, and
// its registers by dword index.
template <class Model>
struct SimModelBar {
    SimModelBar(const char* modelName, const nlohmann::json& params)
        : machine(sim::Machine::FromJson(SimGpu::Description(params, modelName))),
          model(*sim::FindModel<Model>(*machine, SimGpu::kBar))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }

    std::unique_ptr<sim::Machine> machine;
    Model& model;
};

}  // namespace pravik::test
