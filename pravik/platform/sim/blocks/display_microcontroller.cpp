/*
 * Models the controller as register side effects over two RAM arrays and a log of taken commands;
 * no program is executed. A command is taken inside the write that sets its pending bit, so the
 * command and backlight level registers must be written before it. The running flag supplies the
 * reset and status bits on each read, which is how a stop command shows in both without changing
 * their stored words.
 */
#include "pravik/platform/sim/blocks/display_microcontroller.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kResetBit = 1u << 0;
constexpr std::uint32_t kRunningBit = 1u << 2;
constexpr std::uint32_t kPendingBit = 1u << 0;
constexpr std::uint32_t kAddressBits = 0xFFFF;
constexpr std::uint32_t kModeBits = 0xF0000;
constexpr std::uint32_t kWriteMode = 0x10000;
constexpr std::uint32_t kAutoIncrementBit = 1u << 20;

}  // namespace

DisplayMicrocontroller::DisplayMicrocontroller(RegisterStore& store, const Layout& layout)
    : m_store(store), m_layout(layout)
{
    Claim(layout.control);
    Claim(layout.status);
    Claim(layout.externalData);
    Claim(layout.internalData);
    Claim(layout.commandPending);
    m_store.Poke(m_layout.control, kResetBit);
}

std::uint32_t DisplayMicrocontroller::Read(std::uint32_t offset)
{
    if (offset == m_layout.control) {
        return (m_store.Peek(offset) & ~kResetBit) | (m_running ? 0 : kResetBit);
    }
    if (offset == m_layout.status) {
        return (m_store.Peek(offset) & ~kRunningBit) | (m_running ? kRunningBit : 0);
    }
    if (offset == m_layout.externalData) {
        return m_external[m_store.Peek(m_layout.externalAddress) & kAddressBits];
    }
    if (offset == m_layout.internalData) {
        return m_internal[m_store.Peek(m_layout.internalAddress) % kInternalBytes];
    }
    return m_store.Peek(offset);
}

void DisplayMicrocontroller::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.externalData) {
        WriteExternal(static_cast<std::uint8_t>(value));
    } else if (offset == m_layout.internalData) {
        const std::uint32_t address = m_store.Peek(m_layout.internalAddress);
        m_internal[address % kInternalBytes] = static_cast<std::uint8_t>(value);
        // Wraps inside the RAM: after address 255 comes 0.
        m_store.Poke(m_layout.internalAddress, (address + 1) % kInternalBytes);
    } else if (offset == m_layout.control) {
        WriteControl(value);
    } else {
        m_store.Poke(offset, value);
        // A command left pending while stopped is not taken by the start itself, only by another
        // write of the pending bit.
        if (offset == m_layout.commandPending && (value & kPendingBit) != 0 && m_running) {
            TakeCommand();
        }
    }
}

void DisplayMicrocontroller::WriteExternal(std::uint8_t value)
{
    const std::uint32_t address = m_store.Peek(m_layout.externalAddress);
    // In any other mode the byte is dropped, uncounted, and the address does not move.
    if ((address & kModeBits) != kWriteMode) {
        return;
    }
    m_external[address & kAddressBits] = value;
    ++m_externalWrites;
    if ((address & kAutoIncrementBit) != 0) {
        // Only the low 16 bits step: 0x11FFFF becomes 0x110000, keeping the mode and
        // auto-increment bits.
        m_store.Poke(m_layout.externalAddress,
                     (address & ~kAddressBits) | ((address + 1) & kAddressBits));
    }
}

void DisplayMicrocontroller::WriteControl(std::uint32_t value)
{
    m_store.Poke(m_layout.control, value);
    m_running = (value & kResetBit) == 0;
}

void DisplayMicrocontroller::TakeCommand()
{
    const std::uint32_t word = m_store.Peek(m_layout.command);
    m_commands.push_back({word, m_store.Peek(m_layout.backlightLevel)});
    m_store.Poke(m_layout.commandPending, m_store.Peek(m_layout.commandPending) & ~kPendingBit);
    // Only the low byte counts, so 0x1264 stops it too, after being logged and acknowledged like
    // other commands.
    if ((word & 0xFF) == kStopCommand) {
        m_running = false;
    }
}

}  // namespace pravik::sim
