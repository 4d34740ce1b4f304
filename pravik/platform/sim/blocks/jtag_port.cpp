/*
 * Plays back scripted replies. Writing the second command word takes the next reply, a write of
 * any register but data restarts the done-bit count, and control bit 0 rewinds the script.
 */
#include "pravik/platform/sim/blocks/jtag_port.h"

#include <utility>

namespace pravik::sim {

JtagPort::JtagPort(const Layout& layout) : m_layout(layout)
{
    Claim(layout.commandFirst);
    Claim(layout.commandSecond);
    Claim(layout.data);
    Claim(layout.control);
}

void JtagPort::ScriptReplies(std::vector<std::uint32_t> replies, std::uint32_t fill)
{
    m_replies = std::move(replies);
    m_fill = fill;
}

std::uint32_t JtagPort::Read(std::uint32_t offset)
{
    if (offset == m_layout.data) {
        // The first m_settleReads reads after a command show the word before it: with 2, the third
        // read is the first to show the new one.
        return m_dataReads++ < m_settleReads ? m_previousData : m_data;
    }
    if (offset == m_layout.control) {
        // Tested before counting: with m_busyReads at 1, the first read after a write shows busy
        // and the second done.
        const bool done = !m_neverDone && m_readsSinceWrite >= m_busyReads;
        ++m_readsSinceWrite;
        return (m_control & ~m_layout.doneBit) | (done ? m_layout.doneBit : 0);
    }
    return offset == m_layout.commandFirst ? m_first : m_second;
}

void JtagPort::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.data) {
        return;
    }
    m_commands.push_back({offset, value});
    m_readsSinceWrite = 0;
    if (offset == m_layout.control) {
        m_control = value;
        if ((value & 1) != 0) {
            // Only the script position rewinds; the data word and the log stay.
            m_sent = 0;
        }
    } else if (offset == m_layout.commandFirst) {
        m_first = value;
    } else {
        m_second = value;
        m_previousData = m_data;
        m_dataReads = 0;
        m_data = m_sent < m_replies.size() ? m_replies[m_sent] : m_fill;
        ++m_sent;
    }
}

}  // namespace pravik::sim
