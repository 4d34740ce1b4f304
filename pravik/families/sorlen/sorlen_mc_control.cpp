// The Jostra memory controller's pad and timing operations, the clock synchronisation and the
// DLL reset.
#include "pravik/families/sorlen/sorlen_mc_control.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "pravik/device/controls/mc_control_fields.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"

using namespace sorlen_mc;

namespace {

constexpr std::uint32_t kRetrainMicroseconds = 1000;
constexpr std::uint32_t kPadMicroseconds = 5000;
constexpr std::uint32_t kAutocalMicroseconds = 10000;
constexpr std::uint32_t kModeRegisterMicroseconds = 2000;
// The idle wait of the DLL reset: reads 10 microseconds apart, 100 ms in all.
constexpr std::uint32_t kIdlePolls = 10000;
constexpr std::uint32_t kIdlePollMicroseconds = 10;
constexpr std::uint32_t kEveryByte = 0x01010101;
constexpr std::uint32_t kMaximumOffset = 255;
constexpr std::uint32_t kMaximumPadOffset = 63;
constexpr std::uint32_t kMaximumVrefOffset = 15;

constexpr std::uint32_t kTxDphys[] = {kTxDphy0D0, kTxDphy0D1, kTxDphy1D0, kTxDphy1D1};
constexpr std::uint32_t kRxDphys[] = {kRxDphy0D0, kRxDphy1D0, kRxDphy0D1, kRxDphy1D1};
constexpr std::uint32_t kStrengths[] = {kDphyStrengthD0, kDphyStrengthD1, kAphyStrengthD0,
                                        kAphyStrengthD1};
constexpr std::uint32_t kStrengthUpdate = 0x30000000;

using pravik::mc::AnyGiven;
using pravik::mc::GivenWithin;

const std::uint32_t* FirstGiven(std::initializer_list<const std::uint32_t*> values)
{
    for (const std::uint32_t* value : values) {
        if (value != nullptr) {
            return value;
        }
    }
    return nullptr;
}

std::uint32_t Magnitude(std::uint32_t value)
{
    const auto signedValue = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
    return static_cast<std::uint32_t>(signedValue < 0 ? -signedValue : signedValue);
}

bool NotNegative(std::uint32_t value)
{
    return static_cast<std::int32_t>(value) >= 0;
}

// A signed offset of the magnitude, negative when the sign bit is clear.
std::uint32_t SignedOffset(std::uint32_t magnitude, bool positive)
{
    return positive ? magnitude : 0u - magnitude;
}

// The N part (bits 13:8) over the P part (bits 5:0) of a strength, as the 12-bit field holds
// them.
std::uint32_t StrengthField(std::uint32_t value)
{
    return (Bits(value, 13, 8) << 6) | Bits(value, 5, 0);
}

}  // namespace

CSorlenMcControl::CSorlenMcControl(CGraphicsDevice* device, const McRegisterTable& table)
    : CSorlenFamilyMcControl(device, table)
{
}

std::unique_ptr<CMcControl> CSorlenMcControl::Clone()
{
    auto copy = std::make_unique<CSorlenMcControl>(m_pDevice, m_table);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

void CSorlenMcControl::Retrain()
{
    SyncMclkYclk();
    Delay(kRetrainMicroseconds);
    ResetAsicDll();
    Delay(kRetrainMicroseconds);
}

bool CSorlenMcControl::GetAdj(std::uint32_t* dllAdj, std::uint32_t* edcPhase,
                              std::uint32_t* dqPhase, std::uint32_t* rxAdj)
{
    if (!AnyGiven({dllAdj, edcPhase, dqPhase, rxAdj})) {
        return false;
    }
    if (dllAdj != nullptr) {
        *dllAdj = Bits(Read(kMclkPowerManagement), 4, 0);
    }
    if (edcPhase != nullptr) {
        *edcPhase = Bits(ReadIoDebug(kIoEdcRxPhaseD0), 3, 0);
    }
    if (dqPhase != nullptr) {
        *dqPhase = Bits(ReadIoDebug(kIoDqRxPhaseD0), 3, 0);
    }
    if (rxAdj != nullptr) {
        *rxAdj = Bits(Read(kRxDphy0D0), 27, 20);
    }
    return true;
}

bool CSorlenMcControl::SetAdj(std::uint32_t* dllAdj, std::uint32_t* edcPhase,
                              std::uint32_t* dqPhase, std::uint32_t* rxAdj)
{
    if (!AnyGiven({dllAdj, edcPhase, dqPhase, rxAdj}) || (dllAdj != nullptr && *dllAdj > 31)) {
        return false;
    }
    for (const std::uint32_t* value : {edcPhase, dqPhase, rxAdj}) {
        if (value != nullptr && *value > 15) {
            return false;
        }
    }
    if (dllAdj != nullptr) {
        WriteField(kMclkPowerManagement, 4, 0, *dllAdj);
    }
    if (edcPhase != nullptr) {
        WriteIoDebug(kIoEdcRxPhaseD0, *edcPhase * kEveryByte);
        WriteIoDebug(kIoEdcRxPhaseD0 + kIoD1, *edcPhase * kEveryByte);
    }
    if (dqPhase != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            WriteIoDebug(kIoDqRxPhaseD0 + lane, *dqPhase * kEveryByte);
            WriteIoDebug(kIoDqRxPhaseD0 + kIoD1 + lane, *dqPhase * kEveryByte);
        }
    }
    if (rxAdj != nullptr) {
        for (const std::uint32_t reg : {kRxDphy0D0, kRxDphy0D1, kRxDphy1D0, kRxDphy1D1}) {
            WriteField(reg, 27, 20, *rxAdj * 0x11);
        }
    }
    Retrain();
    return true;
}

bool CSorlenMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t*, std::uint32_t*)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const std::pair<std::uint32_t*, std::uint32_t> phases[] = {{clk, kIoCkTxPhaseD0},
                                                               {add, kIoAddrLTxPhaseD0},
                                                               {cmd, kIoCmdTxPhaseD0},
                                                               {dq, kIoDqTxPhaseD0},
                                                               {qs, kIoDbiTxPhaseD0}};
    for (const auto& [value, word] : phases) {
        if (value != nullptr) {
            *value = Bits(ReadIoDebug(word), 3, 0);
        }
    }
    return true;
}

void CSorlenMcControl::WritePhaseDelays(const std::uint32_t* clk, const std::uint32_t* add,
                                        const std::uint32_t* cmd, const std::uint32_t* dq,
                                        const std::uint32_t* qs)
{
    const auto both = [this](std::uint32_t word, std::uint32_t value) {
        WriteIoDebug(word, value);
        WriteIoDebug(word + kIoD1, value);
    };
    const auto bothHalves = [this](unsigned high, unsigned low, std::uint32_t field) {
        for (const std::uint32_t word : {kIoAcmdTxPhaseD0, kIoAcmdTxPhaseD0 + kIoD1}) {
            WriteIoDebug(word, WithBits(ReadIoDebug(word), high, low, field));
        }
    };
    if (clk != nullptr) {
        both(kIoCkTxPhaseD0, *clk * 0x101);
    }
    if (cmd != nullptr) {
        both(kIoCmdTxPhaseD0, *cmd * kEveryByte);
        bothHalves(31, 16, *cmd * 0x101);
    }
    if (add != nullptr) {
        both(kIoAddrLTxPhaseD0, *add * kEveryByte);
        both(kIoAddrHTxPhaseD0, *add * kEveryByte);
        bothHalves(15, 0, *add * 0x101);
    }
    if (dq != nullptr) {
        for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
            both(kIoDqTxPhaseD0 + lane, *dq * kEveryByte);
        }
        both(kIoWckTxPhaseD0, *dq * kEveryByte);
        both(kIoEdcTxPhaseD0, *dq * kEveryByte);
    }
    if (qs != nullptr) {
        both(kIoDbiTxPhaseD0, *qs * kEveryByte);
    }
}

bool CSorlenMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t*, std::uint32_t*)
{
    if (!GivenWithin({clk, add, cmd, dq, qs}, 15)) {
        return false;
    }
    WritePhaseDelays(clk, add, cmd, dq, qs);
    Retrain();
    return true;
}

bool CSorlenMcControl::GetTRxoffset(std::uint32_t* first, std::uint32_t* second,
                                    std::uint32_t* third)
{
    if (!AnyGiven({first, second, third})) {
        return false;
    }
    const std::uint32_t offsets = ReadIoDebug(kIoOffsets);
    if (first != nullptr) {
        *first = SignedOffset(Bits(offsets, 31, 24), Bits(offsets, 10, 10) != 0);
    }
    if (second != nullptr) {
        const std::uint32_t pad = Read(kPadControlD1);
        *second = Bits(pad, 0, 0) == 0 ? kOffsetDisabled
                                       : SignedOffset(Bits(pad, 7, 2), Bits(pad, 1, 1) != 0);
    }
    if (third != nullptr) {
        *third = SignedOffset(Bits(offsets, 23, 16), Bits(offsets, 2, 2) != 0);
    }
    return true;
}

// The second offset's field holds six bits, so its magnitude is at most 63.
bool CSorlenMcControl::SetTRxoffset(std::uint32_t* first, std::uint32_t* second,
                                    std::uint32_t* third)
{
    if (!AnyGiven({first, second, third})) {
        return false;
    }
    for (const std::uint32_t* value : {first, third}) {
        if (value != nullptr && Magnitude(*value) > kMaximumOffset) {
            return false;
        }
    }
    if (second != nullptr && Magnitude(*second) > kMaximumPadOffset) {
        return false;
    }
    if (first != nullptr) {
        const std::uint32_t old = ReadIoDebug(kIoOffsets);
        WriteIoDebug(kIoOffsets, (old & 0x00FF00FF) | 0x3800 | (NotNegative(*first) ? 0x400 : 0) |
                                     (Magnitude(*first) << 24));
    }
    if (second != nullptr) {
        Write(kPadControlD1, (Read(kPadControlD1) & 0xFFFFFF01) | 1 |
                                 (NotNegative(*second) ? 2 : 0) | (Magnitude(*second) << 2));
    }
    if (third != nullptr) {
        const std::uint32_t old = ReadIoDebug(kIoOffsets);
        WriteIoDebug(kIoOffsets, (old & 0xFF00FF38) | 0x38 | (NotNegative(*third) ? 4 : 0) |
                                     (Magnitude(*third) << 16));
    }
    Write(kOffsetUpdate, 5);
    Write(kOffsetUpdate, 1);
    Delay(kPadMicroseconds);
    return true;
}

bool CSorlenMcControl::GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                  std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({clk, add, cmd, dq, qs});
}

void CSorlenMcControl::SetImpedanceCalibration(bool on)
{
    WriteField(kImpedanceControl, 31, 29, on ? 0x7 : 0);
}

// With neither the data nor the strobe value there is nothing to drive.
bool CSorlenMcControl::SetAutocal(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t* dq,
                                  std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs})) {
        return false;
    }
    SetImpedanceCalibration((dq != nullptr && *dq != 0) || (qs != nullptr && *qs != 0));
    Delay(kAutocalMicroseconds);
    const auto setFlags = [this](std::uint32_t flags, std::uint32_t value) {
        for (const std::uint32_t reg : {kDphyStrengthD0, kDphyStrengthD1}) {
            Write(reg, (Read(reg) & ~flags) | value);
        }
    };
    if (dq != nullptr) {
        setFlags((1u << 28) | (1u << 24), *dq << 24);
    }
    if (qs != nullptr) {
        setFlags((1u << 29) | (1u << 25), *qs << 25);
    }
    return true;
}

bool CSorlenMcControl::GetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({dq, qs});
}

bool CSorlenMcControl::SetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return GivenWithin({dq, qs}, 3);
}

bool CSorlenMcControl::GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                std::uint32_t* dq, std::uint32_t* qs)
{
    return AnyGiven({clk, add, cmd, dq, qs});
}

bool CSorlenMcControl::SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                std::uint32_t* dq, std::uint32_t* qs)
{
    return GivenWithin({clk, add, cmd, dq, qs}, 3);
}

bool CSorlenMcControl::GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const std::uint32_t address = Bits(Read(kTxAphyD0), 19, 16);
    const std::uint32_t data = Bits(Read(kTxDphy0D0), 19, 16);
    for (std::uint32_t* value : {clk, add, cmd}) {
        if (value != nullptr) {
            *value = address;
        }
    }
    for (std::uint32_t* value : {dq, qs}) {
        if (value != nullptr) {
            *value = data;
        }
    }
    return true;
}

bool CSorlenMcControl::SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!GivenWithin({clk, add, cmd, dq, qs}, 15)) {
        return false;
    }
    if (const std::uint32_t* address = FirstGiven({clk, add, cmd})) {
        for (const std::uint32_t reg : {kTxAphyD0, kTxAphyD1}) {
            WriteField(reg, 19, 16, *address);
        }
    }
    if (const std::uint32_t* data = FirstGiven({dq, qs})) {
        for (const std::uint32_t reg : kTxDphys) {
            WriteField(reg, 19, 16, *data);
        }
    }
    return true;
}

bool CSorlenMcControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    const std::uint32_t address = Read(kAphyStrengthD0);
    const std::uint32_t data = Read(kDphyStrengthD0);
    const std::pair<std::uint32_t*, std::uint32_t> fields[] = {{clk, Bits(address, 23, 12)},
                                                               {add, Bits(address, 11, 0)},
                                                               {cmd, Bits(address, 11, 0)},
                                                               {dq, Bits(data, 11, 0)},
                                                               {qs, Bits(data, 23, 12)}};
    for (const auto& [value, field] : fields) {
        if (value != nullptr) {
            *value = field;
        }
    }
    return true;
}

bool CSorlenMcControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({clk, add, cmd, dq, qs})) {
        return false;
    }
    for (const std::uint32_t* value : {clk, add, cmd, dq, qs}) {
        if (value != nullptr && (Bits(*value, 7, 0) > 63 || Bits(*value, 15, 8) > 63)) {
            return false;
        }
    }
    const auto setPair = [this](std::uint32_t d0, std::uint32_t d1, unsigned high, unsigned low,
                                std::uint32_t value) {
        WriteField(d0, high, low, StrengthField(value));
        WriteField(d1, high, low, StrengthField(value));
    };
    if (qs != nullptr) {
        setPair(kDphyStrengthD0, kDphyStrengthD1, 23, 12, *qs);
    }
    if (dq != nullptr) {
        setPair(kDphyStrengthD0, kDphyStrengthD1, 11, 0, *dq);
    }
    if (const std::uint32_t* address = FirstGiven({add, cmd})) {
        setPair(kAphyStrengthD0, kAphyStrengthD1, 11, 0, *address);
    }
    if (clk != nullptr) {
        setPair(kAphyStrengthD0, kAphyStrengthD1, 23, 12, *clk);
    }
    LatchStrengthSettings();
    return true;
}

void CSorlenMcControl::LatchStrengthSettings()
{
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg : kStrengths) {
            const std::uint32_t value = Read(reg);
            Write(reg, set ? value | kStrengthUpdate : value & ~kStrengthUpdate);
            Read(reg);
        }
        Delay(kPadMicroseconds);
    }
}

bool CSorlenMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs})) {
        return false;
    }
    const std::uint32_t term = Bits(Read(kTxDphy0D0), 11, 8);
    for (std::uint32_t* value : {dq, qs}) {
        if (value != nullptr) {
            *value = term;
        }
    }
    return true;
}

bool CSorlenMcControl::SetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!GivenWithin({dq, qs}, 15)) {
        return false;
    }
    for (const std::uint32_t* value : {qs, dq}) {
        if (value != nullptr) {
            for (const std::uint32_t reg : kTxDphys) {
                WriteField(reg, 11, 8, *value);
            }
        }
    }
    return true;
}

// Offsets outside 0-15 are refused with their pair, before the pair writes anything.
bool CSorlenMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                               std::uint32_t* qsPercent, std::int32_t* qsOffset)
{
    if (mode == 0 && !AnyGiven({dqPercent, dqOffset, qsPercent, qsOffset})) {
        return false;
    }
    const auto validOffset = [](const std::int32_t* offset) {
        return *offset >= 0 && *offset <= static_cast<std::int32_t>(kMaximumVrefOffset);
    };
    if (mode != 0) {
        for (const std::uint32_t reg : kRxDphys) {
            WriteField(reg, 16, 16, 0);
        }
        for (const std::uint32_t reg : {kIoReserveD0, kIoReserveD1}) {
            Write(reg, Read(reg) & ~((1u << 20) | (1u << 4)));
        }
    }
    if (dqPercent != nullptr && dqOffset != nullptr) {
        if ((*dqPercent != 50 && *dqPercent != 70) || !validOffset(dqOffset)) {
            return false;
        }
        for (const std::uint32_t reg : kTxDphys) {
            WriteField(reg, 4, 4, *dqPercent == 50 ? 1 : 0);
        }
        for (const std::uint32_t reg : kRxDphys) {
            Write(reg,
                  WithBits(Read(reg) | (1u << 16), 11, 8, static_cast<std::uint32_t>(*dqOffset)));
        }
    }
    if (qsPercent != nullptr && qsOffset != nullptr) {
        std::uint32_t clear = 0;
        std::uint32_t set = 0;
        switch (*qsPercent) {
        case 50:
            set = 0x1313;
            break;
        case 60:
            clear = 0x202;
            set = 0x1111;
            break;
        case 70:
            clear = 0x303;
            set = 0x1010;
            break;
        default:
            return false;
        }
        if (!validOffset(qsOffset)) {
            return false;
        }
        for (const std::uint32_t reg : {kIoReserveD0, kIoReserveD1}) {
            Write(reg, (Read(reg) & ~clear) | set);
        }
        for (const std::uint32_t reg : kRxDphys) {
            WriteField(reg, 15, 12, static_cast<std::uint32_t>(*qsOffset));
        }
    }
    return true;
}

bool CSorlenMcControl::Gddr5Functions(std::uint32_t, std::uint32_t*, char*)
{
    return false;
}

bool CSorlenMcControl::SyncMclkYclk()
{
    const std::uint32_t saved = Read(kMcConfig);
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        Write(kMcConfig, (1u << channel) | (channel << 4));
        const std::uint32_t fifo = Read(kSeqFifoControl);
        const auto step = [this](std::uint32_t value) {
            Write(kSeqFifoControl, value);
            Delay(kPadMicroseconds);
        };
        step(fifo | 0x100);
        step(fifo & ~0x100u);
        step((Read(kSeqFifoControl) & ~0x8u) | 0x4);
        step((Read(kSeqFifoControl) & ~0x8Cu) | 0x40);
        step(Read(kSeqFifoControl) & ~0xC0u);
        Write(kSeqFifoControl, fifo);
    }
    Write(kMcConfig, saved);
    std::printf("\n\nMCLK and YCLK Synchronized !\n\n");
    return true;
}

// The idle wait is bounded; a controller that stays busy gets its sequencer back and an Error
// line, and the reset reports failure.
bool CSorlenMcControl::ResetAsicDll()
{
    const std::uint32_t dram = Read(kSeqDram);
    const std::uint32_t mode = Read(kSeqMisc1) & 0xFFFF;
    Write(kSeqDram, dram & ~0x1000u);
    std::uint32_t polls = 0;
    while (Bits(Read(kMcStatus), 13, 8) != 0) {
        if (++polls == kIdlePolls) {
            Write(kSeqDram, dram);
            CToolLog::Instance()->Error << "CSorlenMcControl - the memory controller stays busy, "
                                           "DLL not reset"
                                        << std::endl;
            return false;
        }
        Delay(kIdlePollMicroseconds);
    }
    Write(kModeRegisterCommand, mode | 0x20000);
    Write(kModeRegisterCommand, mode | 0x110100);
    Delay(kModeRegisterMicroseconds);
    for (const std::uint32_t command : {0x20000u, 0x30000u, 0x130000u}) {
        Write(kModeRegisterCommand, mode | command);
    }
    Write(kSeqDram, dram);
    return true;
}
