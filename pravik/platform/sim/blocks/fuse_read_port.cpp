/*
 * Completes a fuse read within the control write itself: Write latches the data word and the done
 * state, and Read reports them afterwards. Control and status values live in the store, with the
 * done bit laid over the status on reading.
 */
#include "pravik/platform/sim/blocks/fuse_read_port.h"

#include <utility>

namespace pravik::sim {

FuseReadPort::FuseReadPort(RegisterStore& store, Layout layout, std::vector<std::uint32_t> words)
    : m_store(store), m_layout(std::move(layout)), m_words(std::move(words))
{
    Claim(m_layout.control);
    Claim(m_layout.status);
    Claim(m_layout.data);
}

std::uint32_t FuseReadPort::Read(std::uint32_t offset)
{
    if (offset == m_layout.data) {
        return m_data;
    }
    const std::uint32_t value = m_store.Peek(offset);
    if (offset == m_layout.status) {
        // The fault hides only the done bit; the data register still gets its word.
        return m_done && !m_never ? value | m_layout.doneBit : value & ~m_layout.doneBit;
    }
    return value;
}

void FuseReadPort::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.data) {
        return;
    }
    m_store.Poke(offset, value);
    if (offset != m_layout.control) {
        return;
    }
    m_done = (value & m_layout.startBit) != 0;
    if (!m_done) {
        return;
    }
    // Stays 0 if no select matches or the word is past the end; of several matching selects, the
    // last in the layout wins.
    m_data = 0;
    for (const Select& select : m_layout.selects) {
        if ((value & select.bit) != 0 && select.word < m_words.size()) {
            m_data = m_words[select.word];
        }
    }
}

}  // namespace pravik::sim
