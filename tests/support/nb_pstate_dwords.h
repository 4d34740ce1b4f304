#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/sim_machine.h"

namespace pravik::test {

// An NB P-state dword of D18F5x160-x16C holding the VID (bits 6:0 at 16:10, bit 7 at 21).
inline std::uint32_t PstateVid(std::uint32_t vid)
{
    return ((vid & 0x7F) << 10) | (((vid >> 7) & 1) << 21);
}

// D18F5 with four NB P-states at the VID, the north bridge in P-state 0 showing it.
inline nlohmann::json NorthbridgeAt(std::uint32_t vid)
{
    nlohmann::json f5 = nlohmann::json::object();
    for (const char* reg : {"0x160", "0x164", "0x168", "0x16C"}) {
        f5[reg] = PstateVid(vid);
    }
    f5["0x174"] = ((vid & 0x7F) << 12) | (((vid >> 7) & 1) << 23);
    return f5;
}

// The writes of the NB P-state control (D18F5x170) in the sim trace from line from on.
inline std::vector<std::uint32_t> NbPstateControlWrites(std::size_t from)
{
    std::vector<std::uint32_t> values;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = from; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        const std::size_t value = line.find("data=0x");
        if (line.find("WRITE") != std::string::npos &&
            line.find("function=0x5") != std::string::npos &&
            line.find("reg=0x170") != std::string::npos && value != std::string::npos) {
            values.push_back(
                static_cast<std::uint32_t>(std::stoul(line.substr(value + 7), nullptr, 16)));
        }
    }
    return values;
}

}  // namespace pravik::test
