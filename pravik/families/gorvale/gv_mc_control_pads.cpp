// The pad settings: the field layout of drive, termination and calibration, and the read
// adjustments, write delays, TX/RX offsets and strengths, whose fields Gorvale packs its own
// way.
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/gorvale/gv_mc_strength_fields.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phy_pads.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::phy;
using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kLanes = 8;

constexpr std::uint32_t kMaximumDqOffset = 255;
constexpr std::uint32_t kMaximumDbiOffset = 63;
constexpr std::uint32_t kSettleMicroseconds = 1000;
constexpr std::uint32_t kFifoPulseMicroseconds = 200;
constexpr std::uint32_t kStrengthLoadMicroseconds = 5000;
// The high calibration flags of both strength registers (of the data and the address PHY alike)
// load a strength change.
constexpr std::uint32_t kStrengthLoad =
    MaskOf(kMcIoDphyStrCntlD0DataCalHigh) | MaskOf(kMcIoDphyStrCntlD0StrobeCalHigh);
constexpr std::uint32_t kFifoResetMiscFunction = 14;

// The address PHY takes command, else clock, else address; the data PHY strobe, else data.
constexpr McFieldWrite kDriveWrites[] = {{{2, 0, 1}, kAphyDrive, kTxAphyCopies},
                                         {{4, 3}, kDphyDrive, kTxDphyCopies}};
constexpr std::uint32_t kImpedance[] = {kMcImpCntl};

constexpr std::uint32_t kRxRegisters[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D1,
                                          kMcIoRxcntlDphy1D0, kMcIoRxcntlDphy1D1};
constexpr std::uint32_t kDphyStrengths[] = {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1};
constexpr std::uint32_t kAphyStrengths[] = {kMcIoAphyStrCntlD0, kMcIoAphyStrCntlD1};

// A strength value: P in bits 4:0, N in bits 12:8.
std::uint32_t StrengthP(std::uint32_t value)
{
    return Bits(value, 4, 0);
}

std::uint32_t StrengthN(std::uint32_t value)
{
    return Bits(value, 12, 8);
}

// A strength in its field, the field's unused low bit cleared.
std::uint32_t WithStrength(std::uint32_t value, RegField field, std::uint32_t strength)
{
    return WithField(WithField(value, field, 0), gv_mc::StrengthBits(field, 1), strength);
}

// An offset's control byte, laid out alike for RX and TX.
std::uint32_t OffsetControl(bool positive)
{
    return InField(kMcIoDebugOffsetsRxEnables, 7) | InField(kMcIoDebugOffsetsRxSign, positive);
}

bool StrengthsValid(std::initializer_list<const std::uint32_t*> values)
{
    for (const std::uint32_t* value : values) {
        if (value != nullptr && (*value & ~0x1F1Fu) != 0) {
            return false;
        }
    }
    return true;
}

void ModifyFifoControl(CGraphicsDevice* device, RegField field, std::uint32_t part)
{
    device->MMRegWrite32(kMcSeqFifoCtl, WithField(device->MMRegRead32(kMcSeqFifoCtl), field, part));
}

// A signed offset: magnitude and whether it is not negative.
std::uint32_t Magnitude(std::uint32_t value)
{
    const auto signedValue = static_cast<std::int32_t>(value);
    return signedValue < 0 ? 0u - value : value;
}

std::uint32_t SignedOffset(std::uint32_t magnitude, bool positive)
{
    return positive ? magnitude : 0u - magnitude;
}

}  // namespace

const McLayout& CGVMcControl::PadLayout()
{
    static const McLayout layout = {
        .adj = {},
        .wdly = {},
        .autocal = {kFiveAny},
        .rcvdc = {kTwoDuties},
        .drvdc = {kFiveDuties},
        .drv = {kFivePhases, kDriveReads, kDriveWrites},
        .str = {},
        .term = {kTwoPhases, kTermReads, kTermWrites},
        .strengthLatch = {},
        .calibration = {McCalibration::Kind::kPhyFlags, kFiveAny, kImpedance, kCalibrationFlags},
        .offsets = {},
        .vref = nullptr,
        .configuration = pravik::mc::ArbConfiguration(true, {kMcMemorySize}, {kMcSeqMisc0, 11}),
    };
    return layout;
}

// The DLL adjustment, the EDC and DQ read phases and the read DLL setting (its low and high
// fields as bits 2:0 and 6:4, its top bit in bits 3 and 7).
bool CGVMcControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d)
{
    if (!pravik::mc::AnyGiven({a, b, c, d})) {
        return false;
    }
    pravik::mc::Put(
        a, FieldOf(m_pDevice->MMRegRead32(kMcReadDllControl), kMcReadDllControlReadAdjust));
    pravik::mc::Put(b, FieldOf(ReadMcIoDebugReg(kEdcRxPhase), kMcIoDebugDqRxphaseD0Low));
    pravik::mc::Put(c, FieldOf(ReadMcIoDebugReg(kDqRxPhase), kMcIoDebugDqRxphaseD0Low));
    if (d != nullptr) {
        *d = pravik::mc::ReceiveAdjustCode(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0));
    }
    return true;
}

bool CGVMcControl::SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d)
{
    if (!pravik::mc::AnyGiven({a, b, c, d}) || !pravik::mc::ValueAtMost(a, 31) ||
        !pravik::mc::AllAtMost({b, c, d}, 15)) {
        return false;
    }
    if (a != nullptr) {
        const std::uint32_t control = m_pDevice->MMRegRead32(kMcReadDllControl);
        m_pDevice->MMRegWrite32(kMcReadDllControl,
                                WithField(control, kMcReadDllControlReadAdjust, *a));
    }
    if (b != nullptr) {
        WriteMcIoDebugReg(kEdcRxPhase, *b * kEveryByte);
        WriteMcIoDebugReg(kEdcRxPhase + kD1, *b * kEveryByte);
    }
    if (c != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            WriteMcIoDebugReg(kDqRxPhase + lane, *c * kEveryByte);
            WriteMcIoDebugReg(kDqRxPhase + lane + kD1, *c * kEveryByte);
        }
    }
    if (d != nullptr) {
        const auto withSetting = [&](std::uint32_t rx) {
            rx = WithField(rx, kMcIoRxcntlDphy0D0AdjustLow, *d & 7);
            rx = WithField(rx, kMcIoRxcntlDphy0D0AdjustHigh, *d & 7);
            return WithField(rx, kMcIoRxcntlDphy0D0AdjustTop, Bits(*d, 3, 3));
        };
        for (const std::uint32_t reg : kRxRegisters) {
            m_pDevice->MMRegWrite32(reg, withSetting(m_pDevice->MMRegRead32(reg)));
        }
    }
    AfterTimingChange();
    return true;
}

bool CGVMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                           std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                           std::uint32_t* wdq)
{
    if (!pravik::mc::AnyGiven({clk, add, cmd, dq, qs, wck, wdq})) {
        return false;
    }
    const auto phase = [this](std::uint32_t word) {
        return FieldOf(ReadMcIoDebugReg(word), kMcIoDebugDqRxphaseD0Low);
    };
    pravik::mc::Put(clk, phase(kCkTxPhase));
    pravik::mc::Put(add, phase(kAddrLTxPhase));
    pravik::mc::Put(cmd, phase(kCmdTxPhase));
    pravik::mc::Put(dq, phase(kDqTxPhase));
    pravik::mc::Put(qs, phase(kDbiTxPhase));
    const std::uint32_t misc5 = m_pDevice->MMRegRead32(kMcSeqMisc5);
    pravik::mc::Put(wck, FieldOf(misc5, kMcSeqMisc5TxEdcPhase));
    pravik::mc::Put(wdq, FieldOf(misc5, kMcSeqMisc5TxDataPhase));
    return true;
}

// With MC_IO_PAD_CNTL's Gray flag the phases are Gray codes: the plain values are written and given
// back to the caller.
bool CGVMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                           std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                           std::uint32_t* wdq)
{
    if (!pravik::mc::GivenWithin({clk, add, cmd, dq, qs, wck, wdq}, 15)) {
        return false;
    }
    const auto modify = [this](RegField field, std::uint32_t part) {
        m_pDevice->MMRegWrite32(field.reg,
                                WithField(m_pDevice->MMRegRead32(field.reg), field, part));
    };
    const auto modifyWord = [this](std::uint32_t index, RegField field, std::uint32_t part) {
        WriteMcIoDebugReg(index, WithField(ReadMcIoDebugReg(index), field, part));
    };
    modify(kMcWriteDelayControlReplayHold, 3);
    modify(kMcSeqCgControl, 4);
    if (IsSet(m_pDevice->MMRegRead32(kMcIoPadCntl), kMcIoPadCntlGrayPhases)) {
        for (std::uint32_t* value : {clk, cmd, add, dq, qs}) {
            if (value != nullptr) {
                *value =
                    static_cast<std::uint32_t>(GrayCode(false, static_cast<std::int8_t>(*value)));
            }
        }
    }
    for (const std::uint32_t half : {0u, kD1}) {
        if (clk != nullptr) {
            modifyWord(kCkTxPhase + half, kMcIoDebugCkTxphaseD0Byte0, *clk);
        }
    }
    if (cmd != nullptr) {
        for (const std::uint32_t half : {0u, kD1}) {
            WriteMcIoDebugReg(kCmdTxPhase + half, *cmd * kEveryByte);
        }
        for (const std::uint32_t half : {0u, kD1}) {
            modifyWord(kCkTxPhase + half, kMcIoDebugCkTxphaseD0Command, *cmd * kEveryByte);
        }
    }
    if (add != nullptr) {
        for (const std::uint32_t word :
             {kAddrLTxPhase, kAddrLTxPhase + kD1, kAddrHTxPhase, kAddrHTxPhase + kD1}) {
            WriteMcIoDebugReg(word, *add * kEveryByte);
        }
        for (const std::uint32_t half : {0u, kD1}) {
            modifyWord(kAcmdTxPhase + half, kMcIoDebugAcmdTxphaseD0AddressBytes, *add * kEveryByte);
        }
    }
    if (dq != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            WriteMcIoDebugReg(kDqTxPhase + lane, *dq * kEveryByte);
            WriteMcIoDebugReg(kDqTxPhase + lane + kD1, *dq * kEveryByte);
        }
        WriteMcIoDebugReg(kWckTxPhase, *dq * kEveryByte);
        WriteMcIoDebugReg(kWckTxPhase + kD1, *dq * kEveryByte);
    }
    if (qs != nullptr) {
        for (const std::uint32_t word :
             {kDbiTxPhase, kDbiTxPhase + kD1, kEdcTxPhase, kEdcTxPhase + kD1}) {
            WriteMcIoDebugReg(word, *qs * kEveryByte);
        }
    }
    if (wck != nullptr) {
        modify(kMcSeqMisc5TxEdcPhase, *wck);
    }
    if (wdq != nullptr) {
        modify(kMcSeqMisc5TxDataPhase, *wdq);
    }
    ResetMcdFifos();
    modify(kMcSeqCgControl, 0xA);
    modify(kMcWriteDelayControlReplayHold, 0);
    Wait(kSettleMicroseconds);
    Wait(kSettleMicroseconds);
    MiscFunctions(kFifoResetMiscFunction, nullptr, nullptr);
    Wait(kStrengthLoadMicroseconds);
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
    return true;
}

void CGVMcControl::ResetMcdFifos()
{
    ForEachMcd([this](std::uint32_t) {
        ModifyFifoControl(m_pDevice, kMcSeqFifoCtlBits9To8, 3);
        Wait(kFifoPulseMicroseconds);
        ModifyFifoControl(m_pDevice, kMcSeqFifoCtlBits9To8, 0);
        Wait(kFifoPulseMicroseconds);
        StepFifoPhases();
    });
}

// Without GDDR5, bits 3:2 of the sequencer FIFO control step from 1 to 0 as bits 7:6 are set to
// 1; then bits 7:6 are cleared.
void CGVMcControl::StepFifoPhases()
{
    if (!IsGddr5()) {
        ModifyFifoControl(m_pDevice, kMcSeqFifoCtlBits3To2, 1);
        m_pDevice->MMRegWrite32(
            kMcSeqFifoCtl,
            WithField(WithField(m_pDevice->MMRegRead32(kMcSeqFifoCtl), kMcSeqFifoCtlBits3To2, 0),
                      kMcSeqFifoCtlBits7To6, 1));
    }
    ModifyFifoControl(m_pDevice, kMcSeqFifoCtlBits7To6, 0);
}

// TX DQ and RX DQ in IO-debug word 1, TX DBI in MC_IO_PAD_CNTL_D1 (0xFFEEDDCC when disabled).
bool CGVMcControl::GetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq)
{
    if (!pravik::mc::AnyGiven({txDq, txDbi, rxDq})) {
        return false;
    }
    const std::uint32_t offsets = ReadMcIoDebugReg(kIoOffsets);
    pravik::mc::Put(txDq, SignedOffset(FieldOf(offsets, kMcIoDebugOffsetsTx),
                                       IsSet(offsets, kMcIoDebugOffsetsTxSign)));
    if (txDbi != nullptr) {
        const std::uint32_t pad = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
        *txDbi = !IsSet(pad, kMcIoPadCntlD1EvenTxDbiValid)
                     ? kOffsetDisabled
                     : SignedOffset(FieldOf(pad, kMcIoPadCntlD1EvenTxDbi),
                                    IsSet(pad, kMcIoPadCntlD1EvenTxDbiSign));
    }
    pravik::mc::Put(rxDq, SignedOffset(FieldOf(offsets, kMcIoDebugOffsetsRx),
                                       IsSet(offsets, kMcIoDebugOffsetsRxSign)));
    return true;
}

bool CGVMcControl::SetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq)
{
    if (!pravik::mc::AnyGiven({txDq, txDbi, rxDq})) {
        return false;
    }
    const auto within = [](const std::uint32_t* value, std::uint32_t maximum) {
        return value == nullptr || Magnitude(*value) <= maximum;
    };
    if (!within(txDq, kMaximumDqOffset) || !within(txDbi, kMaximumDbiOffset) ||
        !within(rxDq, kMaximumDqOffset)) {
        return false;
    }
    const auto positive = [](const std::uint32_t* value) {
        return static_cast<std::int32_t>(*value) >= 0;
    };
    const auto writeDqOffset = [this](const std::uint32_t* value, RegField control,
                                      RegField magnitude) {
        const std::uint32_t offsets =
            WithField(ReadMcIoDebugReg(kIoOffsets), control,
                      OffsetControl(static_cast<std::int32_t>(*value) >= 0));
        WriteMcIoDebugReg(kIoOffsets, WithField(offsets, magnitude, Magnitude(*value)));
    };
    if (txDq != nullptr) {
        writeDqOffset(txDq, kMcIoDebugOffsetsTxControl, kMcIoDebugOffsetsTx);
    }
    if (txDbi != nullptr) {
        std::uint32_t pad = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
        pad = WithField(pad, kMcIoPadCntlD1EvenTxDbiValid, 1);
        pad = WithField(pad, kMcIoPadCntlD1EvenTxDbiSign, positive(txDbi) ? 1 : 0);
        m_pDevice->MMRegWrite32(kMcIoPadCntlD1,
                                WithField(pad, kMcIoPadCntlD1EvenTxDbi, Magnitude(*txDbi)));
    }
    if (rxDq != nullptr) {
        writeDqOffset(rxDq, kMcIoDebugOffsetsRxControl, kMcIoDebugOffsetsRx);
    }
    ApplyOffsetChanges();
    return true;
}

// Clock, address and command from MC_IO_APHY_STR_CNTL_D0, data and strobe from
// MC_IO_DPHY_STR_CNTL_D0: N in bits 12:8, P in bits 4:0 of each value.
bool CGVMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                          std::uint32_t* dq, std::uint32_t* qs)
{
    if (!pravik::mc::AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const auto strength = [](std::uint32_t reg, RegField p, RegField n) {
        return FieldOf(reg, gv_mc::StrengthBits(n, 1)) << 8 |
               FieldOf(reg, gv_mc::StrengthBits(p, 1));
    };
    const std::uint32_t aphy = m_pDevice->MMRegRead32(kMcIoAphyStrCntlD0);
    const std::uint32_t dphy = m_pDevice->MMRegRead32(kMcIoDphyStrCntlD0);
    for (std::uint32_t* value : {clk, add, cmd}) {
        pravik::mc::Put(value,
                        strength(aphy, kMcIoAphyStrCntlD0AddressP, kMcIoAphyStrCntlD0AddressN));
    }
    pravik::mc::Put(dq, strength(dphy, kMcIoDphyStrCntlD0DataP, kMcIoDphyStrCntlD0DataN));
    pravik::mc::Put(qs, strength(dphy, kMcIoDphyStrCntlD0StrobeP, kMcIoDphyStrCntlD0StrobeN));
    return true;
}

bool CGVMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                          std::uint32_t* dq, std::uint32_t* qs)
{
    if (!pravik::mc::AnyGiven({clk, add, cmd, dq, qs}) ||
        !StrengthsValid({clk, add, cmd, dq, qs})) {
        return false;
    }
    const auto write = [this](std::span<const std::uint32_t> regs, RegField p, RegField n,
                              std::uint32_t value) {
        for (const std::uint32_t reg : regs) {
            const std::uint32_t withP =
                WithStrength(m_pDevice->MMRegRead32(reg), p, StrengthP(value));
            m_pDevice->MMRegWrite32(reg, WithStrength(withP, n, StrengthN(value)));
        }
    };
    if (qs != nullptr) {
        write(kDphyStrengths, kMcIoDphyStrCntlD0StrobeP, kMcIoDphyStrCntlD0StrobeN, *qs);
    }
    if (dq != nullptr) {
        write(kDphyStrengths, kMcIoDphyStrCntlD0DataP, kMcIoDphyStrCntlD0DataN, *dq);
    }
    const std::uint32_t* address = cmd != nullptr ? cmd : clk != nullptr ? clk : add;
    if (address != nullptr) {
        write(kAphyStrengths, kMcIoAphyStrCntlD0AddressP, kMcIoAphyStrCntlD0AddressN, *address);
    }
    PulseStrengthLoad();
    return true;
}

void CGVMcControl::PulseStrengthLoad()
{
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg : kStrengthLatch) {
            const std::uint32_t value = m_pDevice->MMRegRead32(reg);
            m_pDevice->MMRegWrite32(reg, set ? value | kStrengthLoad : value & ~kStrengthLoad);
            m_pDevice->MMRegRead32(reg);
        }
        Wait(kStrengthLoadMicroseconds);
    }
}
