#include "pravik/families/tezlin/tezlin_power_management_control.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/glent/glent_graphics_device.h"

namespace {

constexpr std::uint32_t kCounterEnable = 0xC0200124;
constexpr std::uint32_t kCounterEvents = 0xC0200178;
constexpr std::uint32_t kCounterControl = 0xC0200170;
constexpr std::uint32_t kCounterEnableBit = 1u << 20;
constexpr std::uint32_t kCounterRunBit = 1u << 18;
constexpr std::uint32_t kVideoGatingStatus = 0xC020029C;
constexpr std::uint32_t kQvxClockGatingOff = 0xC0200200;

constexpr std::uint32_t kGfxGating = 0x3103;
constexpr std::uint32_t kGfxDynamicEnable = 0x30D9;
constexpr std::uint32_t kGfxClockGating = 0x3109;
constexpr std::uint32_t kQvnClockGating = 0x81E8;
constexpr std::uint32_t kQvnClockBits = 0x7;
constexpr std::uint32_t kQvxContextIndex = 0x3D28;
constexpr std::uint32_t kQvxContextData = 0x3D29;
constexpr std::uint32_t kQvxClockGating = 0x3D2C;
constexpr std::uint32_t kHdpClockGating = 0xB00;
constexpr std::uint32_t kHdpLightSleep = 0xBD4;
constexpr std::uint32_t kBifLightSleep = 0xBD4;
constexpr std::uint32_t kBifLightSleepBits = 0xF0000;

constexpr std::uint32_t kMcRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};

constexpr std::uint32_t kQvn = 1;
constexpr std::uint32_t kQvx = 2;
constexpr std::uint32_t kLastParameter = 8;

constexpr std::uint32_t Bit(std::uint32_t bit)
{
    return 1u << bit;
}

constexpr bool IsOneOf(std::uint32_t block, std::initializer_list<std::uint32_t> blocks)
{
    for (const std::uint32_t b : blocks) {
        if (b == block) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The event a block's counter counts: the field of 0xC0200178, a register read while
// selecting it (0 for none), the counter and the snapshot slot.
struct CTezlinPowerManagementControl::EventCounter {
    std::uint32_t block;
    std::uint32_t shift;
    std::uint32_t event;
    std::uint32_t extra;
    std::uint32_t counter;
    std::uint32_t slot;
};

CTezlinPowerManagementControl::CTezlinPowerManagementControl(CGraphicsDevice* device)
    : CApuPowerLevelControl(device, {"CTezlinPowerManagementControl", "Wattmode"})
{
    ChangeSmc(kCounterEnable, ~0u, kCounterEnableBit);
    ChangeSmc(kCounterEvents, 0x1F, 0);
    StartCounters();
}

CTezlinPowerManagementControl::~CTezlinPowerManagementControl()
{
    ChangeSmc(kCounterControl, ~kCounterRunBit, 0);
    ChangeSmc(kCounterEnable, ~kCounterEnableBit, 0);
}

void CTezlinPowerManagementControl::ChangeMm(std::uint32_t reg, std::uint32_t mask,
                                             std::uint32_t set, bool always)
{
    const std::uint32_t old = m_pDevice->MMRegRead32(reg);
    const std::uint32_t value = (old & ~mask) | set;
    if (always || value != old) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

void CTezlinPowerManagementControl::StartCounters()
{
    ChangeSmc(kCounterControl, ~0x3000u, 0x7CFFF);
}

bool CTezlinPowerManagementControl::QueryClockGating(std::uint32_t block)
{
    return IsOneOf(block, {1, 3, 4, 12, 13, 16, 17});
}

bool CTezlinPowerManagementControl::QueryClockGatingControl(std::uint32_t block)
{
    return IsOneOf(block, {8, 9, 11, 12, 13, 16, 17});
}

bool CTezlinPowerManagementControl::GetClockGatingStatus(std::uint32_t block)
{
    const auto bit = [this](std::uint32_t reg, std::uint32_t n) {
        return (m_pDevice->MMRegRead32(reg) & Bit(n)) != 0;
    };
    switch (block) {
    case 1:
        return bit(0xF000, 12);
    case 3:
        return bit(kGfxClockGating, 0);
    case 4:
        return bit(kGfxClockGating, 1);
    case 12:
        return GetPowerGatingState(kQvn) &&
               (m_pDevice->MMRegRead32(kQvnClockGating) & kQvnClockBits) != kQvnClockBits;
    case 13:
        return GetPowerGatingState(kQvx) && bit(kQvxClockGating, 0);
    case 16:
        return !bit(kHdpClockGating, 23);
    case 17:
        return bit(kHdpLightSleep, 0);
    default:
        return false;
    }
}

void CTezlinPowerManagementControl::SetMcLightSleep(std::uint32_t bit, bool enable)
{
    for (const std::uint32_t reg : kMcRegisters) {
        const std::uint32_t value = m_pDevice->MMRegRead32(reg) & ~Bit(bit);
        m_pDevice->MMRegWrite32(reg, enable ? value | Bit(bit) : value);
    }
}

void CTezlinPowerManagementControl::SetBifLightSleep(bool enable)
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
    const std::uint32_t context = m_pDevice->MMRegRead32(kQvxContextIndex);
    m_pDevice->MMRegWrite32(kQvxContextIndex, 0xC0);
    const std::uint32_t data = m_pDevice->MMRegRead32(kQvxContextData);
    m_pDevice->MMRegWrite32(kQvxContextData, enable ? data | 0x3FFF : data & 0xFFFFC000);
    m_pDevice->MMRegWrite32(kQvxContextIndex, context);
    ChangeMm(kQvxClockGating, 1, enable ? 1 : 0);
    WriteSmc(kQvxClockGatingOff, enable ? 0 : 0xFFFFFFFF);
}

void CTezlinPowerManagementControl::SetClockGatingControl(std::uint32_t block, std::uint32_t enable)
{
    const bool on = enable != 0;
    switch (block) {
    case 8:
        SetMcLightSleep(19, on);
        break;
    case 9:
        SetMcLightSleep(18, on);
        break;
    case 11:
        SetBifLightSleep(on);
        break;
    case 12:
        SetQvnClockGating(on);
        break;
    case 13:
        SetQvxClockGating(on);
        break;
    case 16:
        ChangeMm(kHdpClockGating, Bit(23), on ? 0 : Bit(23), true);
        break;
    case 17:
        ChangeMm(kHdpLightSleep, 1, on ? 1 : 0, true);
        break;
    default:
        break;
    }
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
        return (m_pDevice->SMUINDConfigRegRead32(kVideoGatingStatus) & Bit(block)) == 0;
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
    static constexpr EventCounter kCounters[] = {
        {1, 29, 1, 0, 0xC020019C, 1},         {2, 8, 2, 0, 0xC0200180, 2},
        {4, 29, 2, 0, 0xC020019C, 0},         {6, 20, 2, 0xC02000E8, 0xC0200190, 3},
        {7, 5, 0, 0xC0200174, 0xC020017C, 4}, {8, 5, 0, 0xC0200174, 0xC020017C, 4},
        {10, 26, 1, 0, 0xC0200198, 6},        {11, 26, 2, 0, 0xC0200198, 5},
    };
    for (const EventCounter& c : kCounters) {
        if (c.block != block) {
            continue;
        }
        ChangeSmc(kCounterControl, ~kCounterRunBit, 0);
        ChangeSmc(kCounterEvents, ~(0x7u << c.shift), c.event << c.shift);
        if (c.extra != 0) {
            ReadSmc(c.extra);
        }
        StartCounters();
        const std::uint32_t count = ReadSmc(c.counter) & 0xFFFF;
        std::uint32_t& last = m_counts[c.slot];
        const bool changed = last != kNoCount && last != count;
        last = count;
        return changed;
    }
    return false;
}

bool CTezlinPowerManagementControl::QueryBAPMEntity(std::uint32_t entity)
{
    return static_cast<std::int32_t>(entity) >= 0 && entity <= 2;
}

bool CTezlinPowerManagementControl::QueryBAPMParameter(std::uint32_t parameter)
{
    return static_cast<std::int32_t>(parameter) >= 0 && parameter <= kLastParameter;
}

double CTezlinPowerManagementControl::GetVoltBAPMParameter(std::uint32_t entity,
                                                           std::uint32_t parameter)
{
    static constexpr const char* kPrefix =
        "CTezlinPowerManagementControl::GetVoltBAPMParameter() : ";
    // Fixed-point formats of the parameters: 15 fraction bits (1) or 8 (2, 3).
    static constexpr std::uint32_t kConversion[kLastParameter + 1] = {2, 2, 2, 1, 1, 3, 1, 1, 2};
    if (parameter > kLastParameter) {
        Debug() << kPrefix << "Parameter id is not supported for the hardware." << std::endl;
        return 0.0;
    }
    if (entity != 1 && entity != 2) {
        Debug() << kPrefix << "Entity not supported for the hardware." << std::endl;
        return 0.0;
    }
    const std::uint32_t base = entity == 1 ? 0x3FEB0 : 0x3FE8C;
    return ConvertSMUReg(m_pDevice->SMUINDConfigRegRead32(base + 4 * parameter),
                         kConversion[parameter]);
}

double CTezlinPowerManagementControl::ConvertSMUReg(std::uint32_t value, std::uint32_t conversion)
{
    return ConvertSmuValue(value, conversion, "CTezlinPowerManagementControl");
}

bool CTezlinPowerManagementControl::HasWattmodeControl()
{
    return m_pDevice->GetWattmodeControl() != nullptr;
}
