/*
 * Turns data register accesses into moves of one pointer over a byte array. Pointer and direction
 * persist between accesses, so a sequence start governs the ones after it.
 */
#include "pravik/platform/sim/blocks/i2c_engine_fifo.h"

#include <algorithm>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kSequenceStart = 0x80000000u;
constexpr std::uint32_t kReadingBit = 0x1u;
constexpr unsigned kPositionShift = 16;
constexpr std::uint32_t kPositionMask = 0xFFu;
constexpr unsigned kByteShift = 8;

}  // namespace

I2CEngineFifo::I2CEngineFifo(std::uint32_t size) : m_bytes(size, 0) {}

void I2CEngineFifo::WriteRegister(std::uint32_t value)
{
    if ((value & kSequenceStart) != 0) {
        // Clamped to one past the last byte, where stores are dropped and reads give 0.
        m_pointer = std::min((value >> kPositionShift) & kPositionMask, Size());
        m_reading = (value & kReadingBit) != 0;
    }
    if (m_reading) {
        return;
    }
    // A start for writing also gets here, so it carries the first byte: 0x80024100 stores 0x41 at
    // position 2 and leaves the pointer at 3.
    Store(m_pointer, static_cast<std::uint8_t>(value >> kByteShift));
    m_pointer = std::min(m_pointer + 1, Size());
}

std::uint32_t I2CEngineFifo::ReadRegister()
{
    const std::uint32_t value = std::uint32_t{At(m_pointer)} << kByteShift;
    // Moves in either mode, as both share the pointer.
    m_pointer = std::min(m_pointer + 1, Size());
    return value;
}

std::uint8_t I2CEngineFifo::At(std::uint32_t position) const
{
    return position < Size() ? m_bytes[position] : 0;
}

void I2CEngineFifo::Store(std::uint32_t position, std::uint8_t value)
{
    if (position < Size()) {
        m_bytes[position] = value;
    }
}

void I2CEngineFifo::Reset()
{
    std::fill(m_bytes.begin(), m_bytes.end(), 0);
    m_pointer = 0;
    m_reading = false;
}

}  // namespace pravik::sim
