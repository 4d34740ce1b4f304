#include "pravik/families/shared/i2c/pullup_tested_i2c_control.h"

#include <iterator>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

// The pad registers of lines 1 to 4: the first (bits 0 and 8 drive the pads low), two more
// kept and cleared around a test, and the pad levels (DC_GPIO_DDC_Y) at +3.
constexpr std::uint32_t kPadGroups[] = {8080, 8084, 8088, 8064};
constexpr std::uint32_t kPadBits = 0x101;

const CDisplayI2CEngines::Layout kUlmarEngines = {
    "CUlmarI2CControl",
    // GENERIC: control, request, status, speed, setup, transaction, data, pin select.
    8032,
    8033,
    8034,
    8035,
    8036,
    8037,
    8038,
    8039,
    // DC: control, setup, configuration, status, speed, line, transaction, data.
    8012,
    8013,
    8014,
    8015,
    8045,
    8047,
    8025,
    8029,
    kPadGroups,
    0x22222,
    50000,
    311,
    1000,
    false,
};

constexpr std::uint32_t kMaxCount = 65535;

}  // namespace

CUlmarI2CControl::CUlmarI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>& lines)
    : CDisplayI2CEngines(device, &lines, kUlmarEngines)
{
    m_vI2CLines.clear();
    m_vOEMI2CLines.clear();
    AtDevice() << "CUlmarI2CControl::CUlmarI2CControl(), pI2Clines size = " << lines.size()
               << std::endl;
    Debug() << "XTAL speed = " << m_ReferenceFrequency << std::endl;
    for (const std::uint32_t line : lines) {
        if (TestPullups(line)) {
            AtDevice() << " I2C line supported = " << line << std::endl;
            m_vI2CLines.push_back(line);
        } else {
            AtDevice() << " I2C line checked = " << line << ", line pullups not detected"
                       << std::endl;
        }
    }
    Debug() << std::dec << "m_vI2CLines size = " << m_vI2CLines.size() << std::endl;
    m_nLine = m_vI2CLines.empty() ? 1 : m_vI2CLines.front();
    StartEngines();
    ReadOEMI2CLines();
    Debug() << std::dec << "m_vOEMI2CLines size = " << m_vOEMI2CLines.size() << std::endl;
}

CUlmarI2CControl::~CUlmarI2CControl()
{
    AtDevice() << " Total No of I2C reads (bytes) = " << m_nBytesRead << std::endl;
    AtDevice() << " Total No of I2C writes (bytes) = " << m_nBytesWritten << std::endl;
    Debug() << "restoring m_orgGENERIC_I2C_PIN_SELECT = 0x" << std::hex << m_nSavedPinSelect
            << std::dec << std::endl;
    SetReg(m_Layout.pinSelect, m_nSavedPinSelect);
}

// Mux 6 on an Ilvar part, mux 4 on the others, is line 8.
std::uint32_t CUlmarI2CControl::OEMLineOfMux(std::uint32_t mux)
{
    const std::uint32_t pinnedMux = pravik::IsIlvarDevice(m_pDevice) ? 6 : 4;
    return mux == pinnedMux ? 8 : mux + 1;
}

bool CUlmarI2CControl::TestPullups(std::uint32_t line)
{
    Debug() << std::dec << "CUlmarI2CControl::TestDDCLine() DDC line = " << line << std::endl;
    if (line < 1 || line > std::size(kPadGroups)) {
        return true;
    }
    const std::uint32_t pads = kPadGroups[line - 1];
    const std::uint32_t drive = Reg(pads);
    const std::uint32_t second = Reg(pads + 2);
    const std::uint32_t first = Reg(pads + 1);
    SetReg(pads, drive & ~kPadBits);
    SetReg(pads + 2, 0);
    SetReg(pads + 1, 0);
    const std::uint32_t levels = Reg(pads + 3);
    Debug() << "CUlmarI2CControl::TestDDCLine() DC_GPIO_DDC_Y = 0x" << std::hex << levels
            << std::dec << std::endl;
    SetReg(pads, drive);
    SetReg(pads + 2, second);
    SetReg(pads + 1, first);
    return (levels & kPadBits) == kPadBits;
}

bool CUlmarI2CControl::SetDDCLine(std::uint32_t line)
{
    m_bLineSelected = CI2CControl::SetDDCLine(line) && SelectPads(line);
    return m_bLineSelected;
}

bool CUlmarI2CControl::SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                               I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = WriteI2CData(data, count, mode);
    if (count <= kMaxCount) {
        for (std::uint32_t i = 0; i < count; ++i) {
            Debug() << " 0x" << std::hex << unsigned{data[i]} << std::dec << std::endl;
        }
    }
    return *result == 0;
}

bool CUlmarI2CControl::GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                               I2CTransferMode mode, I2CResult* result)
{
    if (!m_bLineSelected) {
        *result = kI2CResultNoLine;
        return false;
    }
    *result = ReadI2CData(address, buffer, count, mode);
    return *result == 0;
}

I2CResult CUlmarI2CControl::WriteI2CData(std::uint8_t* data, std::uint32_t count,
                                         I2CTransferMode mode)
{
    Debug() << std::dec << "CUlmarI2CControl::WriteI2CData(), DDCLine = " << m_nLine << std::endl;
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    // The address byte is always sent: an empty write has no transaction.
    if (count < 1 || count > kMaxCount) {
        Warning() << "CUlmarI2CControl::WriteI2CData() - byte count " << count << " refused (1 to "
                  << kMaxCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const I2CResult status = Transmit(data, count, mode);
    LogTransferError(status);
    m_nBytesWritten += count;
    AtDevice() << " Total No of I2C writes (bytes) = " << m_nBytesWritten << std::endl;
    return status;
}

I2CResult CUlmarI2CControl::ReadI2CData(std::uint32_t address, std::uint8_t* buffer,
                                        std::uint32_t count, I2CTransferMode mode)
{
    Debug() << std::dec << "CUlmarI2CControl::ReadI2CData(), DDCLine = " << m_nLine << std::endl;
    if (!m_bLineSelected) {
        return kI2CResultNoLine;
    }
    if (count > kMaxCount) {
        Warning() << "CUlmarI2CControl::ReadI2CData() - byte count " << count << " refused (0 to "
                  << kMaxCount << ")" << std::endl;
        return kI2CResultNak;
    }
    const I2CResult status = Receive(static_cast<std::uint8_t>(address), buffer, count, mode);
    LogTransferError(status);
    m_nBytesRead += count;
    AtDevice() << " Total No of I2C reads (bytes) = " << m_nBytesRead << std::endl;
    return status;
}
