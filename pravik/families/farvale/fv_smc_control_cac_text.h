#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text files that program CAC on Farvale GPUs, parsed whole before anything is written: the
// master file of file names and options, the firmware table file of CAC table words, the input
// files of named values and the mapping files that turn a name into register fields.
namespace fv_cac {

inline constexpr std::size_t kLongestLine = 511;

struct CacSettings {
    std::string hwConfigFile = "cac_config.txt";
    std::string hwMappingFile = "CAC_Hardware_cf.map";
    std::string fwConfigFile = "cactable.txt";
    std::string overrideFile = "CAC_Override_cf.txt";
    std::string overrideMappingFile = "CAC_Override_cf.map";
    bool gpioDebug = false;
    bool overrideOn = false;
    bool overrideClear = false;
    bool tdpClampOn = false;
    bool tdpClampOff = false;
    bool ignoreInvalidEntries = false;
    std::uint8_t collectionMode = 0;  // 0 to 3
};

// Each "KEY value" line of the master file applied to the settings; lines with a missing
// token or one beginning with "#" are passed over, unknown keys ignored.
void ApplyMasterText(std::string_view text, CacSettings* settings);

// "0x", "0b" and "0d" prefixes (either case), else decimal; leading zeros and "_" ignored,
// wrapping at 32 bits; false (value 0) for any other character.
bool ParseNumber(std::string_view text, std::uint32_t* value);

// A word of the firmware table: a value to write, or a word left as it is.
struct TableEntry {
    std::uint32_t value = 0;
    bool skip = false;
};
// The entries of a firmware table file: numbers split at blanks, tabs and ",", "#" to the line
// end a comment, every token after "!SKIP" on its line a skipped word. False with the first
// token that is no number in *badToken.
bool ReadFirmwareTable(std::string_view text, std::vector<TableEntry>* entries,
                       std::string* badToken);

// The lines of a text, without their line ends; false when one is longer than kLongestLine.
bool SplitLines(std::string_view text, std::vector<std::string>* lines);

enum class LineKind { kExpressions = 0, kBadLine = 1, kComment = 2, kEmpty = 3 };
// The register expressions ("REG = 0x56") of an input line "NAME value" by the block of the
// mapping lines headed by NAME: each register line's field [high:low] of the value, or the
// whole value. kBadLine for a missing or bad value, no such block, a block without register
// lines or bit numbers outside 0 <= low <= high <= 31.
LineKind SplitConfigLine(const std::vector<std::string>& mapping, std::string_view line,
                         std::vector<std::string>* expressions);

// The registers the indented lines of a mapping file name, in order.
std::vector<std::string> MappedRegisters(const std::vector<std::string>& mapping);

// The first token of a line at blank, "=", tab, CR and LF, and the rest after it.
std::string_view FirstToken(std::string_view line, std::string_view* rest = nullptr);

}  // namespace fv_cac
