// Feeds bytes as a memory-controller microcode text to its reader; a set it accepts has pairs
// and words, and a refused text leaves the caller's set (here a Farvale chip's built-in image,
// then a Varrow chip's) alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pravik/families/farvale/fv_microcode_images.h"
#include "pravik/families/shared/mc/mc_ucode_text.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"

namespace {

bool ReadKeepsItsPromise(std::string_view text, const pravik::farvale::McUcodeImage& image)
{
    McUcodeSet set;
    set.ioDebugPairs.assign(image.ioDebugPairs.begin(), image.ioDebugPairs.end());
    set.words.assign(image.words.begin(), image.words.end());
    const McUcodeSet before = set;
    const McUcodeTextResult result = ParseMcUcodeText(text, "", &set);
    return result.ok ? !set.ioDebugPairs.empty() && !set.words.empty() : set == before;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ReadKeepsItsPromise(
            text, pravik::farvale::McUcodeImageOf(pravik::farvale::McUcodeChip::kQuist)) ||
        !ReadKeepsItsPromise(text, CVarrowWattmodeControl::BuiltInMcUcode())) {
        __builtin_trap();
    }
    return 0;
}
