// Load time and memory of register databases: one the size of a large chip (20,000 registers
// and 100,000 fields in 10 MB over 20 included files), one of an established database's shape
// (6,685 registers and 9,464 fields in 131 included files of about 11 KB, 1.4 MB) and one ten
// times that database over 20 files (66,860 registers, 94,760 fields, 15 MB); and the time of
// one register-expression evaluation by name. A load reports the heap it keeps and the number
// of allocations it made.
//
// To time a load as a whole process: bench_regdb --write_reference=DIR writes the database of
// the established shape into DIR and prints its chip file, which bench_regdb_load FILE loads.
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
#include <string_view>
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

// How many included files a chip has and how many registers and fields it has in all; the
// registers are spread evenly over the files and the fields over the registers.
struct ChipShape {
    const char* name;
    int files;
    int registers;
    int fields;
    // Registers before the first of the file.
    int firstRegister(int file) const
    {
        return static_cast<int>(std::int64_t{registers} * file / files);
    }
    int fieldsOf(int reg) const
    {
        return static_cast<int>(std::int64_t{fields} * (reg + 1) / registers -
                                std::int64_t{fields} * reg / registers);
    }
};

constexpr ChipShape kLargeChip{"largechip", 20, 20000, 100000};
constexpr ChipShape kReference{"reference", 131, 6685, 9464};
constexpr ChipShape kTenTimesReference{"tenfold", 20, 66860, 94760};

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
    const int first = shape.firstRegister(file);
    for (int reg = 0; reg < shape.firstRegister(file + 1) - first; ++reg) {
        const auto offset = static_cast<std::uint32_t>((first + reg) * 4);
        out << "  " << RegisterName(file, reg) << " <GPUF0REG:0x" << std::hex << offset << std::dec
            << "> 32 R W {  // unit " << reg << "\n";
        for (int field = 0; field < shape.fieldsOf(first + reg); ++field) {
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

// Writes the chip file and its included files into the directory; the chip file's path.
std::filesystem::path WriteChip(const std::filesystem::path& dir, const ChipShape& shape)
{
    std::filesystem::create_directories(dir);
    const std::filesystem::path chipFile = dir / "bigchip.tovrel";
    std::ofstream main(chipFile);
    main << "SECTION_START CHIP_INFO CHIP_NAME = \"BIGCHIP\"; DESCRIPTION = \"generated\"; RELEASE = \"1\"; "
            "SECTION_END\nSECTION_START CHIP_SPACES\n"
            "  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = \"registers\"; SIZE = 1 MB; BASE = FIXED 0; };\n"
            "SECTION_END\n";
    for (int file = 0; file < shape.files; ++file) {
        const std::string name = "block" + std::to_string(file) + ".tovrel";
        WriteBlockFile(dir / name, shape, file);
        main << "#include \"" << name << "\"\n";
    }
    return chipFile;
}

// The generated chip files in a temporary directory of this process, removed at exit.
class GeneratedChip {
public:
    explicit GeneratedChip(const ChipShape& shape)
        : dir(std::filesystem::temp_directory_path() /
              ("pravik_regdb_bench_" + std::string(shape.name) + "_" + std::to_string(getpid()))),
          chipFile(WriteChip(dir, shape))
    {
    }
    ~GeneratedChip()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    GeneratedChip(const GeneratedChip&) = delete;
    GeneratedChip& operator=(const GeneratedChip&) = delete;

    std::string MainFile() const { return chipFile.string(); }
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
    std::filesystem::path chipFile;
};

const GeneratedChip& Chip(const ChipShape& shape)
{
    if (&shape == &kLargeChip) {
        static const GeneratedChip large(kLargeChip);
        return large;
    }
    if (&shape == &kReference) {
        static const GeneratedChip reference(kReference);
        return reference;
    }
    static const GeneratedChip tenfold(kTenTimesReference);
    return tenfold;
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
    state.counters["registers"] = shape.registers;
    state.counters["fields"] = shape.fields;
}

void BM_LoadLargeChip(benchmark::State& state)
{
    LoadBenchmark(state, kLargeChip);
}
BENCHMARK(BM_LoadLargeChip)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadReference(benchmark::State& state)
{
    LoadBenchmark(state, kReference);
}
BENCHMARK(BM_LoadReference)->Unit(benchmark::kMillisecond)->Iterations(20);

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
        const int file = (i * 7) % kLargeChip.files;
        const int first = kLargeChip.firstRegister(file);
        const int reg = (i * 7919) % (kLargeChip.firstRegister(file + 1) - first);
        expressions.push_back("GPUF0REG:" + RegisterName(file, reg) + "." +
                              FieldName(i % kLargeChip.fieldsOf(first + reg)));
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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string_view writeFlag = "--write_reference=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(writeFlag)) {
        const std::filesystem::path dir(std::string_view(argv[1]).substr(writeFlag.size()));
        std::printf("%s\n", WriteChip(dir, kReference).c_str());
        return 0;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
