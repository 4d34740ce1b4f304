// Parse rate of the .MCS reader over a generated image of a few megabytes.
#include <benchmark/benchmark.h>

#include <string>

#include "flashapp/core/mcs_file.h"
#include "tests/flashapp/core/reader_fixture.h"

namespace {

// 4 MB of data in 16-byte records, as the FPGA vendor's tools write them.
const std::string& McsText()
{
    static const std::string text =
        pravik::test::HexImage(pravik::test::PatternBytes(4 << 20, 1), 0, 16, "\r\n");
    return text;
}

void ParseMcs(benchmark::State& state)
{
    const std::string& text = McsText();
    for (auto _ : state) {
        CMCSFile file;
        benchmark::DoNotOptimize(file.Parse(text.data(), text.size()));
        benchmark::DoNotOptimize(file.GetBlocks().data());
    }
    state.counters["MB"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(std::to_string(text.size()) + " bytes of text");
}

BENCHMARK(ParseMcs)->Unit(benchmark::kMillisecond);

}  // namespace
