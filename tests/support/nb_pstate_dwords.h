#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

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

}  // namespace pravik::test
