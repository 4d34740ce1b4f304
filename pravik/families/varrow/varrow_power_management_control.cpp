#include "pravik/families/varrow/varrow_power_management_control.h"

#include <algorithm>
#include <iterator>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/varrow/varrow_graphics_device.h"

namespace {

constexpr std::uint32_t kReadable[] = {1, 3, 4, 12, 13, 15, 16, 17};
constexpr std::uint32_t kControllable[] = {8, 9, 11, 12, 13, 15, 16, 17};

// Clock-gating ids.
constexpr std::uint32_t kGfxMediumGrain = 1;
constexpr std::uint32_t kGfxCoarseGrain = 3;
constexpr std::uint32_t kGfxLightSleep = 4;
constexpr std::uint32_t kMcLightSleep = 8;
constexpr std::uint32_t kMcMediumGrain = 9;
constexpr std::uint32_t kBifLightSleep = 11;
constexpr std::uint32_t kQvn = 12;
constexpr std::uint32_t kQvx = 13;
constexpr std::uint32_t kXdma = 15;
constexpr std::uint32_t kHdpMediumGrain = 16;
constexpr std::uint32_t kHdpLightSleep = 17;

constexpr std::uint32_t kRlcGating = 0xF000;
constexpr std::uint32_t kCoarseGating = 0x3109;
constexpr std::uint32_t kQvnGating = 0x81E8;
constexpr std::uint32_t kQvnGatingBits = 0x7;
constexpr std::uint32_t kQvnControl = 0x80BF;
constexpr std::uint32_t kQvnControlKept = 0xFF18FFF9;
constexpr std::uint32_t kQvnControlSet = 0xE1;
constexpr std::uint32_t kQvnClocks = 0x81EF;
constexpr std::uint32_t kQvnClocksKept = 0x00E01FFF;
constexpr std::uint32_t kQvnMemory = 0x81F0;
constexpr std::uint32_t kQvnMemoryBits = 0x3FC;
constexpr std::uint32_t kQvxIndex = 0x3D28;
constexpr std::uint32_t kQvxData = 0x3D29;
constexpr std::uint32_t kQvxClockIndex = 0xC0;
constexpr std::uint32_t kQvxClockBits = 0x3FFF;
constexpr std::uint32_t kQvxGating = 0x3D2C;
constexpr std::uint32_t kQvxFirmwareGating = 0xC0200200;
constexpr std::uint32_t kXdmaGating = 0x3E4;
constexpr std::uint32_t kXdmaBits = 0x03FF8000;
constexpr std::uint32_t kHdpGating = 0xB00;
constexpr std::uint32_t kHdpBit = 1u << 23;
constexpr std::uint32_t kHdpLightSleepRegister = 0xBD4;
constexpr std::uint32_t kBifLightSleepRegister = 0xBD4;  // PCIe-indirect
constexpr std::uint32_t kBifLightSleepBits = 0xF0000;
constexpr std::uint32_t kMcRegisters[] = {0x82E, 0x830, 0x82F, 0x91E, 0xCD4,
                                          0x993, 0x992, 0x994, 0x570};
constexpr std::uint32_t kMcLightSleepBit = 1u << 19;
constexpr std::uint32_t kMcMediumGrainBit = 1u << 18;

constexpr std::uint32_t kSmcIndex = 0x80;
constexpr std::uint32_t kSmcData = 0x81;

constexpr std::uint32_t kLastEntity = 8;
constexpr std::uint32_t kLoadLine = 3;
constexpr std::uint32_t kLoadLineAt = 0x3FE8C;
constexpr std::uint32_t kOffset = 4;
constexpr std::uint32_t kOffsetAt = 0x3FEB0;
// Conversion types of the entities' words.
constexpr std::uint32_t kEntityConversion[] = {2, 2, 2, 1, 1, 3, 1, 1, 2};

// The counters' SMC addresses by id (0 for none).
constexpr std::uint32_t kCounters[] = {0, 0xC0200190, 0xC0200194, 0, 0xC020018C, 0xC0200188};
constexpr std::uint32_t kCounterSlot[] = {0, 0, 1, 0, 2, 3};

bool Listed(const std::uint32_t (&ids)[8], std::uint32_t block)
{
    return std::find(std::begin(ids), std::end(ids), block) != std::end(ids);
}

}  // namespace

CVarrowPowerManagementControl::CVarrowPowerManagementControl(CVarrowGraphicsDevice* device)
    : CGlentPowerManagementControl(device), m_pVarrowDevice(device)
{
}

bool CVarrowPowerManagementControl::QueryClockGating(std::uint32_t block)
{
    return Listed(kReadable, block);
}

bool CVarrowPowerManagementControl::QueryClockGatingControl(std::uint32_t block)
{
    return Listed(kControllable, block);
}

bool CVarrowPowerManagementControl::GetClockGatingStatus(std::uint32_t block)
{
    const auto bit = [this](std::uint32_t reg, unsigned at) {
        return (m_pDevice->MMRegRead32(reg) >> at & 1) != 0;
    };
    switch (block) {
    case kGfxMediumGrain:
        return bit(kRlcGating, 12);
    case kGfxCoarseGrain:
        return bit(kCoarseGating, 0);
    case kGfxLightSleep:
        return bit(kCoarseGating, 1);
    case kQvn:
        return (m_pDevice->MMRegRead32(kQvnGating) & kQvnGatingBits) != kQvnGatingBits;
    case kQvx:
        return bit(kQvxGating, 0);
    case kXdma:
        return !bit(kXdmaGating, 15);
    case kHdpMediumGrain:
        return !bit(kHdpGating, 23);
    case kHdpLightSleep:
        return bit(kHdpLightSleepRegister, 0);
    default:
        return false;
    }
}

void CVarrowPowerManagementControl::SetClockGatingControl(std::uint32_t block, std::uint32_t enable)
{
    const bool on = enable != 0;
    switch (block) {
    case kMcLightSleep:
        SetMcBit(kMcLightSleepBit, on);
        break;
    case kMcMediumGrain:
        SetMcBit(kMcMediumGrainBit, on);
        break;
    case kBifLightSleep: {
        const std::uint32_t value = m_pVarrowDevice->ReadPCIEReg32(kBifLightSleepRegister);
        const std::uint32_t changed = on ? value | kBifLightSleepBits : value & ~kBifLightSleepBits;
        if (changed != value) {
            m_pVarrowDevice->WritePCIEReg32(kBifLightSleepRegister, changed);
        }
        break;
    }
    case kQvn:
        SetQvnGating(on);
        break;
    case kQvx:
        SetQvxGating(on);
        break;
    case kXdma:
        ChangeBits(kXdmaGating, kXdmaBits, !on);
        break;
    case kHdpMediumGrain:
        ChangeBits(kHdpGating, kHdpBit, !on);
        break;
    case kHdpLightSleep:
        ChangeBits(kHdpLightSleepRegister, 1, on);
        break;
    default:
        break;
    }
}

void CVarrowPowerManagementControl::ChangeBits(std::uint32_t reg, std::uint32_t bits, bool set)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(reg);
    const std::uint32_t changed = set ? value | bits : value & ~bits;
    if (changed != value) {
        m_pDevice->MMRegWrite32(reg, changed);
    }
}

void CVarrowPowerManagementControl::SetMcBit(std::uint32_t bit, bool set)
{
    for (const std::uint32_t reg : kMcRegisters) {
        const std::uint32_t value = m_pDevice->MMRegRead32(reg);
        m_pDevice->MMRegWrite32(reg, set ? value | bit : value & ~bit);
    }
}

void CVarrowPowerManagementControl::SetQvnGating(bool enable)
{
    if (!enable) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kQvnGating);
        m_pDevice->MMRegWrite32(kQvnGating, value | kQvnGatingBits);
        return;
    }
    const auto update = [this](std::uint32_t reg, std::uint32_t kept, std::uint32_t set) {
        const std::uint32_t value = m_pDevice->MMRegRead32(reg);
        m_pDevice->MMRegWrite32(reg, (value & kept) | set);
    };
    update(kQvnGating, ~kQvnGatingBits, 0);
    update(kQvnControl, kQvnControlKept, kQvnControlSet);
    update(kQvnClocks, kQvnClocksKept, 0);
    ChangeBits(kQvnMemory, kQvnMemoryBits, false);
}

void CVarrowPowerManagementControl::SetQvxGating(bool enable)
{
    const std::uint32_t index = m_pDevice->MMRegRead32(kQvxIndex);
    m_pDevice->MMRegWrite32(kQvxIndex, kQvxClockIndex);
    const std::uint32_t clocks = m_pDevice->MMRegRead32(kQvxData);
    m_pDevice->MMRegWrite32(kQvxData, enable ? clocks | kQvxClockBits : clocks & ~kQvxClockBits);
    m_pDevice->MMRegWrite32(kQvxIndex, index);
    ChangeBits(kQvxGating, 1, enable);
    WriteSmc(kQvxFirmwareGating, enable ? 0 : 0xFFFFFFFF);
}

std::uint32_t CVarrowPowerManagementControl::ReadSmc(std::uint32_t address)
{
    m_pDevice->MMRegWrite32(kSmcIndex, address);
    return m_pDevice->MMRegRead32(kSmcData);
}

void CVarrowPowerManagementControl::WriteSmc(std::uint32_t address, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(kSmcIndex, address);
    m_pDevice->MMRegWrite32(kSmcData, value);
}

bool CVarrowPowerManagementControl::QueryBAPMEntity(std::uint32_t entity)
{
    return entity <= kLastEntity;
}

bool CVarrowPowerManagementControl::QueryBAPMParameter(std::uint32_t parameter)
{
    return parameter == 0 || parameter == kLoadLine || parameter == kOffset;
}

double CVarrowPowerManagementControl::GetVoltBAPMParameter(std::uint32_t entity,
                                                           std::uint32_t parameter)
{
    if (entity > kLastEntity) {
        Debug() << "CVarrowPowerManagementControl::GetVoltBAPMParameter() : Parameter id is not "
                   "supported for the hardware."
                << std::endl;
        return 0.0;
    }
    if (parameter != kLoadLine && parameter != kOffset) {
        Debug() << "CVarrowPowerManagementControl::GetVoltBAPMParameter() : Entity not supported "
                   "for the hardware."
                << std::endl;
        return 0.0;
    }
    const std::uint32_t at = (parameter == kLoadLine ? kLoadLineAt : kOffsetAt) + 4 * entity;
    return ConvertSMUReg(m_pDevice->SMUINDConfigRegRead32(at), kEntityConversion[entity]);
}

double CVarrowPowerManagementControl::ConvertSMUReg(std::uint32_t value, std::uint32_t conversion)
{
    return ConvertSmuValue(value, conversion, "CVarrowPowerManagementControl");
}

bool CVarrowPowerManagementControl::HasCounterChanged(std::uint32_t id)
{
    if (id >= std::size(kCounters) || kCounters[id] == 0) {
        return false;
    }
    const std::uint32_t count = ReadSmc(kCounters[id]) & 0xFFFF;
    std::uint32_t& last = m_lastCounts[kCounterSlot[id]];
    const bool changed = last != kNoCount && last != count;
    last = count;
    return changed;
}
