/*
 * Runs a whole I2C transaction inside the register write that sets the go bit, then hides its
 * result until the virtual clock has passed the time its bits take. Go gathers the shape from the
 * transaction register and the selected line, Run moves bytes between FIFO and line, and StatusOf
 * turns the line's answer into status bits. A line left open carries over to the next go. The
 * transaction register, pin select and FIFO bytes must be in place before go.
 */
#include "pravik/platform/sim/blocks/display_i2c_engine.h"

#include <map>

#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kGoBit = 0x1u;
constexpr std::uint32_t kReadBit = 0x1u;
constexpr std::uint32_t kStartBit = 0x1000u;
constexpr std::uint32_t kStopBit = 0x2000u;
constexpr unsigned kCountShift = 16;
constexpr unsigned kLineShift = 8;
constexpr std::uint32_t kLineMask = 0x7;
constexpr std::uint32_t kPinSelectMask = 0x7F7F;
// Pin pairs of the lines, first pin << 8 | second pin; line 7 has none.
const std::map<std::uint32_t, std::uint32_t> kLineOfPins = {
    {0x0001, 1}, {0x0203, 2}, {0x0405, 3}, {0x4142, 4},
    {0x4849, 5}, {0x4A4B, 6}, {0x2829, 8}, {0x4C4D, 9},
};

// The line code whose pin pair a pin select holds, 0 for none.
std::uint32_t LineOfPinSelect(std::uint32_t pinSelect)
{
    const auto found = kLineOfPins.find(pinSelect & kPinSelectMask);
    return found == kLineOfPins.end() ? 0 : found->second;
}

}  // namespace

DisplayI2CEngine::DisplayI2CEngine(const DisplayI2CEngineLayout& layout, Machine& machine,
                                   RegisterStore& plain, DisplayI2CLines& lines)
    : m_layout(layout), m_machine(machine), m_plain(plain), m_lines(lines), m_fifo(layout.fifoSize)
{
    Claim(layout.control * 4);
    Claim(layout.status * 4);
    Claim(layout.fifo * 4);
}

std::uint32_t DisplayI2CEngine::SelectedLine() const
{
    if (m_layout.pinSelect == 0) {
        return (m_control >> kLineShift) & kLineMask;
    }
    return LineOfPinSelect(m_plain.Peek(m_layout.pinSelect * 4));
}

std::uint32_t DisplayI2CEngine::Read(std::uint32_t offset)
{
    const std::uint32_t index = offset / 4;
    if (index == m_layout.control) {
        return m_control;
    }
    if (index == m_layout.fifo) {
        return m_fifo.ReadRegister();
    }
    return m_lineClock.Running(m_machine.Clock(), m_endTick) ? 0 : m_status;
}

void DisplayI2CEngine::Write(std::uint32_t offset, std::uint32_t value)
{
    const std::uint32_t index = offset / 4;
    if (index == m_layout.status) {
        return;
    }
    if (index == m_layout.fifo) {
        m_fifo.WriteRegister(value);
        return;
    }
    // Needs the old control word, so it comes before the store; a softReset of 0 never gives an
    // edge.
    const bool resetEdge = (value & ~m_control & m_layout.softReset) != 0;
    // Stored before Go runs, so a line code in the same write already selects the line.
    m_control = value & ~kGoBit;
    // When one write asks for both, the reset goes first; after Go it would wipe the new status
    // and end time.
    if (resetEdge) {
        Reset();
    }
    if ((value & kGoBit) != 0) {
        Go();
    }
}

void DisplayI2CEngine::Reset()
{
    EndOn(m_openLine);
    m_fifo.Reset();
    m_status = 0;
    m_endTick = 0;
}

DisplayI2CEngine::Shape DisplayI2CEngine::ShapeOfTransaction() const
{
    const std::uint32_t transaction = Transaction();
    // The field holds the byte count minus one: 0x23000 is a write with START and STOP of 3 bytes,
    // the address and two data bytes.
    return Shape{SelectedLine(), ((transaction >> kCountShift) & m_layout.countMask) + 1,
                 (transaction & kReadBit) != 0, (transaction & kStartBit) != 0,
                 (transaction & kStopBit) != 0};
}

void DisplayI2CEngine::Go()
{
    const Shape shape = ShapeOfTransaction();
    // Without START an open line wins over the selected one, so a new selection does not divert a
    // transaction under way.
    DisplayI2CLine* line =
        shape.start || m_openLine == nullptr ? m_lines.Line(shape.code) : m_openLine;
    // The address byte's read bit should say what the transaction does.
    const bool mismatch = shape.start && ((m_fifo.At(0) & 1u) != 0) != shape.read;
    // Run and EndOn add to this count; a STOP bit counted by an earlier Reset is dropped here.
    m_bits = 0;
    m_status = StatusOf(Run(shape, line));
    // A 3-byte write with START and STOP that is acknowledged throughout takes 1 + 9 + 9 + 9 + 1 =
    // 29 bit times.
    m_endTick = m_machine.Clock().Now() + m_lineClock.Ticks(m_bits);
    if (m_machine.GetTrace().Enabled()) {
        platform::TraceText trace;
        trace.Word("tamsel_i2c")
            .Word(m_layout.name)
            .Dec("line", shape.code)
            .Hex("transaction", Transaction());
        // Only the trace notes this; the transfer follows the transaction register's read bit.
        if (mismatch) {
            trace.Word("direction_mismatch");
        }
        m_machine.GetTrace().Append(trace.Word("->").Hex("status", m_status).Text());
    }
}

DisplayI2CLine::Status DisplayI2CEngine::Run(const Shape& shape, DisplayI2CLine* line)
{
    // A code without a line answers like an absent device, and no bit times are counted.
    if (line == nullptr) {
        return DisplayI2CLine::Status::kNak;
    }
    std::uint32_t position = 0;
    if (shape.start) {
        m_openLine = line;
        m_bits += 1 + I2CLineClock::kByteBits;
        const DisplayI2CLine::Status answer = line->Start(m_fifo.At(0));
        // A hang on the address sends no STOP and leaves the line open, so a later soft reset can
        // end it.
        if (answer == DisplayI2CLine::Status::kHang) {
            return answer;
        }
        if (answer != DisplayI2CLine::Status::kAck) {
            EndOn(line);
            return answer;
        }
        // Byte 0 went out as the address; a 1-byte transaction with START thus moves no data.
        position = 1;
    }
    for (; position < shape.bytes; ++position) {
        m_bits += I2CLineClock::kByteBits;
        if (shape.read) {
            m_fifo.Store(position, line->Read());
            continue;
        }
        const DisplayI2CLine::Status answer = line->Write(m_fifo.At(position));
        // Here any answer but an ACK, a hang included, sends STOP and leaves the remaining bytes
        // unsent.
        if (answer != DisplayI2CLine::Status::kAck) {
            EndOn(line);
            return answer;
        }
    }
    if (shape.stop) {
        EndOn(line);
    }
    return DisplayI2CLine::Status::kAck;
}

void DisplayI2CEngine::EndOn(DisplayI2CLine* line)
{
    if (line != nullptr) {
        ++m_bits;
        line->Stop();
    }
    m_openLine = nullptr;
}

std::uint32_t DisplayI2CEngine::StatusOf(DisplayI2CLine::Status answer) const
{
    switch (answer) {
    case DisplayI2CLine::Status::kAck:
        return m_layout.doneBit;
    case DisplayI2CLine::Status::kNak:
        return m_layout.doneBit | m_layout.nakBit;
    case DisplayI2CLine::Status::kTimeout:
        return m_layout.timeoutBit | (m_timeoutWithDone ? m_layout.doneBit : 0);
    case DisplayI2CLine::Status::kHang:
        // Gives the same 0 that a running transaction shows, so polling cannot tell the two apart.
        break;
    }
    return 0;
}

}  // namespace pravik::sim
