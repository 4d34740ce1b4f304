// PRAVIK_MMRegRead32 through the whole stack (handle, active device, register path, mapped
// window) against one read of the same register through the platform helper, on the
// simulated machine; the difference is the export's overhead per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr std::uint16_t kBenchDeviceId = 0x0FE0;
constexpr std::uint64_t kRegisterBar = 0xF1000000;
constexpr std::uint32_t kRegisterIndex = 0x1400;
constexpr std::uint32_t kOffsetPastTheWindow = 0x20000;

// Maps its register window at initialisation, as every family does.
class CBenchGraphicsDevice : public CGraphicsDevice {
public:
    using CGraphicsDevice::CGraphicsDevice;

    bool Initialize() override { return MapMMRegAperture(); }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    std::uint64_t Window() const { return m_RegisterWindow; }
};

const bool g_registered =
    pravik::RegisterDeviceFactory(kBenchDeviceId, pravik::CreateFamilyDevice<CBenchGraphicsDevice>);

DeviceHandle Device()
{
    static const DeviceHandle handle = [] {
        pravik::sim::PciFunctionBuilder gpu = pravik::sim::DisplayFunction(1, 0, 0, 0x1002, kBenchDeviceId);
        gpu.Bar(nlohmann::json{{"index", 2}, {"kind", "mem32"}, {"address", kRegisterBar},
                               {"size", 0x10000}, {"model", "gpu_registers"},
                               {"params", {{"dwords", {{std::to_string(kRegisterIndex * 4), 0x12345678}}}}}});
        if (!g_registered || !pravik::sim::InstallMachine(pravik::sim::MachineWithFunctions({gpu}))) {
            throw std::logic_error("a platform back end was already chosen");
        }
        char error[255] = {};
        DeviceHandle first = 0;
        if (PRAVIK_Initialize(error) != PRAVIK_RESULT_OK || PRAVIK_GetDevice(0, &first) != PRAVIK_RESULT_OK) {
            throw std::runtime_error(error);
        }
        return first;
    }();
    return handle;
}

void MMRegRead32ThroughTheExport(benchmark::State& state)
{
    const DeviceHandle handle = Device();
    std::uint32_t value = 0;
    for (auto _ : state) {
        PRAVIK_MMRegRead32(handle, kRegisterIndex, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(MMRegRead32ThroughTheExport);

void SameRegisterThroughThePlatformHelper(benchmark::State& state)
{
    Device();
    const auto& device = static_cast<const CBenchGraphicsDevice&>(*CTool::Instance().GetDevice(0));
    const std::uint64_t address = device.Window() + kRegisterIndex * 4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pravik::platform::Read32(address));
    }
}
BENCHMARK(SameRegisterThroughThePlatformHelper);

// For scale: a register past the window costs an index write and a data read.
void MMRegRead32PastTheWindow(benchmark::State& state)
{
    const DeviceHandle handle = Device();
    std::uint32_t value = 0;
    for (auto _ : state) {
        PRAVIK_MMRegRead32(handle, kOffsetPastTheWindow / 4, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(MMRegRead32PastTheWindow);

}  // namespace
