/*
 * Runs the block-transfer protocol as a state machine over a byte register array. Start picks the
 * write or read phase, each byte moves it on, and Stop returns it to the command phase. The
 * register pointer outlives a transfer, which lets a read continue from the command written before
 * it.
 */
#include "pravik/platform/sim/smbus/smbus_block_chip.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

SmbusBlockChip::SmbusBlockChip(const ChipSetup& setup, std::size_t registers,
                               std::initializer_list<std::pair<std::size_t, std::uint8_t>> powerOn)
    : m_registers(registers, 0)
{
    CheckObject(setup.description, setup.where, {"chip", "address", "registers"});
    for (const auto& [index, value] : powerOn) {
        m_registers[index] = value;
    }
    const std::string where = setup.where + ".registers";
    for (const auto& [key, value] : ObjectOr(setup.description, "registers", setup.where).items()) {
        // The limit is the last register, so a file entry cannot index past the vector.
        const auto index = NumberAt(nlohmann::json(key), where, registers - 1);
        m_registers[index] = static_cast<std::uint8_t>(NumberAt(value, where + "." + key, 0xFF));
    }
}

bool SmbusBlockChip::Start(bool read)
{
    if (read) {
        m_phase = Phase::kReadCount;
    } else {
        m_phase = Phase::kCommand;
        WriteStarting();
    }
    return true;
}

bool SmbusBlockChip::WriteByte(std::uint8_t value)
{
    switch (m_phase) {
    case Phase::kCommand:
        m_pointer = value;
        m_phase = Phase::kCount;
        return true;
    case Phase::kCount:
        // The count is acknowledged but not kept; Stop ends the data, wherever it comes.
        m_phase = Phase::kData;
        return true;
    case Phase::kData:
        if (m_pointer >= m_registers.size()) {
            return false;
        }
        m_registers[m_pointer++] = value;
        return true;
    default:
        return false;
    }
}

std::uint8_t SmbusBlockChip::ReadByte()
{
    if (m_phase == Phase::kReadCount) {
        m_phase = Phase::kReadData;
        // With 21 registers and the pointer at 6, the count is 15; a pointer past the end gives 0.
        return static_cast<std::uint8_t>(
            m_pointer < m_registers.size() ? m_registers.size() - m_pointer : 0);
    }
    return m_pointer < m_registers.size() ? m_registers[m_pointer++] : 0xFF;
}

void SmbusBlockChip::Stop()
{
    // A write that carried only a command never reaches the data phase, so WriteDone is not called
    // for it.
    if (m_phase == Phase::kData) {
        WriteDone();
    }
    m_phase = Phase::kCommand;
}

}  // namespace pravik::sim
