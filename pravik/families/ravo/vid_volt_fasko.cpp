#include "pravik/families/ravo/vid_volt_fasko.h"

#include "pravik/device/controls/reg_access.h"

namespace {

constexpr std::uint32_t kPowerManagement = 390;
constexpr std::uint32_t kLowVidGpio = 457;
constexpr std::uint32_t kGpioInput = 1513;
constexpr std::uint32_t kGpioEnable = 452;
constexpr std::uint32_t kFinishClearedBits = (1u << 18) | (1u << 7) | (1u << 6);
constexpr std::uint32_t kFinishSetBits = 1u << 16;
constexpr std::uint32_t kPinMask = 0xC8000;

}  // namespace

CVIDVoltFasko::CVIDVoltFasko(CRegAccess* access) : CVIDVolt(access, "CVIDVoltFasko::")
{
    AddPin("GPIO_21", kPowerManagement, 17, kGpioInput, 21);
    AddPin("GPIO_18", kLowVidGpio, 18, kGpioInput, 18);
    AddPin("GPIO_15", kLowVidGpio, 15, kGpioInput, 15);
    AddPin("GPIO_20", kLowVidGpio, 19, kGpioInput, 20);
    m_PinMask = kPinMask;
    FillTable({1.258, 1.237, 1.217, 1.197, 1.177, 1.156, 1.136, 1.116, 1.095, 1.075, 1.055, 1.035,
               1.014, 0.994, 0.974, 0.953});
    LogPins();
}

bool CVIDVoltFasko::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count, std::uint32_t)
{
    ListTable(millivolts, count);
    return true;
}

void CVIDVoltFasko::FinishVIDWrite()
{
    const std::uint32_t value = m_pRegAccess->RegRead32(kPowerManagement);
    m_pRegAccess->RegWrite32(kPowerManagement, (value & ~kFinishClearedBits) | kFinishSetBits);
    m_pRegAccess->RegWrite32(kGpioEnable, m_PinMask);
}
