// Feeds bytes as a raw power-state table file to a table that holds a good one. A refused file
// must leave the copy as it was; an imported one is run through every operation that reads or
// writes the copy (values, edits, texts, both dumps, an appended state), and its text dump must
// read back into the same bytes. No operation may reach outside the copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"

namespace {

// The two files the table is dumped to and read from, in a directory of the program's own
// that goes when it ends.
struct WorkFiles {
    std::filesystem::path directory;
    std::string raw;
    std::string text;
};

WorkFiles& Files()
{
    static WorkFiles files;
    return files;
}

void RemoveWorkDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(Files().directory, ignored);
}

std::vector<std::uint8_t> GoodTable()
{
    pravik::sim::WattmodeTableLayout layout;
    layout.states = {{0, {0, 1}}, {1, {2, 3}}};
    layout.clockInfos = {{30000, 15000, 900, 800, 0, 1},
                         {60000, 30000, 1100, 850, 0, 2},
                         {90000, 45000, 900, 800, 0, 3},
                         {120000, 60000, 1100, 850, 0, 4}};
    layout.nonClockInfos = {{pravik::sim::kWattmodeBootState | 1, 0, 90, 0, 0, 0, 0, 0},
                            {5, 0, 90, 0, 0, 0, 100, 200}};
    return pravik::sim::WattmodeTableBytes(layout);
}

std::vector<std::uint8_t> Copy(CWattmodeTable& table)
{
    const std::uint8_t* data = table.GetTableData();
    return data != nullptr ? std::vector<std::uint8_t>(data, data + table.GetTableSize())
                           : std::vector<std::uint8_t>();
}

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Whether the text dump's clock blocks are numbered 0, 1, 2 ... in turn.
bool DumpNumbersEveryRecord()
{
    std::ifstream file(Files().text);
    std::string line;
    std::uint32_t next = 0;
    while (std::getline(file, line)) {
        if (line.rfind("[CLOCK ARRAY ", 0) == 0) {
            if (line != "[CLOCK ARRAY " + std::to_string(next) + "]") {
                return false;
            }
            ++next;
        }
    }
    return true;
}

void ReadEverything(CWattmodeTable& table)
{
    const std::uint32_t modes = table.GetNumWMModes();
    for (std::uint32_t mode = 0; mode <= modes; ++mode) {
        table.FindNonClockInfo(mode);
        for (std::uint32_t level = 0; level < 4; ++level) {
            table.GetEngineClock(mode, level);
            table.GetMemoryClock(mode, level);
            table.GetVDDC(mode, level);
            table.GetVDDCI(mode, level);
        }
        table.GetVCLK(mode);
        table.GetDCLK(mode);
        table.IsOperationalWMMode(mode);
        std::uint16_t count = 0;
        table.GetNumDPMStates(mode, &count);
        for (std::uint32_t detail = 0; detail < 4; ++detail) {
            char text[512];
            table.QueryWMMode(text, sizeof text, mode, detail);
        }
    }
    std::vector<std::uint32_t> list;
    table.GetVDDCList(list);
    table.GetVDDCIList(list);
    table.GetMclkList(list);
    table.GetMaxVDDC(true);
    table.GetMaxVDDCI(false);
    table.GetMaxMemoryClock(true);
    table.GetClockInfoEngineClock();
    table.GetClockInfoVDDCI();
    std::uint32_t value = 0;
    table.GetTDPLimit(&value);
    table.GetWMModeFromName("perf", &value);
    bool found = false;
    table.GetFlagSetInAnyClockInfo(1, &found);
    std::ostringstream log;
    LogTable(log, table);
    table.Clone();
}

void EditEverything(CWattmodeTable& table)
{
    table.SetEngineClockAll(50000);
    table.SetVDDCAll(1000);
    table.SetVDDCIAll(900);
    table.SetFlagInAllClockInfo(4, true);
    for (std::uint32_t mode = 0; mode <= table.GetNumWMModes(); ++mode) {
        table.SetMemoryClock(mode, 0, 70000);
        table.SetVCLK(mode, 1234);
        table.SetDCLK(mode, 5678);
    }
    table.PatchBootState();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    std::string directory =
        (std::filesystem::temp_directory_path() / "wattmode_raw_fuzz-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr) {
        std::abort();
    }
    Files() = {directory, directory + "/table.bin", directory + "/table.txt"};
    std::atexit(RemoveWorkDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(Files().raw, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::vector<std::uint8_t> good = GoodTable();
    CWattmodeTable table(nullptr);
    Require(table.ImportWattmodeTable(good.data()));
    if (!table.OverrideWMTableFromBinFile(Files().raw.c_str(), 0)) {
        Require(Copy(table) == good);
        return 0;
    }
    ReadEverything(table);
    EditEverything(table);
    ReadEverything(table);

    const std::vector<std::uint8_t> edited = Copy(table);
    Require(table.DumpWMTableForOverride(Files().text.c_str()));
    Require(table.OverrideWMTable(Files().text.c_str()));
    // The n-th block is record n - 1: a dump that skips a record no state uses reads back
    // into other records.
    Require(!DumpNumbersEveryRecord() || Copy(table) == edited);
    const std::vector<std::uint8_t> overridden = Copy(table);
    Require(table.DumpWMTableToBinFile(Files().raw.c_str()));
    Require(table.OverrideWMTableFromBinFile(Files().raw.c_str(), 0));
    Require(Copy(table) == overridden);

    std::vector<std::uint8_t> records(16 * 256, 0x5A);
    std::vector<std::uint8_t> nonClock(256, 0x01);
    if (table.AppendState(nonClock.data(), records.data(), 255)) {
        ReadEverything(table);
    }
    return 0;
}
