// The README's table of shipped machines says what the reach tables show of each machine: the
// devices it names are the machine's devices (their ids, where it gives one their place on the
// bus, and how many there are).
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/machines/reach_table_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// The README's rows "| `machines/<name>.json` | what it simulates | state |", by machine (the
// reach summary's rows, whose second column is the device list, left out).
std::map<std::string, std::string> ReadmeMachineRows()
{
    std::ifstream in(SourceDir() / "README.md");
    const std::regex row(R"(^\| `machines/([a-z0-9_]+)\.json` \| (.*) \| [^|]* \|$)");
    std::map<std::string, std::string> rows;
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_match(line, match, row) &&
            !std::isdigit(static_cast<unsigned char>(match[2].str().front()))) {
            rows.emplace(match[1], match[2]);
        }
    }
    return rows;
}

struct Devices {
    std::set<std::string> ids;
    std::set<std::string> places;
    std::size_t count = 0;
};

// "bus:device.function 0xID" of each device in the machine's reach table.
Devices TableDevices(const std::string& machine)
{
    std::set<std::string> labels;
    for (const auto& [key, row] : ReadReachTable(ReachTableFile(machine))) {
        labels.insert(row.device);
    }
    Devices devices;
    for (const std::string& label : labels) {
        const std::size_t space = label.find(' ');
        devices.places.insert(label.substr(0, space));
        devices.ids.insert(label.substr(space + 1));
    }
    devices.count = labels.size();
    return devices;
}

// How many GPUs or APUs the text says the machine has ("two Farvale GPUs"); 0 where it does not
// count them.
std::size_t CountSaid(const std::string& text)
{
    static const std::map<std::string, std::size_t> kWords = {
        {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5}, {"six", 6}};
    static const std::regex counted(R"(^(two|three|four|five|six) ([A-Z][a-z]+ )*(GPU|APU)s\b)");
    std::smatch match;
    return std::regex_search(text, match, counted) ? kWords.at(match[1]) : 0;
}

TEST(ReadmeMachines, EachRowNamesTheMachinesDevices)
{
    const auto rows = ReadmeMachineRows();
    const std::regex place(R"(\bat (\d+:\d+\.\d+))");
    for (const std::string& machine : ShippedMachines()) {
        const auto row = rows.find(machine);
        ASSERT_NE(row, rows.end()) << "the README has a row for machines/" << machine << ".json";
        const std::string& text = row->second;
        const Devices devices = TableDevices(machine);
        ASSERT_GT(devices.count, 0u) << machine;
        for (const std::string& id : devices.ids) {
            EXPECT_NE(text.find(id), std::string::npos)
                << machine << ": the README names device " << id;
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
             it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(devices.places.contains((*it)[1]))
                << machine << ": the README places a device at " << (*it)[1];
        }
        if (const std::size_t said = CountSaid(text); said != 0) {
            EXPECT_EQ(said, devices.count) << machine << ": " << text;
        }
    }
    EXPECT_EQ(rows.size(), ShippedMachines().size()) << "a row for each machine file, no more";
}

}  // namespace
}  // namespace pravik::test
