// Load time and memory of register databases over 20 included files: one the size of a large
// chip (20,000 registers and 100,000 fields in 10 MB) and one ten times an established
// database of 1.4 MB with 6,685 registers and 9,464 fields (66,860 registers, 94,720 fields,
// 14 MB); and the time of one register-expression evaluation by name. A load reports the heap
// it keeps and the number of allocations it made.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "pravik/regdb/register_access.h"
#include "pravik/regdb/tovrel/tovrel_wrapper.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// Every allocation of the program is counted.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// g++ pairs the replaced new with the library's delete when it inlines them, and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kIncludeFiles = 20;

// How many registers each included file has and how many fields each register has.
struct ChipShape {
    const char* name;
    int registersPerFile;
    int (*fieldsOf)(int reg);
    int registers() const { return kIncludeFiles * registersPerFile; }
    int fields() const
    {
        int count = 0;
        for (int reg = 0; reg < registersPerFile; ++reg) {
            count += fieldsOf(reg);
        }
        return kIncludeFiles * count;
    }
};

constexpr ChipShape kLargeChip{"largechip", 1000, [](int) { return 5; }};
// Five registers in twelve have two fields: 1.42 fields a register, as in the reference.
constexpr ChipShape kTenTimesReference{"tenfold", 3343, [](int reg) { return reg % 12 < 5 ? 2 : 1; }};

std::string RegisterName(int file, int reg)
{
    return "mmBLOCK" + std::to_string(file) + "_CONTROL_STATUS_REGISTER_" + std::to_string(reg);
}

std::string FieldName(int field)
{
    return "CONTROL_FIELD_NAME_" + std::to_string(field);
}

void WriteBlockFile(const std::filesystem::path& path, const ChipShape& shape, int file)
{
    std::ofstream out(path);
    out << "// Registers of block " << file << ", generated for the benchmark.\n"
        << "SECTION_START BLOCK_INFO BLOCK_NAME = \"BLOCK" << file << "\"; DESCRIPTION = \"Block " << file
        << " of the generated chip\"; SECTION_END\nSECTION_START BLOCK_REGISTERS\n";
    for (int reg = 0; reg < shape.registersPerFile; ++reg) {
        const std::uint32_t offset = static_cast<std::uint32_t>((file * shape.registersPerFile + reg) * 4);
        out << "  " << RegisterName(file, reg) << " <GPUF0REG:0x" << std::hex << offset << std::dec
            << "> 32 R W {  // control and status of unit " << reg << "\n";
        for (int field = 0; field < shape.fieldsOf(reg); ++field) {
            const int high = field * 6 + 5;
            out << "    " << FieldName(field) << " " << high << ":" << high - 5;
            if (field % 2 == 0) {
                out << " ALPHA { \"DISABLED\", \"ENABLED\", \"MODE_TWO\", \"MODE_THREE\" = 3 } R W DEF = 0;\n";
            } else {
                out << " NUM R W DEF = 0x" << std::hex << field << std::dec << ";  // plain count\n";
            }
        }
        out << "  };\n";
    }
    out << "SECTION_END\n";
}

// The generated chip files in a temporary directory of this process, removed at exit.
class GeneratedChip {
public:
    explicit GeneratedChip(const ChipShape& shape)
        : dir(std::filesystem::temp_directory_path() /
              ("pravik_regdb_bench_" + std::string(shape.name) + "_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir);
        std::ofstream main(dir / "bigchip.tovrel");
        main << "SECTION_START CHIP_INFO CHIP_NAME = \"BIGCHIP\"; DESCRIPTION = \"generated\"; RELEASE = \"1\"; "
                "SECTION_END\nSECTION_START CHIP_SPACES\n"
                "  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = \"registers\"; SIZE = 1 MB; BASE = FIXED 0; };\n"
                "SECTION_END\n";
        for (int file = 0; file < kIncludeFiles; ++file) {
            const std::string name = "block" + std::to_string(file) + ".tovrel";
            WriteBlockFile(dir / name, shape, file);
            main << "#include \"" << name << "\"\n";
        }
    }
    ~GeneratedChip()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    GeneratedChip(const GeneratedChip&) = delete;
    GeneratedChip& operator=(const GeneratedChip&) = delete;

    std::string MainFile() const { return (dir / "bigchip.tovrel").string(); }
    std::uintmax_t Bytes() const
    {
        std::uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            bytes += entry.file_size();
        }
        return bytes;
    }

private:
    std::filesystem::path dir;
};

const GeneratedChip& Chip(const ChipShape& shape)
{
    static const GeneratedChip large(kLargeChip);
    static const GeneratedChip tenfold(kTenTimesReference);
    return &shape == &kLargeChip ? large : tenfold;
}

// The reader's messages go to standard output; keep them out of the report.
class QuietStdout {
public:
    QuietStdout() : saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved;
};

std::unique_ptr<CTovrelWrapper> LoadChip(const ChipShape& shape)
{
    auto wrapper = std::make_unique<CTovrelWrapper>();
    const QuietStdout quiet;
    if (!wrapper->LoadFile(Chip(shape).MainFile())) {
        wrapper.reset();
    }
    return wrapper;
}

// Bytes handed out by the allocator, those of blocks it mapped of their own included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void LoadBenchmark(benchmark::State& state, const ChipShape& shape)
{
    const std::uintmax_t bytes = Chip(shape).Bytes();
    std::size_t heapBytes = 0;
    std::size_t loadAllocations = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        const std::size_t allocationsBefore = allocations.load(std::memory_order_relaxed);
        std::unique_ptr<CTovrelWrapper> wrapper = LoadChip(shape);
        heapBytes = HeapInUse() - before;
        loadAllocations = allocations.load(std::memory_order_relaxed) - allocationsBefore;
        if (!wrapper) {
            state.SkipWithError("the generated chip did not load");
            return;
        }
        // A process loads its chip once: return the freed tree to the allocator outside the
        // measurement, so the next load does not pay for consolidating it.
        state.PauseTiming();
        wrapper.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["heap_MB"] = static_cast<double>(heapBytes) / (1 << 20);
    state.counters["allocations"] = static_cast<double>(loadAllocations);
    state.counters["registers"] = shape.registers();
    state.counters["fields"] = shape.fields();
}

void BM_LoadLargeChip(benchmark::State& state)
{
    LoadBenchmark(state, kLargeChip);
}
BENCHMARK(BM_LoadLargeChip)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadTenTimesReference(benchmark::State& state)
{
    LoadBenchmark(state, kTenTimesReference);
}
BENCHMARK(BM_LoadTenTimesReference)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads return a value derived from the offset; writes are dropped.
class BenchRegRW : public CREGRW {
public:
    BenchRegRW() : CREGRW(kMemoryMapped, "") {}
    bool Read(std::uint32_t offset, std::uint32_t* value) override
    {
        *value = offset * 0x01010101u;
        return true;
    }
    bool Write(std::uint32_t, std::uint32_t) override { return true; }
};

void BM_EvaluateFieldByName(benchmark::State& state)
{
    static const std::unique_ptr<CTovrelWrapper> wrapper = LoadChip(kLargeChip);
    if (!wrapper) {
        state.SkipWithError("the generated chip did not load");
        return;
    }
    BenchRegRW mm;
    CRegisterAccess access(wrapper.get(), {&mm});
    std::vector<std::string> expressions;
    for (int i = 0; i < 1024; ++i) {
        const int file = (i * 7) % kIncludeFiles;
        const int reg = (i * 7919) % kLargeChip.registersPerFile;
        expressions.push_back("GPUF0REG:" + RegisterName(file, reg) + "." + FieldName(i % kLargeChip.fieldsOf(reg)));
    }
    std::size_t next = 0;
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    std::string name;
    bool isRead = false;
    for (auto _ : state) {
        const bool ok = access.EvaluateExpression(expressions[next], &offset, &value, name, &isRead);
        benchmark::DoNotOptimize(ok);
        next = (next + 1) % expressions.size();
    }
}
BENCHMARK(BM_EvaluateFieldByName)->Unit(benchmark::kMicrosecond);

}  // namespace
