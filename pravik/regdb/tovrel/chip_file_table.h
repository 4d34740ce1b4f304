#pragma once

#include <cstdint>

// The Tovrel file of an ASIC code, or null for a code without one.
const char* ChipFileNameOfAsicCode(std::uint32_t asicCode);
