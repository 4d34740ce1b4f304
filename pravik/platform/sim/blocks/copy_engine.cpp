/*
 * Performs a copy inside the command write that starts it. The address registers are plain values
 * in the store; a command with the start bit combines them into 64-bit addresses, and the address
 * map turns those into video-memory positions dword by dword. Since the copy is over when the
 * write returns, the status register can read 0 at any time.
 */
#include "pravik/platform/sim/blocks/copy_engine.h"

#include <utility>

namespace pravik::sim {

CopyEngine::CopyEngine(RegisterStore& store, const Layout& layout, FrameBufferWindow& memory,
                       AddressMap map)
    : m_store(store), m_layout(layout), m_memory(memory), m_map(std::move(map))
{
    Claim(layout.source);
    Claim(layout.destination);
    Claim(layout.command);
    for (const std::optional<std::uint32_t>& offset :
         {layout.status, layout.sourceHigh, layout.destinationHigh}) {
        if (offset.has_value()) {
            Claim(*offset);
        }
    }
}

std::uint32_t CopyEngine::Read(std::uint32_t offset)
{
    // An absent status register is an empty optional, which equals no offset.
    return offset == m_layout.status ? 0 : m_store.Peek(offset);
}

void CopyEngine::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.status) {
        return;
    }
    // Stored before the start bit is tested, so the command register reads back the command even
    // when it starts nothing.
    m_store.Poke(offset, value);
    if (offset == m_layout.command && (value & kStartBit) != 0) {
        Copy(Address(m_layout.source, m_layout.sourceHigh),
             Address(m_layout.destination, m_layout.destinationHigh), value);
    }
}

std::uint64_t CopyEngine::Address(std::uint32_t low, const std::optional<std::uint32_t>& high)
{
    // Only the low 8 bits of the high register count: high 0x01 and low 0x80000000 give
    // 0x180000000.
    const std::uint64_t upper = high.has_value() ? m_store.Peek(*high) & 0xFF : 0;
    return (upper << 32) | m_store.Peek(low);
}

void CopyEngine::Copy(std::uint64_t source, std::uint64_t destination, std::uint32_t command)
{
    const std::uint32_t bytes = command & m_layout.byteCountMask;
    const bool fixedSource = (command & m_layout.fixedSource) != 0;
    const bool fixedDestination = (command & m_layout.fixedDestination) != 0;
    // Only whole dwords move: a count of 10 copies 8 bytes. With m_movesData false the loop is
    // skipped, yet the copy still counts below.
    for (std::uint32_t done = 0; m_movesData && done + 4 <= bytes; done += 4) {
        const std::uint32_t word = SourceDword(fixedSource ? source : source + done,
                                               (command & m_layout.registerSource) != 0);
        // A fixed address stays the same for each dword, so a fixed destination ends up with the
        // last one. Dwords whose destination the map does not know are dropped.
        const std::optional<std::uint64_t> to =
            m_map(fixedDestination ? destination : destination + done);
        if (to.has_value()) {
            m_memory.Poke(*to, word);
        }
    }
    ++m_copies;
}

std::uint32_t CopyEngine::SourceDword(std::uint64_t address, bool registerSource)
{
    if (registerSource) {
        // A register source is a byte offset into the store, cut to 32 bits and aligned down to a
        // dword; the address map is not asked.
        return m_store.Peek(static_cast<std::uint32_t>(address) & ~3u);
    }
    const std::optional<std::uint64_t> from = m_map(address);
    // An unmapped source gives 0, which is still written to the destination.
    return from.has_value() ? m_memory.Peek(*from) : 0;
}

}  // namespace pravik::sim
