#include "pravik/families/yarrel/yarrel_power_management_control.h"

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kQvnClockGating = 0x80BE;
constexpr std::uint32_t kQvnClockControl = 0x81EF;
constexpr std::uint32_t kQvnClockOn = 0x3F000000;
constexpr std::uint32_t kQvnClockOff = 0x7E000;
constexpr std::uint32_t kQvnMemoryGating = 0x81F0;
constexpr std::uint32_t kQvnMemoryBits = 0xFE;
constexpr std::uint32_t kQvxClockGating = 0x3D2C;
constexpr std::uint32_t kSdmaClockControls[] = {0x3403, 0x3603};
constexpr std::uint32_t kSdmaGatingOn = 0x100;
constexpr std::uint32_t kSdmaClockOverride = 0xFF000000;

// QVX power gating: the request 0x38F8 with its enable 0x38FC, and the two status words whose
// bits 1:0 show 2 when gated and 0 when powered.
constexpr std::uint32_t kQvxGatingRequest = 0x38F8;
constexpr std::uint32_t kQvxGatingEnable = 0x38FC;
constexpr std::uint32_t kQvxGatingStatus[] = {0x38FA, 0x38FB};
constexpr std::uint32_t kQvxGate = 0x5FF;
constexpr std::uint32_t kQvxPowerUp = 0x6FF;
constexpr std::uint32_t kQvxStatusBits = 3;
constexpr std::uint32_t kQvxGated = 2;
constexpr std::uint32_t kWaitReads = 100;

constexpr double kSmuFixedPoint = 4000.0;

}  // namespace

CYarrelPowerManagementControl::CYarrelPowerManagementControl(CGraphicsDevice* device)
    : CApuGatingControl(device, {"CYarrelPowerManagementControl", 0x3FE8C, 0x3FEB0, 21, false})
{
}

bool CYarrelPowerManagementControl::GetClockGatingStatus(std::uint32_t block)
{
    switch (block) {
    case 12:
        return MmBit(kQvnClockGating, 16);
    case 13:
        return MmBit(kQvxClockGating, 0);
    default:
        return CApuGatingControl::GetClockGatingStatus(block);
    }
}

void CYarrelPowerManagementControl::SetQvnClockGating(bool enable)
{
    ChangeMm(kQvnClockGating, Bit(16), enable ? Bit(16) : 0, true);
    ChangeMm(kQvnClockControl, kQvnClockOn | kQvnClockOff, enable ? kQvnClockOn : kQvnClockOff,
             true);
    ChangeMm(kQvnMemoryGating, kQvnMemoryBits, enable ? 0 : kQvnMemoryBits, true);
}

void CYarrelPowerManagementControl::SetOwnClockGating(bool enable)
{
    for (const std::uint32_t reg : kSdmaClockControls) {
        if (enable) {
            m_pDevice->MMRegWrite32(reg, kSdmaGatingOn);
        } else {
            ChangeMm(reg, kSdmaClockOverride, kSdmaClockOverride);
        }
    }
}

bool CYarrelPowerManagementControl::WaitFor(std::uint32_t reg, std::uint32_t mask,
                                            std::uint32_t expected)
{
    for (std::uint32_t read = 0; read < kWaitReads; ++read) {
        if ((m_pDevice->MMRegRead32(reg) & mask) == expected) {
            return true;
        }
    }
    Debug() << "CYarrelPowerManagementControl::WaitFor() : Timed out." << std::endl;
    return false;
}

void CYarrelPowerManagementControl::SetQvxPowerGating(bool enable)
{
    // The sequence goes on after a timeout, which WaitFor logs.
    if (enable) {
        m_pDevice->MMRegWrite32(kQvxGatingEnable, 1);
        m_pDevice->MMRegWrite32(kQvxGatingRequest, kQvxGate);
    } else {
        m_pDevice->MMRegWrite32(kQvxGatingRequest, kQvxPowerUp);
    }
    for (const std::uint32_t status : kQvxGatingStatus) {
        WaitFor(status, kQvxStatusBits, enable ? kQvxGated : 0);
    }
    if (!enable) {
        m_pDevice->MMRegWrite32(kQvxGatingEnable, 0);
    }
}

bool CYarrelPowerManagementControl::SetPowerGatingControl(std::uint32_t block, std::uint32_t enable)
{
    if (block == kQvx) {
        SetQvxPowerGating(enable != 0);
    }
    return true;
}

bool CYarrelPowerManagementControl::GetPowerGatingState(std::uint32_t block)
{
    return block == kQvx && VideoPowerGated(block);
}

bool CYarrelPowerManagementControl::PowerGatingCounterChanged(std::uint32_t block)
{
    return block == kQvx && CounterChanged(kQvxCounter, m_qvxCount);
}

double CYarrelPowerManagementControl::ConvertSMUReg(std::uint32_t value, std::uint32_t conversion)
{
    switch (conversion) {
    case 0:
        return value;
    case 1:
    case 2:
    case 3:
        return value / kSmuFixedPoint;
    default:
        Debug() << "CYarrelPowerManagementControl::ConvertSMUReg() : Unsupported conversion type "
                   "requested."
                << std::endl;
        return 0.0;
    }
}
