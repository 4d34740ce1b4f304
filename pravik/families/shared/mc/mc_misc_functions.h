#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_tool_port.h"

// The miscellaneous functions of the memory-controller consoles with up to six MCDs: the frame
// buffer's start to and from "mcl0ad.txt" (1 and 2, the load after the display pulse),
// scrambling on, on without address bits and off (3 to 5, between a save and a load), its state
// (6), the FA status (7), the tuning menu (8), the pattern tests (9 and 10, with the displays
// stopped and the frame buffer's start kept), single status fields (11 to 13, 15 to 18), the
// display pulse (14) and the configuration field (20).
namespace pravik::mc {

// A status function that reads one register field: (register >> shift) & mask.
struct MiscFieldRead {
    std::uint32_t code;
    std::uint32_t reg;
    unsigned shift;
    std::uint32_t mask;
};

inline constexpr MiscFieldRead kMiscStatusFields[] = {
    {6, 0x9D5, 0, 1},  {11, 0x325, 3, 3},    {12, 0x325, 0, 1}, {13, 0xD43, 16, 1},
    {15, 0xA80, 5, 1}, {16, 0xACE, 12, 0xF}, {17, 0x9EB, 0, 1}, {18, 0x16D0, 31, 1},
};

struct MiscFunctionHost {
    CMcToolPort& port;
    FrameBufferAccess frameBuffer;
    // The control's name in Error lines.
    const char* control;
    std::function<void()> pulseDisplays;
    std::function<void(bool enable)> enableDisplays;
    // None: the function is not there (false).
    std::function<bool()> faStatus;
    std::function<bool(const char* program)> tuningMenu;
    std::function<std::uint32_t()> configurationField;
    // The video memory guarded: the pattern tests keep the whole region they write, not only
    // the frame buffer's start, and run nothing when it cannot be kept; scrambling changes
    // nothing when the save fails and answers a failed load. Both false then.
    bool guardVideoMemory = false;
    // The status functions there are.
    std::span<const MiscFieldRead> statusFields = kMiscStatusFields;
    // Unguarded, scrambling still changes nothing when the save fails (false then); a failed
    // load is not answered.
    bool scramblingNeedsSave = false;
};

// False for a function not listed or one without its host part, and for a value it needs that
// is missing.
bool RunMiscFunction(const MiscFunctionHost& host, std::uint32_t code, std::uint32_t* value,
                     const char* text);

}  // namespace pravik::mc
