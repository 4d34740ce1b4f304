// The PHY registers and their mirrors, the MCLK/YCLK sync, the DLL resets, the microcode's
// retraining, the phase delays, the TX/RX offsets and the internal and DRAM VREF.
#include <initializer_list>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phase_settings.h"
#include "pravik/families/shared/mc/mc_phy_copies.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Counted in register reads and not in time, so a training that never finishes costs at most
// 100000 reads per wait.
constexpr std::uint32_t kTrainingWaitReads = 100000;
// One pause length serves both the memory DLL reset and the read DLL restart.
constexpr std::uint32_t kDllStepMicroseconds = 5;
constexpr std::uint32_t kTrainingSettleMicroseconds = 1000;
// SetOffset allows 255 for a magnitude field of eight bits and 63 for a field of another length.
constexpr std::uint32_t kMaximumDqOffset = 255;
constexpr std::uint32_t kMaximumDbiOffset = 63;

// The read DLL settings 0 to 15.
constexpr std::int8_t kLastReadDllSetting = 15;

// The receive equaliser's ten lanes.
constexpr pravik::mc::RxEqualiserLanes kRxEqualiser = {0x1C9, false};

// SetVref applies the field masks of Dphy0 D0 to all four registers of a list, so a list may only
// hold registers that share one bit layout.
constexpr std::uint32_t kRxRegisters[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy1D0,
                                          kMcIoRxcntlDphy0D1, kMcIoRxcntlDphy1D1};
constexpr std::uint32_t kRx1Registers[] = {kMcIoRxcntl1Dphy0D0, kMcIoRxcntl1Dphy1D0,
                                           kMcIoRxcntl1Dphy0D1, kMcIoRxcntl1Dphy1D1};

// The data VREF level in both its fields, and a five-bit data VREF offset with its copied top
// bit.
constexpr std::uint32_t kDataLevels =
    MaskOf(kMcIoRxcntl1Dphy0D0DataLevel) | MaskOf(kMcIoRxcntl1Dphy0D0DataLevelCopy);
constexpr std::uint32_t kDataOffsets =
    MaskOf(kMcIoRxcntl1Dphy0D0DataOffset) | MaskOf(kMcIoRxcntl1Dphy0D0DataOffsetTop);

// Both fields must carry the same code, because GetVrefInt refuses to report a level whose copy
// differs.
std::uint32_t DataLevelBits(std::uint32_t level)
{
    return InField(kMcIoRxcntl1Dphy0D0DataLevel, level) |
           InField(kMcIoRxcntl1Dphy0D0DataLevelCopy, level);
}

// The whole code goes into the offset field and its bit 4 once more into the top field: code 19
// (0x13) gives 0x13 and 1, code 5 gives 5 and 0.
std::uint32_t DataOffsetBits(std::uint32_t code)
{
    return InField(kMcIoRxcntl1Dphy0D0DataOffset, code) |
           InField(kMcIoRxcntl1Dphy0D0DataOffsetTop, code >> 4 & 1);
}

// The level bits of a VREF percent: 8 - percent / 10 for 50 to 80, none for another percent.
bool LevelCode(std::uint32_t percent, std::uint32_t* code)
{
    // The percent is compared with exact values since the integer division would otherwise accept
    // 55 as code 3, the code of 50. After a refusal the caller's code is unchanged.
    if (percent != 50 && percent != 60 && percent != 70 && percent != 80) {
        return false;
    }
    *code = 8 - percent / 10;
    return true;
}

// The percent of a level code 3, 2, 1 or 0.
std::uint32_t LevelPercent(std::uint32_t code)
{
    // This undoes LevelCode: code 0 gives 80 and code 3 gives 50. GetVrefInt turns away codes
    // above 3 first, as they would give percents that LevelCode does not accept.
    return 80 - 10 * code;
}

}  // namespace

// The space tells how reg is to be read: 1 takes it as an MMIO register, 3 as an IO-debug index.
// With another space nothing is written, not even reg itself, and the caller gets no sign of it.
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
    // The skip counts as success, so the result does not tell whether a resync ran.
    if (IsGddr5()) {
        return true;
    }
    ForEachMcd([this](std::uint32_t) { StepFifoPhases(); });
    return true;
}

void CGVMcControl::ResetMemoryDll()
{
    if (IsGddr5()) {
        return;
    }
    // The shared routine works from the MR0 value kept in m_memory and gets its pauses through the
    // callback.
    ResetDdrMemoryDll(m_memory.mr0, [this] { Wait(kDllStepMicroseconds); });
}

// A result of 0 means that the read DLL is not in use, which RestartReadDll relies on. Otherwise
// the delay is 5 * (25 - 4 * top - low): top 1 and low 2 give 95, two zero fields give 125.
std::uint8_t CGVMcControl::GetReadDllDelay()
{
    const std::uint32_t rx = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    // Borrak skips the tests for an unused DLL and reports what the adjust fields say.
    if (!pravik::IsBorrakDevice(m_pDevice)) {
        // One of the four states is enough to call the DLL unused. The tests stop at the first
        // that holds, so the later registers are read only while the DLL still looks used.
        const bool unused =
            IsSet(rx, kMcIoRxcntlDphy0D0FixedVref) ||
            IsSet(ReadMcIoDebugReg(kMcIoDebugEdcOfscalD0), kMcIoDebugEdcOfscalD0Mode) ||
            !IsSet(m_pDevice->MMRegRead32(kMcReadDllControl), kMcReadDllControlDlls) ||
            IsSet(m_pDevice->MMRegRead32(kMcReadDllOff), kMcReadDllOffDlls);
        if (unused) {
            return 0;
        }
    }
    return static_cast<std::uint8_t>((25 - 4 * FieldOf(rx, kMcIoRxcntlDphy0D0AdjustTop) -
                                      FieldOf(rx, kMcIoRxcntlDphy0D0AdjustLow)) *
                                     5);
}

std::int8_t CGVMcControl::GetReadDelayCode()
{
    // The 125 of two zero adjust fields still fits in a signed byte.
    return static_cast<std::int8_t>(GetReadDllDelay());
}

void CGVMcControl::RestartReadDll()
{
    if (GetReadDllDelay() == 0) {
        return;
    }
    // The register's present value is written back through the copies, so that they follow Dphy0
    // D0 before the DLL restarts.
    WriteRegAndMirrors(kMcIoRxcntlDphy0D0, m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 1);
    // The register is read anew for each change, so a step alters its own field and keeps what the
    // step before it wrote.
    const auto modify = [this](pravik::mc::RegField field, std::uint32_t part) {
        m_pDevice->MMRegWrite32(kMcReadDllControl,
                                WithField(m_pDevice->MMRegRead32(kMcReadDllControl), field, part));
    };
    // The restart field goes to 3 and back to 0 with a pause after both writes, and the start bit
    // follows only then. The order and the pauses belong to the sequence.
    modify(kMcReadDllControlRestart, 3);
    Wait(kDllStepMicroseconds);
    modify(kMcReadDllControlRestart, 0);
    Wait(kDllStepMicroseconds);
    modify(kMcReadDllControlStart, 1);
}

void CGVMcControl::ApplyOffsetChanges()
{
    std::uint32_t code = 0;
    GetMcUcodeVersion(&code, nullptr, 0);
    // A version code of 0 is taken as no microcode to do the training, and the registers stay
    // untouched.
    if (code == 0) {
        return;
    }
    WaitForMcIdle("RunMemoryTraining");
    // The hold stays at 1 while the MCDs are waited for. It is released below even when a wait
    // gives up, because WaitForTrainingDone only logs and returns.
    m_pDevice->MMRegWrite32(kMcTrainingHold, 1);
    // Bits 0 and 2 go up in one write and bit 2 alone is dropped by the next, which leaves bit 0
    // set when the routine ends.
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) |
                                               MaskOf(kMcSeqSupCntlBit0) |
                                               MaskOf(kMcSeqSupCntlBit2));
    m_pDevice->MMRegWrite32(kMcSeqSupCntl,
                            m_pDevice->MMRegRead32(kMcSeqSupCntl) & ~MaskOf(kMcSeqSupCntlBit2));
    ForEachMcd([this](std::uint32_t) { WaitForTrainingDone(); });
    m_pDevice->MMRegWrite32(kMcTrainingHold, 0);
    // The settling time comes after the hold is released, so a caller such as SetDelayCodes
    // returns only when it has passed.
    Wait(kTrainingSettleMicroseconds);
}

// Until the training status shows done, at most a bound of reads.
void CGVMcControl::WaitForTrainingDone()
{
    for (std::uint32_t reads = 0; reads < kTrainingWaitReads; ++reads) {
        if (IsSet(m_pDevice->MMRegRead32(kMcSeqTrainStatus), kMcSeqTrainStatusDone)) {
            return;
        }
    }
    // The caller is not told of the timeout; the log line is its only trace. It carries the name
    // RunMemoryTraining, as does the idle wait in ApplyOffsetChanges.
    Error() << "CGVMcControl::RunMemoryTraining() - training not done, giving up" << std::endl;
}

// The control as the shared phase settings reach it.
class CGVMcControl::PhasePort final : public pravik::mc::CMcPhasePort {
public:
    // The port keeps a reference to the control and the bare device pointer and owns neither, so
    // it may not outlive them. SetDelayCodes builds one on its stack for a single call.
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
    // The space number is passed on as it is, so the shared code must use the numbers
    // WriteRegAndMirrors knows, 1 and 3.
    void PhaseBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space) override
    {
        m_control.WriteRegAndMirrors(reg, value, space);
    }
    void PhaseSync() override { m_control.SyncMclkYclk(); }
    // The level is the read DLL delay, so 0 stands for an unused DLL here too.
    std::uint32_t PhaseReceiverLevel() override { return m_control.GetReadDllDelay(); }

private:
    CGVMcControl& m_control;
    CGraphicsDevice* m_device;
};

pravik::mc::McPhaseMemory CGVMcControl::PhaseMemory() const
{
    // The values are given by position, so their order has to follow the members of McPhaseMemory.
    return {IsGddr5(), IsMemoryType("DDR3"), m_memory.strobeMode, m_memory.strobeModeReg,
            kLastReadDllSetting};
}

// Direction 'W' sets the transmit phases from all five codes. Another direction sets the receive
// phases from a1 to a3 and ignores a4 and a5. The result is true in both cases, even if the
// training that follows times out.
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
    // The order matters: the phases are in place before the DLLs restart, and the training comes
    // last so that it runs with both. For GDDR5 the first reset does nothing, and with an unused
    // read DLL the second does nothing.
    ResetMemoryDll();
    RestartReadDll();
    Wait(2);
    ApplyOffsetChanges();
    return true;
}

// Items 1, 2, 4, 5: the DQ offsets of the two channel halves; 3 and 6: the DBI offsets.
bool CGVMcControl::SetOffset(std::int32_t value, std::uint8_t item)
{
    // A row tells where an item's magnitude and sign lie. The enable mask is ORed in with them and
    // is 0 for items that need no valid bit.
    struct Item {
        std::uint8_t item;
        bool secondHalf;
        bool ioDebug;  // in the IO-debug offset word of the half
        pravik::mc::RegField magnitude;
        pravik::mc::RegField sign;
        std::uint32_t enable;
    };
    // Items 1 and 2 share their fields, as do 4 and 5; only secondHalf sends them to different
    // IO-debug words.
    static const Item kItems[] = {
        {1, false, true, kMcIoDebugOffsetsTx, kMcIoDebugOffsetsTxSign, 0},
        {2, true, true, kMcIoDebugOffsetsTx, kMcIoDebugOffsetsTxSign, 0},
        {3, false, false, kMcIoPadCntlD1EvenTxDbi, kMcIoPadCntlD1EvenTxDbiSign,
         MaskOf(kMcIoPadCntlD1EvenTxDbiValid)},
        {4, false, true, kMcIoDebugOffsetsRx, kMcIoDebugOffsetsRxSign, 0},
        {5, true, true, kMcIoDebugOffsetsRx, kMcIoDebugOffsetsRxSign, 0},
        {6, false, false, kMcIoPadCntlRxDbi, kMcIoPadCntlRxDbiSign, MaskOf(kMcIoPadCntlRxDbiValid)},
    };
    const Item* entry = nullptr;
    for (const Item& candidate : kItems) {
        entry = candidate.item == item ? &candidate : entry;
    }
    // An item outside 1 to 6 writes nothing and still counts as success; false is kept for a value
    // that is too large.
    if (entry == nullptr) {
        return true;
    }
    // The negation is done in unsigned arithmetic, which is defined even for the smallest 32-bit
    // value: -5 gives 5, and -2147483648 gives 2147483648, which the bound below then refuses.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (magnitude > (entry->magnitude.length == 8 ? kMaximumDqOffset : kMaximumDbiOffset)) {
        return false;
    }
    // The sign field is 1 for zero and positive values and 0 for negative ones, so -5 is stored as
    // magnitude 5 with sign 0. The register's other bits are kept.
    const auto apply = [&](std::uint32_t current) {
        const std::uint32_t field = WithField(current, entry->magnitude, magnitude);
        return WithField(field, entry->sign, value < 0 ? 0 : 1) | entry->enable;
    };
    if (!entry->ioDebug) {
        const std::uint32_t reg = entry->magnitude.reg;
        m_pDevice->MMRegWrite32(reg, apply(m_pDevice->MMRegRead32(reg)));
        return true;
    }
    std::uint32_t word = kMcIoDebugOffsets;
    // The second half has an offset word of its own. The Own bit is set in the first word, whose
    // other bits are kept, before the second word is changed.
    if (entry->secondHalf) {
        WriteMcIoDebugReg(kMcIoDebugOffsets,
                          ReadMcIoDebugReg(kMcIoDebugOffsets) | MaskOf(kMcIoDebugOffsetsOwn));
        word = kMcIoDebugOddOffsets;
    }
    WriteMcIoDebugReg(word, apply(ReadMcIoDebugReg(word)));
    return true;
}

bool CGVMcControl::GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset,
                              std::uint32_t* qsPercent, std::uint32_t* qsOffset)
{
    // The four outputs are written only after the last check, so a false result leaves them as
    // they were.
    if (dqPercent == nullptr || dqOffset == nullptr || qsPercent == nullptr ||
        qsOffset == nullptr) {
        return false;
    }
    const std::uint32_t rx = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (!IsSet(rx, kMcIoRxcntlDphy0D0InternalVref)) {
        return false;
    }
    const std::uint32_t rx1 = m_pDevice->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    const std::uint32_t dqLevel = FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataLevel);
    // A level is reported only if both data level fields agree and the code is one that
    // LevelPercent turns into 50 to 80.
    if (dqLevel > 3 || FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataLevelCopy) != dqLevel) {
        return false;
    }
    // The strobe level has no copy to compare. The strobe offset is split over the two registers:
    // the high bit in RXCNTL1 adds 16, so a field value of 4 with that bit set reads as 20.
    const std::uint32_t qsLevel = FieldOf(rx1, kMcIoRxcntl1Dphy0D0StrobeLevel);
    if (qsLevel > 3) {
        return false;
    }
    *dqPercent = LevelPercent(dqLevel);
    *dqOffset = FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataOffset);
    *qsPercent = LevelPercent(qsLevel);
    *qsOffset = FieldOf(rx, kMcIoRxcntlDphy0D0StrobeOffset) +
                (IsSet(rx1, kMcIoRxcntl1Dphy0D0StrobeOffsetHigh) ? 16 : 0);
    return true;
}

// Mode 1 turns the internal VREF off and looks at no pointer. In another mode a percent and its
// offset count only as a pair; a pair with one half missing is skipped.
bool CGVMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                           std::uint32_t* qsPercent, std::int32_t* qsOffset)
{
    // Each register is read and written for itself, so bits outside the masks may differ between
    // the PHYs and survive. SetVrefInternal differs here: it spreads a value made from the first
    // register.
    const auto modify = [this](std::span<const std::uint32_t> regs, std::uint32_t clear,
                               std::uint32_t set) {
        for (const std::uint32_t reg : regs) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
        }
    };
    if (mode == 1) {
        modify(kRxRegisters, MaskOf(kMcIoRxcntlDphy0D0InternalVref), 0);
        modify(kRx1Registers,
               MaskOf(kMcIoRxcntl1Dphy0D0StrobeVref) | MaskOf(kMcIoRxcntl1Dphy0D0DataVref), 0);
        return true;
    }
    if (!pravik::mc::AnyGiven({dqPercent, dqOffset, qsPercent, qsOffset})) {
        return false;
    }
    std::uint32_t code = 0;
    if (dqPercent != nullptr && dqOffset != nullptr) {
        modify(kRxRegisters, 0, MaskOf(kMcIoRxcntlDphy0D0InternalVref));
        modify(kRx1Registers, 0, MaskOf(kMcIoRxcntl1Dphy0D0DataVref));
        if (!LevelCode(*dqPercent, &code)) {
            return false;
        }
        modify(kRx1Registers, kDataLevels, DataLevelBits(code));
        // The data offset is kept twice: offset 20 puts its low four bits, 4, into RXCNTL and the
        // full 20, with its top bit copied, into RXCNTL1.
        const bool high = *dqOffset >= 16;
        if (high) {
            *dqOffset -= 16;
        }
        const auto offset = static_cast<std::uint32_t>(*dqOffset) & 0xF;
        modify(kRxRegisters, MaskOf(kMcIoRxcntlDphy0D0DataOffset),
               InField(kMcIoRxcntlDphy0D0DataOffset, offset));
        modify(kRx1Registers, kDataOffsets, DataOffsetBits(high ? offset + 16 : offset));
    }
    if (qsPercent != nullptr && qsOffset != nullptr) {
        modify(kRx1Registers, 0, MaskOf(kMcIoRxcntl1Dphy0D0StrobeVref));
        if (!LevelCode(*qsPercent, &code)) {
            return false;
        }
        modify(kRx1Registers, MaskOf(kMcIoRxcntl1Dphy0D0StrobeLevel),
               InField(kMcIoRxcntl1Dphy0D0StrobeLevel, code));
        // The strobe offset is split and not copied: 20 becomes 4 in RXCNTL and a high bit of 1 in
        // RXCNTL1, which GetVrefInt joins again.
        const bool high = *qsOffset >= 16;
        if (high) {
            *qsOffset -= 16;
        }
        modify(kRxRegisters, MaskOf(kMcIoRxcntlDphy0D0StrobeOffset),
               InField(kMcIoRxcntlDphy0D0StrobeOffset, static_cast<std::uint32_t>(*qsOffset)));
        modify(kRx1Registers, MaskOf(kMcIoRxcntl1Dphy0D0StrobeOffsetHigh),
               InField(kMcIoRxcntl1Dphy0D0StrobeOffsetHigh, high ? 1 : 0));
    }
    return true;
}

// A signed step -16 to 15: code step + 16 on Borrak, else 15 - step.
bool CGVMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t offset)
{
    // The new value is made from the first register alone and then passed to the copies.
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        WriteRegAndMirrors(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set, 1);
    };
    // Steps -16, 0 and 15 give the codes 0, 16 and 31 on Borrak and 31, 15 and 0 on the other
    // chips. The mask keeps the code within five bits.
    const std::uint32_t code =
        static_cast<std::uint32_t>(pravik::IsBorrakDevice(m_pDevice) ? offset + 16 : 15 - offset) &
        0x1F;
    std::uint32_t level = 0;
    // A percent without a level code is no error here, unlike in SetVref: the level fields keep
    // their value and the offset is still written. Percent 0 is a case of its own and switches the
    // VREF off.
    const bool known = LevelCode(percent, &level);
    if (strobe == 0) {
        if (percent == 0) {
            change(kMcIoRxcntlDphy0D0, MaskOf(kMcIoRxcntlDphy0D0InternalVref), 0);
            change(kMcIoRxcntl1Dphy0D0, MaskOf(kMcIoRxcntl1Dphy0D0DataVref), 0);
            return true;
        }
        change(kMcIoRxcntlDphy0D0, 0, MaskOf(kMcIoRxcntlDphy0D0InternalVref));
        change(kMcIoRxcntl1Dphy0D0, 0, MaskOf(kMcIoRxcntl1Dphy0D0DataVref));
        if (known) {
            change(kMcIoRxcntl1Dphy0D0, kDataLevels, DataLevelBits(level));
        }
        change(kMcIoRxcntlDphy0D0, MaskOf(kMcIoRxcntlDphy0D0DataOffset),
               InField(kMcIoRxcntlDphy0D0DataOffset, code));
        change(kMcIoRxcntl1Dphy0D0, kDataOffsets, DataOffsetBits(code));
        return true;
    }
    // The strobe branch changes only the strobe's own enable bit. The InternalVref bit, which the
    // data branch sets and clears, stays as it is.
    if (percent == 0) {
        change(kMcIoRxcntl1Dphy0D0, MaskOf(kMcIoRxcntl1Dphy0D0StrobeVref), 0);
        return true;
    }
    change(kMcIoRxcntl1Dphy0D0, 0, MaskOf(kMcIoRxcntl1Dphy0D0StrobeVref));
    if (known) {
        change(kMcIoRxcntl1Dphy0D0, MaskOf(kMcIoRxcntl1Dphy0D0StrobeLevel),
               InField(kMcIoRxcntl1Dphy0D0StrobeLevel, level));
    }
    // The five-bit code is split as in SetVref: code 21 (0x15) has bit 4 set, so the high bit
    // becomes 1.
    change(kMcIoRxcntlDphy0D0, MaskOf(kMcIoRxcntlDphy0D0StrobeOffset),
           InField(kMcIoRxcntlDphy0D0StrobeOffset, code));
    change(kMcIoRxcntl1Dphy0D0, MaskOf(kMcIoRxcntl1Dphy0D0StrobeOffsetHigh),
           InField(kMcIoRxcntl1Dphy0D0StrobeOffsetHigh, code >> 4 & 1));
    return true;
}

// The low and the high field both get the same offset; it is not one number split in two. The
// fields are put together first and reach the register with the given flag in a single write.
bool CGVMcControl::SetDramVrefCode(std::uint32_t offset)
{
    const std::uint32_t misc4 = m_pDevice->MMRegRead32(kMcSeqMisc4);
    const std::uint32_t low = WithField(misc4, kMcSeqMisc4VrefdLow, offset);
    const std::uint32_t both = WithField(low, kMcSeqMisc4VrefdHigh, offset);
    m_pDevice->MMRegWrite32(kMcSeqMisc4, WithField(both, kMcSeqMisc4VrefdGiven, 1));
    return true;
}
