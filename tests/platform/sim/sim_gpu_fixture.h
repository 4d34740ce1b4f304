#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/machine.h"

namespace pravik::test {

// One simulated GPU on a machine of its own: a 64 KB register BAR of the "gpu_registers" model
// and an I/O BAR with the index/data pair onto it, the trace in "sim.trace". Tests add their
// blocks to the model and reach the registers by the paths the library takes.
class SimGpu {
public:
    static constexpr std::uint64_t kBar = 0xF1000000;
    static constexpr std::uint16_t kIoBar = 0xE100;

    explicit SimGpu(const nlohmann::json& params = nlohmann::json::object());

    // The machine's description, with params for the register BAR's model.
    static nlohmann::json Description(const nlohmann::json& params,
                                      const char* model = "gpu_registers");

    sim::GpuRegisterModel& Model() { return *model; }
    sim::VirtualClock& Clock() { return machine->Clock(); }

    // A dword of the BAR, directly.
    std::uint32_t Read(std::uint32_t offset);
    void Write(std::uint32_t offset, std::uint32_t value);
    // Any register, through the BAR's pair or the I/O BAR's.
    std::uint32_t ReadByMmPair(std::uint32_t offset);
    void WriteByMmPair(std::uint32_t offset, std::uint32_t value);
    std::uint32_t ReadByIoPair(std::uint32_t offset);
    void WriteByIoPair(std::uint32_t offset, std::uint32_t value);

private:
    std::unique_ptr<sim::Machine> machine;
    sim::GpuRegisterModel* model;
};

}  // namespace pravik::test
