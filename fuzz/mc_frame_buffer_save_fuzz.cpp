// Feeds bytes as the memory-controller controls' frame-buffer save file ("mcl0ad.txt") to both
// of its readers; what they read is written back in the file's format and read again. The file
// itself goes to the checked restore, alone and as the save modes' load from the file, which
// write every dword of a good file and nothing of a bad one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_save.h"
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/platform/files.h"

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

void CheckRestore(std::string_view text)
{
    std::string error;
    if (!pravik::platform::WriteWholeFile(kFrameBufferSaveFile, std::string(text), &error)) {
        return;
    }
    std::size_t writes = 0;
    const FrameBufferAccess memory{[](std::uint64_t) { return 0u; },
                                   [&writes](std::uint64_t, std::uint32_t) { ++writes; }};
    std::vector<std::uint32_t> words;
    const bool good = ParseWholeFrameBufferSave(text, kLines, &words) == 0;
    if (RestoreCheckedFrameBufferStart(memory, "fuzz") != good || writes != (good ? kLines : 0)) {
        __builtin_trap();
    }
    // Mode 3 reads the file only: no save area, no pulse.
    const auto never = [] { __builtin_trap(); };
    writes = 0;
    if (SaveRestoreFrameBufferStart(3, memory, "fuzz", {never, never, never}) != good ||
        writes != (good ? kLines : 0)) {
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
    CheckRestore(text);
    return 0;
}
