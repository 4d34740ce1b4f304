#pragma once

#include <cstdint>

class CGraphicsDevice;

// The display stop of the Ravo and Mekko chips around a memory-clock change: the two display
// controllers (6176, 6688) that run are locked and stopped and the line-buffer bits of 192
// cleared; the restart gives back what the stop changed, and only that. The record stays
// until Clear.
class CDisplayPause {
public:
    void Stop(CGraphicsDevice& device);
    void Restart(CGraphicsDevice& device);
    void Clear() { *this = CDisplayPause{}; }

private:
    bool m_firstRunning = false;
    bool m_secondRunning = false;
    bool m_lineBufferBitsSet = false;
    std::uint32_t m_lineBufferBits = 0;
};
