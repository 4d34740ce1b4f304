/*
 * Supplies the base class with four pins, a table of 16 voltages, one for each VID they can form,
 * and the writes that complete a change.
 */
#include "pravik/board/regulators/vid_volt_ilvar.h"

#include "pravik/device/controls/reg_access.h"

namespace {

constexpr std::uint32_t kOutputRegister = 0x5E7;
constexpr std::uint32_t kInputRegister = 0x5E9;
constexpr std::uint32_t kEnableRegisters[] = {0x5E8, 0x5E6};
// Bits 23, 20, 15 and 13, the same pins the constructor adds; the two must change together.
constexpr std::uint32_t kPinMask = 0x90A000;

}  // namespace

CVIDVoltIlvar::CVIDVoltIlvar(CRegAccess* access) : CVIDVolt(access, "CVIDVoltIlvar::")
{
    for (std::uint32_t bit : {23u, 15u, 20u, 13u}) {
        AddPin(("GPIO_" + std::to_string(bit)).c_str(), kOutputRegister, bit, kInputRegister, bit);
    }
    m_PinMask = kPinMask;
    FillTable({1.28, 1.239, 1.198, 1.156, 1.115, 1.074, 1.032, 0.991, 0.95, 0.909, 0.867, 0.826,
               0.785, 0.743, 0.702, 0.661});
    LogPins();
}

bool CVIDVoltIlvar::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count)
{
    ListTable(millivolts, count);
    return true;
}

void CVIDVoltIlvar::FinishVIDWrite()
{
    for (std::uint32_t reg : kEnableRegisters) {
        // Replaces the whole register instead of merging the mask into it.
        m_pRegAccess->RegWrite32(reg, m_PinMask);
    }
}
