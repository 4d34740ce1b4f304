#include "pravik/board/current_sensors/chil8214_current_control.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "pravik/base/log_streams.h"

namespace {

constexpr std::uint8_t kAddress = 0x60;
constexpr std::uint8_t kDeviceIdRegister = 0x92;
constexpr std::uint8_t kDeviceId = 0x43;
constexpr std::uint8_t kCurrentRegister = 0x8F;
constexpr std::uint8_t kFirmwareRegister = 0x1F;
const char kClass[] = "CCHIL8214CurrentControl::";

const char* FirmwareText(std::uint8_t revision)
{
    switch (revision) {
    case 0x2C:
        return "CHIL8214-01";
    case 0x2A:
        return "CHIL8214-03";
    case 0x28:
        return "CHIL8214-04";
    default:
        return "Unsupported !";
    }
}

}  // namespace

CCHIL8214CurrentControl::CCHIL8214CurrentControl(CGraphicsDevice* device)
    : CRegulatorCurrentControl(device)
{
    Debug() << "CCHIL8214CurrentControl::CCHIL8214CurrentControl()" << std::endl;
    if (m_pI2C == nullptr) {
        return;
    }
    SelectLine();
    const std::uint8_t id = ReadRegister(kAddress, kDeviceIdRegister).value_or(0);
    Debug() << "CCHIL8214CurrentControl::CCHIL8214CurrentControl() - buf = " << unsigned{id}
            << std::endl;
    if (id == kDeviceId) {
        m_bSupported = true;
        m_HasCurrentDeviceType[3] = true;
        Debug() << "CCHIL8214CurrentControl::CCHIL8214CurrentControl() - CHIL8214 Detected "
                << std::endl;
    }
}

double CCHIL8214CurrentControl::GetCurrent(std::uint32_t source)
{
    if (!m_bSupported || source != kVDDC) {
        return 0.0;
    }
    SelectLine();
    const std::optional<std::uint8_t> n = ReadRegister(kAddress, kCurrentRegister);
    if (!n) {
        return ReadFailed("CCHIL8214CurrentControl::GetCurrent");
    }
    Debug() << kClass << "GetCurrent() - n =  " << unsigned{*n} << std::endl;
    Debug() << kClass << "GetCurrent() - current =  " << static_cast<double>(*n) << std::endl;
    return *n;
}

void CCHIL8214CurrentControl::GetFirmwareVersion(char* text, std::uint32_t size)
{
    if (size == 0) {
        return;
    }
    std::uint8_t revision = 0;
    if (m_pI2C != nullptr) {
        SelectLine();
        revision = ReadRegister(kAddress, kFirmwareRegister).value_or(0);
    }
    Debug() << kClass << "GetFirmwareVersion() - buf =  " << unsigned{revision} << std::endl;
    const char* firmware = FirmwareText(revision);
    const std::size_t length = std::min<std::size_t>(std::strlen(firmware), size - 1);
    std::memcpy(text, firmware, length);
    text[length] = '\0';
}
