// Instructions of a log line nobody reads (the default verbosity writes no Debug line): a line
// into the log's Debug stream, and the power-state library's debug print of an error, which
// goes to that stream too.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/powerstate/host/device_host.h"
#include "pravik/powerstate/wattmode.h"

namespace {

constexpr int kDefaultVerbosity = 1;

// One line each, out of line so that a profile counts a line's instructions by its calls.
[[gnu::noinline]] void DebugLine(std::uint32_t value)
{
    Debug() << "CName::Op() - register 0x" << std::hex << value << " = " << std::dec << value
            << ", done" << std::endl;
}

[[gnu::noinline]] void PowerStateDebugPrint(std::uint32_t value)
{
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, "log_stream_bench",
                  WM_Severity_Error, "register 0x%X = %u, done\n", value, value);
}

void DebugLineWhenOff(benchmark::State& state)
{
    CToolLog::Instance()->SetVerbosity(kDefaultVerbosity);
    std::uint32_t value = 0;
    for (auto _ : state) {
        DebugLine(value);
        benchmark::DoNotOptimize(++value);
    }
}
BENCHMARK(DebugLineWhenOff);

void PowerStateDebugPrintWhenOff(benchmark::State& state)
{
    CToolLog::Instance()->SetVerbosity(kDefaultVerbosity);
    pravik::powerstate::InstallDeviceHost();
    std::uint32_t value = 0;
    for (auto _ : state) {
        PowerStateDebugPrint(value);
        benchmark::DoNotOptimize(++value);
    }
}
BENCHMARK(PowerStateDebugPrintWhenOff);

}  // namespace
