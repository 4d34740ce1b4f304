#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A test-access (JTAG) command port: a command is written as two words, the second of which
// sends it; the data register shows what the last command shifted out, the same word on every
// read until the next command; a control and status register holds what was written to it and
// a done bit that follows every write of the port after a number of reads; the command
// registers read back their words. A write of the
// control register with bit 0 set starts a new sequence of commands.
//
// What the commands shift out is scripted: the k-th command of a sequence (counting from 0)
// shows reply k, a command past the script's end the fill word. Every write of the port's
// registers goes into its command log, in order. Fault knob: never done.
class JtagPort : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t commandFirst;  // byte offsets
        std::uint32_t commandSecond;
        std::uint32_t data;
        std::uint32_t control;
        std::uint32_t doneBit;
    };

    struct LoggedWrite {
        std::uint32_t offset;
        std::uint32_t value;
        bool operator==(const LoggedWrite&) const = default;
    };

    explicit JtagPort(const Layout& layout);

    void ScriptReplies(std::vector<std::uint32_t> replies, std::uint32_t fill = 0);
    // Reads of the control register after a write that still show the done bit clear.
    void SetBusyReads(std::uint32_t reads) { m_busyReads = reads; }
    void SetNeverDone(bool never) { m_neverDone = never; }
    void SetSettleReads(std::uint32_t reads) { m_settleReads = reads; }

    const std::vector<LoggedWrite>& Commands() const { return m_commands; }
    // Commands sent in the current sequence.
    std::uint32_t CommandsSent() const { return m_sent; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    Layout m_layout;
    std::vector<std::uint32_t> m_replies;
    std::uint32_t m_fill = 0;
    std::uint32_t m_first = 0;
    std::uint32_t m_second = 0;
    std::uint32_t m_data = 0;
    std::uint32_t m_previousData = 0;
    std::uint32_t m_settleReads = 0;
    std::uint32_t m_dataReads = 0;
    std::uint32_t m_control = 0;
    std::uint32_t m_sent = 0;
    std::uint32_t m_busyReads = 0;
    std::uint32_t m_readsSinceWrite = 0;
    bool m_neverDone = false;
    std::vector<LoggedWrite> m_commands;
};

}  // namespace pravik::sim
