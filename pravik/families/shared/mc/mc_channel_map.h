#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_probe.h"

class CGraphicsDevice;
class CMcControl;
class CMcdSelection;

// The channel map of the memory controllers with MC_SHARED_CHMAP at dword 0x801 (the channel
// count's log2 in bits 13:12), MC_SHARED_CHREMAP at 0x802 (channel i's value in bits 3i+2:3i,
// (MCD << 1) | sub-channel) and MC_ARB_BANKMAP at 0x9D7, and the video memory behind the index
// pair 0/1 with the upper index 6.
namespace pravik::mc {

// What a channel text may be: "1", "2", "4" or "8" name a channel count (channelCode 0-3);
// another single character is one channel (entry 0) when singleChannel, else refused; otherwise
// 2, 4, 8 or 16 characters of letter-digit pairs, A-D (either case) and '0' to lastDigit, the
// first digit '0' or '1', all values different.
struct ChannelTextRules {
    char lastDigit;
    bool singleChannel;
};

struct ChannelText {
    bool valid = false;
    int channelCode = -1;
    std::vector<std::uint32_t> entries;
};

ChannelText ParseChannelText(const char* text, const ChannelTextRules& rules);

// 1, 2, 4 or 8.
std::uint32_t ChannelCount(CGraphicsDevice* device);
// Two characters per channel and a NUL; empty with 64-bit channels (MC_ARB_RAMCFG bit 8).
void ChannelMapText(CGraphicsDevice* device, char* text);
// Fills the entries up to eight (each with the smallest value not yet used), writes the bank
// map, channel map and remap for them, then 32-bit channels and the size the geometry gives
// through the control's configuration items 11, 3 and 1.
bool WriteChannelMap(CGraphicsDevice* device, CMcControl& control,
                     std::vector<std::uint32_t> entries);

// A dword of video memory at a byte offset (bits 63:31 signed into the upper index).
std::uint32_t ReadFrameBuffer(CGraphicsDevice* device, std::uint64_t offset);
void WriteFrameBuffer(CGraphicsDevice* device, std::uint64_t offset, std::uint32_t value);
FrameBufferAccess FrameBufferOf(CGraphicsDevice* device);

// The megabytes that answer under the all-MCD selection (given back after), at most
// 2^geometryBits; 0 when the test block fails or when the claim is above maximumMb (0: no
// limit).
std::uint32_t ProbeMemorySize(const CMcdSelection& selection, CGraphicsDevice* device,
                              unsigned geometryBits, std::uint64_t maximumMb);

}  // namespace pravik::mc
