#pragma once

#include <cstdint>

// The northbridge registers a CPU clock change adjusts, in PCI configuration space.
namespace northbridge {

// A dword of function 1 of (bus, devfn), shown for the access by bit 0 of function 0's dword
// 0x4C, which is put back afterwards.
std::uint32_t ReadNBFunction1Register(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg);
void WriteNBFunction1Register(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg,
                              std::uint32_t value);
// An indirect register behind the index/data pair 0xC8/0xCC of bus 0 device 0; the index is
// put back afterwards.
std::uint32_t ReadNBIndexRegister(std::uint32_t index);
void WriteNBIndexRegister(std::uint32_t index, std::uint32_t value);

}  // namespace northbridge
