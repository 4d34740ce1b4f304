// Feeds bytes as a memory-controller microcode text to its reader; a set it accepts has pairs
// and words, and a refused text leaves the caller's set alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pravik/families/shared/mc_ucode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    McUcodeSet set;
    set.words = {0x5A5A5A5A};
    const McUcodeSet before = set;
    const McUcodeTextResult result =
        ParseMcUcodeText(std::string_view(reinterpret_cast<const char*>(data), size), "", &set);
    if (result.ok ? set.ioDebugPairs.empty() || set.words.empty() : !(set == before)) {
        __builtin_trap();
    }
    return 0;
}
