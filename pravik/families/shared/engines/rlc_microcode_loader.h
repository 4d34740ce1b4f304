#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class CGraphicsDevice;

// The RLC microcode load of the Sorlen-generation GPUs and the APUs: the RLC reset, stopped,
// its clocks cleared, the image written through an address and data port and read back, then
// started again on its clocks.
namespace pravik::rlc {

// Where a chip's RLC is reset, stopped, cleared and fed, and where its clock bits lie.
struct Registers {
    std::uint32_t control;
    std::uint32_t reset;
    std::uint32_t resetBit;
    std::uint32_t clockClear;
    // Written 0 before the words, the address register last.
    std::span<const std::uint32_t> cleared;
    std::uint32_t address;
    std::uint32_t data;
    // Logged and cleared once the RLC runs; 0 for none.
    std::uint32_t status;
    std::uint32_t clock = 0x3049;
    // Microseconds waited after the reset is raised and after it is released; 0 for none.
    std::uint32_t resetWait = 0;
};

// The address of the first word read back wrong and its value.
struct Mismatch {
    std::uint32_t offset;
    std::uint32_t read;
};

// A built-in image of count words: the first programWords are the tag with a 24-bit field
// that moves on by step from word to word, the rest zero.
struct BuiltInImage {
    std::uint32_t count;
    std::uint32_t programWords;
    std::uint32_t tag;
    std::uint32_t step;
};
std::vector<std::uint32_t> BuildImage(const BuiltInImage& layout);

// The RLC stopped, its clocks cleared (returned in *clocks), the image written and read back.
std::optional<Mismatch> WriteImage(CGraphicsDevice& device, const Registers& rlc,
                                   std::span<const std::uint32_t> image, std::uint32_t* clocks);

// The RLC running on its clocks again; its status logged to Debug and cleared.
void Start(CGraphicsDevice& device, const Registers& rlc, std::uint32_t clocks);

// A running RLC gets its clocks and, unless forced, stays as it is; else the image (taken only
// then; empty fails) is loaded, read back ("RLC load error!" to Debug and false at the first
// wrong word, the RLC left stopped) and the RLC started.
bool Load(CGraphicsDevice& device, const Registers& rlc,
          const std::function<std::span<const std::uint32_t>()>& image, bool force);

}  // namespace pravik::rlc
