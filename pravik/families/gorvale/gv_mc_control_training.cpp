// The PHY registers and their mirrors, the MCLK/YCLK sync, the DLL resets, the microcode's
// retraining, the phase delays, the TX/RX offsets and the internal and DRAM VREF.
#include <initializer_list>

#include "pravik/base/tool_log.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phase_settings.h"
#include "pravik/families/shared/mc/mc_phy_copies.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Bits;
using pravik::mc::WithBits;

namespace {

constexpr std::uint32_t kRx1Dphy1D0 = 0xAE0;
constexpr std::uint32_t kRx1Dphy0D1 = 0xAE1;
constexpr std::uint32_t kRx1Dphy1D1 = 0xAE2;

// IO-debug words.
constexpr std::uint32_t kOffsetsLow = 0x1;
constexpr std::uint32_t kOffsetsHigh = 0x9;

constexpr std::uint32_t kTrainingWaitReads = 100000;
constexpr std::uint32_t kDllStepMicroseconds = 5;
constexpr std::uint32_t kTrainingSettleMicroseconds = 1000;
constexpr std::uint32_t kMaximumDqOffset = 255;
constexpr std::uint32_t kMaximumDbiOffset = 63;

// The read DLL settings 0 to 15.
constexpr std::int8_t kLastReadDllSetting = 15;

// The receive equaliser's ten lanes.
constexpr pravik::mc::RxEqualiserLanes kRxEqualiser = {0x1C9, false};

constexpr std::uint32_t kRxRegisters[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy1D0,
                                          kMcIoRxcntlDphy0D1, kMcIoRxcntlDphy1D1};
constexpr std::uint32_t kRx1Registers[] = {kMcIoRxcntl1Dphy0D0, kRx1Dphy1D0, kRx1Dphy0D1,
                                           kRx1Dphy1D1};

// The level bits of a VREF percent: 8 - percent / 10 for 50 to 80, none for another percent.
bool LevelCode(std::uint32_t percent, std::uint32_t* code)
{
    if (percent != 50 && percent != 60 && percent != 70 && percent != 80) {
        return false;
    }
    *code = 8 - percent / 10;
    return true;
}

// The percent of a level code 3, 2, 1 or 0.
std::uint32_t LevelPercent(std::uint32_t code)
{
    return 80 - 10 * code;
}

}  // namespace

void CGVMcControl::WriteRegAndMirrors(std::uint32_t reg, std::uint32_t value, std::uint8_t space)
{
    if (space == 1) {
        pravik::mc::WriteRegisterCopies(m_pDevice, reg, value, IsGddr5());
    } else if (space == 3) {
        pravik::mc::WriteIoDebugCopies(m_pDevice, reg, value, kRxEqualiser);
    }
}

// The sequencer FIFOs' resync on each MCD; none for GDDR5.
bool CGVMcControl::SyncMclkYclk()
{
    if (IsGddr5()) {
        return true;
    }
    ForEachMcd([this](std::uint32_t) {
        const auto change = [this](std::uint32_t keep, std::uint32_t set) {
            m_pDevice->MMRegWrite32(kMcSeqFifoCtl,
                                    (m_pDevice->MMRegRead32(kMcSeqFifoCtl) & keep) | set);
        };
        change(~0x8u, 0x4);
        change(0xFFFFFF73, 0x40);
        change(0xFFFFFF3F, 0);
    });
    return true;
}

void CGVMcControl::ResetMemoryDll()
{
    if (IsGddr5()) {
        return;
    }
    Wait(kDllStepMicroseconds);
    m_pDevice->MMRegWrite32(kMcModeRegisterCommand, m_memory.mr0 | 0x110100);
    Wait(kDllStepMicroseconds);
}

std::uint8_t CGVMcControl::GetReadDllDelay()
{
    const std::uint32_t rx = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (!pravik::IsBorrakDevice(m_pDevice)) {
        const bool unused = Bits(rx, 7, 7) != 0 ||
                            Bits(ReadMcIoDebugReg(kMcIoDebugEdcOfscalD0), 5, 4) != 0 ||
                            Bits(m_pDevice->MMRegRead32(kMcReadDllControl), 9, 8) == 0 ||
                            Bits(m_pDevice->MMRegRead32(kMcReadDllOff), 25, 24) != 0;
        if (unused) {
            return 0;
        }
    }
    return static_cast<std::uint8_t>((25 - 4 * Bits(rx, 28, 28) - Bits(rx, 22, 20)) * 5);
}

std::int8_t CGVMcControl::GetReadDelayCode()
{
    return static_cast<std::int8_t>(GetReadDllDelay());
}

void CGVMcControl::RestartReadDll()
{
    if (GetReadDllDelay() == 0) {
        return;
    }
    WriteRegAndMirrors(kMcIoRxcntlDphy0D0, m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 1);
    m_pDevice->MMRegWrite32(kMcReadDllControl, m_pDevice->MMRegRead32(kMcReadDllControl) | 0x30000);
    Wait(kDllStepMicroseconds);
    m_pDevice->MMRegWrite32(kMcReadDllControl,
                            m_pDevice->MMRegRead32(kMcReadDllControl) & ~0x30000u);
    Wait(kDllStepMicroseconds);
    m_pDevice->MMRegWrite32(kMcReadDllControl,
                            m_pDevice->MMRegRead32(kMcReadDllControl) | 0x1000000);
}

void CGVMcControl::ApplyOffsetChanges()
{
    std::uint32_t code = 0;
    GetMcUcodeVersion(&code, nullptr, 0);
    if (code == 0) {
        return;
    }
    WaitForMcIdle("RunMemoryTraining");
    m_pDevice->MMRegWrite32(kMcTrainingHold, 1);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) | 5);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) & ~4u);
    ForEachMcd([this](std::uint32_t) { WaitForTrainingDone(); });
    m_pDevice->MMRegWrite32(kMcTrainingHold, 0);
    Wait(kTrainingSettleMicroseconds);
}

// Until bit 30 or 31 of dword 0xA3A is set, at most a bound of reads.
void CGVMcControl::WaitForTrainingDone()
{
    for (std::uint32_t reads = 0; reads < kTrainingWaitReads; ++reads) {
        if (Bits(m_pDevice->MMRegRead32(kMcSeqTrainStatus), 31, 30) != 0) {
            return;
        }
    }
    CToolLog::Instance()->Error
        << "CGVMcControl::RunMemoryTraining() - training not done, giving up" << std::endl;
}

// The control as the shared phase settings reach it.
class CGVMcControl::PhasePort final : public pravik::mc::CMcPhasePort {
public:
    PhasePort(CGVMcControl& control, CGraphicsDevice* device) : m_control(control), m_device(device)
    {
    }

    std::uint32_t PhaseRead(std::uint32_t reg) override { return m_device->MMRegRead32(reg); }
    void PhaseWrite(std::uint32_t reg, std::uint32_t value) override
    {
        m_device->MMRegWrite32(reg, value);
    }
    std::uint32_t PhaseReadIoDebug(std::uint32_t index) override
    {
        return m_control.ReadMcIoDebugReg(index);
    }
    void PhaseBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space) override
    {
        m_control.WriteRegAndMirrors(reg, value, space);
    }
    void PhaseSync() override { m_control.SyncMclkYclk(); }
    std::uint32_t PhaseReceiverLevel() override { return m_control.GetReadDllDelay(); }

private:
    CGVMcControl& m_control;
    CGraphicsDevice* m_device;
};

pravik::mc::McPhaseMemory CGVMcControl::PhaseMemory() const
{
    return {IsGddr5(), IsMemoryType("DDR3"), m_memory.strobeMode, m_memory.strobeModeReg,
            kLastReadDllSetting};
}

bool CGVMcControl::SetDelayCodes(std::int8_t a1, std::int8_t a2, std::int8_t a3, std::int8_t a4,
                                 std::int8_t a5, char direction)
{
    WaitForMcIdle("SetPhaseDelays");
    PhasePort port(*this, m_pDevice);
    if (direction == 'W') {
        pravik::mc::SetTransmitPhases(port, PhaseMemory(), a1, a2, a3, a4, a5);
    } else {
        pravik::mc::SetReceivePhases(port, PhaseMemory(), a1, a2, a3);
    }
    ResetMemoryDll();
    RestartReadDll();
    Wait(2);
    ApplyOffsetChanges();
    return true;
}

// Items 1, 2, 4, 5: the DQ offsets of the two channel halves; 3 and 6: the DBI offsets.
bool CGVMcControl::SetOffset(std::int32_t value, std::uint8_t item)
{
    struct Item {
        std::uint8_t item;
        bool secondHalf;
        std::uint32_t reg;  // 0: the IO-debug offset word
        unsigned magnitudeLow;
        unsigned magnitudeBits;
        std::uint32_t sign;
        std::uint32_t enable;
    };
    static const Item kItems[] = {
        {1, false, 0, 24, 8, 1u << 10, 0},
        {2, true, 0, 24, 8, 1u << 10, 0},
        {3, false, kMcIoPadCntlD1, 2, 6, 1u << 1, 1},
        {4, false, 0, 16, 8, 1u << 2, 0},
        {5, true, 0, 16, 8, 1u << 2, 0},
        {6, false, kMcIoPadCntlD0, 18, 6, 1u << 17, 1u << 16},
    };
    const Item* entry = nullptr;
    for (const Item& candidate : kItems) {
        entry = candidate.item == item ? &candidate : entry;
    }
    if (entry == nullptr) {
        return true;
    }
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (magnitude > (entry->magnitudeBits == 8 ? kMaximumDqOffset : kMaximumDbiOffset)) {
        return false;
    }
    const unsigned high = entry->magnitudeLow + entry->magnitudeBits - 1;
    const auto apply = [&](std::uint32_t current) {
        const std::uint32_t field = WithBits(current, high, entry->magnitudeLow, magnitude);
        return (value < 0 ? field & ~entry->sign : field | entry->sign) | entry->enable;
    };
    if (entry->reg != 0) {
        m_pDevice->MMRegWrite32(entry->reg, apply(m_pDevice->MMRegRead32(entry->reg)));
        return true;
    }
    std::uint32_t word = kOffsetsLow;
    if (entry->secondHalf) {
        WriteMcIoDebugReg(kOffsetsLow, ReadMcIoDebugReg(kOffsetsLow) | 1);
        word = kOffsetsHigh;
    }
    WriteMcIoDebugReg(word, apply(ReadMcIoDebugReg(word)));
    return true;
}

bool CGVMcControl::GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset,
                              std::uint32_t* qsPercent, std::uint32_t* qsOffset)
{
    if (dqPercent == nullptr || dqOffset == nullptr || qsPercent == nullptr ||
        qsOffset == nullptr) {
        return false;
    }
    const std::uint32_t rx = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (Bits(rx, 16, 16) == 0) {
        return false;
    }
    const std::uint32_t rx1 = m_pDevice->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    const std::uint32_t dqLevel = Bits(rx1, 3, 1);
    if (dqLevel > 3 || Bits(rx1, 15, 13) != dqLevel) {
        return false;
    }
    const std::uint32_t qsLevel = Bits(rx1, 7, 5);
    if (qsLevel > 3) {
        return false;
    }
    *dqPercent = LevelPercent(dqLevel);
    *dqOffset = Bits(rx1, 12, 8);
    *qsPercent = LevelPercent(qsLevel);
    *qsOffset = Bits(rx, 15, 12) + (rx1 & 0x10);
    return true;
}

bool CGVMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                           std::uint32_t* qsPercent, std::int32_t* qsOffset)
{
    const auto modify = [this](std::span<const std::uint32_t> regs, std::uint32_t keep,
                               std::uint32_t set) {
        for (const std::uint32_t reg : regs) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & keep) | set);
        }
    };
    if (mode == 1) {
        modify(kRxRegisters, ~0x10000u, 0);
        modify(kRx1Registers, ~0x30000u, 0);
        return true;
    }
    if (!pravik::mc::AnyGiven({dqPercent, dqOffset, qsPercent, qsOffset})) {
        return false;
    }
    std::uint32_t code = 0;
    if (dqPercent != nullptr && dqOffset != nullptr) {
        modify(kRxRegisters, 0xFFFFFFFF, 0x10000);
        modify(kRx1Registers, 0xFFFFFFFF, 0x20000);
        if (!LevelCode(*dqPercent, &code)) {
            return false;
        }
        modify(kRx1Registers, 0xFFFF1FF1, code << 13 | code << 1);
        const bool high = *dqOffset >= 16;
        if (high) {
            *dqOffset -= 16;
        }
        const auto offset = static_cast<std::uint32_t>(*dqOffset) & 0xF;
        modify(kRxRegisters, 0xFFFFF0FF, offset << 8);
        modify(kRx1Registers, high ? 0xFFFFF0FF : 0xFFFFE0FE, offset << 8 | (high ? 0x1001 : 0));
    }
    if (qsPercent != nullptr && qsOffset != nullptr) {
        modify(kRx1Registers, 0xFFFFFFFF, 0x10000);
        if (!LevelCode(*qsPercent, &code)) {
            return false;
        }
        modify(kRx1Registers, 0xFFFFFF1F, code << 5);
        const bool high = *qsOffset >= 16;
        if (high) {
            *qsOffset -= 16;
        }
        modify(kRxRegisters, 0xFFFF0FFF, (static_cast<std::uint32_t>(*qsOffset) & 0xF) << 12);
        modify(kRx1Registers, ~0x10u, high ? 0x10 : 0);
    }
    return true;
}

// A signed step -16 to 15: code step + 16 on Borrak, else 15 - step.
bool CGVMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t offset)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t keep, std::uint32_t set) {
        WriteRegAndMirrors(reg, (m_pDevice->MMRegRead32(reg) & keep) | set, 1);
    };
    const std::uint32_t code =
        static_cast<std::uint32_t>(pravik::IsBorrakDevice(m_pDevice) ? offset + 16 : 15 - offset) &
        0x1F;
    std::uint32_t level = 0;
    const bool known = LevelCode(percent, &level);
    if (strobe == 0) {
        if (percent == 0) {
            change(kMcIoRxcntlDphy0D0, ~0x10000u, 0);
            change(kMcIoRxcntl1Dphy0D0, ~0x20000u, 0);
            return true;
        }
        change(kMcIoRxcntlDphy0D0, 0xFFFFFFFF, 0x10000);
        change(kMcIoRxcntl1Dphy0D0, 0xFFFFFFFF, 0x20000);
        if (known) {
            change(kMcIoRxcntl1Dphy0D0, 0xFFFF1FF1, level << 13 | level << 1);
        }
        change(kMcIoRxcntlDphy0D0, 0xFFFFF0FF, (code & 0xF) << 8);
        change(kMcIoRxcntl1Dphy0D0, 0xFFFFE0FE, code << 8 | (code >> 4 & 1));
        return true;
    }
    if (percent == 0) {
        change(kMcIoRxcntl1Dphy0D0, ~0x10000u, 0);
        return true;
    }
    change(kMcIoRxcntl1Dphy0D0, 0xFFFFFFFF, 0x10000);
    if (known) {
        change(kMcIoRxcntl1Dphy0D0, 0xFFFFFF1F, level << 5);
    }
    change(kMcIoRxcntlDphy0D0, 0xFFFF0FFF, (code & 0xF) << 12);
    change(kMcIoRxcntl1Dphy0D0, ~0x10u, (code >> 4 & 1) << 4);
    return true;
}

bool CGVMcControl::SetDramVrefCode(std::uint32_t offset)
{
    const std::uint32_t misc4 = m_pDevice->MMRegRead32(kMcSeqMisc4);
    m_pDevice->MMRegWrite32(kMcSeqMisc4,
                            (misc4 & 0xFFFFF00F) | (offset & 0xF) << 4 | (offset & 0xF) << 8 | 0x8);
    return true;
}
