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
    Claim(layout.status);
}

std::uint32_t CopyEngine::Read(std::uint32_t offset)
{
    return offset == m_layout.status ? 0 : m_store.Peek(offset);
}

void CopyEngine::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.status) {
        return;
    }
    m_store.Poke(offset, value);
    if (offset == m_layout.command && (value & kStartBit) != 0) {
        Copy(m_store.Peek(m_layout.source), m_store.Peek(m_layout.destination),
             value & kByteCountMask);
    }
}

void CopyEngine::Copy(std::uint32_t source, std::uint32_t destination, std::uint32_t bytes)
{
    for (std::uint32_t done = 0; done + 4 <= bytes; done += 4) {
        const std::optional<std::uint64_t> from = m_map(source + done);
        const std::optional<std::uint64_t> to = m_map(destination + done);
        if (to.has_value()) {
            m_memory.Poke(*to, from.has_value() ? m_memory.Peek(*from) : 0);
        }
    }
    ++m_copies;
}

}  // namespace pravik::sim
