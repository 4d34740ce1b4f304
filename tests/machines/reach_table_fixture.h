#pragma once

#include <filesystem>
#include <map>
#include <string>

// The reach tables of tests/machines/reach/: one file a shipped machine, one row a device and
// read-style export, "device<TAB>export<TAB>result[<TAB>reason]".
namespace pravik::test {

struct ReachRow {
    std::string device;
    std::string exportName;
    // The result and, for a call that did not read, its reason.
    std::string answer;

    std::string Key() const { return device + '\t' + exportName; }
    bool Reads() const { return answer == "0"; }
};

std::filesystem::path ReachTableDir();
std::filesystem::path ReachTableFile(const std::string& machine);
// The rows by key; none for a file that is not there.
std::map<std::string, ReachRow> ReadReachTable(const std::filesystem::path& file);

}  // namespace pravik::test
