#include "pravik/families/farvale/fv_microcode_images.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pravik::farvale {
namespace {

constexpr std::array<std::uint32_t, 4> kRLCHead = {0x20380010, 0x23B80000, 0xCF800012, 0xCC000085};
constexpr std::array<std::uint32_t, 4> kMcHead = {0x0003E8E0, 0x0002BE01, 0x00000214, 0x0003FF00};
constexpr std::array<std::uint32_t, 4> kMcTail = {0x0003F042, 0x000368B4, 0x000368B9, 0x0003EC00};

// The head, a filler the seed tells apart, the tail.
std::vector<std::uint32_t> Placeholder(std::size_t size, std::span<const std::uint32_t> head,
                                       std::span<const std::uint32_t> tail, std::uint32_t seed)
{
    std::vector<std::uint32_t> words(size);
    for (std::size_t i = 0; i < size; ++i) {
        words[i] = seed << 24 | static_cast<std::uint32_t>(i * 0x9E37u & 0xFFFFFFu);
    }
    std::copy(head.begin(), head.end(), words.begin());
    std::copy(tail.begin(), tail.end(), words.end() - static_cast<std::ptrdiff_t>(tail.size()));
    return words;
}

constexpr std::array<std::uint32_t, 1> kRLCTail = {0};

// The pairs every chip's image shares, then the chip's last pair (0x9F).
constexpr McIoDebugPair kSharedPairs[] = {
    {0x77, 0xFF010100}, {0x78, 0},          {0x79, 0x1434},     {0x7A, 0xCC08EC08},
    {0x7B, 0x40000},    {0x7C, 0x80C0},     {0x7D, 0x9000000},  {0x7E, 0x210404},
    {0x81, 0x8A8E800},  {0x82, 0x30444},    {0x83, 0},          {0x85, 1},
    {0x86, 2},          {0x87, 0x48490000}, {0x88, 0x20244647}, {0x89, 5},
    {0x8B, 0x66030000}, {0x8C, 0x6603},     {0x8D, 0x100},      {0x8F, 0x1C0A},
    {0x90, 0xFF000001}, {0x94, 0x101101},   {0x95, 0xFFF},      {0x96, 0x116FFF},
    {0x97, 0x60010000}, {0x98, 0x10010000}, {0x99, 0x6000},     {0x9A, 0x1000}};

std::vector<McIoDebugPair> Pairs(bool revision58, std::uint32_t last)
{
    std::vector<McIoDebugPair> pairs;
    if (revision58) {
        pairs.push_back({0x76, 1});
    }
    pairs.insert(pairs.end(), std::begin(kSharedPairs), std::end(kSharedPairs));
    pairs.push_back({0x9F, last});
    return pairs;
}

// An image whose spans point into its own pairs.
class McImage {
public:
    McImage(std::vector<McIoDebugPair> pairs, const std::vector<std::uint32_t>& words)
        : m_pairs(std::move(pairs)), m_image{{}, m_pairs, words}
    {
    }
    McImage(const McImage&) = delete;
    McImage& operator=(const McImage&) = delete;

    const McUcodeImage& Image() const { return m_image; }

private:
    std::vector<McIoDebugPair> m_pairs;
    McUcodeImage m_image;
};

}  // namespace

const RLCImage& AmbrelRLCImage()
{
    static const std::vector<std::uint32_t> words = Placeholder(768, kRLCHead, kRLCTail, 0x31);
    static const RLCImage image = {words, "#31"};
    return image;
}

const RLCImage& MorvaneRLCImage()
{
    static const std::vector<std::uint32_t> words = Placeholder(1024, kRLCHead, kRLCTail, 0x32);
    static const RLCImage image = {words, "f32_rlc.data.temp.uc#2"};
    return image;
}

const McUcodeImage& McUcodeImageOf(McUcodeChip chip)
{
    static const std::vector<std::uint32_t> ambrelWords = Placeholder(6024, kMcHead, kMcTail, 0x24);
    static const std::vector<std::uint32_t> revision58Words =
        Placeholder(6036, kMcHead, kMcTail, 0x36);
    static const std::vector<std::uint32_t> morvaneWords =
        Placeholder(6037, kMcHead, kMcTail, 0x37);
    static const McImage images[] = {{Pairs(true, 0x946D00), revision58Words},
                                     {Pairs(false, 0x946A00), ambrelWords},
                                     {Pairs(false, 0x936A00), ambrelWords},
                                     {Pairs(false, 0x916A00), ambrelWords},
                                     {Pairs(false, 0x976B00), morvaneWords}};
    return images[static_cast<std::size_t>(chip)].Image();
}

}  // namespace pravik::farvale
