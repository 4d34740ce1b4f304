// Parse rate of the .MCS reader over a generated image of a few megabytes. Given a file
// (bench_mcs FILE), the program reads and parses it once and prints what it found, so the
// reader can be timed as a whole process beside another tool.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "flashapp/core/mcs_file.h"
#include "pravik/platform/files.h"
#include "tests/flashapp/core/reader_fixture.h"

namespace {

constexpr std::size_t kImageBytes = 4 << 20;

// 4 MB of data in 16-byte records, as the FPGA vendor's tools write them.
const std::string& McsText()
{
    static const std::string text =
        pravik::test::HexImage(pravik::test::PatternBytes(kImageBytes, 1), 0, 16, "\r\n");
    return text;
}

// Bytes handed out by the allocator, those of blocks it mapped of their own included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void ParseMcs(benchmark::State& state)
{
    const std::string& text = McsText();
    std::size_t heapBytes = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        CMCSFile file;
        benchmark::DoNotOptimize(file.Parse(text.data(), text.size()));
        benchmark::DoNotOptimize(file.GetBlocks().data());
        heapBytes = HeapInUse() - before;
    }
    state.counters["MB"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    // The heap the parsed blocks keep, for each byte of the image.
    state.counters["heap_per_image_byte"] = static_cast<double>(heapBytes) / kImageBytes;
    state.SetLabel(std::to_string(text.size()) + " bytes of text");
}

BENCHMARK(ParseMcs)->Unit(benchmark::kMillisecond);

// Reads the whole file into one buffer, as the flash utility does, and parses it.
int ParseFile(const char* path)
{
    pravik::platform::InputFile input;
    std::string error;
    if (!input.Open(path, pravik::platform::kNoSizeLimit, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const auto size = static_cast<std::size_t>(input.Size());
    const auto text = std::make_unique_for_overwrite<char[]>(size);
    const std::size_t length = input.Read({text.get(), size});
    CMCSFile file;
    const bool clean = file.Parse(text.get(), length);
    std::size_t bytes = 0;
    for (const CMCSRecord& block : file.GetBlocks()) {
        bytes += block.GetLength();
    }
    std::printf("%zu bytes of text, %zu blocks, %zu bytes of data, %d faults\n", length,
                file.GetBlocks().size(), bytes, file.GetErrorCount());
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc == 2) {
        return ParseFile(argv[1]);
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
