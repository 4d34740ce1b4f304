#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {

// A machine with one Varrow GPU ("varrow_registers" with the parameters given): its registers
// by dword index and the SMC's space through the pair 0x80/0x81, and the model's block groups.
class VarrowSimBoard {
public:
    explicit VarrowSimBoard(const nlohmann::json& params = nlohmann::json::object())
        : m_machine(sim::Machine::FromJson(SimGpu::Description(params, "varrow_registers")))
    {
    }

    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(m_machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        m_machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    std::uint32_t Smc(std::uint32_t address)
    {
        Write(0x80, address);
        return Read(0x81);
    }
    void SetSmc(std::uint32_t address, std::uint32_t value)
    {
        Write(0x80, address);
        Write(0x81, value);
    }
    template <class Group>
    Group& Blocks()
    {
        return sim::FindModel<sim::VarrowRegisterBlock>(*m_machine, SimGpu::kBar)->Blocks<Group>();
    }

private:
    std::unique_ptr<sim::Machine> m_machine;
};

}  // namespace pravik::test
