// The Jostra memory controller's numbered functions: the frame-buffer save file ("mcl0ad.txt")
// and the MC_ARB_DEBUG changes made between a save and a restore.
#include <cstdio>
#include <string>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_save.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/platform/files.h"

using namespace sorlen_mc;

namespace {

const char kSaveFile[] = "mcl0ad.txt";
constexpr std::uint32_t kSavedDwords = 4096;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;

}  // namespace

// A save that fails makes commands 3 to 5 fail before MC_ARB_DEBUG changes.
bool CSorlenMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t*)
{
    switch (command) {
    case 1:
        return SaveFrameBuffer();
    case 2:
        return RestoreFrameBuffer();
    case 3:
    case 4:
    case 5:
        if (!SaveFrameBuffer()) {
            return false;
        }
        Write(kArbDebug, command == 5 ? kAllOnes : 0);
        RestoreFrameBuffer();
        return true;
    case 6:
        if (value == nullptr) {
            return false;
        }
        *value = Read(kArbDebug) != kAllOnes ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// The file is written whole or not at all; a save that fails is an Error line and false.
bool CSorlenMcControl::SaveFrameBuffer()
{
    std::vector<std::uint32_t> words(kSavedDwords);
    for (std::uint32_t i = 0; i < kSavedDwords; ++i) {
        words[i] = ReadIndirectReg(4 * i, 0);
    }
    std::string error;
    if (!pravik::platform::WriteWholeFile(kSaveFile, FormatFrameBufferSave(words), &error)) {
        CToolLog::Instance()->Error << "CSorlenMcControl - cannot write " << kSaveFile << " : "
                                    << error << std::endl;
        return false;
    }
    return true;
}

// The whole file is read and checked before the first dword is written: a link at the name, a
// file larger than 4096 lines can be, or a line that is missing, one too many or no dword of
// one to eight hexadecimal digits leaves the frame buffer as it was.
bool CSorlenMcControl::RestoreFrameBuffer()
{
    std::string content;
    std::string error;
    if (!pravik::platform::ReadWholeFileRefusingLinks(
            kSaveFile, FrameBufferSaveSizeLimit(kSavedDwords), &content, &error)) {
        std::printf("FB save/restore file could not be opened.\n");
        std::fflush(stdout);
        CToolLog::Instance()->Error << "CSorlenMcControl - " << error << std::endl;
        return false;
    }
    std::vector<std::uint32_t> words;
    if (const std::size_t line = ParseWholeFrameBufferSave(content, kSavedDwords, &words);
        line != 0) {
        CToolLog::Instance()->Error << "CSorlenMcControl - " << kSaveFile << " line " << line
                                    << (line > kSavedDwords ? " is one too many"
                                                            : " holds no dword")
                                    << ", nothing restored" << std::endl;
        return false;
    }
    for (std::uint32_t i = 0; i < kSavedDwords; ++i) {
        WriteIndirectReg(4 * i, 0, words[i]);
    }
    return true;
}
