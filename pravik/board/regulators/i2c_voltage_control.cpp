#include "pravik/board/regulators/i2c_voltage_control.h"

#include <array>

#include "pravik/base/log_streams.h"

CI2CVoltageControl::CI2CVoltageControl(CI2CControl* i2c, std::uint32_t line, std::uint8_t address,
                                       std::uint8_t reg)
    : m_pI2CControl(i2c), m_DeviceAddress(address), m_Register(reg), m_nLine(line)
{
}

void CI2CVoltageControl::SelectLine()
{
    m_pI2CControl->SetDDCLine(m_nLine);
}

bool CI2CVoltageControl::ReadRegister(std::uint8_t reg, std::uint8_t* buffer, I2CResult* status,
                                      std::uint32_t count)
{
    *status = 0;
    return m_pI2CControl->ReadRegister(m_DeviceAddress, reg, buffer, count, 1, status);
}

bool CI2CVoltageControl::ReadRegister(std::uint8_t reg, std::uint8_t* value)
{
    I2CResult status = 0;
    return ReadRegister(reg, value, &status);
}

bool CI2CVoltageControl::WriteRegister(std::uint8_t reg, std::uint8_t value, I2CResult* status)
{
    std::array<std::uint8_t, 3> bytes = {m_DeviceAddress, reg, value};
    *status = 0;
    return m_pI2CControl->SetData(static_cast<std::uint32_t>(bytes.size()), bytes.data(),
                                  kI2CWholeTransaction, status) &&
           *status == 0;
}

bool CI2CVoltageControl::WriteRegister(std::uint8_t reg, std::uint8_t value)
{
    I2CResult status = 0;
    return WriteRegister(reg, value, &status);
}

I2CResult CI2CVoltageControl::FreeBus()
{
    I2CResult status = 0;
    m_pI2CControl->FreeBus(&status);
    return status;
}

bool CI2CVoltageControl::WriteRegisterAndFreeBus(std::uint8_t reg, std::uint8_t value)
{
    I2CResult written = 0;
    WriteRegister(reg, value, &written);
    return (written | FreeBus()) == 0;
}

bool CI2CVoltageControl::SetRegisterBits(std::uint8_t reg, std::uint8_t bits,
                                         const BitSetTexts& texts)
{
    std::uint8_t value = 0;
    if (!ReadRegister(reg, &value)) {
        if (texts.readFailed != nullptr) {
            Debug() << texts.readFailed << std::endl;
        }
        return false;
    }
    if (texts.value != nullptr) {
        Debug() << texts.value << regulator::Hex(value) << std::endl;
    }
    if (!WriteRegisterAndFreeBus(reg, static_cast<std::uint8_t>(value | bits))) {
        if (texts.writeFailed != nullptr) {
            Debug() << texts.writeFailed << std::endl;
        }
        return false;
    }
    return true;
}

namespace regulator {

std::uint8_t FloorSearch(const VIDTable& table, double volts)
{
    const VIDEntry* floor = nullptr;
    const VIDEntry* lowest = nullptr;
    for (const VIDEntry& entry : table) {
        if (entry.volts <= volts && (floor == nullptr || entry.volts > floor->volts)) {
            floor = &entry;
        }
        if (lowest == nullptr || entry.volts < lowest->volts) {
            lowest = &entry;
        }
    }
    const VIDEntry* chosen = floor != nullptr ? floor : lowest;
    return chosen != nullptr ? chosen->code : 0;
}

std::optional<double> ExactLookup(const VIDTable& table, std::uint8_t code, const char* text)
{
    for (const VIDEntry& entry : table) {
        Debug() << text << ", hex 0x" << Hex(entry.code) << ", volt = " << entry.volts << std::endl;
        if (entry.code == code) {
            return entry.volts;
        }
    }
    return std::nullopt;
}

std::uint32_t Millivolts(double volts)
{
    return static_cast<std::uint32_t>(volts * 1000.0);
}

void ListTable(const VIDTable& table, std::uint32_t* millivolts, std::uint32_t* listed)
{
    ListLevels(
        static_cast<std::uint32_t>(table.size()),
        [&table](std::uint32_t i) { return table[i].volts; }, millivolts, listed);
}

bool InRange(double volts, double low, double high)
{
    return volts >= low && volts <= high;
}

std::ostream& operator<<(std::ostream& out, HexValue hex)
{
    return out << std::hex << hex.value << std::dec;
}

}  // namespace regulator
