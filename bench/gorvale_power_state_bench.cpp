// Instructions and wall time of a power-state change on a simulated Gorvale board (a Borrak
// whose video BIOS has a boot, three performance and an ACPI state, run by the power-state
// manager's Gorvale back end down to the simulated SMC): a change between two performance
// states once the manager is up. The waits run on the sim's virtual clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/power_state_change.h"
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

void GorvaleChangeBetweenTwoStates(benchmark::State& state)
{
    ChangeBetweenModes(state, StartBoard(), "Gorvale", kPerformanceMode, kOtherPerformanceMode,
                       "two performance states");
}
BENCHMARK(GorvaleChangeBetweenTwoStates)->Unit(benchmark::kMicrosecond);

}  // namespace
