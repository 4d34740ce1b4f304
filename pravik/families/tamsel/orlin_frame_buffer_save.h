#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The frame-buffer save file of the memory-controller control ("mcl0ad.txt"): one dword a
// line in lower-case hexadecimal without prefix or leading zeros.
std::string FormatFrameBufferSave(const std::vector<std::uint32_t>& words);

// Up to count dwords, a line each (blanks before the number skipped, an optional 0x, what
// follows the number ignored). False at the first line that is missing or holds no dword;
// the words before it are kept.
bool ParseFrameBufferSave(std::string_view text, std::size_t count,
                          std::vector<std::uint32_t>* words);
