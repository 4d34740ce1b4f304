#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/i2c/chip_registry.h"
#include "pravik/platform/sim/json_values.h"

namespace pravik::sim {

namespace {

const ChipRegistration<Ics951461ClockChip> kRegistration("ics951461");
const ChipRegistration<Ics951462ClockChip> kTwinRegistration("ics951462");

constexpr double kReferenceMHz = 14.318;
constexpr std::array<std::uint32_t, 16> kCpuDividers = {2, 3, 5, 15, 4, 6, 10, 30, 8, 12, 20, 60, 16, 24, 40, 120};
constexpr std::array<std::pair<std::size_t, std::uint8_t>, 8> kPowerOn = {
    {{0, 0x02}, {6, 0x61}, {7, 0x01}, {11, 0x0A}, {12, 0xC0}, {15, 0x0A}, {16, 0xA0}, {19, 0x00}}};

}  // namespace

Ics951461ClockChip::Ics951461ClockChip(const ChipSetup& setup) : Ics951461ClockChip(setup, 0x61) {}

Ics951462ClockChip::Ics951462ClockChip(const ChipSetup& setup) : Ics951461ClockChip(setup, 0x62) {}

Ics951461ClockChip::Ics951461ClockChip(const ChipSetup& setup, std::uint8_t deviceId)
{
    CheckObject(setup.description, setup.where, {"chip", "address", "registers"});
    for (const auto& [index, value] : kPowerOn) {
        m_registers[index] = value;
    }
    m_registers[6] = deviceId;
    const std::string where = setup.where + ".registers";
    for (const auto& [key, value] : ObjectOr(setup.description, "registers", setup.where).items()) {
        const auto index = NumberAt(nlohmann::json(key), where, kRegisterCount - 1);
        m_registers[index] = static_cast<std::uint8_t>(NumberAt(value, where + "." + key, 0xFF));
    }
}

std::uint32_t Ics951461ClockChip::CpuN() const
{
    return m_registers[12] | ((m_registers[11] & 0x80u) << 1) | ((m_registers[11] & 0x40u) << 3);
}

std::uint32_t Ics951461ClockChip::CpuM() const
{
    return m_registers[11] & 0x3Fu;
}

double Ics951461ClockChip::CpuReferenceMHz() const
{
    return (CpuN() + 8) * kReferenceMHz / ((CpuM() + 2) * kCpuDividers[m_registers[19] >> 4]);
}

bool Ics951461ClockChip::Start(bool read)
{
    if (read) {
        m_phase = Phase::kReadCount;
    } else {
        m_phase = Phase::kCommand;
        m_nAtStart = CpuN();
    }
    return true;
}

bool Ics951461ClockChip::WriteByte(std::uint8_t value)
{
    switch (m_phase) {
        case Phase::kCommand:
            m_pointer = value;
            m_phase = Phase::kCount;
            return true;
        case Phase::kCount:
            m_phase = Phase::kData;
            return true;
        case Phase::kData:
            if (m_pointer >= kRegisterCount) {
                return false;
            }
            m_registers[m_pointer++] = value;
            return true;
        default:
            return false;
    }
}

std::uint8_t Ics951461ClockChip::ReadByte()
{
    if (m_phase == Phase::kReadCount) {
        m_phase = Phase::kReadData;
        return static_cast<std::uint8_t>(m_pointer < kRegisterCount ? kRegisterCount - m_pointer : 0);
    }
    return m_pointer < kRegisterCount ? m_registers[m_pointer++] : 0xFF;
}

void Ics951461ClockChip::Stop()
{
    if (m_phase == Phase::kData && CpuN() != m_nAtStart) {
        m_cpuNWritten.push_back(CpuN());
    }
    m_phase = Phase::kCommand;
}

}  // namespace pravik::sim
