#include "pravik/board/current_sensors/vt1165_current_control.h"

#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"

namespace {

constexpr std::uint8_t kAddress = 0xE0;
constexpr std::uint8_t kIdRegister = 0x1A;
constexpr std::uint8_t kVT1165Id = 0x0A;
constexpr std::array<double, 8> kSenseFactors = {24, 36, 32, 28, 26, 38, 34, 30};

}  // namespace

CVT1165CurrentControl::CVT1165CurrentControl(CGraphicsDevice* device)
    : CRegulatorCurrentControl(device)
{
    if (m_pI2C == nullptr) {
        return;
    }
    SelectLine();
    const std::uint8_t id = ReadRegister(kAddress, kIdRegister).value_or(0);
    Debug() << "CVT1165CurrentControl::CVT1165CurrentControl() - buf = " << unsigned{id}
            << std::endl;
    if (id == kVT1165Id) {
        m_bSupported = m_HasCurrentDeviceType[9] = true;
        Debug() << "CVT1165CurrentControl::CVT1165CurrentControl() - VT1165 Detected " << std::endl;
    }
}

double CVT1165CurrentControl::GetCurrent(std::uint32_t source)
{
    if (!m_bSupported || (source != kVDDC && source != kVDDCSecondChannel)) {
        return 0.0;
    }
    SelectLine();
    const std::optional<std::uint8_t> raw = ReadRegister(kAddress, source == kVDDC ? 0x1E : 0x1F);
    const std::optional<std::uint8_t> r4 = ReadRegister(kAddress, 0x04);
    const std::optional<std::uint8_t> r5 = ReadRegister(kAddress, 0x05);
    const std::optional<std::uint8_t> gain = ReadRegister(kAddress, 0x0E);
    if (!raw || !r4 || !r5 || !gain) {
        return ReadFailed("CVT1165CurrentControl::GetCurrent");
    }
    const int magnitude = *raw & 0x7F;
    const int value = (*raw & 0x80) != 0 ? -magnitude : magnitude;
    const double sense = kSenseFactors[(*r5 & 1u) * 4 + (*r4 >> 6)];
    return value / 124.0 * sense * *gain;
}
