// Instructions and wall time of a power-state change on a simulated Gorvale board (a Borrak
// whose video BIOS has a boot, three performance and an ACPI state, run by the power-state
// manager's Gorvale back end down to the simulated SMC): a change between two performance
// states once the manager is up. The waits run on the sim's virtual clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/simulated_machine.h"
#include "pravik/frame/pravik.h"
#include "tests/powerstate/gorvale_power_board.h"

namespace {

constexpr std::uint32_t kPerformanceMode = 1;
constexpr std::uint32_t kOtherPerformanceMode = 3;

DeviceHandle StartBoard()
{
    static const DeviceHandle handle =
        StartSimulatedMachine(pravik::test::GorvalePowerBoard(pravik::test::kBorrakId).Machine());
    return handle;
}

bool SetMode(DeviceHandle handle, std::uint32_t mode)
{
    return PRAVIK_WM_SetWattmodeMode(handle, mode) == PRAVIK_RESULT_OK;
}

void GorvaleChangeBetweenTwoStates(benchmark::State& state)
{
    const DeviceHandle handle = StartBoard();
    if (handle == 0 || !SetMode(handle, kPerformanceMode)) {
        state.SkipWithError("the Gorvale board does not leave its boot mode");
        return;
    }
    std::uint32_t next = kOtherPerformanceMode;
    for (auto _ : state) {
        if (!SetMode(handle, next)) {
            state.SkipWithError("a change between two performance states failed");
            return;
        }
        next = next == kOtherPerformanceMode ? kPerformanceMode : kOtherPerformanceMode;
    }
    state.SetLabel("performance <-> performance");
}
BENCHMARK(GorvaleChangeBetweenTwoStates)->Unit(benchmark::kMicrosecond);

}  // namespace
