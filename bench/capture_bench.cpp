// Register capture on the simulated demo machine (a Tamsel GPU): 1,000 passes over 1,000
// registers, and beside them, in the same run, the same 1,000,000 register reads alone, so that
// the capture's own cost (everything but the reads) is seen against the reads' cost, in
// wall-clock and in CPU time; and the report of a 100 MB capture log, with the heap it needs on
// top of what it started with.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

std::atomic<std::int64_t> g_heapBytes{0};
std::atomic<std::int64_t> g_heapPeak{0};

}  // namespace

// Every allocation of the program is counted, with the peak of the bytes held.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const std::int64_t held = g_heapBytes += static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = g_heapPeak.load();
    while (held > peak && !g_heapPeak.compare_exchange_weak(peak, held)) {
    }
    return block;
}

// g++ pairs the replaced new with the library's delete when it inlines them, and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    if (block != nullptr) {
        g_heapBytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kRegisters = 1000;
constexpr int kPasses = 1000;
constexpr std::uint32_t kFirstRegister = 0x4000;
constexpr std::uint64_t kLogBytes = 100u << 20;

// The benchmark's files in a directory of this process, removed at exit.
class Workspace {
public:
    Workspace()
        : dir(std::filesystem::temp_directory_path() /
              ("pravik_capture_bench_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string Path(const std::string& name) const { return (dir / name).string(); }

private:
    std::filesystem::path dir;
};

Workspace& Files()
{
    static Workspace workspace;
    return workspace;
}

std::string RegisterName(int reg)
{
    return "REG_" + std::to_string(reg);
}

// The demo GPU's register database (orlin.tovrel) with the captured registers, and an input
// file that names each of them besides the DPM level.
void WriteCaptureFiles()
{
    std::ofstream chip(Files().Path("orlin.tovrel"));
    chip << "SECTION_START CHIP_INFO DESCRIPTION = \"bench\"; RELEASE = \"1\"; SECTION_END\n"
            "SECTION_START CHIP_SPACES\n"
            "  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = \"mm\"; SIZE = 256 KB; BASE = FIXED "
            "0; };\n"
            "SECTION_END\nSECTION_START BLOCK_INFO BLOCK_NAME = \"B\"; DESCRIPTION = \"b\"; "
            "SECTION_END\n"
            "SECTION_START BLOCK_REGISTERS\n";
    std::ofstream input(Files().Path("bench.zri"));
    input << "GPUINFO : DPM_STATE\n";
    for (int reg = 0; reg < kRegisters; ++reg) {
        chip << "  " << RegisterName(reg) << " <GPUF0REG:0x" << std::hex << kFirstRegister + 4 * reg
             << std::dec << "> 32 { MODE 3:0 ALPHA { \"OFF\", \"ON\" }; COUNT 31:4 NUM; };\n";
        input << "GPUF0REG:" << RegisterName(reg) << "\n";
    }
    chip << "SECTION_END\n";
    std::ofstream(Files().Path("bench.zrg"))
        << "Mode : VALUE\nGPUF0REG:REG_7.MODE\n\nCount : AVERAGE\n"
           "GPUF0REG:REG_9.COUNT\n";
}

// The demo machine's device with its capture control and the input and golden files loaded;
// null (and the reason in error) when it cannot be had.
CGraphicsDevice* Device(std::string& error)
{
    static CGraphicsDevice* device = nullptr;
    static std::string failure;
    static const bool started = [] {
        WriteCaptureFiles();
        setenv("TOVRELPATH", Files().Path("").c_str(), 1);
        try {
            pravik::sim::InstallMachine(pravik::sim::Machine::FromFile(PRAVIK_DEMO_MACHINE));
        } catch (const std::exception& reason) {
            failure = reason.what();
            return false;
        }
        char text[256] = {};
        if (PRAVIK_Initialize(text) != PRAVIK_RESULT_OK) {
            failure = text;
            return false;
        }
        CToolLog::Instance()->SetVerbosity(1);
        device = CTool::Instance().GetDevice(0);
        std::string loadError;
        CRegCaptureControl* control = device->GetRegCaptureControl();
        if (!control->RegCaptureOpenInputFile(Files().Path("bench.zri"), false, loadError) ||
            !control->RegCaptureOpenGoldenFile(Files().Path("bench.zrg"), loadError)) {
            failure = loadError;
            return false;
        }
        return true;
    }();
    error = failure;
    return started ? device : nullptr;
}

// Wall-clock and CPU seconds of this thread: on a loaded machine the CPU time leaves out the
// waits for a core and for the disk's write-back.
struct Seconds {
    double wall = 0;
    double cpu = 0;

    static Seconds Now()
    {
        timespec cpuTime{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuTime);
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count(),
                static_cast<double>(cpuTime.tv_sec) + static_cast<double>(cpuTime.tv_nsec) * 1e-9};
    }
    Seconds Since(const Seconds& start) const { return {wall - start.wall, cpu - start.cpu}; }
    Seconds& operator+=(const Seconds& more)
    {
        wall += more.wall;
        cpu += more.cpu;
        return *this;
    }
};

// One capture of kPasses samples, then the same register reads alone: seconds of each.
void CaptureBesideItsReads(CGraphicsDevice& device, Seconds& captureSeconds, Seconds& readSeconds)
{
    CRegCaptureControl& control = *device.GetRegCaptureControl();
    control.SetOutputFileName(Files().Path("bench.zlog"));
    Seconds start = Seconds::Now();
    bool captured = control.RegCaptureReset();
    for (int pass = 0; pass < kPasses && captured; ++pass) {
        captured = control.RegCaptureTakeSample();
    }
    captured = control.CloseLog() && captured;
    captureSeconds = Seconds::Now().Since(start);
    if (!captured) {
        throw std::runtime_error("the capture failed");
    }
    start = Seconds::Now();
    std::uint32_t sum = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int reg = 0; reg < kRegisters; ++reg) {
            sum += device.MMRegRead32((kFirstRegister + 4 * reg) / 4);
        }
    }
    benchmark::DoNotOptimize(sum);
    readSeconds = Seconds::Now().Since(start);
}

void BM_CaptureOwnCostBesideItsRegisterReads(benchmark::State& state)
{
    std::string error;
    CGraphicsDevice* device = Device(error);
    if (device == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    Seconds capture;
    Seconds reads;
    for (auto _ : state) {
        Seconds captureSeconds;
        Seconds readSeconds;
        CaptureBesideItsReads(*device, captureSeconds, readSeconds);
        capture += captureSeconds;
        reads += readSeconds;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["capture_s"] = capture.wall / iterations;
    state.counters["reads_s"] = reads.wall / iterations;
    state.counters["own_s"] = (capture.wall - reads.wall) / iterations;
    state.counters["own_per_reads"] = (capture.wall - reads.wall) / reads.wall;
    state.counters["capture_per_reads"] = capture.wall / reads.wall;
    state.counters["cpu_capture_per_reads"] = capture.cpu / reads.cpu;
    state.counters["reads_per_s"] =
        benchmark::Counter(static_cast<double>(kRegisters) * kPasses * iterations / capture.wall);
}
BENCHMARK(BM_CaptureOwnCostBesideItsRegisterReads)->Iterations(3)->Unit(benchmark::kMillisecond);

// A log of at least kLogBytes: the fixed part of a capture and its first sample, then copies of
// that sample with their own indices.
std::string BigLog(CGraphicsDevice& device)
{
    const std::string path = Files().Path("big.zlog");
    CRegCaptureControl& control = *device.GetRegCaptureControl();
    control.SetOutputFileName(path);
    if (!control.RegCaptureReset() || !control.RegCaptureTakeSample() || !control.CloseLog()) {
        throw std::runtime_error("the capture failed");
    }
    const std::uint64_t sampleBytes = 4 + 12 + 4 * (kRegisters + 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<char> sample(bytes.end() - static_cast<std::ptrdiff_t>(sampleBytes),
                                   bytes.end());
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::vector<char> copy = sample;
    for (std::uint32_t index = 1; bytes.size() + index * sampleBytes < kLogBytes; ++index) {
        for (int i = 0; i < 4; ++i) {
            copy[4 + i] = static_cast<char>(index >> (8 * i));
        }
        out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
    }
    return path;
}

void BM_ReportOf100MBLog(benchmark::State& state)
{
    std::string error;
    CGraphicsDevice* device = Device(error);
    if (device == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string log = BigLog(*device);
    CRegCaptureControl& control = *device->GetRegCaptureControl();
    std::int64_t growth = 0;
    for (auto _ : state) {
        const std::int64_t before = g_heapBytes.load();
        g_heapPeak = before;
        if (!control.RegCaptureGenerateReport(log, error) ||
            !control.RegCaptureSaveReport(Files().Path("big.csv"), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        growth = std::max(growth, g_heapPeak.load() - before);
    }
    state.counters["log_MB"] = static_cast<double>(std::filesystem::file_size(log)) / (1 << 20);
    state.counters["heap_peak_growth_KB"] = static_cast<double>(growth) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(log)) *
                            state.iterations());
}
BENCHMARK(BM_ReportOf100MBLog)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
