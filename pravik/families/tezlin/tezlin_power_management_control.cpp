#include "pravik/families/tezlin/tezlin_power_management_control.h"

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_graphics_device.h"

namespace {

constexpr std::uint32_t kQvxClockGatingOff = 0xC0200200;

constexpr std::uint32_t kGfxGating = 0x3103;
constexpr std::uint32_t kGfxDynamicEnable = 0x30D9;
constexpr std::uint32_t kQvnClockGating = 0x81E8;
constexpr std::uint32_t kQvnClockBits = 0x7;
constexpr std::uint32_t kQvxClockGating = 0x3D2C;
constexpr std::uint32_t kBifLightSleep = 0xBD4;
constexpr std::uint32_t kBifLightSleepBits = 0xF0000;

}  // namespace

CTezlinPowerManagementControl::CTezlinPowerManagementControl(CGraphicsDevice* device)
    : CApuPowerLevelControl(
          device, {"CTezlinPowerManagementControl", "Wattmode", false},
          ApuGatingLayout{"CTezlinPowerManagementControl", 0x3FEB0, 0x3FE8C, 11, true})
{
}

bool CTezlinPowerManagementControl::GetClockGatingStatus(std::uint32_t block)
{
    switch (block) {
    case 12:
        return GetPowerGatingState(kQvn) &&
               (m_pDevice->MMRegRead32(kQvnClockGating) & kQvnClockBits) != kQvnClockBits;
    case 13:
        return GetPowerGatingState(kQvx) && MmBit(kQvxClockGating, 0);
    default:
        return CApuGatingControl::GetClockGatingStatus(block);
    }
}

void CTezlinPowerManagementControl::SetOwnClockGating(bool enable)
{
    // A PCIe register, which this APU does not reach: the accesses log their Error lines.
    auto* device = dynamic_cast<CGlentGraphicsDevice*>(m_pDevice);
    if (device == nullptr) {
        return;
    }
    const std::uint32_t old = device->ReadPCIEReg32(kBifLightSleep);
    const std::uint32_t value = enable ? old | kBifLightSleepBits : old & ~kBifLightSleepBits;
    if (value != old) {
        device->WritePCIEReg32(kBifLightSleep, value);
    }
}

void CTezlinPowerManagementControl::SetQvnClockGating(bool enable)
{
    const std::uint32_t gating = m_pDevice->MMRegRead32(kQvnClockGating);
    if (!enable) {
        m_pDevice->MMRegWrite32(kQvnClockGating, gating | kQvnClockBits);
        return;
    }
    m_pDevice->MMRegWrite32(kQvnClockGating, gating & ~kQvnClockBits);
    m_pDevice->MMRegWrite32(0x80BF, (m_pDevice->MMRegRead32(0x80BF) & 0xFF18FFF9) | 0xE1);
    m_pDevice->MMRegWrite32(0x81EF, m_pDevice->MMRegRead32(0x81EF) & 0x00E01FFF);
    ChangeMm(0x81F0, 0x3FC, 0);
}

void CTezlinPowerManagementControl::SetQvxClockGating(bool enable)
{
    SetQvxContextGating(enable);
    WriteSmc(kQvxClockGatingOff, enable ? 0 : 0xFFFFFFFF);
}

bool CTezlinPowerManagementControl::QueryPowerGating(std::uint32_t block)
{
    return block >= 6 && block <= 8;
}

bool CTezlinPowerManagementControl::QueryPowerGatingControl(std::uint32_t block)
{
    return IsOneOf(block, {1, 2, 6, 7, 8});
}

bool CTezlinPowerManagementControl::QueryPowerGatingState(std::uint32_t block)
{
    return IsOneOf(block, {1, 2, 6, 7, 8, 9});
}

bool CTezlinPowerManagementControl::GetPowerGatingStatus(std::uint32_t block)
{
    const std::uint32_t gfx = m_pDevice->MMRegRead32(kGfxGating);
    switch (block) {
    case 6:
        return (gfx & 1) != 0;
    case 7:
        return (gfx & Bit(2)) != 0 && (m_pDevice->MMRegRead32(kGfxDynamicEnable) & 1) != 0;
    case 8:
        return (gfx & Bit(3)) != 0;
    default:
        return false;
    }
}

void CTezlinPowerManagementControl::SetVideoPowerGating(std::uint32_t block, bool enable)
{
    static constexpr const char* kPrefix =
        "CTezlinPowerManagementControl::SetPowerGatingControl() : ";
    CSMCControl* smc = m_pDevice->GetSMCControl();
    if (smc == nullptr) {
        Debug() << kPrefix << "Cannot obtain GetSMCControl" << std::endl;
        return;
    }
    if (!smc->send_cmd(enable ? 0x10F : 0x10E)) {
        Debug() << kPrefix << "Failed to " << (enable ? "enable " : "disable ")
                << (block == kQvn ? "QVN" : "QVX") << " power gating." << std::endl;
    }
}

void CTezlinPowerManagementControl::SetGfxDynamicGating(bool enable)
{
    const std::uint32_t gfx = m_pDevice->MMRegRead32(kGfxGating);
    const std::uint32_t dynamic = m_pDevice->MMRegRead32(kGfxDynamicEnable);
    if (((gfx & Bit(2)) != 0) == enable) {
        return;
    }
    if (enable) {
        m_pDevice->MMRegWrite32(kGfxDynamicEnable, dynamic | 1);
        m_pDevice->MMRegWrite32(kGfxGating, gfx | Bit(2));
    } else {
        m_pDevice->MMRegWrite32(kGfxGating, gfx & ~Bit(2));
    }
}

bool CTezlinPowerManagementControl::SetPowerGatingControl(std::uint32_t block, std::uint32_t enable)
{
    const bool on = enable != 0;
    switch (block) {
    case kQvn:
    case kQvx:
        SetVideoPowerGating(block, on);
        break;
    case 6:
        ChangeMm(kGfxGating, 1, on ? 1 : 0);
        break;
    case 7:
        SetGfxDynamicGating(on);
        break;
    case 8:
        ChangeMm(kGfxGating, Bit(3), on ? Bit(3) : 0);
        break;
    default:
        break;
    }
    return true;
}

bool CTezlinPowerManagementControl::GetPowerGatingState(std::uint32_t block)
{
    switch (block) {
    case kQvn:
    case kQvx:
        return VideoPowerGated(block);
    case 6:
    case 9:
        return PowerGatingCounterChanged(6);
    case 7:
        return m_pDevice->MMRegRead32(0x310B) != 0;
    case 8:
        return m_pDevice->MMRegRead32(0x312E) != 0;
    default:
        return false;
    }
}

bool CTezlinPowerManagementControl::PowerGatingCounterChanged(std::uint32_t block)
{
    // Each with its snapshot slot.
    struct SlottedCounter {
        EventCounter counter;
        std::size_t slot;
    };
    static constexpr SlottedCounter kCounters[] = {
        {{1, 29, 1, 0, 0xC020019C}, 1},         {kQvxCounter, 2},
        {{4, 29, 2, 0, 0xC020019C}, 0},         {{6, 20, 2, 0xC02000E8, 0xC0200190}, 3},
        {{7, 5, 0, 0xC0200174, 0xC020017C}, 4}, {{8, 5, 0, 0xC0200174, 0xC020017C}, 4},
        {{10, 26, 1, 0, 0xC0200198}, 6},        {{11, 26, 2, 0, 0xC0200198}, 5},
    };
    for (const SlottedCounter& c : kCounters) {
        if (c.counter.block == block) {
            return CounterChanged(c.counter, m_counts[c.slot]);
        }
    }
    return false;
}

double CTezlinPowerManagementControl::ConvertSMUReg(std::uint32_t value, std::uint32_t conversion)
{
    return ConvertSmuValue(value, conversion, "CTezlinPowerManagementControl");
}

bool CTezlinPowerManagementControl::HasWattmodeControl()
{
    return m_pDevice->GetWattmodeControl() != nullptr;
}
