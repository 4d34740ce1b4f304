#include "pravik/families/tamsel/tamsel_i2c_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/platform/clock.h"

namespace {

constexpr std::uint32_t kDCPads[] = {6412, 6416, 6420, 6424, 6428, 6432, 6454};

const CDisplayI2CEngines::Layout kTamselEngines = {
    "CTamselI2CControl",
    // GENERIC: control, request, status, speed, setup, transaction, data, pin select.
    6196,
    6197,
    6198,
    6199,
    6200,
    6201,
    6202,
    6203,
    // DC: control, setup, configuration, status, speed, line, transaction, data.
    6169,
    6170,
    6171,
    6172,
    6185,
    6186,
    6191,
    6195,
    kDCPads,
    0x12222222,
    5000,
    315,
    250,
    true,
};

constexpr std::uint32_t kMaxWriteCount = 32767;
constexpr std::uint32_t kMaxReadCount = 65535;

bool Contains(const std::vector<std::uint32_t>& lines, std::uint32_t line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void LogBytes(std::ostream& stream, const std::uint8_t* bytes, std::uint32_t count)
{
    stream << std::hex;
    for (std::uint32_t i = 0; i < count; ++i) {
        stream << " 0x" << unsigned{bytes[i]};
    }
    stream << std::dec;
}

}  // namespace

CTamselI2CControl::CTamselI2CControl(CGraphicsDevice* device,
                                     const std::vector<std::uint32_t>& lines,
                                     const std::vector<std::uint32_t>& allLines)
    : CDisplayI2CEngines(device, &lines, kTamselEngines)
{
    if (device->GetReferenceClock() == 0) {
        throw std::runtime_error("CTamselI2CControl() - Valid reference clock not available!");
    }
    m_vI2CLines.clear();
    m_vOEMI2CLines.clear();
    m_vAllI2CLines.clear();

    AtDevice() << "CTamselI2CControl::CTamselI2CControl()"
               << ", pI2Clines size = " << lines.size()
               << ", pAllI2Clines size = " << allLines.size() << std::endl;
    Debug() << std::dec << "XTAL speed = " << m_ReferenceFrequency << std::endl;
    for (const std::uint32_t line : lines) {
        TestDDCLine(line);
        AtDevice() << " I2C line supported = " << line << std::endl;
        m_vI2CLines.push_back(line);
    }
    Debug() << std::dec << "m_vI2CLines size = " << m_vI2CLines.size() << std::endl;
    m_vAllI2CLines = allLines;
    Debug() << std::dec << "m_vAllI2CLines size = " << m_vAllI2CLines.size() << std::endl;

    m_nLine = m_vI2CLines.empty() ? 1 : m_vI2CLines.front();
    StartEngines();
    ReadOEMI2CLines();
    Debug() << std::dec << "m_vOEMI2CLines size = " << m_vOEMI2CLines.size() << std::endl;
}

CTamselI2CControl::~CTamselI2CControl()
{
    AtDevice() << " Total No of I2C reads (bytes) = " << m_nBytesRead << std::endl;
    AtDevice() << " Total No of I2C writes (bytes) = " << m_nBytesWritten << std::endl;
    SetReg(m_Layout.pinSelect, m_nSavedPinSelect);
}

// Line muxes 4 and 6 are line 8, 7 is line 9.
std::uint32_t CTamselI2CControl::OEMLineOfMux(std::uint32_t mux)
{
    if (mux == 4 || mux == 6) {
        return 8;
    }
    return mux == 7 ? 9 : mux + 1;
}

bool CTamselI2CControl::TestDDCLine(std::uint32_t line)
{
    Debug() << std::dec << "CTamselI2CControl::TestDDCLine() DDC line = " << line << std::endl;
    return true;
}

bool CTamselI2CControl::SetDDCLine(std::uint32_t line)
{
    return SelectLine(m_vI2CLines, line, true);
}

bool CTamselI2CControl::SetLine_Debug(std::uint32_t line)
{
    return SelectLine(m_vAllI2CLines, line, false);
}

// Every refusal leaves no line selected, so that a caller that goes on regardless cannot
// reach the line selected before.
bool CTamselI2CControl::SelectLine(const std::vector<std::uint32_t>& lines, std::uint32_t line,
                                   bool checkBlacklist)
{
    m_bLineSelected = false;
    if (!Contains(lines, line)) {
        return false;
    }
    if (checkBlacklist && m_Blacklist.count(static_cast<std::int32_t>(line)) != 0) {
        Debug() << std::dec << "CTamselI2CControl::SetDDCLine - line = " << line
                << " blacklisted. I2C will not use this line" << std::endl;
        return false;
    }
    if (!SelectPads(line)) {
        return false;
    }
    m_bLineSelected = true;
    return true;
}

bool CTamselI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                                I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = WriteI2CData(data, count, mode);
    if (count >= 1 && count <= kMaxWriteCount) {
        LogBytes(Debug(), data, count);
        Debug() << std::endl;
    }
    BlacklistOnTimeout(*result, "write");
    return *result == 0;
}

bool CTamselI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                                I2CTransferMode mode, I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = ReadI2CData(address, buffer, count, mode);
    BlacklistOnTimeout(*result, "read");
    return *result == 0;
}

void CTamselI2CControl::BlacklistOnTimeout(I2CResult status, const char* operation)
{
    if ((status & kI2CResultSoftwareTimeout) == 0) {
        return;
    }
    Warning() << "I2C SW TIMEOUT occurred on " << operation << " operation, on line = " << m_nLine
              << ", removing it from the list" << std::endl;
    m_Blacklist[static_cast<std::int32_t>(m_nLine)] = true;
    m_bLineSelected = false;
}

I2CResult CTamselI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                          I2CTransferMode mode)
{
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count < 1 || count > kMaxWriteCount) {
        Warning() << "CTamselI2CControl::WriteI2CData() - byte count " << count << " refused (1 to "
                  << kMaxWriteCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const I2CResult status = Transmit(data, count, mode);
    LogTransferError(status);
    m_nBytesWritten += count;
    return status;
}

I2CResult CTamselI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                         std::uint32_t count, I2CTransferMode mode)
{
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count > kMaxReadCount) {
        Warning() << "CTamselI2CControl::ReadI2CData() - byte count " << count << " refused (0 to "
                  << kMaxReadCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const auto addressByte = static_cast<std::uint8_t>(address);
    const I2CResult status = Receive(addressByte, buffer, count, mode);
    LogTransferError(status);
    m_nBytesRead += count;
    return status;
}
