#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The memory-size probe of the memory-controller controls, over a control's own frame-buffer
// access (byte addresses). Every dword it writes is given back its content afterwards.
struct FrameBufferAccess {
    std::function<std::uint32_t(std::uint64_t address)> read;
    std::function<void(std::uint64_t address, std::uint32_t value)> write;
};

// True when every dword of the 64 KB test block at 0x10000 reads back its own offset.
bool FrameBufferTestBlockHolds(const FrameBufferAccess& memory);

// True when every dword of the test block holds 0x55555555 where address bit 2 is set and
// 0xAAAAAAAA where it is clear.
bool FrameBufferPatternBlockHolds(const FrameBufferAccess& memory);

// The megabytes, of the claimed ones, that answer: a marker 256 bytes below the top of every
// megabyte (the first one's too, so that memory which aliases above its size overwrites the
// markers beyond it); the size is the last megabyte whose marker held, at least 1.
std::uint32_t AnsweringMegabytes(const FrameBufferAccess& memory, std::uint64_t claimedMb);

// A copy of a range of video memory, read in chunks of 1 MB so that a large range needs no one
// block of memory.
class CFrameBufferCopy {
public:
    // The dwords from begin below end; false, with nothing kept, when the memory for a chunk
    // cannot be had.
    bool Take(const FrameBufferAccess& memory, std::uint64_t begin, std::uint64_t end);
    // Every dword written back in the order it was read; nothing after a failed Take.
    void GiveBack(const FrameBufferAccess& memory) const;

private:
    std::uint64_t m_begin = 0;
    std::vector<std::vector<std::uint32_t>> m_chunks;
};
