#include "pravik/device/controls/mc_frame_buffer_save_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/mc_frame_buffer_save.h"
#include "pravik/platform/files.h"

bool SaveFrameBufferStart(const FrameBufferAccess& memory, const char* control)
{
    std::vector<std::uint32_t> words(kFrameBufferSaveDwords);
    for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
        words[i] = memory.read(4 * i);
    }
    std::string error;
    if (!pravik::platform::WriteWholeFile(kFrameBufferSaveFile, FormatFrameBufferSave(words),
                                          &error)) {
        Error() << control << " - cannot write " << kFrameBufferSaveFile << " : " << error
                << std::endl;
        return false;
    }
    return true;
}

bool RestoreCheckedFrameBufferStart(const FrameBufferAccess& memory, const char* control)
{
    std::string content;
    std::string error;
    if (!pravik::platform::ReadWholeFileRefusingLinks(
            kFrameBufferSaveFile, FrameBufferSaveSizeLimit(kFrameBufferSaveDwords), &content,
            &error)) {
        std::printf("FB save/restore file could not be opened.\n");
        std::fflush(stdout);
        Error() << control << " - " << error << std::endl;
        return false;
    }
    std::vector<std::uint32_t> words;
    if (const std::size_t line = ParseWholeFrameBufferSave(content, kFrameBufferSaveDwords, &words);
        line != 0) {
        Error() << control << " - " << kFrameBufferSaveFile << " line " << line
                << (line > kFrameBufferSaveDwords ? " is one too many" : " holds no dword")
                << ", nothing restored" << std::endl;
        return false;
    }
    for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
        memory.write(4 * i, words[i]);
    }
    return true;
}

bool SaveRestoreFrameBufferStart(std::int8_t mode, const FrameBufferAccess& memory,
                                 const char* control, const FrameBufferStartModes& modes)
{
    switch (mode) {
    case 0:
        modes.saveToArea();
        return true;
    case 1:
        modes.restoreFromArea();
        return true;
    case 2:
        return SaveFrameBufferStart(memory, control);
    case 3:
        return RestoreCheckedFrameBufferStart(memory, control);
    default:
        modes.pulse();
        return true;
    }
}
