#include "tests/platform/sim/sim_gpu_fixture.h"

#include <stdexcept>

#include "pravik/platform/sim/address_space.h"

namespace pravik::test {

nlohmann::json SimGpu::Description(const nlohmann::json& params, const char* model)
{
    return {{"pci",
             {{{"bus", 1},
               {"vendor_id", "0x1002"},
               {"device_id", "0x0FE0"},
               {"class_code", "0x030000"},
               {"bars",
                {{{"index", 2},
                  {"kind", "mem32"},
                  {"address", kBar},
                  {"size", "0x10000"},
                  {"model", model},
                  {"params", params}},
                 {{"index", 4},
                  {"kind", "io"},
                  {"address", kIoBar},
                  {"size", "0x100"},
                  {"model", "index_data_pair"},
                  {"params", {{"target", kBar}}}}}}}}}};
}

SimGpu::SimGpu(const nlohmann::json& params)
    : machine(sim::Machine::FromJson(Description(params))),
      model(sim::FindGpuRegisters(*machine, kBar))
{
    if (model == nullptr || !machine->GetTrace().Open("sim.trace")) {
        throw std::logic_error("no simulated GPU");
    }
}

std::uint32_t SimGpu::Read(std::uint32_t offset)
{
    return static_cast<std::uint32_t>(machine->Memory().Read(kBar + offset, 4));
}

void SimGpu::Write(std::uint32_t offset, std::uint32_t value)
{
    machine->Memory().Write(kBar + offset, 4, value);
}

std::uint32_t SimGpu::ReadByMmPair(std::uint32_t offset)
{
    Write(sim::GpuRegisterModel::kIndexOffset, offset);
    return Read(sim::GpuRegisterModel::kDataOffset);
}

void SimGpu::WriteByMmPair(std::uint32_t offset, std::uint32_t value)
{
    Write(sim::GpuRegisterModel::kIndexOffset, offset);
    Write(sim::GpuRegisterModel::kDataOffset, value);
}

std::uint32_t SimGpu::ReadByIoPair(std::uint32_t offset)
{
    machine->Ports().Write(kIoBar, 4, offset);
    return static_cast<std::uint32_t>(machine->Ports().Read(kIoBar + 4, 4));
}

void SimGpu::WriteByIoPair(std::uint32_t offset, std::uint32_t value)
{
    machine->Ports().Write(kIoBar, 4, offset);
    machine->Ports().Write(kIoBar + 4, 4, value);
}

}  // namespace pravik::test
