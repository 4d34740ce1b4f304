/*
 * Dispatches a numeric function code to a register field read, a frame buffer operation or a
 * callback of the host. RunMiscFunction searches the host's status fields first and then its own
 * switch. Scrambling changes and pattern tests are bracketed by a save and a load of the frame
 * buffer's start, and the host's guard flag decides whether a failed save stops them.
 */
#include "pravik/families/shared/mc/mc_misc_functions.h"

#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_frame_buffer_stress.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

// The displays are pulsed before the restore, so pulseDisplays must be set for each function that
// loads.
bool LoadFrameBufferStart(const MiscFunctionHost& host)
{
    host.pulseDisplays();
    return RestoreCheckedFrameBufferStart(host.frameBuffer, host.control);
}

// Unguarded, the load after the change reports nothing.
bool ChangeScrambling(const MiscFunctionHost& host, std::uint32_t set, std::uint32_t clear)
{
    if (!SaveFrameBufferStart(host.frameBuffer, host.control) &&
        (host.guardVideoMemory || host.scramblingNeedsSave)) {
        return false;
    }
    // Bits are cleared before others are set, and the rest of the register is kept. Function 4
    // turns low bits 5 into 1, while function 5 clears bit 0 and leaves bit 2 alone.
    host.port.ToolWrite(kMcArbMisc2, (host.port.ToolRead(kMcArbMisc2) & ~clear) | set);
    return LoadFrameBufferStart(host) || !host.guardVideoMemory;
}

bool RunPatternTest(const MiscFunctionHost& host, std::uint32_t mode, std::uint32_t passes)
{
    host.enableDisplays(false);
    SaveFrameBufferStart(host.frameBuffer, host.control);
    CFrameBufferCopy region;
    const bool kept =
        !host.guardVideoMemory || region.Take(host.frameBuffer, 0, kStressRegionBytes);
    // A region that could not be kept skips the stress, but the load and the display restart below
    // still run, so the screen comes back either way.
    if (kept) {
        StressFrameBuffer(host.frameBuffer, mode, passes);
        region.GiveBack(host.frameBuffer);
    }
    LoadFrameBufferStart(host);
    host.enableDisplays(true);
    return kept;
}

}  // namespace

bool RunMiscFunction(const MiscFunctionHost& host, std::uint32_t code, std::uint32_t* value,
                     const char* text)
{
    const auto answer = [value](std::uint32_t field) {
        if (value == nullptr) {
            return false;
        }
        *value = field;
        return true;
    };
    // A status field whose code equals one in the switch takes precedence over it. The register is
    // read even when value is null; the answer is then false.
    for (const MiscFieldRead& field : host.statusFields) {
        if (field.code == code) {
            return answer((host.port.ToolRead(field.reg) >> field.shift) & field.mask);
        }
    }
    switch (code) {
    case 1:
        return SaveFrameBufferStart(host.frameBuffer, host.control);
    case 2:
        return LoadFrameBufferStart(host);
    case 3:
        return ChangeScrambling(host, 5, 0);
    case 4:
        return ChangeScrambling(host, 1, 4);
    case 5:
        return ChangeScrambling(host, 0, 1);
    case 7:
        return host.faStatus && host.faStatus();
    case 8:
        return host.tuningMenu && host.tuningMenu(text);
    case 9:
    case 10:
        // Here value is an input, the number of passes, and is not written back.
        return value != nullptr && RunPatternTest(host, code == 9 ? 0 : 1, *value);
    case 14:
        host.pulseDisplays();
        return true;
    case 20:
        return host.configurationField && value != nullptr && answer(host.configurationField());
    default:
        return false;
    }
}

}  // namespace pravik::mc
