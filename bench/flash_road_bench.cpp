// I2C bytes the flash driver moves per image byte, for a write of the whole user area and for
// its verification, over the library's exports on the simulated demo machine (a Tamsel GPU's
// display I2C engine with the synchronisation board on line 8).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flashapp/app/pravik_exports.h"
#include "flashapp/core/pellow_flash.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

std::uint64_t g_i2cBytes = 0;

// The transfers' bytes, the address byte of a read included.
ExportResult CountedSetData(DeviceHandle handle, std::uint32_t count, std::uint8_t* bytes,
                            std::uint32_t mode, std::uint32_t* status)
{
    g_i2cBytes += count;
    return PravikExports().DCI2C_SetData(handle, count, bytes, mode, status);
}

ExportResult CountedGetData(DeviceHandle handle, std::uint32_t address, std::uint32_t count,
                            std::uint8_t* buffer, std::uint32_t mode, std::uint32_t* status)
{
    g_i2cBytes += count + 1;
    return PravikExports().DCI2C_GetData(handle, address, count, buffer, mode, status);
}

PravikImports CountedExports()
{
    PravikImports imports = PravikExports();
    imports.DCI2C_SetData = CountedSetData;
    imports.DCI2C_GetData = CountedGetData;
    return imports;
}

// Chips keep their content in this process only: a run leaves the user's demo flash as it was.
void DropStateFiles(nlohmann::json& value)
{
    if (value.is_object() && value.contains("chip")) {
        value.erase("state");
    }
    if (value.is_structured()) {
        for (nlohmann::json& child : value) {
            DropStateFiles(child);
        }
    }
}

bool InstallDemoMachine()
{
    static const bool installed = [] {
        std::ifstream file(PRAVIK_DEMO_MACHINE);
        nlohmann::json machine = nlohmann::json::parse(file);
        DropStateFiles(machine);
        return pravik::sim::InstallMachine(machine);
    }();
    return installed;
}

double PerImageByte(std::uint64_t bytes, std::uint32_t imageBytes)
{
    return static_cast<double>(bytes) / imageBytes;
}

void WriteAndVerifyUserArea(benchmark::State& state)
{
    if (!InstallDemoMachine()) {
        state.SkipWithError("the demo machine cannot be installed");
        return;
    }
    const PravikImports imports = CountedExports();
    CPellowFlash flash(imports);
    if (!flash.Detect()) {
        state.SkipWithError(flash.GetLog().c_str());
        return;
    }
    const std::uint32_t size = flash.GetPageCount() / 2 * flash.GetPageSize();
    std::vector<std::uint8_t> image(size);
    for (std::uint32_t index = 0; index < size; ++index) {
        image[index] = static_cast<std::uint8_t>(index * 29 + 7);
    }
    std::vector<std::uint8_t> readBack(size);
    std::atomic<std::uint32_t> percent{0};
    std::uint64_t written = 0;
    std::uint64_t verified = 0;
    for (auto _ : state) {
        g_i2cBytes = 0;
        if (!flash.WriteFlashPages(image.data(), flash.GetUserOffset(), size, percent)) {
            state.SkipWithError(flash.GetLog().c_str());
            return;
        }
        written = g_i2cBytes;
        g_i2cBytes = 0;
        if (!flash.ReadFlashPages(readBack.data(), flash.GetUserOffset(), size, percent) ||
            readBack != image) {
            state.SkipWithError("the read-back differs from the image");
            return;
        }
        verified = g_i2cBytes;
    }
    state.counters["write_i2c_per_byte"] = PerImageByte(written, size);
    state.counters["verify_i2c_per_byte"] = PerImageByte(verified, size);
    state.SetLabel(std::to_string(size) + " image bytes");
}

BENCHMARK(WriteAndVerifyUserArea)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
