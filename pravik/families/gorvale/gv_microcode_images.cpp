/*
 * Makes filler images for the RLC and the MC sequencer from a size and a seed, and gives out
 * references to them by chip. The owners are static locals, built at the first request and kept to
 * the end of the program, so the references stay valid.
 */
#include "pravik/families/gorvale/gv_microcode_images.h"

#include <array>
#include <cstddef>
#include <vector>

namespace pravik::gorvale {
namespace {

using pravik::farvale::McUcodeImage;
using pravik::farvale::RLCImage;

constexpr std::size_t kRLCWords = 2048;
constexpr std::array<std::uint32_t, 36> kIoDebugIndices = {
    0x6F, 0x70, 0x71, 0x72, 0x74, 0x75, 0x76, 0x77, 0x79, 0x7A, 0x7C, 0x7D,
    0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x88, 0x89, 0x8B,
    0x8C, 0x8E, 0x8F, 0x90, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9F};

// Words distinct within an image and between the seeds.
std::vector<std::uint32_t> Filler(std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint32_t> words(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The seed fills the top byte. The odd multiplier keeps the low 24 bits distinct for fewer
        // than 2^24 words. Seed 0x41 gives word 1 as 0x410254A0.
        words[i] = seed << 24 | static_cast<std::uint32_t>((i * 0x2545Fu + seed) & 0xFFFFFFu);
    }
    return words;
}

// Members are initialised in the order of declaration, so words must stand before the image made
// from it.
struct OwnedRLC {
    OwnedRLC(std::uint32_t seed, const char* version)
        : words(Filler(kRLCWords, seed)), image{words, version}
    {
    }
    OwnedRLC(const OwnedRLC&) = delete;
    OwnedRLC& operator=(const OwnedRLC&) = delete;
    std::vector<std::uint32_t> words;
    RLCImage image;
};

// The image's spans point into its own pairs and words.
struct OwnedMc {
    OwnedMc(std::size_t wordCount, std::uint32_t seed) : words(Filler(wordCount, seed))
    {
        for (std::size_t i = 0; i < kIoDebugIndices.size(); ++i) {
            pairs.push_back({kIoDebugIndices[i], seed << 16 | static_cast<std::uint32_t>(i + 1)});
        }
        // The spans are taken after the last push_back, since a growing vector may move its
        // storage.
        image = {{}, pairs, words};
    }
    // A copied image would still point into the source's vectors.
    OwnedMc(const OwnedMc&) = delete;
    OwnedMc& operator=(const OwnedMc&) = delete;
    std::vector<McIoDebugPair> pairs;
    std::vector<std::uint32_t> words;
    McUcodeImage image;
};

}  // namespace

const RLCImage& RLCImageOf(Chip chip)
{
    static const std::array<OwnedRLC, 5> kImages = {OwnedRLC{0x41, "#13"}, OwnedRLC{0x42, "#7"},
                                                    OwnedRLC{0x43, "#28"}, OwnedRLC{0x44, "#1"},
                                                    OwnedRLC{0x45, "#2"}};
    // The enum value is the index, so the array must keep the order of Chip.
    return kImages[static_cast<std::size_t>(chip)].image;
}

const McUcodeImage& McUcodeImageOf(Chip chip)
{
    static const OwnedMc kBorrak{7775, 0x51};
    static const OwnedMc kLumet{7775, 0x52};
    static const OwnedMc kOstrel{7875, 0x53};
    static const OwnedMc kQuarnAndZiben{7863, 0x54};
    switch (chip) {
    case Chip::kBorrak:
        return kBorrak.image;
    case Chip::kLumet:
        return kLumet.image;
    case Chip::kOstrel:
        return kOstrel.image;
    default:
        return kQuarnAndZiben.image;
    }
}

}  // namespace pravik::gorvale
