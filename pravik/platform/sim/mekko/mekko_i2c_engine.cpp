/*
 * Runs I2C chunks in answer to register accesses: data writes queue bytes, and a status write with
 * the go bit makes Run take control and setup from the plain store and hand the work to Transfer.
 * The line is driven at once, inside that write; only the outcome is held back, with the status
 * reading busy until m_endTick. Received bytes then leave through the data register one by one.
 * m_openLine carries an open transaction from chunk to chunk until End stops it.
 */
#include "pravik/platform/sim/mekko/mekko_i2c_engine.h"

#include <utility>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

// Dword index to byte offset: status, index 8012, is at 32048 (0x7D30).
constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kStatus = Byte(8012);
constexpr std::uint32_t kReset = Byte(8013);
constexpr std::uint32_t kControl = Byte(8014);
constexpr std::uint32_t kSetup = Byte(8015);
constexpr std::uint32_t kData = Byte(8017);
constexpr std::uint32_t kRequest = Byte(8020);
constexpr std::uint32_t kDone = 1u << 0;
constexpr std::uint32_t kNak = 1u << 1;
constexpr std::uint32_t kTimeout = 1u << 2;
constexpr std::uint32_t kGo = 1u << 3;
constexpr std::uint32_t kStart = 1u << 0;
constexpr std::uint32_t kStop = 1u << 1;
constexpr std::uint32_t kReceive = 1u << 2;
constexpr unsigned kPinShift = 16;
constexpr std::uint32_t kAddressFollows = 1u << 0;
constexpr unsigned kCountShift = 8;
constexpr std::uint32_t kCountMask = 0xF;
constexpr std::uint32_t kRequestBit = 1u << 0;
constexpr std::uint32_t kGranted = 1u << 1;
constexpr std::uint32_t kRelease = 1u << 8;

}  // namespace

MekkoI2CEngine::MekkoI2CEngine(Machine& machine, RegisterStore& plain, LineOfCode lineOfCode,
                               const I2CLineClock& lineClock)
    : m_machine(machine),
      m_plain(plain),
      m_lineOfCode(std::move(lineOfCode)),
      m_lineClock(lineClock)
{
    // Control and setup are not claimed here: Run peeks at them in the plain store.
    Claim(kStatus);
    Claim(kReset);
    Claim(kData);
    Claim(kRequest);
}

std::uint32_t MekkoI2CEngine::Read(std::uint32_t offset)
{
    if (offset == kStatus) {
        // A hang leaves kGo in m_status, so the status still reads busy after the end tick has
        // passed.
        return m_lineClock.Running(m_machine.Clock(), m_endTick) ? kGo : m_status;
    }
    if (offset == kRequest) {
        return (m_request & kRequestBit) != 0 ? m_request | kGranted : m_request;
    }
    if (offset == kData) {
        // Each read uses up a byte; past the last one, reads find 0xFF.
        return m_readPosition < m_received.size() ? m_received[m_readPosition++] : 0xFF;
    }
    return 0;
}

void MekkoI2CEngine::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == kStatus) {
        m_status &= ~(value & (kDone | kNak | kTimeout));
        if ((value & kGo) != 0) {
            Run();
        }
    } else if (offset == kReset) {
        if ((value & 1u) != 0) {
            m_sent.clear();
            m_fresh = true;
        }
    } else if (offset == kData) {
        m_sent.push_back(static_cast<std::uint8_t>(value));
    } else {
        // A release wins over a request in the same write: 0x101 stores 0, while 0x001 stores 1
        // and reads back as 3.
        m_request = (value & kRelease) != 0 ? 0 : value & kRequestBit;
    }
}

// Adds the STOP's bit time only when a transaction is open, so Run must call this before it works
// out m_endTick.
void MekkoI2CEngine::End()
{
    if (m_openLine != nullptr) {
        ++m_bits;
        m_openLine->Stop();
    }
    m_openLine = nullptr;
}

DisplayI2CLine::Status MekkoI2CEngine::Transfer(DisplayI2CLine* line, bool start, bool receive,
                                                std::uint32_t count)
{
    // Index into m_sent: a START uses up byte 0 as the address, and sending goes on from byte 1.
    std::size_t position = 0;
    if (start) {
        if (line == nullptr || m_sent.empty()) {
            return DisplayI2CLine::Status::kNak;
        }
        // Set before the address is answered, so that End can send the STOP after a refused
        // address.
        m_openLine = line;
        m_bits += 1 + I2CLineClock::kByteBits;
        const DisplayI2CLine::Status answer = line->Start(m_sent[position++]);
        if (answer != DisplayI2CLine::Status::kAck) {
            return answer;
        }
    }
    if (m_openLine == nullptr) {
        return DisplayI2CLine::Status::kNak;
    }
    if (receive) {
        m_bits += count * I2CLineClock::kByteBits;
        for (std::uint32_t i = 0; i < count; ++i) {
            m_received.push_back(m_openLine->Read());
        }
        return DisplayI2CLine::Status::kAck;
    }
    // count includes the address byte. With a START, a count field of 2 and three queued bytes,
    // count is 3: the address and two data bytes, 10 + 18 = 28 bit times. A shorter queue ends the
    // loop early.
    for (; position < m_sent.size() && position < count; ++position) {
        m_bits += I2CLineClock::kByteBits;
        const DisplayI2CLine::Status answer = m_openLine->Write(m_sent[position]);
        if (answer != DisplayI2CLine::Status::kAck) {
            return answer;
        }
    }
    return DisplayI2CLine::Status::kAck;
}

void MekkoI2CEngine::Run()
{
    const std::uint32_t control = m_plain.Peek(kControl);
    const std::uint32_t setup = m_plain.Peek(kSetup);
    const bool receive = (control & kReceive) != 0;
    const std::uint32_t field = (setup >> kCountShift) & kCountMask;
    const bool start = (control & kStart) != 0 && (setup & kAddressFollows) != 0 &&
                       (m_openLine == nullptr || m_fresh);
    // Used up by each chunk, even one that sends no START, so a reset allows at most one repeated
    // START.
    m_fresh = false;
    const std::uint32_t code = ((control >> kPinShift) & 0x3) + 1;
    m_received.clear();
    m_readPosition = 0;
    m_bits = 0;
    // The pin pair matters only for a START (pair 2 gives code 3); any other chunk stays on the
    // open line, whatever pair control holds.
    const DisplayI2CLine::Status answer = Transfer(start ? m_lineOfCode(code) : m_openLine, start,
                                                   receive, receive ? field : field + 1);
    m_sent.clear();
    switch (answer) {
    case DisplayI2CLine::Status::kAck:
        m_status = kDone;
        break;
    case DisplayI2CLine::Status::kNak:
        m_status = kDone | kNak;
        break;
    case DisplayI2CLine::Status::kTimeout:
        m_status = kDone | kTimeout;
        break;
    case DisplayI2CLine::Status::kHang:
        m_status = kGo;
        break;
    }
    // A hang sends no STOP and keeps the line open; the other failures close the transaction even
    // without the STOP bit.
    if (answer != DisplayI2CLine::Status::kAck || (control & kStop) != 0) {
        if (answer != DisplayI2CLine::Status::kHang) {
            End();
        }
    }
    m_endTick = m_machine.Clock().Now() + m_lineClock.Ticks(m_bits);
    if (m_machine.GetTrace().Enabled()) {
        platform::TraceText trace;
        trace.Word("mekko_i2c").Dec("line", code).Hex("control", control).Hex("setup", setup);
        m_machine.GetTrace().Append(trace.Word("->").Hex("status", m_status).Text());
    }
}

}  // namespace pravik::sim
