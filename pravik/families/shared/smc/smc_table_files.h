#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The SMC firmware's CAC and DPM2 tables as text: the input files that load them and the dumps
// of what SMC RAM holds (the words as the SMC data register reads them).
namespace smc_tables {

inline constexpr std::size_t kCacWords = 58;
inline constexpr std::size_t kCacMinimumValues = 57;
inline constexpr std::size_t kDpm2Words = 73;
inline constexpr std::size_t kLongestCacLine = 511;
inline constexpr std::size_t kLongestDpm2Piece = 255;

using CacTable = std::array<std::uint32_t, kCacWords>;
using Dpm2Table = std::array<std::uint32_t, kDpm2Words>;

// The values of a "cactable.txt": hexadecimal numbers (an optional "0x" before each)
// separated by ',', blanks and line ends. False with *error for a line longer than
// kLongestCacLine characters, a piece that is no hexadecimal number of 32 bits, or more values
// than the table has words.
bool ReadCacTableText(std::string_view text, std::vector<std::uint32_t>* values,
                      std::string* error);

// The values of a "dpm2table.txt": the text split at ','; a piece that holds "0x" gives the
// hexadecimal number from there on (what follows its digits ignored), the other pieces are
// not read. False with *error for a piece longer than kLongestDpm2Piece characters, a "0x"
// without a number of 32 bits after it, or more values than the table has words.
bool ReadDpm2TableText(std::string_view text, std::vector<std::uint32_t>* values,
                       std::string* error);

// "cactable_dump_raw.log", "cactable_dump.log", "dpm2table_dump_raw.log",
// "dpm2table_dump.log" of the words read, and a line of "smc_ram_dump.log".
// The raw dump holds any number of words.
std::string CacRawDump(std::span<const std::uint32_t> words);
std::string CacDump(const CacTable& words);
std::string Dpm2RawDump(const Dpm2Table& words);
std::string Dpm2Dump(const Dpm2Table& words);
std::string SmcRamDumpLine(std::uint32_t offset, std::uint32_t word);

// The value in at least digits hexadecimal digits, zero-filled, without prefix.
std::string Hex(std::uint32_t value, int digits, bool upper = true);

}  // namespace smc_tables
