#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The frame-buffer save file of the memory-controller controls ("mcl0ad.txt"): one dword a
// line in lower-case hexadecimal without prefix or leading zeros.
std::string FormatFrameBufferSave(const std::vector<std::uint32_t>& words);

// Up to count dwords, a line each (blanks before the number skipped, an optional 0x, what
// follows the number ignored). False at the first line that is missing or holds no dword;
// the words before it are kept.
bool ParseFrameBufferSave(std::string_view text, std::size_t count,
                          std::vector<std::uint32_t>* words);

// A whole save file of exactly count lines, each one to eight hexadecimal digits and its line
// end ("\n" or "\r\n"; the last line may lack it). 0 with the words, else the number of the
// first line (from 1) that is malformed, missing or one too many; words is then empty.
std::size_t ParseWholeFrameBufferSave(std::string_view text, std::size_t count,
                                      std::vector<std::uint32_t>* words);

// The most bytes a save file of count lines can hold.
constexpr std::uint64_t FrameBufferSaveSizeLimit(std::size_t count)
{
    return std::uint64_t{count} * 10;
}
