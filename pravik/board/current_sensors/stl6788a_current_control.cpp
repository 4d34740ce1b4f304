#include "pravik/board/current_sensors/stl6788a_current_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"

namespace {

constexpr std::uint8_t kAddress = 0x80;
constexpr std::uint8_t kIdRegister = 0xD0;
constexpr std::uint8_t kCurrentRegister = 0xD1;
constexpr std::uint8_t kScaleRegister = 0xD8;
constexpr std::uint8_t kScaleCodes = 8;
constexpr double kLowestScale = 84.48;
constexpr double kScaleStep = 15.84;
constexpr double kSixtyFourth = 0.015625;
constexpr double kUnknownScalePerStep = 2.0625;
const char kClass[] = "CSTL6788ACurrentControl::";

}  // namespace

CSTL6788ACurrentControl::CSTL6788ACurrentControl(CGraphicsDevice* device)
    : CRegulatorCurrentControl(device)
{
    Debug() << "CSTL6788ACurrentControl::CSTL6788ACurrentControl()" << std::endl;
    if (m_pI2C == nullptr) {
        return;
    }
    SelectLine();
    const std::uint8_t id = ReadRegister(kAddress, kIdRegister).value_or(0);
    Debug() << "CSTL6788ACurrentControl::CSTL6788ACurrentControl() - buf = " << unsigned{id}
            << std::endl;
    if (id != 0x53 && id != 0x11) {
        return;
    }
    m_bSupported = m_HasCurrentDeviceType[2] = true;
    Debug() << "CSTL6788ACurrentControl::CSTL6788ACurrentControl() - STL6788A Detected "
            << std::endl;
    for (std::uint8_t code = 0; code < kScaleCodes; ++code) {
        m_Scales.push_back({code, kLowestScale + kScaleStep * code});
    }
}

std::optional<double> CSTL6788ACurrentControl::HexToAmp(std::uint8_t code)
{
    for (const Scale& scale : m_Scales) {
        Debug() << kClass << "HexToAmp() = "
                << ", hex 0x" << std::hex << unsigned{scale.code} << std::dec
                << ", amp = " << scale.amperes << std::endl;
        if (scale.code == code) {
            return scale.amperes;
        }
    }
    return std::nullopt;
}

double CSTL6788ACurrentControl::GetCurrent(std::uint32_t source)
{
    if (!m_bSupported || source != kVDDC) {
        return 0.0;
    }
    SelectLine();
    const std::optional<std::uint8_t> current = ReadRegister(kAddress, kCurrentRegister);
    const std::optional<std::uint8_t> scale = ReadRegister(kAddress, kScaleRegister);
    if (!current || !scale) {
        return ReadFailed("CSTL6788ACurrentControl::GetCurrent");
    }
    const unsigned n = *current >> 2;
    const std::optional<double> fullScale = HexToAmp(static_cast<std::uint8_t>(*scale >> 5));
    const double amperes = fullScale ? *fullScale * n * kSixtyFourth : n * kUnknownScalePerStep;
    Debug() << kClass << "GetCurrent() - n =  " << n << std::endl;
    Debug() << kClass << "GetCurrent() - current =  " << amperes << std::endl;
    return amperes;
}
