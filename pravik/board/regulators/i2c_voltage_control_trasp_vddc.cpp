#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"

#include <cmath>
#include <optional>

#include "pravik/board/regulators/fixed_vid_tables.h"

namespace {

using regulator::Hex;

constexpr std::uint8_t kIdentityRegister = 0x00;
constexpr std::uint8_t kIdentity = 0xFF;

}  // namespace

CI2CVoltageControlTraspVDDC::CI2CVoltageControlTraspVDDC(CI2CControl* i2c)
    : CI2CVoltageControlTraspVDDC(i2c, {0x90, 0xF8, 2, fixed_vid_tables::TraspVDDC()})
{
}

CI2CVoltageControlTraspVDDC::CI2CVoltageControlTraspVDDC(CI2CControl* i2c, const Board& board)
    : CI2CVoltageControl(i2c, board.line, board.address, board.reg), m_pVIDTable(&board.table)
{
}

bool CI2CVoltageControlTraspVDDC::Detect()
{
    constexpr const char* kText = "CI2CVoltageControlTraspVDDC::Detect() = ";
    SelectLine();
    I2CResult status = 0;
    std::uint8_t identity = 0;
    status |= ReadAndFreeBus(kIdentityRegister, &identity);
    LogRegister(kText, kIdentityRegister, status, identity);
    if (status != 0 || identity != kIdentity) {
        return false;
    }
    std::uint8_t code = 0;
    status |= ReadAndFreeBus(m_Register, &code);
    LogRegister(kText, m_Register, status, code);
    if (status != 0 || code == kIdentity) {
        return false;
    }
    m_bDetected = true;
    return true;
}

bool CI2CVoltageControlTraspVDDC::SetVolt(double volts)
{
    if (!m_bDetected || !std::isfinite(volts)) {
        return false;
    }
    const std::uint8_t code = VoltToHex(volts);
    Debug() << "setVolt = " << volts << ", code = 0x" << Hex(code) << ", ADDR = 0x"
            << Hex(m_DeviceAddress) << ", Reg Offset = 0x" << Hex(m_Register) << std::endl;
    SelectLine();
    return WriteRegisterAndFreeBus(m_Register, code);
}

bool CI2CVoltageControlTraspVDDC::GetVolt(double* volts)
{
    if (!m_bDetected) {
        return false;
    }
    SelectLine();
    std::uint8_t code = 0;
    if (ReadAndFreeBus(m_Register, &code) != 0) {
        return false;
    }
    double found = 0.0;
    const bool known = HexToVolt(code, &found);
    Debug() << "CI2CVoltageControlTraspVDDC::GetVolt() = "
            << ", ADDR = 0x" << Hex(m_DeviceAddress) << ", Reg Offset = 0x" << Hex(m_Register)
            << ", status = " << 0 << ", buf[0] = 0x" << Hex(code) << ", Volt = " << found
            << std::endl;
    *volts = found;
    return known;
}

bool CI2CVoltageControlTraspVDDC::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    if (!m_bDetected) {
        return false;
    }
    regulator::ListTable(*m_pVIDTable, millivolts, count);
    return true;
}

std::uint8_t CI2CVoltageControlTraspVDDC::VoltToHex(double volts) const
{
    return regulator::FloorSearch(*m_pVIDTable, volts);
}

bool CI2CVoltageControlTraspVDDC::HexToVolt(std::uint8_t code, double* volts) const
{
    const std::optional<double> found =
        regulator::ExactLookup(*m_pVIDTable, code, "CI2CVoltageControlTraspVDDC::HexToVolt() = ");
    *volts = found.value_or(0.0);
    return found.has_value();
}

I2CResult CI2CVoltageControlTraspVDDC::ReadAndFreeBus(std::uint8_t reg, std::uint8_t* value)
{
    I2CResult status = 0;
    ReadRegister(reg, value, &status);
    return status | FreeBus();
}

void CI2CVoltageControlTraspVDDC::LogRegister(const char* text, std::uint8_t reg, I2CResult status,
                                              std::uint8_t value) const
{
    Debug() << text << ", ADDR = 0x" << Hex(m_DeviceAddress) << ", Reg Offset = 0x" << Hex(reg)
            << ", status = " << status << ", buf[0] = 0x" << Hex(value) << std::endl;
}
