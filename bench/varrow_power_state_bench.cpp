// Instructions and wall time of a power-state change on a simulated Varrow board (the Hirvale
// back end's board: a video BIOS with a boot, a performance and an ACPI state, run by the
// power-state manager down to the simulated SMC): a change between the performance and the ACPI
// states once the manager is up. The waits run on the sim's virtual clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/power_state_change.h"
#include "bench/simulated_machine.h"
#include "pravik/frame/pravik.h"
#include "tests/powerstate/hirvale_power_board.h"

namespace {

constexpr std::uint32_t kPerformanceMode = 1;
constexpr std::uint32_t kAcpiMode = 2;

DeviceHandle StartBoard()
{
    static const DeviceHandle handle =
        StartSimulatedMachine(pravik::test::HirvalePowerBoard().Machine());
    return handle;
}

void VarrowChangeBetweenTwoStates(benchmark::State& state)
{
    ChangeBetweenModes(state, StartBoard(), "Varrow", kPerformanceMode, kAcpiMode,
                       "performance and ACPI states");
}
BENCHMARK(VarrowChangeBetweenTwoStates)->Unit(benchmark::kMicrosecond);

}  // namespace
