// Feeds bytes as the memory-controller controls' frame-buffer save file to both of its readers;
// what they read is written back in the file's format and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_save.h"

namespace {

constexpr std::size_t kLines = 4096;

void CheckRoundTrip(const std::vector<std::uint32_t>& words)
{
    std::vector<std::uint32_t> again;
    if (words.size() > kLines ||
        !ParseFrameBufferSave(FormatFrameBufferSave(words), words.size(), &again) ||
        again != words) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint32_t> words;
    ParseFrameBufferSave(text, kLines, &words);
    CheckRoundTrip(words);
    // Short counts too, so that whole files are reached.
    const std::size_t count = size % 5 == 0 ? kLines : size % 5;
    const std::size_t badLine = ParseWholeFrameBufferSave(text, count, &words);
    if ((badLine == 0) != (words.size() == count) || badLine > count + 1) {
        __builtin_trap();
    }
    if (badLine == 0) {
        std::vector<std::uint32_t> again;
        if (ParseWholeFrameBufferSave(FormatFrameBufferSave(words), count, &again) != 0 ||
            again != words) {
            __builtin_trap();
        }
    }
    return 0;
}
