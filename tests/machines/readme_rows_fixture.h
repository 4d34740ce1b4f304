#pragma once

#include <map>
#include <string>

// The README's table of shipped machines: a row "| `machines/<name>.json` | what it simulates |
// state it keeps |" a machine.
namespace pravik::test {

struct ReadmeMachineRow {
    std::string simulates;
    std::string state;
};

// The rows by machine (the reach summary's rows, whose second column is the device list, left
// out).
std::map<std::string, ReadmeMachineRow> ReadmeMachineRows();

}  // namespace pravik::test
