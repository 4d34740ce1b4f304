#include "pravik/families/shared/apu/apu_gating_control.h"

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kCounterEnable = 0xC0200124;
constexpr std::uint32_t kCounterEvents = 0xC0200178;
constexpr std::uint32_t kCounterControl = 0xC0200170;
constexpr std::uint32_t kCounterEnableBit = 1u << 20;
constexpr std::uint32_t kCounterRunBit = 1u << 18;
constexpr std::uint32_t kVideoGatingStatus = 0xC020029C;

constexpr std::uint32_t kGfxClockGating = 0x3109;
constexpr std::uint32_t kQvxContextIndex = 0x3D28;
constexpr std::uint32_t kQvxContextData = 0x3D29;
constexpr std::uint32_t kQvxGatingContext = 0xC0;
constexpr std::uint32_t kQvxContextGatingBits = 0x3FFF;
constexpr std::uint32_t kQvxClockGating = 0x3D2C;
constexpr std::uint32_t kHdpClockGating = 0xB00;
constexpr std::uint32_t kHdpLightSleep = 0xBD4;

constexpr std::uint32_t kMcRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};

constexpr std::uint32_t kLastParameter = 8;

}  // namespace

CApuGatingControl::CApuGatingControl(CGraphicsDevice* device, const ApuGatingLayout& layout)
    : CGlentPowerManagementControl(device), m_layout(layout)
{
    ChangeSmc(kCounterEnable, ~0u, kCounterEnableBit);
    ChangeSmc(kCounterEvents, 0x1F, 0);
    StartCounters();
}

CApuGatingControl::~CApuGatingControl()
{
    ChangeSmc(kCounterControl, ~kCounterRunBit, 0);
    ChangeSmc(kCounterEnable, ~kCounterEnableBit, 0);
}

void CApuGatingControl::StartCounters()
{
    ChangeSmc(kCounterControl, ~0x3000u, 0x7CFFF);
}

bool CApuGatingControl::CounterChanged(const EventCounter& counter, std::uint32_t& snapshot)
{
    ChangeSmc(kCounterControl, ~kCounterRunBit, 0);
    ChangeSmc(kCounterEvents, ~(0x7u << counter.shift), counter.event << counter.shift);
    if (counter.extra != 0) {
        ReadSmc(counter.extra);
    }
    StartCounters();
    const std::uint32_t count = ReadSmc(counter.counter) & 0xFFFF;
    const bool changed = snapshot != kNoCount && snapshot != count;
    snapshot = count;
    return changed;
}

void CApuGatingControl::ChangeMm(std::uint32_t reg, std::uint32_t mask, std::uint32_t set,
                                 bool always)
{
    const std::uint32_t old = m_pDevice->MMRegRead32(reg);
    const std::uint32_t value = (old & ~mask) | set;
    if (always || value != old) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

bool CApuGatingControl::MmBit(std::uint32_t reg, std::uint32_t bit)
{
    return (m_pDevice->MMRegRead32(reg) & Bit(bit)) != 0;
}

bool CApuGatingControl::QueryClockGating(std::uint32_t block)
{
    return IsOneOf(block, {1, 3, 4, 12, 13, 16, 17});
}

bool CApuGatingControl::GetClockGatingStatus(std::uint32_t block)
{
    switch (block) {
    case 1:
        return MmBit(0xF000, 12);
    case 3:
        return MmBit(kGfxClockGating, 0);
    case 4:
        return MmBit(kGfxClockGating, 1);
    case 16:
        return !MmBit(kHdpClockGating, 23);
    case 17:
        return MmBit(kHdpLightSleep, 0);
    default:
        return false;
    }
}

bool CApuGatingControl::QueryClockGatingControl(std::uint32_t block)
{
    return IsOneOf(block, {8, 9, 12, 13, 16, 17}) || block == m_layout.ownSwitchedBlock;
}

void CApuGatingControl::SetClockGatingControl(std::uint32_t block, std::uint32_t enable)
{
    const bool on = enable != 0;
    const bool always = m_layout.hdpWrittenAlways;
    switch (block) {
    case 8:
        SetMcGating(19, on);
        break;
    case 9:
        SetMcGating(18, on);
        break;
    case 12:
        SetQvnClockGating(on);
        break;
    case 13:
        SetQvxClockGating(on);
        break;
    case 16:
        ChangeMm(kHdpClockGating, Bit(23), on ? 0 : Bit(23), always);
        break;
    case 17:
        ChangeMm(kHdpLightSleep, 1, on ? 1 : 0, always);
        break;
    default:
        if (block == m_layout.ownSwitchedBlock) {
            SetOwnClockGating(on);
        }
        break;
    }
}

void CApuGatingControl::SetMcGating(std::uint32_t bit, bool enable)
{
    for (const std::uint32_t reg : kMcRegisters) {
        ChangeMm(reg, Bit(bit), enable ? Bit(bit) : 0, true);
    }
}

void CApuGatingControl::SetQvxContextGating(bool enable)
{
    const std::uint32_t context = m_pDevice->MMRegRead32(kQvxContextIndex);
    m_pDevice->MMRegWrite32(kQvxContextIndex, kQvxGatingContext);
    ChangeMm(kQvxContextData, kQvxContextGatingBits, enable ? kQvxContextGatingBits : 0, true);
    m_pDevice->MMRegWrite32(kQvxContextIndex, context);
    ChangeMm(kQvxClockGating, 1, enable ? 1 : 0);
}

bool CApuGatingControl::VideoPowerGated(std::uint32_t block)
{
    return (m_pDevice->SMUINDConfigRegRead32(kVideoGatingStatus) & Bit(block)) == 0;
}

bool CApuGatingControl::QueryBAPMEntity(std::uint32_t entity)
{
    return static_cast<std::int32_t>(entity) >= 0 && entity <= 2;
}

bool CApuGatingControl::QueryBAPMParameter(std::uint32_t parameter)
{
    return static_cast<std::int32_t>(parameter) >= 0 && parameter <= kLastParameter;
}

double CApuGatingControl::GetVoltBAPMParameter(std::uint32_t entity, std::uint32_t parameter)
{
    // Fixed-point formats of the parameters, as the family's ConvertSMUReg reads them.
    static constexpr std::uint32_t kConversion[kLastParameter + 1] = {2, 2, 2, 1, 1, 3, 1, 1, 2};
    if (parameter > kLastParameter) {
        Debug() << m_layout.className
                << "::GetVoltBAPMParameter() : Parameter id is not supported for the hardware."
                << std::endl;
        return 0.0;
    }
    if (entity != 1 && entity != 2) {
        Debug() << m_layout.className
                << "::GetVoltBAPMParameter() : Entity not supported for the hardware." << std::endl;
        return 0.0;
    }
    const std::uint32_t base = entity == 1 ? m_layout.entity1Bapm : m_layout.entity2Bapm;
    return ConvertSMUReg(m_pDevice->SMUINDConfigRegRead32(base + 4 * parameter),
                         kConversion[parameter]);
}
