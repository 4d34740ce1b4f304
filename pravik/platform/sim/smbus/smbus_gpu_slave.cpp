/*
 * Lets an SMBus master reach a sparse map of 32-bit registers through 4-byte block transfers.
 * Written bytes gather in a buffer and take effect only at Stop, so a select or a write is applied
 * whole. The selected register and the last command outlive the transfer: a select serves the data
 * writes and reads that follow, and a read needs the read command sent first.
 */
#include "pravik/platform/sim/smbus/smbus_gpu_slave.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<SmbusGpuSlave> kRegistration("smbus_gpu");

constexpr std::uint8_t kSelect = 1;
constexpr std::uint8_t kWriteData = 2;
constexpr std::uint8_t kReadData = 3;
constexpr std::uint8_t kSelectMarker = 0x0F;
constexpr std::size_t kWordBytes = 4;
constexpr std::uint64_t kRegisterLimit = 0xFFFFFF;

// For a select, from is 1 to skip the marker: bytes 0F 00 10 20 give register 0x001020.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::uint32_t value = 0;
    for (std::size_t index = from; index < kWordBytes; ++index) {
        value = value << 8 | bytes[index];
    }
    return value;
}

}  // namespace

SmbusGpuSlave::SmbusGpuSlave(const ChipSetup& setup)
{
    CheckObject(setup.description, setup.where, {"chip", "address", "registers"});
    const std::string where = setup.where + ".registers";
    for (const auto& [key, value] : ObjectOr(setup.description, "registers", setup.where).items()) {
        const auto index = static_cast<std::uint32_t>(NumberAt(nlohmann::json(key), where, kRegisterLimit));
        m_registers[index] = static_cast<std::uint32_t>(NumberAt(value, where + "." + key, 0xFFFFFFFF));
    }
}

std::uint32_t SmbusGpuSlave::Register(std::uint32_t index) const
{
    const auto found = m_registers.find(index);
    return found == m_registers.end() ? 0 : found->second;
}

bool SmbusGpuSlave::Start(bool read)
{
    if (read) {
        // The read is refused unless the last command byte was the read command, since no other
        // command has an answer.
        if (m_command != kReadData) {
            return false;
        }
        m_phase = Phase::kReadCount;
        m_readIndex = 0;
        return true;
    }
    m_phase = Phase::kCommand;
    m_data.clear();
    return true;
}

bool SmbusGpuSlave::WriteByte(std::uint8_t value)
{
    switch (m_phase) {
    case Phase::kCommand:
        m_command = value;
        m_phase = Phase::kCount;
        // The command is stored even when it is refused, so an unknown one also makes a following
        // read fail.
        return value == kSelect || value == kWriteData || value == kReadData;
    case Phase::kCount:
        m_phase = Phase::kData;
        return value == kWordBytes;
    case Phase::kData:
        if (m_data.size() >= kWordBytes) {
            return false;
        }
        m_data.push_back(value);
        // Only the first byte of a select is checked against the marker; the later ones are
        // register bits and may hold anything.
        return m_command != kSelect || m_data.size() > 1 || value == kSelectMarker;
    default:
        return false;
    }
}

std::uint8_t SmbusGpuSlave::ReadByte()
{
    if (m_phase == Phase::kReadCount) {
        m_phase = Phase::kReadData;
        return kWordBytes;
    }
    if (m_readIndex >= static_cast<int>(kWordBytes)) {
        return 0xFF;
    }
    // The shift runs 24, 16, 8, 0, sending the highest byte first; after four bytes the reads give
    // 0xFF.
    const int shift = 8 * (3 - m_readIndex++);
    return static_cast<std::uint8_t>(Register(m_selected) >> shift);
}

void SmbusGpuSlave::Stop()
{
    // A transfer cut short of four bytes is dropped and changes neither the selection nor a
    // register.
    if (m_phase == Phase::kData && m_data.size() == kWordBytes) {
        Complete();
    }
    m_phase = Phase::kCommand;
}

void SmbusGpuSlave::Complete()
{
    if (m_command == kSelect) {
        m_selected = BigEndian(m_data, 1);
    } else if (m_command == kWriteData) {
        m_registers[m_selected] = BigEndian(m_data, 0);
    }
}

}  // namespace pravik::sim
