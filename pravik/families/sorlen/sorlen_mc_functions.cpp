// The Jostra memory controller's numbered functions: the frame-buffer save file ("mcl0ad.txt")
// and the MC_ARB_DEBUG changes made between a save and a restore. The restore checks the whole
// file before it writes.
#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"

using namespace sorlen_mc;

namespace {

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

bool CSorlenMcControl::SaveFrameBuffer()
{
    return SaveFrameBufferStart(FrameBuffer(), "CSorlenMcControl");
}

bool CSorlenMcControl::RestoreFrameBuffer()
{
    return RestoreCheckedFrameBufferStart(FrameBuffer(), "CSorlenMcControl");
}
