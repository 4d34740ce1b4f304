// Parse rate of the .MCS reader over a generated image of a few megabytes. Given a file
// (bench_mcs FILE), the program parses it once and prints what it found, so the reader can be
// timed as a whole process beside another tool.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "flashapp/core/mcs_file.h"
#include "tests/support/reader_fixture.h"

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

// The file's text is mapped, not copied: the process spends its time in the reader, not in
// copying 20 MB of text into fresh pages.
int ParseFile(const char* path)
{
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    const bool regular =
        descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const auto length = static_cast<std::size_t>(status.st_size);
    void* const mapped = !regular || length == 0 ? nullptr
                                                 : mmap(nullptr, length, PROT_READ,
                                                        MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (descriptor >= 0) {
        close(descriptor);
    }
    if (!regular || mapped == MAP_FAILED) {
        std::fprintf(stderr, "%s: cannot read it\n", path);
        return 2;
    }
    CMCSFile file;
    const bool clean = file.Parse(static_cast<const char*>(mapped), length);
    std::size_t bytes = 0;
    for (const CMCSRecord& block : file.GetBlocks()) {
        bytes += block.GetLength();
    }
    std::printf("%zu bytes of text, %zu blocks, %zu bytes of data, %d faults\n", length,
                file.GetBlocks().size(), bytes, file.GetErrorCount());
    if (mapped != nullptr) {
        munmap(mapped, length);
    }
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
