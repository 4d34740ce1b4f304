#include "pravik/device/controls/i2c_control.h"

#include <algorithm>
#include <array>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

const std::vector<std::uint32_t> kDefaultI2CLines = {1, 2, 3};

}  // namespace

CI2CControl::CI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>* pI2Clines,
                         const std::vector<std::uint32_t>* pAllI2Clines)
    : CDeviceControl(device)
{
    auto debug = Debug();
    const auto logListSize = [&](const char* name, std::size_t size) {
        debug << "(" << unsigned{device->GetBusNumber()} << ","
              << unsigned{device->GetDevFn()} << ")CI2CControl::CI2CControl(), " << name
              << " size = " << size << std::endl;
    };
    m_vI2CLines = kDefaultI2CLines;
    if (pI2Clines != nullptr) {
        logListSize("pI2Clines", pI2Clines->size());
        m_vI2CLines = *pI2Clines;
    }
    if (pAllI2Clines != nullptr) {
        logListSize("pAllI2Clines", pAllI2Clines->size());
        m_vAllI2CLines = *pAllI2Clines;
    }
    debug << "m_vI2CLines size = " << m_vI2CLines.size() << std::endl;
    debug << "m_vAllI2CLines size = " << m_vAllI2CLines.size() << std::endl;
}

bool CI2CControl::ReadRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t* buffer,
                               std::uint32_t count, std::uint32_t /*ignored*/, I2CResult* result)
{
    std::array<std::uint8_t, 2> pointer = {address, reg};
    *result = WriteI2CData(pointer.data(), static_cast<std::uint32_t>(pointer.size()),
                           kI2COpenTransaction);
    if (*result != 0) {
        return false;
    }
    *result = ReadI2CData(address | 1u, buffer, count, kI2CWholeTransaction);
    return *result == 0;
}

bool CI2CControl::TestDDCLine(std::uint32_t /*line*/)
{
    return false;
}

bool CI2CControl::SetDDCLine(std::uint32_t line)
{
    return SelectFrom(m_vI2CLines, line);
}

bool CI2CControl::SetLine_Debug(std::uint32_t line)
{
    return SelectFrom(m_vAllI2CLines, line);
}

bool CI2CControl::SelectFrom(const std::vector<std::uint32_t>& lines, std::uint32_t line)
{
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
        return false;
    }
    m_nLine = line;
    return true;
}

bool CI2CControl::GetOEMI2CLine(std::uint32_t index, std::uint32_t* line) const
{
    if (index >= m_vOEMI2CLines.size()) {
        return false;
    }
    *line = m_vOEMI2CLines[index];
    return true;
}
