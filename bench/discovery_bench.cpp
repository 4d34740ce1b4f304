// PRAVIK_Initialize on a simulated machine with 8 GPUs behind bridges, and the cost of one
// export's handle resolution.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/base/settings.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr std::uint16_t kBenchDeviceId = 0x0FF0;
constexpr std::uint8_t kGpuCount = 8;
constexpr std::uint32_t kKindAfterLookup = 5;  // a status kind no device answers

class CBenchGraphicsDevice : public CGraphicsDevice {
public:
    using CGraphicsDevice::CGraphicsDevice;

    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
};

const bool g_registered =
    pravik::RegisterDeviceFactory(kBenchDeviceId, pravik::CreateFamilyDevice<CBenchGraphicsDevice>);

// Host bridge, one root port per GPU and the GPU on the port's bus.
void InstallEightGpuMachine()
{
    static const bool installed = [] {
        std::vector<pravik::sim::PciFunctionBuilder> functions{
            pravik::sim::HostBridgeFunction(0x1022, 0x1450)};
        for (std::uint8_t bus = 1; bus <= kGpuCount; ++bus) {
            functions.push_back(pravik::sim::PciBridgeFunction(0, bus, bus, bus));
            pravik::sim::PciFunctionBuilder gpu =
                pravik::sim::DisplayFunction(bus, 0, 0, 0x1002, kBenchDeviceId);
            gpu.Bar(0, "mem64", 0x4000000000 + (std::uint64_t{bus} << 32), 0x10000000)
                .Bar(2, "mem64", 0xF0000000 + (std::uint64_t{bus} << 20), 0x40000)
                .Bar(4, "io", 0x1000u * bus, 0x100);
            functions.push_back(gpu);
        }
        if (!g_registered || !pravik::sim::InstallMachine(pravik::sim::MachineWithFunctions(functions))) {
            throw std::logic_error("a platform back end was already chosen");
        }
        pravik::SetConfigurationFlags(0x20);
        return true;
    }();
    benchmark::DoNotOptimize(installed);
}

void Initialize(benchmark::State& state)
{
    InstallEightGpuMachine();
    char error[255] = {};
    for (auto _ : state) {
        if (PRAVIK_Initialize(error) != PRAVIK_RESULT_OK) {
            state.SkipWithError(error);
            break;
        }
        state.PauseTiming();
        PRAVIK_DeInitialize();
        state.ResumeTiming();
    }
    state.SetLabel("8 GPUs behind root ports, full 256-bus scan");
}

void HandleResolution(benchmark::State& state)
{
    InstallEightGpuMachine();
    char error[255] = {};
    PRAVIK_DeInitialize();
    if (PRAVIK_Initialize(error) != PRAVIK_RESULT_OK) {
        state.SkipWithError(error);
        return;
    }
    DeviceHandle last = 0;
    for (std::uint32_t i = 0; i < kGpuCount; ++i) {
        PRAVIK_GetDevice(i, &last);
    }
    std::uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PRAVIK_DEVICE_GetStatus(last, kKindAfterLookup, &value));
    }
    state.SetLabel("PRAVIK_DEVICE_GetStatus on the last of 8 devices");
}

BENCHMARK(Initialize)->Unit(benchmark::kMillisecond);
BENCHMARK(HandleResolution);

}  // namespace
