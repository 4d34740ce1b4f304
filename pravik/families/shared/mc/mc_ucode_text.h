#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The memory controller's sequencer microcode set: register pairs written through the
// IO-debug index/data registers, patches of IO-debug registers chosen by the highest memory
// clock, and the microcode words.
struct McIoDebugPair {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
    bool operator==(const McIoDebugPair&) const = default;
};

struct McConfigEntry {
    std::uint32_t index = 0;
    std::uint32_t keepMask = 0;
    std::uint32_t belowThreshold = 0;
    std::uint32_t atOrAboveThreshold = 0;
    bool operator==(const McConfigEntry&) const = default;
};

struct McUcodeSet {
    std::uint32_t threshold = 0;  // memory clock, 10 kHz units; 0 when the file gives none
    std::vector<McConfigEntry> configEntries;
    std::vector<McIoDebugPair> ioDebugPairs;
    std::vector<std::uint32_t> words;
    bool operator==(const McUcodeSet&) const = default;
};

// The outcome of reading a microcode text.
struct McUcodeTextResult {
    bool ok = false;
    // Error lines of the reader's findings, each after the caller's prefix, in order (also those
    // that do not refuse the text).
    std::vector<std::string> errors;
};

// Reads a microcode text in C-header form: "MC_ME_VERSION" (required), "DPM_THRESHOLD",
// "MC_CONFIG_SIZE", "MC_REG_IODEBUG_SIZE" and "MC_ME_UCODE_SIZE", each followed by a decimal
// number alone on the rest of its line, and the arrays "aMC_REG_IODEBUG", "aMC_ME_UCODE",
// "aMC_CONFIG_ARRAY": '{', "0x" values of at most eight hexadecimal digits separated by ',', '}'.
// An array must hold at least its declared number of items (values beyond it are not used). A
// missing threshold or configuration part leaves it empty with an error line; a size that is
// no plain number, a value too wide, an array shorter than its size or a missing required
// part refuses the text. A size of 0 pairs or words refuses it without an error line.
McUcodeTextResult ParseMcUcodeText(std::string_view text, std::string_view errorPrefix,
                                   McUcodeSet* set);
