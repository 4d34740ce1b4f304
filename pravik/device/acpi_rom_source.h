#pragma once

#include <cstdint>

// The video BIOS images that the system firmware hands out through its ACPI video-ROM method.
// They are read once, on first use (CACPIRomMethod).

// Number of images the method holds.
std::uint32_t GetACPIRomImageCount();

// Copies image index into buffer, at most size bytes; the bytes copied, 0 for none. May throw
// std::exception when the method fails.
std::uint32_t ReadACPIRomImage(std::uint8_t* buffer, std::uint32_t size, std::uint32_t index);
