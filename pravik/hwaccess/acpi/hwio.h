#pragma once

#include <cstdint>

// The ACPI OS layer's hardware back ends: configuration space, physical memory and mappings
// through the hardware service's access objects, each access logged to the Debug stream. A
// read whose access fails returns all ones.

std::uint8_t HwioPciRead8(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg);
std::uint16_t HwioPciRead16(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg);
std::uint32_t HwioPciRead32(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint16_t reg);

std::uint8_t HwioMemRead8(std::uint32_t addressLow, std::uint32_t addressHigh);
std::uint16_t HwioMemRead16(std::uint32_t addressLow, std::uint32_t addressHigh);
std::uint32_t HwioMemRead32(std::uint32_t addressLow, std::uint32_t addressHigh);
void HwioMemWrite8(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint8_t value);
void HwioMemWrite16(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint16_t value);
void HwioMemWrite32(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t value);

// Maps the range and records the mapping; false (and *mapped 0) when it cannot be mapped.
bool HwioMapMemory(std::uint32_t addressLow, std::uint32_t addressHigh, std::uint32_t size, std::uint64_t* mapped);
// Unmaps a range that HwioMapMemory mapped; false for an address it did not map.
bool HwioUnmapMemory(std::uint64_t mapped);
