/*
 * Swaps the pins and their mask after the base constructor has run, and keeps its voltage table
 * and finishing writes.
 */
#include "pravik/board/regulators/vid_volt_ilvar_nelko.h"

#include "pravik/board/regulators/i2c_voltage_control.h"

namespace {

constexpr std::uint32_t kOutputRegister = 0x5E7;
constexpr std::uint32_t kInputRegister = 0x5E9;
constexpr std::uint32_t kPinMask = 0x842001;

}  // namespace

CVIDVoltIlvarNelko::CVIDVoltIlvarNelko(CRegAccess* access) : CVIDVoltIlvar(access)
{
    Debug() << "CVIDVoltIlvarNelko::CVIDVoltIlvarNelko()" << std::endl;
    // The base constructor has already added four pins; without this the VID would spread over
    // eight.
    m_Pins.clear();
    for (std::uint32_t bit : {23u, 0u, 13u, 18u}) {
        AddPin(("GPIO_" + std::to_string(bit)).c_str(), kOutputRegister, bit, kInputRegister, bit);
    }
    m_PinMask = kPinMask;
    LogPins();
}
