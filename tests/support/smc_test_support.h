#pragma once

#include <cstdint>
#include <string>

#include "pravik/frame/pravik_types.h"

// What the SMC tests of the Tamsel and Farvale families share: the history exports with their
// results checked, and a chip file of CAC weight registers for the register expressions.
namespace pravik::test {

// PRAVIK_SMC_UpdateDPMCACHistory with the flags; its overflow result.
std::uint32_t UpdateSmcHistory(DeviceHandle handle, std::uint32_t flags = 0);
std::uint32_t CacHistoryEntries(DeviceHandle handle);
std::uint32_t DpmHistoryEntries(DeviceHandle handle);

// Installs "chips/<file>" with the registers CAC_WEIGHT_0 (0xC000: WEIGHT_A 15:0, WEIGHT_B
// 31:16) and CAC_WEIGHT_1 (0xC004: WEIGHT_C 31:0) and points TOVRELPATH at it.
void InstallCacWeightChip(const std::string& file);

}  // namespace pravik::test
