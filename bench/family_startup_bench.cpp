// Wall time of PRAVIK_Initialize to a device on a simulated Tamsel-family board (an Orlin
// behind a root port, its video BIOS image in the expansion ROM): the PCI walk, the family's
// device built and initialised with its controls, the handle handed out. The device is deleted
// between runs (PRAVIK_DeInitialize under the configure flag that deletes devices), outside the
// timing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"

namespace {

constexpr std::uint32_t kDeleteDevicesOnDeinitialize = 0x20;

bool InstallBoard()
{
    static const bool installed = [] {
        const nlohmann::json machine = pravik::test::TamselBoard().Machine();
        return pravik::sim::InstallMachine(pravik::sim::Machine::FromJson(machine)) &&
               PRAVIK_Configure(kDeleteDevicesOnDeinitialize) == PRAVIK_RESULT_OK;
    }();
    return installed;
}

bool StartsOneDevice()
{
    char error[256] = {};
    std::uint32_t count = 0;
    return PRAVIK_Initialize(error) == PRAVIK_RESULT_OK &&
           PRAVIK_GetDeviceCount(&count) == PRAVIK_RESULT_OK && count == 1;
}

void InitializeToADevice(benchmark::State& state)
{
    if (!InstallBoard()) {
        state.SkipWithError("the board's machine cannot be installed");
        return;
    }
    for (auto _ : state) {
        if (!StartsOneDevice()) {
            state.SkipWithError("the board starts no device");
            return;
        }
        state.PauseTiming();
        PRAVIK_DeInitialize();
        state.ResumeTiming();
    }
    state.SetLabel("Tamsel family, Orlin");
}
BENCHMARK(InitializeToADevice)->Unit(benchmark::kMicrosecond);

}  // namespace
