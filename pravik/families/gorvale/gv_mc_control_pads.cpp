// The pad settings: the field layout of drive, termination and calibration, and the read
// adjustments, write delays, TX/RX offsets and strengths, whose fields Gorvale packs its own
// way.
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phy_pads.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::phy;
using namespace pravik::mc::sorlen_regs;

using pravik::mc::Bits;
using pravik::mc::WithBits;

namespace {

constexpr std::uint32_t kLanes = 8;

constexpr std::uint32_t kMaximumDqOffset = 255;
constexpr std::uint32_t kMaximumDbiOffset = 63;
constexpr std::uint32_t kSettleMicroseconds = 1000;
constexpr std::uint32_t kFifoPulseMicroseconds = 200;
constexpr std::uint32_t kStrengthLoadMicroseconds = 5000;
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

bool StrengthsValid(std::initializer_list<const std::uint32_t*> values)
{
    for (const std::uint32_t* value : values) {
        if (value != nullptr && (*value & ~0x1F1Fu) != 0) {
            return false;
        }
    }
    return true;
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

// The DLL adjustment, the EDC and DQ read phases and the read DLL field (bits 28:20 packed as
// bits 2:0, 6:4 and bit 8 in bits 3 and 7).
bool CGVMcControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d)
{
    if (!pravik::mc::AnyGiven({a, b, c, d})) {
        return false;
    }
    pravik::mc::Put(a, Bits(m_pDevice->MMRegRead32(kMcReadDllControl), 4, 0));
    pravik::mc::Put(b, Bits(ReadMcIoDebugReg(kEdcRxPhase), 3, 0));
    pravik::mc::Put(c, Bits(ReadMcIoDebugReg(kDqRxPhase), 3, 0));
    if (d != nullptr) {
        const std::uint32_t field = Bits(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 28, 20);
        const std::uint32_t top = Bits(field, 8, 8);
        *d = Bits(field, 2, 0) | top << 3 | Bits(field, 6, 4) << 4 | top << 7;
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
        m_pDevice->MMRegWrite32(kMcReadDllControl, WithBits(control, 4, 0, *a));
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
        const std::uint32_t field = (*d & 7) << 20 | (*d & 7) << 24 | Bits(*d, 3, 3) << 28;
        for (const std::uint32_t reg : kRxRegisters) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & 0xE88FFFFF) | field);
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
    pravik::mc::Put(clk, Bits(ReadMcIoDebugReg(kCkTxPhase), 3, 0));
    pravik::mc::Put(add, Bits(ReadMcIoDebugReg(kAddrLTxPhase), 3, 0));
    pravik::mc::Put(cmd, Bits(ReadMcIoDebugReg(kCmdTxPhase), 3, 0));
    pravik::mc::Put(dq, Bits(ReadMcIoDebugReg(kDqTxPhase), 3, 0));
    pravik::mc::Put(qs, Bits(ReadMcIoDebugReg(kDbiTxPhase), 3, 0));
    const std::uint32_t misc5 = m_pDevice->MMRegRead32(kMcSeqMisc5);
    pravik::mc::Put(wck, Bits(misc5, 19, 16));
    pravik::mc::Put(wdq, Bits(misc5, 15, 12));
    return true;
}

// With MC_IO_PAD_CNTL bit 16 the phases are Gray codes: the plain values are written and given
// back to the caller.
bool CGVMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                           std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                           std::uint32_t* wdq)
{
    if (!pravik::mc::GivenWithin({clk, add, cmd, dq, qs, wck, wdq}, 15)) {
        return false;
    }
    const auto modify = [this](std::uint32_t reg, std::uint32_t keep, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & keep) | set);
    };
    const auto modifyWord = [this](std::uint32_t index, std::uint32_t keep, std::uint32_t set) {
        WriteMcIoDebugReg(index, (ReadMcIoDebugReg(index) & keep) | set);
    };
    modify(kMcWriteDelayControl, 0xFFFFFFFF, 3);
    modify(kMcSeqCg, 0xFFFFFF04, 4);
    if (Bits(m_pDevice->MMRegRead32(kMcIoPadCntl), 16, 16) != 0) {
        for (std::uint32_t* value : {clk, cmd, add, dq, qs}) {
            if (value != nullptr) {
                *value =
                    static_cast<std::uint32_t>(GrayCode(false, static_cast<std::int8_t>(*value)));
            }
        }
    }
    for (const std::uint32_t half : {0u, kD1}) {
        if (clk != nullptr) {
            modifyWord(kCkTxPhase + half, 0xFFFFFF00, *clk);
        }
    }
    if (cmd != nullptr) {
        for (const std::uint32_t half : {0u, kD1}) {
            WriteMcIoDebugReg(kCmdTxPhase + half, *cmd * kEveryByte);
        }
        for (const std::uint32_t half : {0u, kD1}) {
            modifyWord(kCkTxPhase + half, 0x0000FFFF, *cmd * 0x01010000);
        }
    }
    if (add != nullptr) {
        for (const std::uint32_t word :
             {kAddrLTxPhase, kAddrLTxPhase + kD1, kAddrHTxPhase, kAddrHTxPhase + kD1}) {
            WriteMcIoDebugReg(word, *add * kEveryByte);
        }
        for (const std::uint32_t half : {0u, kD1}) {
            modifyWord(kAcmdTxPhase + half, 0xFF000000, *add * 0x010101);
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
        modify(kMcSeqMisc5, ~0xF0000u, *wck << 16);
    }
    if (wdq != nullptr) {
        modify(kMcSeqMisc5, ~0xF000u, *wdq << 12);
    }
    ResetMcdFifos();
    modify(kMcSeqCg, 0xFFFFFF0A, 0xA);
    modify(kMcWriteDelayControl, ~3u, 0);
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
    const auto modify = [this](std::uint32_t keep, std::uint32_t set) {
        m_pDevice->MMRegWrite32(kMcSeqFifoCtl,
                                (m_pDevice->MMRegRead32(kMcSeqFifoCtl) & keep) | set);
    };
    ForEachMcd([&](std::uint32_t) {
        modify(0xFFFFFFFF, 0x300);
        Wait(kFifoPulseMicroseconds);
        modify(~0x300u, 0);
        Wait(kFifoPulseMicroseconds);
        if (!IsGddr5()) {
            modify(~0x8u, 0x4);
            modify(~0x8Cu, 0x40);
        }
        modify(~0xC0u, 0);
    });
}

// TX DQ and RX DQ in IO-debug word 1, TX DBI in MC_IO_PAD_CNTL_D1 (0xFFEEDDCC when disabled).
bool CGVMcControl::GetTRxoffset(std::uint32_t* txDq, std::uint32_t* txDbi, std::uint32_t* rxDq)
{
    if (!pravik::mc::AnyGiven({txDq, txDbi, rxDq})) {
        return false;
    }
    const std::uint32_t offsets = ReadMcIoDebugReg(kIoOffsets);
    pravik::mc::Put(txDq, SignedOffset(Bits(offsets, 31, 24), Bits(offsets, 10, 10) != 0));
    if (txDbi != nullptr) {
        const std::uint32_t pad = m_pDevice->MMRegRead32(kMcIoPadCntlD1);
        *txDbi = Bits(pad, 0, 0) == 0 ? kOffsetDisabled
                                      : SignedOffset(Bits(pad, 7, 2), Bits(pad, 1, 1) != 0);
    }
    pravik::mc::Put(rxDq, SignedOffset(Bits(offsets, 23, 16), Bits(offsets, 2, 2) != 0));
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
    if (txDq != nullptr) {
        const std::uint32_t v =
            (ReadMcIoDebugReg(kIoOffsets) & 0x00FF00FF) | 0x3800 | (positive(txDq) ? 0x400 : 0);
        WriteMcIoDebugReg(kIoOffsets, v | Magnitude(*txDq) << 24);
    }
    if (txDbi != nullptr) {
        const std::uint32_t v =
            (m_pDevice->MMRegRead32(kMcIoPadCntlD1) & 0xFFFFFF01) | 1 | (positive(txDbi) ? 2 : 0);
        m_pDevice->MMRegWrite32(kMcIoPadCntlD1, v | Magnitude(*txDbi) << 2);
    }
    if (rxDq != nullptr) {
        const std::uint32_t v =
            (ReadMcIoDebugReg(kIoOffsets) & 0xFF00FF38) | 0x38 | (positive(rxDq) ? 4 : 0);
        WriteMcIoDebugReg(kIoOffsets, v | Magnitude(*rxDq) << 16);
    }
    ApplyOffsetChanges();
    return true;
}

// Clock, address and command from MC_IO_APHY_STR_CNTL_D0, data and strobe from
// MC_IO_DPHY_STR_CNTL_D0: N in bits 12:8, P in bits 4:0.
bool CGVMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                          std::uint32_t* dq, std::uint32_t* qs)
{
    if (!pravik::mc::AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const auto strength = [](std::uint32_t reg, unsigned nLow, unsigned pLow) {
        return Bits(reg, nLow + 4, nLow) << 8 | Bits(reg, pLow + 4, pLow);
    };
    const std::uint32_t aphy = m_pDevice->MMRegRead32(kMcIoAphyStrCntlD0);
    const std::uint32_t dphy = m_pDevice->MMRegRead32(kMcIoDphyStrCntlD0);
    for (std::uint32_t* value : {clk, add, cmd}) {
        pravik::mc::Put(value, strength(aphy, 7, 1));
    }
    pravik::mc::Put(dq, strength(dphy, 7, 1));
    pravik::mc::Put(qs, strength(dphy, 19, 13));
    return true;
}

bool CGVMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                          std::uint32_t* dq, std::uint32_t* qs)
{
    if (!pravik::mc::AnyGiven({clk, add, cmd, dq, qs}) ||
        !StrengthsValid({clk, add, cmd, dq, qs})) {
        return false;
    }
    const auto write = [this](std::span<const std::uint32_t> regs, std::uint32_t keep,
                              std::uint32_t set) {
        for (const std::uint32_t reg : regs) {
            m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & keep) | set);
        }
    };
    if (qs != nullptr) {
        write(kDphyStrengths, 0xFF000FFF, StrengthP(*qs) << 13 | StrengthN(*qs) << 19);
    }
    if (dq != nullptr) {
        write(kDphyStrengths, 0xFFFFF000, StrengthP(*dq) << 1 | StrengthN(*dq) << 7);
    }
    const std::uint32_t* address = cmd != nullptr ? cmd : clk != nullptr ? clk : add;
    if (address != nullptr) {
        write(kAphyStrengths, 0xFFFFF000, StrengthP(*address) << 1 | StrengthN(*address) << 7);
    }
    PulseStrengthLoad();
    return true;
}

void CGVMcControl::PulseStrengthLoad()
{
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg : kStrengthLatch) {
            const std::uint32_t value = m_pDevice->MMRegRead32(reg);
            m_pDevice->MMRegWrite32(reg, set ? value | 0x30000000 : value & ~0x30000000u);
            m_pDevice->MMRegRead32(reg);
        }
        Wait(kStrengthLoadMicroseconds);
    }
}
