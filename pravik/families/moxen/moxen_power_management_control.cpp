#include "pravik/families/moxen/moxen_power_management_control.h"

#include <cstdint>
#include <iterator>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

// The SMC pairs: gating setup and counters through 0x80/0x81, the gating status through
// 0x82/0x83.
constexpr std::uint32_t kSmcStatusIndex = 0x82;
constexpr std::uint32_t kSmcStatusData = 0x83;
constexpr std::uint32_t kGatingStatus = 0xC020029C;

constexpr std::uint32_t kGatingEnable = 0xC0200124;
constexpr std::uint32_t kGatingDelays = 0xC0200178;
constexpr std::uint32_t kGatingMask = 0xC0200170;
constexpr std::uint32_t kGatingEnableBit = 1u << 20;

constexpr ApuQvnClockGatingLayout kQvnClockGating{.index = 0, .data = 0x81E8, .offBit = 1u << 1};

constexpr std::uint32_t kGfxGating = 0x3103;
constexpr std::uint32_t kDcePipeGating = 0x1762;
constexpr std::uint32_t kDcePipeFuse = 0x177F;

// The gating counters: the refreshed one of id 5, then those of ids 4, 1 and 2.
constexpr std::uint32_t kCounters[] = {0xC0200188, 0xC020018C, 0xC0200190, 0xC0200194};

constexpr std::uint32_t kLastPowerNumber = 19;
constexpr std::uint32_t kLastEntity = 4;
constexpr std::uint32_t kLastParameter = 8;

constexpr std::uint32_t Bit(std::uint32_t bit)
{
    return 1u << bit;
}

}  // namespace

CMoxenPowerManagementControl::CMoxenPowerManagementControl(CGraphicsDevice* device)
    : CApuQvnClockGatingControl(device, kQvnClockGating)
{
    ChangeSmc(kGatingEnable, ~0u, kGatingEnableBit);
    ChangeSmc(kGatingDelays, 0x1F, 0x24924920 & ~0x1Fu);
    ChangeSmc(kGatingMask, ~0x7F000u, 0x7CFFF);
}

CMoxenPowerManagementControl::~CMoxenPowerManagementControl()
{
    ChangeSmc(kGatingMask, ~0x7FFFFu, 0);
    ChangeSmc(kGatingEnable, ~kGatingEnableBit, 0);
}

std::uint32_t CMoxenPowerManagementControl::ReadGatingStatus()
{
    m_pDevice->MMRegWrite32(kSmcStatusIndex, kGatingStatus);
    return m_pDevice->MMRegRead32(kSmcStatusData);
}

bool CMoxenPowerManagementControl::QueryPowerGating(std::uint32_t block)
{
    return block == 1 || block == 2 || block == 4 || (block >= 6 && block <= 15);
}

bool CMoxenPowerManagementControl::QueryPowerGatingControl(std::uint32_t block)
{
    return block == 4 || block == 6;
}

bool CMoxenPowerManagementControl::GetPowerGatingStatus(std::uint32_t block)
{
    // The gating-status bit that reads clear while the block is gated; -1 for none.
    static constexpr int kStatusBit[16] = {-1, 1, 2, -1, 13, -1, -1, -1, -1, 3, 0, 14, 5, 6, 7, 8};
    static constexpr int kGfxBit[3] = {0, 2, 3};
    if (block >= 6 && block <= 8) {
        return (m_pDevice->MMRegRead32(kGfxGating) & Bit(kGfxBit[block - 6])) != 0;
    }
    if (block >= std::size(kStatusBit) || kStatusBit[block] < 0) {
        return false;
    }
    return (ReadGatingStatus() & Bit(static_cast<std::uint32_t>(kStatusBit[block]))) == 0;
}

void CMoxenPowerManagementControl::SetBit(std::uint32_t reg, std::uint32_t bit,
                                          std::uint32_t enable)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(reg) & ~Bit(bit);
    m_pDevice->MMRegWrite32(reg, value | (enable << bit));
}

void CMoxenPowerManagementControl::SetPair(std::uint32_t regA, std::uint32_t bitA,
                                           std::uint32_t regB, std::uint32_t enable)
{
    const std::uint32_t a = (m_pDevice->MMRegRead32(regA) & ~Bit(bitA)) | (enable << bitA);
    const std::uint32_t b = (m_pDevice->MMRegRead32(regB) & ~1u) | enable;
    if (enable != 0) {
        m_pDevice->MMRegWrite32(regA, a);
        m_pDevice->MMRegWrite32(regB, b);
    } else {
        m_pDevice->MMRegWrite32(regB, b);
        m_pDevice->MMRegWrite32(regA, a);
    }
}

bool CMoxenPowerManagementControl::SetPowerGatingControl(std::uint32_t block, std::uint32_t enable)
{
    const std::uint32_t e = enable != 0 ? 1 : 0;
    if (block == 4) {
        SetPair(0xD43, 11, 0xD42, e);
    } else if (block == 6) {
        SetPair(kGfxGating, 0, 0x3115, e);
    } else if (block >= 12 && block <= 15) {
        // Pipes 0 to 3: left alone while the pipe's request is pending or its fuse bit is set.
        static constexpr std::uint32_t kFuseBit[4] = {0, 1u << 1, 1u << 2, 1u << 4};
        const std::uint32_t pipe = kDcePipeGating - 2 + 4 * (block - 12);
        const std::uint32_t fuse = kFuseBit[block - 12];
        if (m_pDevice->MMRegRead32(pipe) == 0 &&
            (fuse == 0 || (m_pDevice->MMRegRead32(kDcePipeFuse) & fuse) == 0)) {
            SetBit(pipe + 1, 0, e);
        }
    }
    return true;
}

bool CMoxenPowerManagementControl::GetPowerGatingState(std::uint32_t block)
{
    const auto gated = [this](std::uint32_t regA, std::uint32_t regB) {
        const std::uint32_t a = m_pDevice->MMRegRead32(regA) & 3;
        const std::uint32_t b = m_pDevice->MMRegRead32(regB) & 3;
        return a == 2 && b == a;
    };
    if (block == 1) {
        return gated(0x87FA, 0x87FC);
    }
    if (block == 2) {
        return gated(0x38FA, 0x38FB);
    }
    if (block == 4 || block == 5) {
        return PollPowerGatingCounter(block);
    }
    if (block >= 12 && block <= 17) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kDcePipeGating + 4 * (block - 12));
        return (value & Bit(31)) != 0 && (value & Bit(30)) == 0;
    }
    return false;
}

bool CMoxenPowerManagementControl::CounterMoved(std::uint32_t slot, std::uint32_t address)
{
    const std::uint32_t count = ReadSmc(address) & 0xFFFF;
    std::uint32_t& last = m_lastCounts[slot];
    const bool moved = last != kNoCount && last != count;
    last = count;
    return moved;
}

bool CMoxenPowerManagementControl::PollPowerGatingCounter(std::uint32_t block)
{
    switch (block) {
    case 1:
        return CounterMoved(2, kCounters[2]);
    case 2:
        return CounterMoved(3, kCounters[3]);
    case 5:
        m_lastCounts[0] = ReadSmc(kCounters[0]) & 0xFFFF;
        [[fallthrough]];
    case 4:
        return CounterMoved(1, kCounters[1]);
    default:
        return false;
    }
}

bool CMoxenPowerManagementControl::QueryPowerNumber(std::uint32_t id)
{
    return id >= 1 && id <= kLastPowerNumber;
}

bool CMoxenPowerManagementControl::GetPowerNumber(std::uint32_t /*id*/, std::uint32_t* /*value*/)
{
    return false;
}

bool CMoxenPowerManagementControl::QueryBAPMEntity(std::uint32_t entity)
{
    return entity <= kLastEntity;
}

bool CMoxenPowerManagementControl::QueryBAPMParameter(std::uint32_t /*parameter*/)
{
    return false;
}

double CMoxenPowerManagementControl::GetVoltBAPMParameter(std::uint32_t entity,
                                                          std::uint32_t parameter)
{
    if (parameter > kLastParameter) {
        Debug() << "CMoxenPowerManagementControl::GetVoltBAPMParameter() : Parameter id is not "
                   "supported for the hardware."
                << std::endl;
        return 0.0;
    }
    return 100.0 + parameter + static_cast<std::int32_t>(entity) / 100.0;
}

double CMoxenPowerManagementControl::ConvertSMUReg(std::uint32_t value, std::uint32_t conversion)
{
    return ConvertSmuValue(value, conversion, "CMoxenPowerManagementControl");
}
