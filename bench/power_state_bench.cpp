// Wall time of a power-state change through the power-state manager and its Orlin back end
// (PRAVIK_WM_SetWattmodeMode on a simulated Orlin board whose video BIOS has a boot, a
// performance and a video decoder state): a change between two states the manager runs, and
// the change out of the boot mode, which first starts dynamic state management. The waits run
// on the sim's virtual clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/power_state_change.h"
#include "bench/simulated_machine.h"
#include "pravik/frame/pravik.h"
#include "tests/families/tamsel/orlin_power_board_fixture.h"

namespace {

constexpr std::uint32_t kBootMode = 0;
constexpr std::uint32_t kPerformanceMode = 1;
constexpr std::uint32_t kVideoDecoderMode = 2;

DeviceHandle StartBoard()
{
    static const DeviceHandle handle = [] {
        const DeviceHandle device =
            StartSimulatedMachine(pravik::test::OrlinBackEndBoard().Machine());
        if (device != 0) {
            pravik::test::AddOrlinBackEndBlocks();
        }
        return device;
    }();
    return handle;
}

void ChangeBetweenTwoStates(benchmark::State& state)
{
    ChangeBetweenModes(state, StartBoard(), "Orlin", kPerformanceMode, kVideoDecoderMode,
                       "performance and video decoder states");
}
BENCHMARK(ChangeBetweenTwoStates)->Unit(benchmark::kMicrosecond);

// Each run goes back to the boot mode first, outside the timing.
void ChangeOutOfTheBootMode(benchmark::State& state)
{
    const DeviceHandle handle = StartBoard();
    if (handle == 0) {
        state.SkipWithError("the Orlin board starts no device");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool inBootMode = SetWattmodeMode(handle, kBootMode);
        state.ResumeTiming();
        if (!inBootMode || !SetWattmodeMode(handle, kPerformanceMode)) {
            state.SkipWithError("a change out of the boot mode failed");
            return;
        }
    }
    state.SetLabel("boot -> performance");
}
BENCHMARK(ChangeOutOfTheBootMode)->Unit(benchmark::kMillisecond);

}  // namespace
