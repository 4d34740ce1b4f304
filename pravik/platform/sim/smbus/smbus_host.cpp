/*
 * Emulates an SMBus host controller's byte registers on top of a simulated I2C bus. Read and Write
 * split an access into bytes, and a control write with the start bit makes Run carry the whole
 * transaction over the bus at once. The data registers and the block buffer therefore hold their
 * results while status still reads busy; only the done and error bits are held back until
 * StillBusy ends the run. That happens on a status read, so software has to poll status to see an
 * outcome. Transfer and port 0x07 share m_block and its index.
 */
#include "pravik/platform/sim/smbus/smbus_host.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<SmbusHost> kRegistration("smbus_host");

constexpr std::uint8_t kBusy = 0x01;
constexpr std::uint8_t kDone = 0x02;
constexpr std::uint8_t kDeviceError = 0x04;
// Busy, done and the three error bits: a status write clears those it has as ones, and Run clears
// all five for a new transaction.
constexpr std::uint8_t kStatusBits = 0x1F;
constexpr std::uint8_t kStart = 0x40;
// Bits 2 to 4 of host control. A write of 0x54 holds the start bit, and 0x54 & 0x1C = 0x14 is a
// block.
constexpr std::uint8_t kProtocolMask = 0x1C;

constexpr std::uint8_t kQuick = 0x00;
constexpr std::uint8_t kByte = 0x04;
constexpr std::uint8_t kByteData = 0x08;
constexpr std::uint8_t kWordData = 0x0C;
constexpr std::uint8_t kBlock = 0x14;

constexpr std::uint64_t kMaximumKilohertz = 1000;

// Controller 0's semaphore commands are single bits tested by mask, since the low four bits of the
// same write are kept as data; controller 1's are whole values compared for equality.
constexpr std::uint8_t kRequest0 = 0x10;
constexpr std::uint8_t kRelease0 = 0x20;
constexpr std::uint8_t kRequest1 = 0x01;
constexpr std::uint8_t kRelease1 = 0x02;

// Used for the trace only. The default is reached by 0x10, 0x18 and 0x1C, which fit the mask but
// are refused by Transfer, so their trace line also carries "nak".
const char* ProtocolName(std::uint8_t protocol, bool read)
{
    switch (protocol) {
    case kQuick:
        return read ? "quick_read" : "quick_write";
    case kByte:
        return read ? "byte_read" : "byte_write";
    case kByteData:
        return read ? "byte_data_read" : "byte_data_write";
    case kWordData:
        return read ? "word_data_read" : "word_data_write";
    case kBlock:
        return read ? "block_read" : "block_write";
    default:
        return "unknown_protocol";
    }
}

// Where the model's parameters are, for errors.
std::string ParamsField(const ModelSetup& setup)
{
    return setup.where + ".params";
}

}  // namespace

SmbusHost::SmbusHost(const ModelSetup& setup)
    : m_trace(setup.machine.GetTrace()),
      m_clock(setup.machine.Clock()),
      m_controller(static_cast<std::uint32_t>(
          NumberOr(setup.params, "controller", ParamsField(setup), 1, 0))),
      m_busyReads(static_cast<std::uint32_t>(
          NumberOr(setup.params, "busy_reads", ParamsField(setup), 1000, 1))),
      m_stuckBusy(BoolOr(setup.params, "stuck_busy", ParamsField(setup), false)),
      m_semaphoreHeld(BoolOr(setup.params, "semaphore_held", ParamsField(setup), false)),
      m_lineClock(
          static_cast<std::uint32_t>(NumberOr(setup.params, "clock_khz", ParamsField(setup),
                                              kMaximumKilohertz, I2CLineClock::kDefaultKilohertz)))
{
    CheckObject(setup.params, ParamsField(setup),
                {"controller", "chips", "busy_reads", "stuck_busy", "semaphore_held", "clock_khz"});
    const nlohmann::json& chips = ArrayOr(setup.params, "chips", ParamsField(setup));
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const std::string where = ParamsField(setup) + ".chips[" + std::to_string(i) + "]";
        ObjectAt(chips[i], where);
        // Bit 0 is the read flag and not part of the address, so 0xD3 and 0xD2 both give the key
        // 0xD2, the form ChipAt looks up.
        const auto address = static_cast<std::uint8_t>(
            NumberAt(chips[i].value("address", nlohmann::json()), where + ".address", 0xFF) &
            0xFEu);
        std::unique_ptr<I2CChip> chip = ChipRegistry::Instance().Create(
            TextOr(chips[i], "chip", where, ""), ChipSetup{setup.machine, chips[i], where});
        // The bus gets a reference and the map the ownership. Moving the unique_ptr leaves the
        // chip object where it is, so the next line does not disturb what was attached.
        m_bus.Attach(address, *chip);
        m_chips[address] = std::move(chip);
    }
}

SmbusHost::~SmbusHost() = default;

// Little-endian, lowest offset first. Each byte has the side effects of its own register: a 2-byte
// read at 0x02 returns control and command and also resets the block index.
std::uint64_t SmbusHost::Read(std::uint64_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint64_t{ReadRegister(offset + i)} << (8 * i);
    }
    return value;
}

void SmbusHost::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    // The ascending order matters when an access spans registers: 0xD300 written as two bytes at
    // 0x03 stores command 0x00, then address 0xD3.
    for (unsigned i = 0; i < width; ++i) {
        WriteRegister(offset + i, static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint8_t SmbusHost::ReadRegister(std::uint64_t offset)
{
    std::uint8_t value = m_registers[offset];
    if (offset == kStatus && m_running) {
        // On the read that ends the transaction StillBusy puts the outcome bits into status, so
        // the register is read again here; value was fetched before that and would lack them.
        value = StillBusy() ? static_cast<std::uint8_t>(value | kBusy) : m_registers[kStatus];
    } else if (offset == kControl) {
        m_blockIndex = 0;
    } else if (offset == kBlockData) {
        value = m_block[m_blockIndex];
        // The index wraps after 32 bytes and is shared with writes to this port, so software reads
        // control first to start from byte 0.
        m_blockIndex = (m_blockIndex + 1) % m_block.size();
    }
    Note("READ", offset, value);
    return value;
}

void SmbusHost::WriteRegister(std::uint64_t offset, std::uint8_t value)
{
    Note("WRITE", offset, value);
    switch (offset) {
    case kStatus:
        // Ones clear, zeros keep: 0x06 written to a status of 0x06 leaves 0x00, while 0x00 written
        // changes nothing.
        m_registers[kStatus] =
            static_cast<std::uint8_t>(m_registers[kStatus] & ~(value & kStatusBits));
        return;
    case kControl:
        // The start bit is a trigger and is not stored. Run takes the protocol from this register,
        // so the store has to come first.
        m_registers[kControl] = static_cast<std::uint8_t>(value & ~kStart);
        if ((value & kStart) != 0) {
            Run();
        }
        return;
    case kBlockData:
        m_block[m_blockIndex] = value;
        m_blockIndex = (m_blockIndex + 1) % m_block.size();
        return;
    case kSemaphore0:
    case kSemaphore1:
        WriteSemaphore(offset, value);
        return;
    default:
        m_registers[offset] = value;
    }
}

// Only the port of this controller arbitrates; the other one is plain storage. On controller 0 a
// request of 0x15 reads back as 0x15 when granted and as 0x05 while the firmware holds the
// semaphore; 0x25 releases it and reads back as 0x05.
void SmbusHost::WriteSemaphore(std::uint64_t offset, std::uint8_t value)
{
    const bool ours = offset == (m_controller == 0 ? kSemaphore0 : kSemaphore1);
    if (!ours) {
        m_registers[offset] = value;
        return;
    }
    const bool request = m_controller == 0 ? (value & kRequest0) != 0 : value == kRequest1;
    const bool release = m_controller == 0 ? (value & kRelease0) != 0 : value == kRelease1;
    // Release wins when both are asked for, and a write with neither leaves the grant as it was.
    if (release) {
        m_granted = false;
    } else if (request) {
        m_granted = !m_semaphoreHeld;
    }
    const std::uint8_t grant = m_controller == 0 ? kRequest0 : kRequest1;
    m_registers[offset] = static_cast<std::uint8_t>(
        m_controller == 0 ? ((value & 0x0F) | (m_granted ? grant : 0)) : (m_granted ? grant : 0));
}

// Two conditions in turn: the count of busy reads runs down, then the bus time must have passed.
// With "busy_reads" at 3, three reads show busy whatever the clock says. The read that passes both
// drops m_running and merges the outcome into status, so later reads take the plain register.
bool SmbusHost::StillBusy()
{
    if (m_busyLeft > 0) {
        --m_busyLeft;
        return true;
    }
    if (m_stuckBusy || m_lineClock.Running(m_clock, m_endTick)) {
        return true;
    }
    m_running = false;
    m_registers[kStatus] |= m_outcome;
    return false;
}

void SmbusHost::Run()
{
    const auto protocol = static_cast<std::uint8_t>(m_registers[kControl] & kProtocolMask);
    // Kept before the transfer, because a block read overwrites data 0 with the slave's count and
    // the trace shows both.
    const std::uint8_t count = m_registers[kData0];
    const std::uint64_t bitsBefore = m_bus.Bits();
    const bool acknowledged = Transfer(protocol);
    // The traffic is already done here, so the bits it added to the bus counter give its duration,
    // and the end is set that far ahead of now.
    m_endTick = m_clock.Now() + m_lineClock.Ticks(m_bus.Bits() - bitsBefore);
    m_running = true;
    // The last transaction's done and error bits must not show while this one runs, or a poll
    // would take them for its result.
    m_registers[kStatus] = static_cast<std::uint8_t>(m_registers[kStatus] & ~kStatusBits);
    m_outcome = acknowledged ? kDone : static_cast<std::uint8_t>(kDone | kDeviceError);
    // Even a "busy_reads" of 0 gives one busy read.
    m_busyLeft = std::max<std::uint32_t>(m_busyReads, 1);
    if (m_trace.Enabled()) {
        const bool read = (m_registers[kAddress] & 1u) != 0;
        platform::TraceText line(true);
        line.Word("smbus")
            .Word(ProtocolName(protocol, read))
            .Hex("address", m_registers[kAddress] & 0xFEu);
        if (protocol != kQuick && protocol != kByte) {
            line.Hex("command", m_registers[kCommand]);
        }
        if (protocol == kBlock) {
            line.Hex("count", count);
            if (read && acknowledged) {
                line.Hex("returned", m_registers[kData0]);
            }
        }
        if (!acknowledged) {
            line.Word("nak");
        }
        m_trace.Append(line.Text());
    }
}

// For address byte 0xD3 this sends START 0xD2 and the command, then a repeated START with 0xD3 and
// no STOP between them; a write skips the second START. It ends at the first missing acknowledge
// and leaves the STOP to Transfer.
bool SmbusHost::SendCommandAndRestart(std::uint8_t read)
{
    const std::uint8_t address = m_registers[kAddress] & 0xFEu;
    if (!m_bus.Start(address) || !m_bus.WriteByte(m_registers[kCommand])) {
        return false;
    }
    return read == 0 || m_bus.Start(static_cast<std::uint8_t>(address | 1u));
}

bool SmbusHost::Transfer(std::uint8_t protocol)
{
    const std::uint8_t read = m_registers[kAddress] & 1u;
    bool acknowledged = true;
    switch (protocol) {
    case kQuick:
        acknowledged = m_bus.Start(m_registers[kAddress]);
        break;
    case kByte:
        acknowledged = m_bus.Start(m_registers[kAddress]);
        if (acknowledged && read != 0) {
            m_registers[kData0] = m_bus.ReadByte();
        } else if (acknowledged) {
            acknowledged = m_bus.WriteByte(m_registers[kData0]);
        }
        break;
    case kByteData:
        acknowledged = SendCommandAndRestart(read);
        if (acknowledged && read != 0) {
            m_registers[kData0] = m_bus.ReadByte();
        } else if (acknowledged) {
            acknowledged = m_bus.WriteByte(m_registers[kData0]);
        }
        break;
    case kWordData:
        acknowledged = SendCommandAndRestart(read);
        if (acknowledged && read != 0) {
            // The low byte goes first on the wire: 0x1234 travels as 0x34 through data 1, then as
            // 0x12 through data 0.
            m_registers[kData1] = m_bus.ReadByte();
            m_registers[kData0] = m_bus.ReadByte();
        } else if (acknowledged) {
            acknowledged =
                m_bus.WriteByte(m_registers[kData1]) && m_bus.WriteByte(m_registers[kData0]);
        }
        break;
    case kBlock:
        acknowledged = SendCommandAndRestart(read);
        if (acknowledged && read != 0) {
            // The slave's count is cut to the size of m_block: an answer of 40 stores 32 in data
            // 0, which keeps the loop inside the buffer.
            m_registers[kData0] = std::min<std::uint8_t>(m_bus.ReadByte(), 32);
            for (std::size_t i = 0; i < m_registers[kData0]; ++i) {
                m_block[i] = m_bus.ReadByte();
            }
        } else if (acknowledged) {
            const std::size_t count = std::min<std::size_t>(m_registers[kData0], m_block.size());
            acknowledged = m_bus.WriteByte(m_registers[kData0]);
            for (std::size_t i = 0; acknowledged && i < count; ++i) {
                acknowledged = m_bus.WriteByte(m_block[i]);
            }
        }
        break;
    default:
        acknowledged = false;
    }
    // Failed transfers come through here too, so a refused one also ends with a STOP. The index
    // reset lets port 0x07 deliver a block read from its first byte.
    m_bus.Stop();
    m_blockIndex = 0;
    return acknowledged;
}

void SmbusHost::Note(const char* access, std::uint64_t offset, std::uint8_t value)
{
    if (m_trace.Enabled()) {
        m_trace.Append(platform::TraceText(true)
                           .Word("smbus")
                           .Word(access)
                           .Hex("offset", offset)
                           .Hex("value", value)
                           .Text());
    }
}

}  // namespace pravik::sim
