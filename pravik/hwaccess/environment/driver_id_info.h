#pragma once

#include <cstdint>

// What the environment knows of the display driver's view of one device: its display output's
// name, the driver's adapter index, its PCI location, and whether its power-state table came
// from the driver's copy. A record not filled is all zero.
struct sDriverIDInfo {
    char name[32];
    std::uint8_t nameValid;
    std::int32_t index;
    std::uint8_t useIndex;
    std::uint8_t locationValid;
    std::uint32_t bn;
    std::uint32_t dn;
    std::uint32_t fn;
    std::uint8_t tableValid;
};
