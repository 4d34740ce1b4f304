#include "pravik/board/current_sensors/chil8228_current_control.h"

#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"

namespace {

constexpr std::uint8_t kAddress = 0x60;
constexpr std::uint8_t kIdRegister = 0x8C;
constexpr std::uint8_t kCHL8228Id = 0x0E;
constexpr std::uint8_t kCurrentLow = 0x5F;
constexpr std::uint8_t kCurrentHigh = 0x60;
const char kConstructor[] = "CCHIL8228CurrentControl::CCHIL8228CurrentControl() - ";

}  // namespace

CCHIL8228CurrentControl::CCHIL8228CurrentControl(CGraphicsDevice* device)
    : CRegulatorCurrentControl(device)
{
    Debug() << "CCHIL8228CurrentControl::CCHIL8228CurrentControl()" << std::endl;
    if (m_pI2C == nullptr) {
        return;
    }
    SelectLine();
    const std::uint8_t id = ReadRegister(kAddress, kIdRegister).value_or(0);
    Debug() << kConstructor << "buf = " << unsigned{id} << std::endl;
    if (id == kCHL8228Id) {
        m_bSupported = m_HasCurrentDeviceType[5] = true;
        Debug() << kConstructor << "CHIL8228 Detected " << std::endl;
    } else if (id == 3 || id == 4) {
        m_bSupported = m_HasCurrentDeviceType[6] = true;
        Debug() << kConstructor << "CHIL8225 Detected " << std::endl;
    }
}

double CCHIL8228CurrentControl::GetCurrent(std::uint32_t /*source*/)
{
    if (!m_bSupported) {
        return 0.0;
    }
    SelectLine();
    const std::optional<std::uint8_t> low = ReadRegister(kAddress, kCurrentLow);
    const std::optional<std::uint8_t> high = ReadRegister(kAddress, kCurrentHigh);
    if (!low || !high) {
        return ReadFailed("CCHIL8228CurrentControl::GetCurrent");
    }
    const int mantissa = ((*high & 0x07) << 8) | *low;
    const int exponent = ((*high >> 3) & 0x0F) - ((*high & 0x80) != 0 ? 16 : 0);
    const double current = std::ldexp(mantissa, exponent);
    Debug() << "CCHIL8228CurrentControl::GetCurrent() - current =  " << current << std::endl;
    if (current == 0.0) {
        Error()
            << "CCHIL8228CurrentControl::GetCurrent() - current is 0, CHIL8228_IOUT_READ is : 0x"
            << std::hex << ((*high << 8) | *low) << std::dec << std::endl;
    }
    return current;
}
