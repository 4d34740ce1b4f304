// Cost of register and configuration reads through the whole access path on the simulated
// machine, against a plain memory read.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

// One machine per process: a register block behind a BAR of one PCI function, and a second
// GPU with the demo machine's Tamsel register model.
CHWService& Service()
{
    static CHWService* service = [] {
        pravik::sim::InstallMachine(nlohmann::json::parse(R"({
            "pci": [{"vendor_id": "0x1002", "device_id": "0x6898", "class_code": "0x030000",
                     "bars": [{"index": 2, "address": "0xFE000000", "size": "0x10000",
                               "params": {"dwords": {"0x5000": "0x12345678"}}}]},
                    {"device": 1, "vendor_id": "0x1002", "device_id": "0x6880",
                     "class_code": "0x030000",
                     "bars": [{"index": 2, "address": "0xFD000000", "size": "0x40000",
                               "model": "tamsel_registers",
                               "params": {"config_mirror": "0x68801002"}}]}]})"));
        return CHWService::Instance();
    }();
    return *service;
}

void PlainMemoryRead(benchmark::State& state)
{
    volatile std::uint32_t registers[16] = {0x12345678};
    for (auto _ : state) {
        benchmark::DoNotOptimize(registers[0]);
    }
}
BENCHMARK(PlainMemoryRead);

void MappedRegisterReadOnTheHostPath(benchmark::State& state)
{
    std::uint32_t registers[16] = {0x12345678};
    const auto address = reinterpret_cast<std::uintptr_t>(registers);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pravik::platform::Read32(address));
    }
}
BENCHMARK(MappedRegisterReadOnTheHostPath);

// A read of the register at the offset of a mapped BAR, again and again.
void MappedRead(benchmark::State& state, std::uint32_t bar, std::uint32_t size,
                std::uint32_t offset)
{
    std::uint64_t address = 0;
    std::uint64_t handle = 0;
    if (Service().m_pMemoryMappedIO->map(bar, 0, size, &address, &handle, 0) != 0) {
        state.SkipWithError("cannot map the register block");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pravik::platform::Read32(address + offset));
    }
    Service().m_pMemoryMappedIO->unmap(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32),
                                       static_cast<std::uint32_t>(handle), 0);
}

void MappedRegisterReadOnTheSim(benchmark::State& state)
{
    MappedRead(state, 0xFE000000, 0x10000, 0x5000);
}
BENCHMARK(MappedRegisterReadOnTheSim);

// A plain register of the Tamsel model, which no block serves (as most registers of a capture).
void MappedRegisterReadOnTheTamselModel(benchmark::State& state)
{
    MappedRead(state, 0xFD000000, 0x40000, 0x5000);
}
BENCHMARK(MappedRegisterReadOnTheTamselModel);

void ConfigurationReadThroughTheService(benchmark::State& state)
{
    PCI& configuration = *Service().m_pPCIConfigSpaceAccess;
    std::uint32_t value = 0;
    for (auto _ : state) {
        configuration.readDWord(0, 0, 0, 0, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ConfigurationReadThroughTheService);

void ConfigurationReadThroughTheFreeFunction(benchmark::State& state)
{
    Service();
    std::uint32_t value = 0;
    for (auto _ : state) {
        ReadPCIConfig32(0, 0, 0, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ConfigurationReadThroughTheFreeFunction);

}  // namespace
