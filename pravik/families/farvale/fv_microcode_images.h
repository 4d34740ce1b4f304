#pragma once

#include <cstdint>
#include <span>

#include "pravik/families/shared/mc/mc_ucode_text.h"

// The microcode images built into the Farvale Wattmode control. The real RLC and MC sequencer
// microcode is not part of this library: the images are placeholders of the real ones' sizes
// whose first and last words are the real ones'.
namespace pravik::farvale {

struct RLCImage {
    std::span<const std::uint32_t> words;
    const char* version;
};

// 768 words, for every Farvale chip but Morvane.
const RLCImage& AmbrelRLCImage();
// 1024 words, for Morvane.
const RLCImage& MorvaneRLCImage();

// An MC sequencer image: configuration patches (none built in), IO-debug pairs, the words.
struct McUcodeImage {
    std::span<const McConfigEntry> configEntries;
    std::span<const McIoDebugPair> ioDebugPairs;
    std::span<const std::uint32_t> words;
};

enum class McUcodeChip { kRevision58, kQuist, kFelvo, kNambre, kMorvane };

const McUcodeImage& McUcodeImageOf(McUcodeChip chip);

}  // namespace pravik::farvale
