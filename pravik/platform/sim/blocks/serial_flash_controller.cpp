/*
 * Runs a whole flash transaction inside the write of the control register, by moving the flash's
 * pads bit by bit, so command and data words must be written before it. Transfer exchanges one
 * byte, and Run strings the command and data bytes together under one chip select. The data words
 * are shared by both directions, so a read replaces the bytes loaded for a write. The read port
 * takes the flash's contents directly and moves no pads.
 */
#include "pravik/platform/sim/blocks/serial_flash_controller.h"

#include <algorithm>
#include <span>

#include "pravik/platform/sim/spi/spi_flash.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kDone = 1;
constexpr std::uint32_t kCommandBytesShift = 16;
constexpr std::uint32_t kCommandBytesMask = 0x3;
constexpr std::uint32_t kReadBit = 1u << 18;
constexpr std::uint32_t kCountMask = 0xFFFF;
// Shifts for command bytes 0 to 3: the first sent is the lowest byte of the word, the others
// follow from the top down, so 0x11223303 goes out as 03, 11, 22, 33.
constexpr unsigned kCommandByteShifts[] = {0, 24, 16, 8};

// The pads the controller clocks the flash on.
const SpiFlashPads kPads{};

constexpr std::uint32_t Pad(std::uint32_t pad)
{
    return 1u << pad;
}

}  // namespace

SerialFlashController::SerialFlashController(const Layout& layout, SpiFlash& flash)
    : m_layout(layout), m_flash(flash), m_words(layout.dataWords)
{
    Claim(layout.control);
    Claim(layout.status);
    Claim(layout.command);
    Claim(layout.readIndex);
    Claim(layout.readData);
    // With no data words, dataWords - 1 would wrap and claim a wrong range. With 64, the last
    // claimed offset is data + 252.
    if (layout.dataWords > 0) {
        Claim(layout.data, layout.data + 4 * (layout.dataWords - 1));
    }
    m_flash.Drive(Pad(kPads.chipSelect));
}

bool SerialFlashController::InData(std::uint32_t offset) const
{
    return offset >= m_layout.data && offset < m_layout.data + 4 * m_layout.dataWords;
}

std::uint32_t SerialFlashController::Read(std::uint32_t offset)
{
    if (offset == m_layout.status) {
        return m_busy ? kDone : m_status;
    }
    if (offset == m_layout.control) {
        return m_control;
    }
    if (offset == m_layout.command) {
        return m_command;
    }
    if (offset == m_layout.readIndex) {
        return m_readAddress;
    }
    if (offset == m_layout.readData) {
        const std::span<const std::uint8_t> memory = m_flash.Contents();
        std::uint32_t word = 0;
        for (std::uint32_t i = 0; i < 4; ++i) {
            // Addresses wrap at the end of the flash: with 0x10000 bytes, a read at 0xFFFE returns
            // bytes 0xFFFE, 0xFFFF, 0 and 1.
            word |= std::uint32_t{memory[(m_readAddress + i) % memory.size()]} << (8 * i);
        }
        m_readAddress += 4;
        return word;
    }
    // Whatever matches no named register is taken for a data word without a range check, so
    // callers must keep to claimed offsets.
    return m_words[(offset - m_layout.data) / 4];
}

void SerialFlashController::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.status) {
        m_status = value;
    } else if (offset == m_layout.control) {
        m_control = value;
        // A busy or hung engine still stores the control value, but starts no transaction and
        // leaves the stored status alone.
        if (!m_busy && !m_hung) {
            Run(value);
        }
    } else if (offset == m_layout.command) {
        m_command = value;
    } else if (offset == m_layout.readIndex) {
        m_readAddress = value;
    } else if (offset != m_layout.readData) {
        m_words[(offset - m_layout.data) / 4] = value;
    }
}

std::uint8_t SerialFlashController::DataByte(std::uint32_t index) const
{
    // Byte 5 is bits 23:16 of word 1.
    return static_cast<std::uint8_t>(m_words[index / 4] >> (8 * (3 - index % 4)));
}

void SerialFlashController::SetDataByte(std::uint32_t index, std::uint8_t value)
{
    // Byte 5 is bits 15:8 of word 1 here, the reverse order of DataByte; the word's other bytes
    // are kept.
    const unsigned shift = 8 * (index % 4);
    std::uint32_t& word = m_words[index / 4];
    word = (word & ~(0xFFu << shift)) | (std::uint32_t{value} << shift);
}

// SPI mode 0, most significant bit first: the flash takes a bit on the rising edge and gives
// its next one after the falling edge.
std::uint8_t SerialFlashController::Transfer(std::uint8_t out)
{
    std::uint8_t in = 0;
    for (int bit = 7; bit >= 0; --bit) {
        const std::uint32_t data = ((out >> bit) & 1u) != 0 ? Pad(kPads.dataIn) : 0;
        // Sets the data bit with the clock low before the next call raises it; from the second bit
        // on, this is also the falling edge. Chip select is in none of these masks, so it stays
        // low.
        m_flash.Drive(data);
        m_flash.Drive(data | Pad(kPads.clock));
        const bool high = (m_flash.DrivenHigh() & Pad(kPads.dataOut)) != 0;
        in = static_cast<std::uint8_t>(in << 1 | (high ? 1 : 0));
    }
    // Gives the last bit its falling edge.
    m_flash.Drive(0);
    return in;
}

void SerialFlashController::Run(std::uint32_t control)
{
    // A control value of 0x00070100 means four command bytes, then a read of 256 data bytes.
    const std::uint32_t commandBytes = ((control >> kCommandBytesShift) & kCommandBytesMask) + 1;
    const bool read = (control & kReadBit) != 0;
    // Limits the count to what the data words hold, 256 bytes for 64 words, so that the byte
    // accessors stay inside m_words.
    const std::uint32_t count = std::min(control & kCountMask, 4 * m_layout.dataWords);
    m_flash.Drive(0);
    for (std::uint32_t i = 0; i < commandBytes; ++i) {
        Transfer(static_cast<std::uint8_t>(m_command >> kCommandByteShifts[i]));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (read) {
            SetDataByte(i, Transfer(0));
        } else {
            Transfer(DataByte(i));
        }
    }
    // Raising chip select ends the transaction; it must stay low until here, or the flash would
    // see separate commands.
    m_flash.Drive(Pad(kPads.chipSelect));
    m_status = kDone;
}

}  // namespace pravik::sim
