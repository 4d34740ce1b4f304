#include "pravik/families/calvik/calvik_power_management_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/families/calvik/calvik_graphics_device.h"

namespace {

constexpr std::uint32_t kQvnPowerBlock = 1;
constexpr std::uint32_t kQvnPowerStatus = 0xE0300300;
constexpr std::uint32_t kLastPowerNumber = 19;

constexpr std::uint32_t Low(std::uint32_t value)
{
    return value & 0xFFFF;
}
constexpr std::uint32_t High(std::uint32_t value)
{
    return value >> 16;
}

}  // namespace

bool CCalvikPowerManagementControl::QueryPowerGating(std::uint32_t block)
{
    return block == kQvnPowerBlock;
}

bool CCalvikPowerManagementControl::QueryPowerGatingControl(std::uint32_t block)
{
    return block == kQvnPowerBlock;
}

bool CCalvikPowerManagementControl::GetPowerGatingStatus(std::uint32_t block)
{
    if (block != kQvnPowerBlock) {
        return false;
    }
    auto& device = static_cast<CCalvikGraphicsDevice&>(*m_pDevice);
    return (device.SMUINDConfigRegRead32_SMC_IND1(kQvnPowerStatus) & (1u << 7)) != 0;
}

bool CCalvikPowerManagementControl::SendPair(std::uint32_t first, std::uint32_t second)
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    return smc->send_cmd(first) && smc->send_cmd(second);
}

bool CCalvikPowerManagementControl::SetPowerGatingControl(std::uint32_t block, std::uint32_t enable)
{
    if (block != kQvnPowerBlock) {
        return true;
    }
    static const char* const kPrefix = "CCalvikPowerManagementControl::SetPowerGatingControl() : ";
    if (m_pDevice->GetSMCControl() == nullptr) {
        Debug() << kPrefix << "Cannot obtain GetSMCControl" << std::endl;
        return true;
    }
    if (enable != 0 && !SendPair(0x110, 0x10E)) {
        Debug() << kPrefix << "Failed to enable QVN power gating." << std::endl;
    } else if (enable == 0 && !SendPair(0x10F, 0x111)) {
        Debug() << kPrefix << "Failed to disable QVN power gating." << std::endl;
    }
    return true;
}

bool CCalvikPowerManagementControl::QueryPowerNumber(std::uint32_t id)
{
    return id >= 1 && id <= kLastPowerNumber;
}

bool CCalvikPowerManagementControl::GetPowerNumber(std::uint32_t id, std::uint32_t* value)
{
    if (!QueryPowerNumber(id)) {
        return false;
    }
    *value = ReadPowerNumber(id);
    return true;
}

bool CCalvikPowerManagementControl::HasWattmodeControl()
{
    return m_pDevice->GetWattmodeControl() != nullptr;
}

std::uint32_t CCalvikPowerManagementControl::ReadHostBridge(std::uint32_t function,
                                                            std::uint32_t reg)
{
    std::uint32_t value = 0;
    m_pDevice->GetDeviceAccess().ReadPCIConfigEx32(0, static_cast<std::uint8_t>(0xC0 | function),
                                                   reg, &value);
    return value;
}

double CCalvikPowerManagementControl::Unit()
{
    return (m_pDevice->SMUINDConfigRegRead32(0x1F850) & 0x3FF) / 1024.0;
}

void CCalvikPowerManagementControl::LoadScales()
{
    if (m_scalesLoaded) {
        return;
    }
    const std::uint32_t scales = m_pDevice->SMUINDConfigRegRead32(0x1F840);
    if (Low(scales) != 0) {
        m_scaleA = static_cast<float>(Low(scales) * 0.01);
    }
    if (High(scales) != 0) {
        m_scaleB = static_cast<float>(High(scales) * 0.01);
    }
    m_scalesLoaded = true;
}

std::uint32_t CCalvikPowerManagementControl::RailPower(std::uint32_t reg, float scale)
{
    const std::uint32_t r = ReadHostBridge(5, reg);
    const float code = static_cast<float>((r >> 16) & 0xFF);
    const float volts =
        (r & (1u << 24)) != 0 ? 1.55f - 0.00625f * code : (256.0f - code) * 0.00625f + 1.55f;
    const float amps = scale * static_cast<float>(r & 0xFF) * 0.0039216f;
    return static_cast<std::uint32_t>(static_cast<double>(amps) * volts * 1000.0);
}

std::uint32_t CCalvikPowerManagementControl::ReadReportedPower()
{
    if (!m_powerReportingEnabled) {
        m_pDevice->SMUINDConfigRegWrite32(0x1F428,
                                          m_pDevice->SMUINDConfigRegRead32(0x1F428) | (1u << 17));
        m_powerReportingEnabled = true;
    }
    return Low(m_pDevice->SMUINDConfigRegRead32(0x1F110));
}

std::uint32_t CCalvikPowerManagementControl::ReadPowerNumber(std::uint32_t id)
{
    const auto smu = [this](std::uint32_t address) {
        return m_pDevice->SMUINDConfigRegRead32(address);
    };
    switch (id) {
    case 1: {
        const std::uint32_t r = ReadHostBridge(5, 0xE0);
        const bool negative = (r & (1u << 25)) != 0;
        std::uint32_t magnitude = (r >> 4) & 0x1FFFFF;
        if (negative) {
            magnitude = ((~magnitude) & 0x1FFFFF) + 1;
        }
        const auto value = static_cast<std::uint32_t>(
            magnitude * Unit() / std::ldexp(1.0, static_cast<int>((r & 0xF) + 1)) * 1000.0);
        return negative ? value | (1u << 31) : value;
    }
    case 2:
    case 8:
        return Low(smu(0x1F44C));
    case 3:
        return High(smu(0x1F44C));
    case 4:
    case 9:
        return Low(smu(0x1F450));
    case 5:
        return High(smu(0x1F450));
    case 6:
        return smu(0x1F16C);
    case 7:
        return smu(0x1F448) & 0x1FFFFF;
    case 10:
        LoadScales();
        return RailPower(0x158, m_scaleA);
    case 11:
        LoadScales();
        return RailPower(0x15C, m_scaleB);
    case 12:
        return static_cast<std::uint32_t>(((ReadHostBridge(4, 0x10C) >> 16) & 0xFF) * Unit() *
                                          1000.0);
    case 13:
        return static_cast<std::uint32_t>((ReadHostBridge(4, 0x158) & 0xFF) * Unit() * 1000.0);
    case 14:
        return std::min(Low(smu(0x1F62C)), High(smu(0x1F874)));
    case 15:
        return std::min(High(smu(0x1F62C)), Low(smu(0x1F874)));
    case 16:
        return Low(smu(0x1F634));
    case 17:
        return High(smu(0x1F634));
    case 18:
        return smu(0x1F624);
    default:
        return ReadReportedPower();
    }
}
