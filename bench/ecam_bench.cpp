// Configuration reads through the ECAM window against the driver's configuration requests, on
// the simulated machine, and the copy of a video-ROM method's image once it was read.
#include <benchmark/benchmark.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/hwaccess/acpi/acpi_rom_method.h"
#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

// One machine per process: a function on bus 1, an MCFG window over every bus, a video-ROM
// method serving 128 KB.
CHWService& Service()
{
    static CHWService* service = [] {
        pravik::sim::InstallMachine(nlohmann::json::parse(R"({
            "pci": [{"bus": 1, "vendor_id": "0x1002", "device_id": "0x6898", "class_code": "0x030000"}],
            "acpi": {"mcfg": [{"base": "0xE0000000"}],
                     "qxnm": [{"vbios": {}, "size": "0x20000"}]}})"));
        return CHWService::Instance();
    }();
    return *service;
}

void ConfigurationReadThroughTheEcamWindow(benchmark::State& state)
{
    if (Service().m_pPCIMMIO == nullptr) {
        state.SkipWithError("no ECAM window");
        return;
    }
    std::uint32_t value = 0;
    for (auto _ : state) {
        Service().m_pPCIMMIO->readDWordEx(0, 1, 0, 0, 0x100, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ConfigurationReadThroughTheEcamWindow);

void ConfigurationReadThroughTheDriverRequests(benchmark::State& state)
{
    std::uint32_t value = 0;
    for (auto _ : state) {
        Service().m_pLegacyPCIAccess->readDWordEx(0, 1, 0, 0, 0x100, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ConfigurationReadThroughTheDriverRequests);

// Finding the window in the tables and mapping its 256 buses.
void EcamWindowSetUp(benchmark::State& state)
{
    CHWService& service = Service();
    for (auto _ : state) {
        pci_mmio ecam(service.m_pMemoryMappedIO, service.m_pMemoryAccess);
        benchmark::DoNotOptimize(&ecam);
    }
}
BENCHMARK(EcamWindowSetUp)->Unit(benchmark::kMillisecond);

void VideoRomImageCopy(benchmark::State& state)
{
    Service();
    CACPIRomMethod* method = CACPIRomMethod::Instance();
    std::vector<std::uint8_t> buffer(CACPIRomMethod::kImageCapacity);
    for (auto _ : state) {
        benchmark::DoNotOptimize(method->ReadMethodQXNM(buffer.data(), CACPIRomMethod::kImageCapacity, 0));
    }
}
BENCHMARK(VideoRomImageCopy);

}  // namespace
