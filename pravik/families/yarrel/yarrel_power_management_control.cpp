#include "pravik/families/yarrel/yarrel_power_management_control.h"

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

// QVN medium-grain clock gating: each register's bits set on enable and on disable, the other
// state's cleared; bit 16 of the first gives the status.
struct GatingBits {
    std::uint32_t reg;
    std::uint32_t on;
    std::uint32_t off;
};
constexpr GatingBits kQvnClockGating[] = {
    {0x80BE, 1u << 16, 0}, {0x81EF, 0x3F000000, 0x7E000}, {0x81F0, 0, 0xFE}};
constexpr std::uint32_t kQvxClockGating = 0x3D2C;

// The SDMA engines' clock controls: enabling writes the gating value, disabling sets the clock
// override bits 31:24.
constexpr std::uint32_t kSdmaClockControls[] = {0x3403, 0x3603};
constexpr std::uint32_t kSdmaGatingOn = 0x100;
constexpr std::uint32_t kSdmaClockOverride = 0xFF000000;

// QVX power gating: the request 0x38F8 (gate or power up) with its enable 0x38FC, and the two
// status words whose bits 1:0 show 2 when gated and 0 when powered.
struct QvxPowerGating {
    std::uint32_t request;
    std::uint32_t enable;
    std::uint32_t status[2];
    std::uint32_t gate;
    std::uint32_t powerUp;
    std::uint32_t statusBits;
    std::uint32_t gated;
};
constexpr QvxPowerGating kQvxPower = {0x38F8, 0x38FC, {0x38FA, 0x38FB}, 0x5FF, 0x6FF, 3, 2};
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
        return MmBit(kQvnClockGating[0].reg, 16);
    case 13:
        return MmBit(kQvxClockGating, 0);
    default:
        return CApuGatingControl::GetClockGatingStatus(block);
    }
}

void CYarrelPowerManagementControl::SetQvnClockGating(bool enable)
{
    for (const GatingBits& bits : kQvnClockGating) {
        ChangeMm(bits.reg, bits.on | bits.off, enable ? bits.on : bits.off, true);
    }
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
        m_pDevice->MMRegWrite32(kQvxPower.enable, 1);
        m_pDevice->MMRegWrite32(kQvxPower.request, kQvxPower.gate);
    } else {
        m_pDevice->MMRegWrite32(kQvxPower.request, kQvxPower.powerUp);
    }
    for (const std::uint32_t status : kQvxPower.status) {
        WaitFor(status, kQvxPower.statusBits, enable ? kQvxPower.gated : 0);
    }
    if (!enable) {
        m_pDevice->MMRegWrite32(kQvxPower.enable, 0);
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
