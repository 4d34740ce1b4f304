// Feeds bytes as the memory-controller control's frame-buffer save file to its reader; what it
// reads is written back in the file's format and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pravik/families/tamsel/orlin_frame_buffer_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint32_t> words;
    ParseFrameBufferSave(std::string_view(reinterpret_cast<const char*>(data), size), 4096, &words);
    std::vector<std::uint32_t> again;
    if (words.size() > 4096 ||
        !ParseFrameBufferSave(FormatFrameBufferSave(words), words.size(), &again) ||
        again != words) {
        __builtin_trap();
    }
    return 0;
}
