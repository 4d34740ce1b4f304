#include "pravik/families/ravo/vip_control_ravo.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kControl = 784;
constexpr std::uint32_t kControlKept = 0xE0F0FF00;
constexpr std::uint32_t kControlSet = 0x00300000;
constexpr std::uint32_t kBusy = 1u << 13;
constexpr std::uint32_t kTimeoutStatus = 788;
constexpr std::uint32_t kTimeout = 1u << 4;
constexpr std::uint32_t kIdle = 1u << 24;
constexpr std::uint32_t kAddress = 800;
constexpr std::uint32_t kData = 801;
constexpr std::uint32_t kReadCycle = 0x2000;
constexpr unsigned kChannelShift = 14;
constexpr std::uint32_t kRegisterMask = 0xFFF;
constexpr std::uint32_t kPortRetries = 100;
constexpr std::uint32_t kRegister785 = 785;
constexpr std::uint32_t kRegister646 = 646;
constexpr std::uint32_t kRegister647 = 647;

std::uint32_t Address(std::uint8_t channel, std::uint32_t reg)
{
    return (std::uint32_t{channel} & 3u) << kChannelShift | (reg & kRegisterMask);
}

}  // namespace

bool CVIPControlRavo::Init()
{
    CClockControl* clocks = m_pDevice->GetClockControl();
    if (clocks == nullptr) {
        Error() << "CVIPControlRavo::Init() - ClockControl pointer is NULL" << std::endl;
        return false;
    }
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    if (!clocks->GetClocks(&engineClock, &memoryClock, ClockGetFlags{1})) {
        Error() << "CVIPControlRavo::Init() - GetClocks failed, ret = " << 0 << std::endl;
        return false;
    }
    const std::uint32_t megahertz = memoryClock / 100;
    if (megahertz == 0) {
        Error() << "CVIPControlRavo::Init() - Memory clock is 0" << std::endl;
        return false;
    }
    std::uint32_t divider = m_minimumDivider;
    while (divider <= m_maximumDivider && megahertz / divider > m_maximumClock) {
        Debug() << std::dec << "CVIPControlRavo::Init() - clkdiv = " << divider
                << ", VIP clk = " << megahertz / divider << std::endl;
        divider += 2;
    }
    // No divider brings a memory clock of 7620 MHz or more down far enough: the largest is used.
    if (divider > m_maximumDivider) {
        divider = m_maximumDivider;
    }
    std::uint32_t control = (m_pDevice->MMRegRead32(kControl) & kControlKept) | (divider & 0xFF) |
                            (m_timing & 0xF) << 16 | kControlSet;
    for (std::uint32_t k = 0; k < 4; ++k) {
        control |= (m_options[k] & 1u) << (24 + k);
    }
    m_pDevice->MMRegWrite32(kControl, control);
    Debug() << "CVIPControlRavo::Init() - VIPH_CONTROL = 0x" << std::hex << control << std::endl;
    m_pDevice->MMRegWrite32(kRegister785, m_register785);
    m_pDevice->MMRegWrite32(kRegister646, m_register646);
    m_pDevice->MMRegWrite32(kRegister647, m_register647);
    return true;
}

bool CVIPControlRavo::WaitForPort()
{
    return m_pDevice->WaitForRegister(kControl, 0, kBusy, kPortRetries,
                                      CGraphicsDevice::kWaitEqual);
}

void CVIPControlRavo::ArmTimeout()
{
    m_pDevice->MMRegWrite32(kTimeoutStatus, m_pDevice->MMRegRead32(kTimeoutStatus) | kTimeout);
}

bool CVIPControlRavo::RegRead(std::uint8_t channel, std::uint32_t reg, std::uint32_t* value)
{
    ArmTimeout();
    m_pDevice->MMRegWrite32(kAddress, Address(channel, reg) | kReadCycle);
    if (!WaitForPort()) {
        Warning() << "CVIPControlRavo::RegRead() - Read Timeout occurred" << std::endl;
        return false;
    }
    const std::uint32_t status = m_pDevice->MMRegRead32(kTimeoutStatus);
    m_pDevice->MMRegWrite32(kTimeoutStatus, status & ~kIdle);
    m_pDevice->MMRegRead32(kData);
    if (!WaitForPort()) {
        Warning() << "CVIPControlRavo::RegRead() - Read Timeout occurred after triggering VIP "
                     "register cycle"
                  << std::endl;
        return false;
    }
    m_pDevice->MMRegWrite32(kTimeoutStatus, status | kIdle);
    const std::uint32_t data = m_pDevice->MMRegRead32(kData);
    const std::uint32_t control = m_pDevice->MMRegRead32(kControl);
    const std::uint32_t timeout = m_pDevice->MMRegRead32(kTimeoutStatus);
    Debug() << "CVIPControlRavo::RegRead() - VIPH_CONTROL = 0x" << std::hex << control << std::endl;
    Debug() << "CVIPControlRavo::RegRead() - VIPH_TIMEOUT_STAT = 0x" << timeout << std::endl;
    Debug() << "CVIPControlRavo::RegRead() - DATA = 0x" << data << std::endl;
    if ((control & kBusy) != 0 || (timeout & kTimeout) != 0) {
        Warning() << "CVIPControlRavo::RegRead() - Read error occurred" << std::endl;
        *value = 0;
        return false;
    }
    *value = data;
    return true;
}

bool CVIPControlRavo::RegWrite(std::uint8_t channel, std::uint32_t reg, std::uint32_t value)
{
    ArmTimeout();
    m_pDevice->MMRegWrite32(kAddress, Address(channel, reg));
    if (!WaitForPort()) {
        Warning() << "CVIPControlRavo::RegWrite() - Timeout occurred" << std::endl;
        return false;
    }
    m_pDevice->MMRegWrite32(kData, value);
    if (!WaitForPort()) {
        Warning() << "CVIPControlRavo::RegWrite() - Write Timeout occurred after triggering VIP "
                     "register cycle"
                  << std::endl;
        return false;
    }
    const std::uint32_t control = m_pDevice->MMRegRead32(kControl);
    const std::uint32_t timeout = m_pDevice->MMRegRead32(kTimeoutStatus);
    if ((control & kBusy) == 0 && (timeout & kTimeout) == 0) {
        return true;
    }
    Warning() << "CVIPControlRavo::RegWrite() - Write error occurred" << std::endl;
    Debug() << "CVIPControlRavo::RegWrite() - VIPH_CONTROL = 0x" << std::hex << control
            << std::endl;
    Debug() << "CVIPControlRavo::RegWrite() - VIPH_TIMEOUT_STAT = 0x" << timeout << std::endl;
    return false;
}
