/*
 * Translates I2C register transactions into SPI commands for a DataFlash. The master stores an
 * opcode and address in registers, then uses the data port, which selects the flash and sends the
 * opcode when needed. Buffer writes and reads leave the flash selected, so later transactions
 * continue the same command until the opcode register is written. Two injected faults can refuse a
 * START before it changes the register pointer.
 */
#include "pravik/platform/sim/i2c/flash_bridge.h"

namespace pravik::sim {

namespace {

constexpr std::uint8_t kCommandRegister = 0x30;
constexpr std::uint8_t kAddressRegister = 0x31;
constexpr std::uint8_t kDataPort = 0x3F;
constexpr std::uint8_t kStartByte = 0x01;
constexpr std::uint8_t kIdentify = 0x9F;
constexpr std::uint8_t kStatusRead = 0xD7;

bool IsBufferWrite(std::uint8_t command)
{
    return command == 0x84 || command == 0x87;
}

bool IsStartedCommand(std::uint8_t command)
{
    switch (command) {
    case 0x53:
    case 0x55:
    case 0x83:
    case 0x86:
    case 0x88:
    case 0x89:
    case 0x81:
        return true;
    default:
        return false;
    }
}

bool IsAddressRegister(std::uint8_t pointer)
{
    return pointer >= kAddressRegister && pointer < kAddressRegister + 3;
}

bool IsRead(std::uint8_t command)
{
    return command == 0x03 || command == 0xD1 || command == 0xD3 || command == kIdentify ||
           command == kStatusRead;
}

}  // namespace

FlashBridge::FlashBridge(DataFlash& dataFlash) : m_flash(dataFlash) {}

bool FlashBridge::Start(bool read)
{
    if (!StartAcknowledged(read)) {
        return false;
    }
    // Only a write transaction begins with a register number; a read uses the pointer left by an
    // earlier write.
    m_pointerPending = !read;
    return true;
}

bool FlashBridge::WriteByte(std::uint8_t value)
{
    if (m_pointerPending) {
        m_pointer = value;
        m_pointerPending = false;
    } else {
        WriteRegister(value);
    }
    return true;
}

std::uint8_t FlashBridge::ReadByte()
{
    if (m_pointer == kDataPort) {
        return ReadDataPort();
    }
    if (m_pointer == kCommandRegister) {
        return m_command;
    }
    if (IsAddressRegister(m_pointer)) {
        return m_address[m_pointer - kAddressRegister];
    }
    return 0xFF;
}

void FlashBridge::Stop()
{
    // The flash stays selected here, so a long transfer can be split over several I2C
    // transactions.
    m_pointerPending = false;
}

void FlashBridge::NakStartAfter(std::uint32_t starts)
{
    m_startsBeforeNak = starts;
    m_nakPending = true;
}

void FlashBridge::FailStatusReads(std::uint32_t count, std::uint32_t skip)
{
    m_statusReadsToPass = skip;
    m_statusReadsToFail = count;
}

bool FlashBridge::StartAcknowledged(bool read)
{
    // NakStartAfter(2) lets two STARTs through, refuses the third and then switches itself off.
    if (m_nakPending) {
        if (m_startsBeforeNak == 0) {
            m_nakPending = false;
            return false;
        }
        --m_startsBeforeNak;
    }
    // Only a read START aimed at the data port with the status opcode set uses up these counters.
    // FailStatusReads(1, 2) passes two such reads and refuses the third.
    if (!read || m_command != kStatusRead || m_pointer != kDataPort || m_statusReadsToFail == 0) {
        return true;
    }
    if (m_statusReadsToPass > 0) {
        --m_statusReadsToPass;
        return true;
    }
    --m_statusReadsToFail;
    return false;
}

void FlashBridge::WriteRegister(std::uint8_t value)
{
    if (m_pointer == kCommandRegister) {
        // Rewriting even the same opcode ends the open command, so the next data port access
        // starts afresh with the current address registers.
        CloseCommand();
        m_command = value;
    } else if (IsAddressRegister(m_pointer)) {
        // Takes effect only when a command is next opened; one already open keeps the address it
        // was sent.
        m_address[m_pointer - kAddressRegister] = value;
    } else if (m_pointer == kDataPort) {
        WriteDataPort(value);
    }
}

void FlashBridge::WriteDataPort(std::uint8_t value)
{
    if (IsBufferWrite(m_command)) {
        if (!m_commandOpen) {
            OpenCommand();
        }
        m_flash.Transfer(value);
    } else if (IsStartedCommand(m_command) && value == kStartByte) {
        // The first close ends any command still open, and the last deselects the flash right
        // after the opcode and address, as no data follows.
        CloseCommand();
        OpenCommand();
        CloseCommand();
    }
}

std::uint8_t FlashBridge::ReadDataPort()
{
    if (!IsRead(m_command)) {
        return 0xFF;
    }
    if (!m_commandOpen) {
        OpenCommand();
    }
    // The byte sent is a filler that clocks the answer out of the flash.
    return m_flash.Transfer(0x00);
}

void FlashBridge::OpenCommand()
{
    m_flash.Select();
    m_flash.Transfer(m_command);
    m_commandOpen = true;
    if (m_command == kIdentify) {
        // Index 2 discards two identification bytes, so the next transfer returns the third.
        for (std::uint8_t skipped = 0; skipped < m_address[0]; ++skipped) {
            m_flash.Transfer(0x00);
        }
    } else if (m_command != kStatusRead) {
        const std::uint32_t flashAddress = Address();
        // Sent high byte first, although the registers hold the low byte first: 0x56, 0x34, 0x12
        // in 0x31 to 0x33 go out as 0x12, 0x34, 0x56.
        m_flash.Transfer(static_cast<std::uint8_t>(flashAddress >> 16));
        m_flash.Transfer(static_cast<std::uint8_t>(flashAddress >> 8));
        m_flash.Transfer(static_cast<std::uint8_t>(flashAddress));
    }
}

void FlashBridge::CloseCommand()
{
    if (m_commandOpen) {
        m_flash.Deselect();
        m_commandOpen = false;
    }
}

std::uint32_t FlashBridge::Address() const
{
    return static_cast<std::uint32_t>(m_address[0]) |
           (static_cast<std::uint32_t>(m_address[1]) << 8) |
           (static_cast<std::uint32_t>(m_address[2]) << 16);
}

}  // namespace pravik::sim
