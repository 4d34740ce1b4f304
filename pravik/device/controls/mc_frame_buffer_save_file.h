#pragma once

#include <cstdint>
#include <functional>

#include "pravik/device/controls/mc_frame_buffer_probe.h"

// The frame-buffer save file of the memory-controller controls, "mcl0ad.txt" in the working
// directory: the first 16 KB of video memory, a dword a line.
inline constexpr char kFrameBufferSaveFile[] = "mcl0ad.txt";
inline constexpr std::uint32_t kFrameBufferSaveDwords = 4096;

// Writes the file whole or not at all; false with an Error line of the control when it cannot.
bool SaveFrameBufferStart(const FrameBufferAccess& memory, const char* control);

// Reads the file (no link, at most the size its lines can have) and checks every line before
// the first dword is written; false with an Error line naming the bad line, memory unchanged.
// A file that cannot be opened also prints "FB save/restore file could not be opened.".
bool RestoreCheckedFrameBufferStart(const FrameBufferAccess& memory, const char* control);

// The save modes of the memory-controller consoles: 0 the first 16 KB to the control's save
// area, 1 back from it, 2 to the file (false when it cannot be written), 3 back from it (false
// for a missing or bad file), any other mode the display controllers' pulse.
struct FrameBufferStartModes {
    std::function<void()> saveToArea;
    std::function<void()> restoreFromArea;
    std::function<void()> pulse;
};
bool SaveRestoreFrameBufferStart(std::int8_t mode, const FrameBufferAccess& memory,
                                 const char* control, const FrameBufferStartModes& modes);
