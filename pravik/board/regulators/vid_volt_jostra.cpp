/*
 * Describes four pins spread over two output registers, probes the board to choose one of two
 * voltage tables, and completes each VID change with two further writes. The probe runs once, in
 * the constructor, and briefly alters live GPIO registers.
 */
#include "pravik/board/regulators/vid_volt_jostra.h"

#include "pravik/board/regulators/i2c_voltage_control.h"
#include "pravik/device/controls/reg_access.h"

namespace {

constexpr std::uint32_t kFirstOutputRegister = 0x18F;
constexpr std::uint32_t kSecondOutputRegister = 0x19E;
constexpr std::uint32_t kInputRegister = 0x5E9;
constexpr std::uint32_t kMaskRegister = 0x5E6;
constexpr std::uint32_t kEnableRegister = 0x5E8;
constexpr std::uint32_t kFinishMaskRegister = 0x19C;
constexpr std::uint32_t kRevisionBit = 1u << 18;
constexpr std::uint32_t kFinishClearedBits = (1u << 20) | (1u << 7) | (1u << 6);
constexpr std::uint32_t kFinishSetBits = 1u << 18;
// Bits 19, 18 and 15, which are the bits of the three pins on the second output register.
constexpr std::uint32_t kPinMask = 0xC8000;

}  // namespace

CVIDVoltJostra::CVIDVoltJostra(CRegAccess* access) : CVIDVolt(access, "CVIDVoltJostra::")
{
    // Driven and read bits can differ: GPIO_21 is driven at bit 19 but read at bit 21.
    AddPin("GPIO_21", kFirstOutputRegister, 19, kInputRegister, 21);
    AddPin("GPIO_18", kSecondOutputRegister, 18, kInputRegister, 18);
    AddPin("GPIO_15", kSecondOutputRegister, 15, kInputRegister, 15);
    AddPin("GPIO_20", kSecondOutputRegister, 19, kInputRegister, 20);
    m_PinMask = kPinMask;
    const bool revision13 = IsRevision13Board();
    Debug() << "CVIDVoltJostra::CVIDVoltJostra(), rev13 board = " << revision13 << std::endl;
    if (revision13) {
        FillTable({1.18, 1.161, 1.142, 1.123, 1.104, 1.084, 1.065, 1.046, 1.027, 1.008, 0.988,
                   0.969, 0.95, 0.931, 0.912, 0.892});
    } else {
        FillTable({1.3, 1.279, 1.258, 1.236, 1.215, 1.194, 1.173, 1.152, 1.131, 1.119, 1.089, 1.067,
                   1.046, 1.025, 1.004, 0.983});
    }
    LogPins();
}

// The revision 13 boards read bit 18 of the input register as 0 while the pin is made an
// output driven low; both registers get their values back.
bool CVIDVoltJostra::IsRevision13Board()
{
    const std::uint32_t mask = m_pRegAccess->RegRead32(kMaskRegister);
    const std::uint32_t enable = m_pRegAccess->RegRead32(kEnableRegister);
    m_pRegAccess->RegWrite32(kMaskRegister, mask | kRevisionBit);
    m_pRegAccess->RegWrite32(kEnableRegister, enable & ~kRevisionBit);
    // Has to be sampled between the temporary writes and the restoring ones, while the pin is
    // still set up for the probe.
    const bool revision13 = (m_pRegAccess->RegRead32(kInputRegister) & kRevisionBit) == 0;
    m_pRegAccess->RegWrite32(kMaskRegister, mask);
    m_pRegAccess->RegWrite32(kEnableRegister, enable);
    return revision13;
}

bool CVIDVoltJostra::GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count, std::uint32_t)
{
    // The list is the same for each voltage ID, since the argument is ignored.
    ListTable(millivolts, count);
    return true;
}

void CVIDVoltJostra::FinishVIDWrite()
{
    // Read afresh because WriteVID has just changed this register. Bits 20, 7 and 6 are cleared
    // and bit 18 is set, while the rest, among them bit 19 with GPIO_21's new level, are kept.
    const std::uint32_t value = m_pRegAccess->RegRead32(kFirstOutputRegister);
    m_pRegAccess->RegWrite32(kFirstOutputRegister, (value & ~kFinishClearedBits) | kFinishSetBits);
    m_pRegAccess->RegWrite32(kFinishMaskRegister, m_PinMask);
}
