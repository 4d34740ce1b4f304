// Instructions and wall time of a power-state change on a simulated Farvale board (a Quist
// whose video BIOS has a boot, a performance and a video decoder state, run by the power-state
// manager's dummy back end): a change between the performance and the video decoder states,
// which sets the decoder's clocks through the UPLL search on the way in and puts the UPLL to
// sleep on the way out. The waits run on the sim's virtual clock.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/power_state_change.h"
#include "bench/simulated_machine.h"
#include "pravik/base/registry_store.h"
#include "pravik/frame/pravik.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/power_state_board.h"

namespace {

constexpr std::uint32_t kPerformanceMode = 1;
constexpr std::uint32_t kVideoDecoderMode = 2;

DeviceHandle StartBoard()
{
    static const DeviceHandle handle = [] {
        pravik::test::FarvaleBoard board = pravik::test::FarvaleChipBoard(pravik::test::kQuistId);
        pravik::test::GivePowerStateTable(board, nlohmann::json::object());
        const DeviceHandle device = StartSimulatedMachine(board.Machine());
        if (device != 0) {
            GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
        }
        return device;
    }();
    return handle;
}

void FarvaleChangeBetweenTwoStates(benchmark::State& state)
{
    ChangeBetweenModes(state, StartBoard(), "Farvale", kPerformanceMode, kVideoDecoderMode,
                       "performance and video decoder states");
}
BENCHMARK(FarvaleChangeBetweenTwoStates)->Unit(benchmark::kMicrosecond);

}  // namespace
