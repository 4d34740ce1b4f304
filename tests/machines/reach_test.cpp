// The reach of the read-style exports: every one called on every device of every shipped
// machine, each call in a process of its own forked from one started on the machine file, and
// its result compared with the machine's table in tests/machines/reach/<machine>.txt (one row
// per device and export: the result, and for a call that did not read the first Error line it
// wrote). The README's machine summary is generated from those tables. With PRAVIK_REACH_UPDATE
// set, the tests write the tables and the summary instead of comparing them.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/machines/reach_table_fixture.h"
#include "tests/machines/read_calls_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// As for the read-export test: a call spinning on a register that never changes passes this
// long of virtual time within some ten thousand reads.
constexpr unsigned kReadCallGuardSeconds = 60;
// The calls of a machine, all its devices', run in shards of the list, each a test of its own.
// Each call takes a few milliseconds (the fork, the call, the child's end): a machine's calls run
// in this many shards for each device its table lists (one for a machine without a table yet).
constexpr std::size_t kShardsPerDevice = 8;
constexpr const char* kErrorStream = "(Error) ";
constexpr const char* kNoLine = "(no Error line)";
constexpr const char* kSummaryBegin =
    "<!-- reach summary: generated from tests/machines/reach/ -->";
constexpr const char* kSummaryEnd = "<!-- end of reach summary -->";

bool Updating()
{
    const char* update = std::getenv("PRAVIK_REACH_UPDATE");
    return update != nullptr && *update != '\0';
}

std::string TableHeader(const std::string& machine)
{
    return "# The read-style exports on machines/" + machine +
           ".json: device (bus:device.function, id), export,\n"
           "# result (0 read, 1 failed, 3 not supported; an older name that answers its value: "
           "0 when not 0)\n"
           "# and for a call that did not read the first Error line it wrote (or, without one, "
           "why it fails\n"
           "# on every machine). Written by the reach test with PRAVIK_REACH_UPDATE set "
           "(docs/DEVELOPING.md).\n";
}

// Puts the rows into the machine's table under a lock of the file, which the machine's shards
// share; rows of devices and exports no longer there are dropped.
void UpdateTable(const std::string& machine, const std::vector<ReachRow>& rows,
                 const std::vector<std::string>& devices)
{
    const std::filesystem::path file = ReachTableFile(machine);
    std::filesystem::create_directories(file.parent_path());
    const int lock = open(file.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0) << file;
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    std::map<std::string, ReachRow> table = ReadReachTable(file);
    for (const ReachRow& row : rows) {
        table.insert_or_assign(row.Key(), row);
    }
    std::map<std::string, std::size_t> order;
    for (const ReadCall& read : ReadCalls()) {
        order.emplace(read.exportName, order.size());
    }
    std::vector<ReachRow> kept;
    for (const auto& [key, row] : table) {
        if (order.contains(row.exportName) &&
            std::find(devices.begin(), devices.end(), row.device) != devices.end()) {
            kept.push_back(row);
        }
    }
    std::sort(kept.begin(), kept.end(), [&](const ReachRow& a, const ReachRow& b) {
        return std::pair(a.device, order[a.exportName]) < std::pair(b.device, order[b.exportName]);
    });
    std::ofstream out(file, std::ios::trunc);
    out << TableHeader(machine);
    for (const ReachRow& row : kept) {
        out << row.Key() << '\t' << row.answer << '\n';
    }
    out.close();
    flock(lock, LOCK_UN);
    close(lock);
}

std::uint32_t DeviceInfo(DeviceHandle handle, std::uint32_t item)
{
    std::uint32_t value = 0;
    return PRAVIK_GetDeviceInfo(handle, item, &value) == PRAVIK_RESULT_OK ? value : 0xFFFFFFFF;
}

// "bus:device.function 0xid" of the device: the id its function had when it was found (a
// GNB-only device, whose own configuration reads give 0, has its host bridge's).
std::string DeviceLabel(DeviceHandle handle)
{
    std::uint16_t id = 0;
    if (PRAVIK_GetDeviceID(handle, &id) != PRAVIK_RESULT_OK) {
        id = 0xFFFF;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%x:%x.%x 0x%04X", DeviceInfo(handle, PRAVIK_DEVICE_INFO_BUS),
                  DeviceInfo(handle, PRAVIK_DEVICE_INFO_DEVICE),
                  DeviceInfo(handle, PRAVIK_DEVICE_INFO_FUNCTION), unsigned{id});
    return text;
}

// The first Error line written to TOOL.LOG past the given size, without its stamp and stream;
// without one, the reason of an export that fails on every machine.
std::string FirstErrorSince(std::uintmax_t size, const std::string& exportName)
{
    std::ifstream in("TOOL.LOG");
    in.seekg(static_cast<std::streamoff>(size));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find(kErrorStream);
        if (at != std::string::npos) {
            return line.substr(at + std::string(kErrorStream).size());
        }
    }
    const auto listed = FailsOnEveryMachine().find(exportName);
    return listed != FailsOnEveryMachine().end() ? "(no Error line) " + listed->second : kNoLine;
}

std::uintmax_t LogSize()
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size("TOOL.LOG", error);
    return error ? 0 : size;
}

std::string AnswerText(const CallAnswer& answer, std::uintmax_t logSize,
                       const std::string& exportName)
{
    switch (answer.outcome) {
    case CallOutcome::kSucceeded:
        return answer.result == PRAVIK_RESULT_OK
                   ? "0"
                   : std::to_string(answer.result) + '\t' + FirstErrorSince(logSize, exportName);
    case CallOutcome::kDidNotReturn:
        return "no return";
    default:
        return "crash";
    }
}

struct MachineShard {
    std::string machine;
    std::size_t shard;
};

std::size_t ShardsOf(const std::string& machine)
{
    std::set<std::string> devices;
    for (const auto& [key, row] : ReadReachTable(ReachTableFile(machine))) {
        devices.insert(row.device);
    }
    return kShardsPerDevice * std::max<std::size_t>(1, devices.size());
}

std::vector<MachineShard> MachineShards()
{
    std::vector<MachineShard> shards;
    for (const std::string& machine : ShippedMachines()) {
        const std::size_t count = ShardsOf(machine);
        for (std::size_t shard = 0; shard < count; ++shard) {
            shards.push_back({machine, shard});
        }
    }
    return shards;
}

class Reach : public testing::TestWithParam<MachineShard> {};

TEST_P(Reach, EveryDeviceAnswersAsItsTableSays)
{
    const auto& [machine, shard] = GetParam();
    ASSERT_NE(StartOnMachine(machine), 0u) << machine << " starts with a device";
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), PRAVIK_RESULT_OK);
    std::vector<DeviceHandle> handles(count);
    std::vector<std::string> devices;
    for (std::uint32_t index = 0; index < count; ++index) {
        ASSERT_EQ(PRAVIK_GetDevice(index, &handles[index]), PRAVIK_RESULT_OK);
        devices.push_back(DeviceLabel(handles[index]));
    }
    const std::vector<ReadCall> calls = ReadCalls();
    const std::size_t pairs = count * calls.size();
    const std::size_t shards = ShardsOf(machine);
    const std::size_t size = (pairs + shards - 1) / shards;
    const std::map<std::string, ReachRow> table = ReadReachTable(ReachTableFile(machine));
    std::vector<ReachRow> rows;
    for (std::size_t pair = shard * size; pair < std::min(pairs, (shard + 1) * size); ++pair) {
        const std::size_t device = pair / calls.size();
        const ReadCall& read = calls[pair % calls.size()];
        const std::uintmax_t logSize = LogSize();
        const CallAnswer answer =
            AnswerStarted(handles[device], kReadCallGuardSeconds, [&](DeviceHandle handle) {
                Reads storage;
                return read.call(handle, storage);
            });
        EXPECT_EQ(answer.outcome, CallOutcome::kSucceeded)
            << read.exportName << " on " << devices[device] << " returns";
        const ReachRow row{devices[device], read.exportName,
                           AnswerText(answer, logSize, read.exportName)};
        if (!Updating()) {
            const auto expected = table.find(row.Key());
            ASSERT_NE(expected, table.end()) << "no row for " << row.Key() << " in " << machine
                                             << "'s table; it answers " << row.answer;
            EXPECT_EQ(row.answer, expected->second.answer) << row.Key();
        }
        rows.push_back(row);
    }
    if (Updating()) {
        UpdateTable(machine, rows, devices);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, Reach, testing::ValuesIn(MachineShards()), [](const auto& test) {
    return test.param.machine + "_" + std::to_string(test.param.shard);
});

// The group an export's counts go to: the word after PRAVIK_ of the exports named by their
// subsystem, "device" for the other PRAVIK_ exports, "older names" for the rest.
std::string GroupOf(const std::string& exportName)
{
    constexpr std::string_view kPrefix = "PRAVIK_";
    if (!exportName.starts_with(kPrefix)) {
        return "older names";
    }
    const std::size_t end = exportName.find('_', kPrefix.size());
    const std::string word = exportName.substr(kPrefix.size(), end - kPrefix.size());
    const bool subsystem =
        end != std::string::npos && std::none_of(word.begin(), word.end(), [](char c) {
            return std::islower(static_cast<unsigned char>(c)) != 0;
        });
    return subsystem ? word : "device";
}

// A machine's line of the summary: its devices, then per group the exports that read on at
// least one device out of those called.
std::string SummaryLine(const std::string& machine)
{
    std::set<std::string> devices;
    std::map<std::string, std::set<std::string>> called;
    std::map<std::string, std::set<std::string>> read;
    for (const auto& [key, row] : ReadReachTable(ReachTableFile(machine))) {
        devices.insert(row.device);
        called[GroupOf(row.exportName)].insert(row.exportName);
        if (row.answer == "0") {
            read[GroupOf(row.exportName)].insert(row.exportName);
        }
    }
    std::ostringstream line;
    line << "| `machines/" << machine << ".json` |";
    const char* separator = " ";
    for (const std::string& device : devices) {
        line << separator << device;
        separator = ", ";
    }
    line << " |";
    separator = " ";
    for (const auto& [group, names] : called) {
        line << separator << group << ' ' << read[group].size() << '/' << names.size();
        separator = ", ";
    }
    line << " |";
    return line.str();
}

std::string Summary()
{
    std::string text =
        "| Machine file | Devices | Read-style exports that read on a device, of those "
        "called, by group |\n|---|---|---|\n";
    for (const std::string& machine : ShippedMachines()) {
        text += SummaryLine(machine) + '\n';
    }
    return text;
}

// The README's summary is the one the tables give.
TEST(Reach, ReadmeSummaryIsTheTables)
{
    const std::filesystem::path readme = SourceDir() / "README.md";
    std::ifstream in(readme);
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    const std::size_t begin = text.find(kSummaryBegin);
    const std::size_t end = text.find(kSummaryEnd);
    ASSERT_NE(begin, std::string::npos) << "the README marks its summary";
    ASSERT_NE(end, std::string::npos);
    ASSERT_LT(begin, end);
    const std::size_t from = begin + std::string(kSummaryBegin).size() + 1;
    if (Updating()) {
        text.replace(from, end - from, Summary());
        std::ofstream(readme, std::ios::trunc) << text;
        return;
    }
    EXPECT_EQ(text.substr(from, end - from), Summary());
}

// Every shipped machine has its table, every table a machine, and its rows name exports called.
TEST(Reach, EachMachineHasItsTable)
{
    std::set<std::string> called;
    for (const ReadCall& read : ReadCalls()) {
        called.insert(read.exportName);
    }
    std::set<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(ReachTableDir())) {
        tables.insert(entry.path().stem().string());
        for (const auto& [key, row] : ReadReachTable(entry.path())) {
            EXPECT_TRUE(called.contains(row.exportName)) << entry.path() << ": " << key;
        }
    }
    const std::vector<std::string> machines = ShippedMachines();
    EXPECT_EQ(tables, std::set<std::string>(machines.begin(), machines.end()));
}

}  // namespace
}  // namespace pravik::test
