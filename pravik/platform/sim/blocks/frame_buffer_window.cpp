/*
 * Simulates video memory with a sparse map, so only written dwords take up host memory. Register
 * accesses pass through Address and then the same Peek and Poke that tests call. A second map
 * holds stuck dwords, which override the written ones on every read.
 */
#include "pravik/platform/sim/blocks/frame_buffer_window.h"

#include <stdexcept>

namespace pravik::sim {

namespace {

constexpr std::uint64_t kMinimumSize = 0x100000;
constexpr unsigned kUpperShift = 31;

}  // namespace

FrameBufferWindow::FrameBufferWindow(RegisterStore& store, std::uint32_t upperIndex,
                                     std::uint64_t size)
    : m_store(store), m_upperIndex(upperIndex), m_size(size)
{
    Claim(kMemoryBit, 0xFFFFFFFC);
    // The power of two matters because Peek, Poke and Stick wrap addresses with the mask size - 1.
    if (size < kMinimumSize || (size & (size - 1)) != 0) {
        throw std::invalid_argument(
            "frame buffer window: the memory size is no power of two of at least 1 MB");
    }
}

std::uint64_t FrameBufferWindow::Address(std::uint32_t offset)
{
    // Looked up on each access, so a new upper index applies at once: upper 3 with offset
    // 0x80000010 gives 0x180000010.
    const std::uint64_t upper = m_upperIndex == kNoUpperIndex ? 0 : m_store.Peek(m_upperIndex);
    return (upper << kUpperShift) | (offset & ~kMemoryBit);
}

std::uint32_t FrameBufferWindow::Read(std::uint32_t offset)
{
    return Peek(Address(offset));
}

void FrameBufferWindow::Write(std::uint32_t offset, std::uint32_t value)
{
    Poke(Address(offset), value);
}

std::uint32_t FrameBufferWindow::Peek(std::uint64_t address) const
{
    // With 1 MB of memory, address 0x100004 wraps to 4 and so to dword 1; the division drops the
    // two low address bits.
    const std::uint64_t dword = (address & (m_size - 1)) / 4;
    if (const auto stuck = m_stuck.find(dword); stuck != m_stuck.end()) {
        return stuck->second;
    }
    const auto found = m_dwords.find(dword);
    return found == m_dwords.end() ? 0 : found->second;
}

void FrameBufferWindow::Stick(std::uint64_t address, std::uint32_t value)
{
    m_stuck[(address & (m_size - 1)) / 4] = value;
}

void FrameBufferWindow::Poke(std::uint64_t address, std::uint32_t value)
{
    m_dwords[(address & (m_size - 1)) / 4] = value;
}

}  // namespace pravik::sim
