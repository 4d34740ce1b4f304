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

bool CSorlenMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t*)
{
    if (const std::optional<bool> result = RunSaveFunction(command)) {
        return *result;
    }
    if (command != 6 || value == nullptr) {
        return false;
    }
    *value = Read(kMcArbDebug) != kAllOnes ? 1 : 0;
    return true;
}

// Commands 3 and 4 clear MC_ARB_DEBUG, 5 sets it to all ones.
void CSorlenMcControl::ChangeArbiterDebug(std::uint32_t command)
{
    Write(kMcArbDebug, command == 5 ? kAllOnes : 0);
}

bool CSorlenMcControl::SaveFrameBuffer()
{
    return SaveFrameBufferStart(FrameBuffer(), "CSorlenMcControl");
}

bool CSorlenMcControl::RestoreFrameBuffer()
{
    return RestoreCheckedFrameBufferStart(FrameBuffer(), "CSorlenMcControl");
}
