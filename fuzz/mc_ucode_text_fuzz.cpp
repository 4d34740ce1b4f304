// Feeds bytes as a memory-controller microcode text to its reader; a set it accepts has pairs
// and words, and a refused text leaves the caller's set (here a Farvale chip's built-in image)
// alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pravik/families/farvale/fv_microcode_images.h"
#include "pravik/families/shared/mc_ucode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const pravik::farvale::McUcodeImage& image =
        pravik::farvale::McUcodeImageOf(pravik::farvale::McUcodeChip::kQuist);
    McUcodeSet set;
    set.ioDebugPairs.assign(image.ioDebugPairs.begin(), image.ioDebugPairs.end());
    set.words.assign(image.words.begin(), image.words.end());
    const McUcodeSet before = set;
    const McUcodeTextResult result =
        ParseMcUcodeText(std::string_view(reinterpret_cast<const char*>(data), size), "", &set);
    if (result.ok ? set.ioDebugPairs.empty() || set.words.empty() : !(set == before)) {
        __builtin_trap();
    }
    return 0;
}
