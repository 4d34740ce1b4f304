// The memory controller's training, delay and reference tools: display fetch, the sequencer's
// training, the DRAM DLL reset, the fixed read training, the memory power state, the phase
// delays, the signed offsets, the internal and DRAM Vref, and the mirrored register writes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

#include "pravik/base/tool_log.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::Bits;
using pravik::mc::WithBits;

namespace {

constexpr std::uint32_t kSmcControl = 0x82;
constexpr std::uint32_t kMclkPowerManagement2 = 0x193;
constexpr std::uint32_t kDpmLevel = 0x19B;
constexpr std::uint32_t kPowerStatus = 0x18F;
constexpr std::uint32_t kDisplayControls[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
constexpr std::uint32_t kDisplayRequests[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayLocks[] = {0xF8, 0xF9, 0xFA, 0xFB};

constexpr std::uint8_t kRegisterSpace = 1;
constexpr std::uint8_t kIoDebugSpace = 3;

constexpr std::int8_t kUnchanged = 0x7F;
constexpr std::int8_t kAutomaticTraining = 0x3F;
constexpr std::uint32_t kTrainingWaitReads = 100000;
constexpr std::uint32_t kTrainingSettleMicroseconds = 1000;
constexpr std::uint32_t kDllMicroseconds = 5;
constexpr std::uint32_t kRetrainMicroseconds = 2;
constexpr std::uint32_t kSmcStopped = 0x7F;

void Delay(std::uint32_t microseconds)
{
    pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
}

std::uint32_t EveryByte(std::int8_t delay)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(delay)) * 0x01010101u;
}

// The number whose 4-bit reflected Gray code is the delay.
std::int8_t FromGray(std::int8_t delay)
{
    auto value = static_cast<std::uint32_t>(delay) & 0xF;
    for (std::uint32_t shift = value >> 1; shift != 0; shift >>= 1) {
        value ^= shift;
    }
    return static_cast<std::int8_t>(value);
}

// A sign-and-magnitude offset field: the register (or IO-debug word), the magnitude's bits, the
// sign bit (set: not negative), the bits set with it, and whether bit 0 of word 1 is set first.
struct SignedField {
    std::uint32_t address;
    bool ioDebug;
    unsigned shift;
    unsigned length;
    std::uint32_t positive;
    std::uint32_t set;
    bool oddWordsOn;
};
constexpr SignedField kSignedFields[] = {
    {kMcIoDebugOffsets, true, 24, 8, 1u << 10, 0, false},
    {kMcIoDebugOddOffsets, true, 24, 8, 1u << 10, 0, true},
    {kMcIoPadCntlD1, false, 2, 6, 1u << 1, 1u << 0, false},
    {kMcIoDebugOffsets, true, 16, 8, 1u << 2, 0, false},
    {kMcIoDebugOddOffsets, true, 16, 8, 1u << 2, 0, true},
    {kMcIoPadCntlD0, false, 18, 6, 1u << 17, 1u << 16, false},
};

}  // namespace

void CFVMcControl::SetDisplayHold(std::uint32_t enable)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (enable != 0) {
        change(kMcArbDisplayClient, 0, 1);
        for (const std::uint32_t reg : kDisplayRequests) {
            change(reg, 0, 1);
        }
        for (const std::uint32_t reg : kDisplayLocks) {
            change(reg, 1, 0);
        }
        for (const std::uint32_t reg : kDisplayControls) {
            change(reg, 1u << 24, 1);
        }
        return;
    }
    for (const std::uint32_t reg : kDisplayControls) {
        change(reg, 1, 1u << 24);
    }
    for (const std::uint32_t reg : kDisplayRequests) {
        change(reg, 1, 0);
    }
    for (const std::uint32_t reg : kDisplayLocks) {
        change(reg, 1, 0);
    }
    change(kMcArbDisplayClient, 1, 0);
}

// Nothing without sequencer microcode; each MCD pair's training end is waited for.
void CFVMcControl::ApplyOffsetChanges()
{
    if (Bits(ReadIoDebug(kMcIoDebugUcodeVersion), 15, 0) == 0 || !WaitForMcIdle("RunTraining")) {
        return;
    }
    m_pDevice->MMRegWrite32(kMcTrainingHold, 1);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) | 0x5);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) & ~0x4u);
    RunTrainingOnEveryMcd();
    m_pDevice->MMRegWrite32(kMcTrainingHold, 0);
    Delay(kTrainingSettleMicroseconds);
}

void CFVMcControl::RunTrainingOnEveryMcd()
{
    const CMcdSelectionScope callerSelection(m_selection);
    for (std::uint32_t mcd = 0; mcd < GetChannelCount() / 2; ++mcd) {
        m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, pravik::mc::McConfigOf(mcd));
        m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, pravik::mc::TileSelectOf(mcd));
        std::uint32_t reads = 0;
        while (Bits(m_pDevice->MMRegRead32(kMcSeqTrainStatus), 31, 30) == 0 &&
               ++reads < kTrainingWaitReads) {
        }
        if (reads == kTrainingWaitReads) {
            CToolLog::Instance()->Error << "CFVMcControl::RunTraining() - MCD " << mcd
                                        << " did not finish training" << std::endl;
        }
    }
}

void CFVMcControl::ResetMemoryDll()
{
    if (IsGddr5()) {
        return;
    }
    Delay(kDllMicroseconds);
    m_pDevice->MMRegWrite32(kMcModeRegisterCommand, m_memory.modeRegister0 | 0x110100);
    Delay(kDllMicroseconds);
}

void CFVMcControl::RestartReadDll()
{
    if (GetReadDelayCode() == 0) {
        return;
    }
    WriteReceiveControls(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0));
    const auto change = [this](std::uint32_t clear, std::uint32_t set) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kMclkPwrmgtCntl);
        m_pDevice->MMRegWrite32(kMclkPwrmgtCntl, (value & ~clear) | set);
    };
    change(0, 0xFF0000);
    Delay(kDllMicroseconds);
    change(0xFF0000, 0);
    Delay(kDllMicroseconds);
    change(0, 1u << 6);
}

bool CFVMcControl::GetMemoryModuleCode(std::uint32_t* state)
{
    if (state == nullptr) {
        return false;
    }
    if (Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) == 0) {
        *state = kSmcStopped;
        return true;
    }
    const std::uint32_t memoryState = Bits(m_pDevice->MMRegRead32(kMcTimingSet), 16, 16);
    const std::uint32_t level = Bits(m_pDevice->MMRegRead32(kDpmLevel), 7, 4);
    const std::uint32_t power = Bits(m_pDevice->MMRegRead32(kPowerStatus), 0, 0);
    *state = level | (power << 4) | (memoryState << 5);
    return true;
}

// 0 while the read training is automatic.
std::int8_t CFVMcControl::GetReadDelayCode()
{
    if ((ReadIoDebug(kMcIoDebugEdcOfscalD0) & 0x30) != 0 ||
        Bits(m_pDevice->MMRegRead32(kMclkPwrmgtCntl), 15, 8) == 0 ||
        Bits(m_pDevice->MMRegRead32(kMclkPowerManagement2), 31, 24) != 0) {
        return 0;
    }
    return static_cast<std::int8_t>(Bits(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 23, 20));
}

bool CFVMcControl::SetDelayCodes(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                                 std::int8_t d5, char mode)
{
    WaitForMcIdle("SetPhaseDelays");
    if (mode == 'W') {
        SetTransmitPhases(d1, d2, d3, d4, d5);
    } else {
        SetReceivePhases(d1, d2, d3);
    }
    ResetMemoryDll();
    RestartReadDll();
    Delay(kRetrainMicroseconds);
    ApplyOffsetChanges();
    return true;
}

void CFVMcControl::SetTransmitPhases(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                                     std::int8_t d5)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t keep, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & keep) | set);
    };
    change(kMcTrainingHold, 0xFFFFFF01, 1);
    change(kMcSeqTrainStatus, 0xFFFFFFFF, 0x0F000000);
    change(kMcSeqCg, 0xFFFFFF04, 4);
    if (Bits(m_pDevice->MMRegRead32(kMcIoPadCntl), 16, 16) != 0) {
        for (std::int8_t* delay : {&d1, &d2, &d3, &d4, &d5}) {
            *delay = *delay == kUnchanged ? kUnchanged : FromGray(*delay);
        }
    }
    const bool strobeMode = m_memory.vrefMiscSelect != 0;
    const auto vrefMisc = [this](unsigned high, unsigned low, std::int8_t delay) {
        const std::uint32_t reg = m_memory.vrefMiscRegister;
        m_pDevice->MMRegWrite32(reg, WithBits(m_pDevice->MMRegRead32(reg), high, low,
                                              static_cast<std::uint32_t>(delay) & 0xF));
    };
    if (d1 != kUnchanged) {
        const std::uint32_t clock =
            (ReadIoDebug(0x12B) & 0xFFFF0000) | (static_cast<std::uint32_t>(d1) * 0x101);
        WriteIoDebug(0x12B, clock);
        WriteIoDebug(0x13B, clock);
    }
    if (d2 != kUnchanged) {
        WriteMirrored(0x12C, EveryByte(d2), kIoDebugSpace);
    }
    if (d3 != kUnchanged) {
        WriteMirrored(0x12F, EveryByte(d3), kIoDebugSpace);
    }
    if (d4 != kUnchanged) {
        WriteMirrored(0x120, EveryByte(d4), kIoDebugSpace);
        WriteMirrored(0x12A, EveryByte(d4), kIoDebugSpace);
        if (strobeMode) {
            vrefMisc(15, 12, d4);
        }
    }
    if (d5 != kUnchanged) {
        for (const std::uint32_t word : {0x128u, 0x138u, 0x129u, 0x139u}) {
            WriteIoDebug(word, EveryByte(d5));
        }
        if (strobeMode) {
            vrefMisc(19, 16, d5);
        }
    }
    SyncMclkYclk();
    change(kMcTrainingHold, ~1u, 0);
    change(kMcSeqTrainStatus, ~0x0F000000u, 0);
    change(kMcSeqCg, 0xFFFFFF0A, 0xA);
}

void CFVMcControl::SetReceivePhases(std::int8_t d1, std::int8_t d2, std::int8_t d3)
{
    if (d1 != kUnchanged) {
        WriteMirrored(0x100, EveryByte(d1), kIoDebugSpace);
    }
    if (d2 != kUnchanged) {
        for (const std::uint32_t word : {0x108u, 0x118u, 0x109u, 0x119u}) {
            WriteIoDebug(word, EveryByte(d2));
        }
        const auto field = [this, d2](std::uint32_t reg, unsigned high, unsigned low) {
            m_pDevice->MMRegWrite32(reg, WithBits(m_pDevice->MMRegRead32(reg), high, low,
                                                  static_cast<std::uint32_t>(d2) & 0xF));
        };
        if (m_memory.vrefMiscSelect != 0) {
            field(m_memory.vrefMiscRegister, 23, 20);
        } else if (!IsGddr5()) {
            const bool automatic =
                d3 == kAutomaticTraining || (d3 == kUnchanged && GetReadDelayCode() == 0);
            if (automatic) {
                field(kMcSeqMisc5, 11, 8);
            } else {
                field(kMcSeqMisc5, 19, 16);
            }
            if (d3 == kUnchanged) {
                return;
            }
        }
    }
    SetReadTraining(d3);
}

void CFVMcControl::SetReadTraining(std::int8_t d3)
{
    if (d3 == kUnchanged) {
        return;
    }
    const bool ddr3 = std::strcmp(m_memory.memoryTypeName, "DDR3") == 0;
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (d3 == kAutomaticTraining) {
        WriteMirrored(kMcIoDebugEdcOfscalD0, 0x10101010, kIoDebugSpace);
        if (ddr3) {
            WriteMirrored(kMcIoDebugDdr3OfscalD0, 0x10101010, kIoDebugSpace);
        }
        change(kMclkPwrmgtCntl, 0xFF00, 0);
        change(kMclkPowerManagement2, 0, 0xFF000000);
        return;
    }
    WriteIoDebug(kMcIoDebugEdcOfscalD0, 0);
    WriteIoDebug(kMcIoDebugEdcOfscalD0 + 0x10, 0);
    if (ddr3) {
        WriteIoDebug(kMcIoDebugDdr3OfscalD0, 0);
        WriteIoDebug(kMcIoDebugDdr3OfscalD0 + 0x10, 0);
    }
    change(kMclkPwrmgtCntl, 0, 0xFF00);
    change(kMclkPowerManagement2, 0xFF000000, 0);
    if (d3 >= 0 && d3 < 16) {
        const auto value = static_cast<std::uint32_t>(d3);
        std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
        receive = WithBits(WithBits(receive, 23, 20, value), 27, 24, value);
        WriteReceiveControls(receive);
    }
}

// The value to 0xA4C, then to every data-PHY receive control register.
void CFVMcControl::WriteReceiveControls(std::uint32_t value)
{
    for (const std::uint32_t reg : {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D1,
                                    kMcIoRxcntlDphy1D0, kMcIoRxcntlDphy1D1}) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

void CFVMcControl::WriteTransmitControls(std::uint32_t value)
{
    for (const std::uint32_t reg : {kMcIoTxcntlDphy0D0, kMcIoTxcntlDphy0D0, kMcIoTxcntlDphy0D1,
                                    kMcIoTxcntlDphy1D0, kMcIoTxcntlDphy1D1}) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

bool CFVMcControl::SetOffset(std::int32_t value, std::uint8_t field)
{
    if (field < 1 || field > std::size(kSignedFields)) {
        return true;
    }
    const SignedField& f = kSignedFields[field - 1];
    if (f.oddWordsOn) {
        WriteIoDebug(kMcIoDebugOffsets, ReadIoDebug(kMcIoDebugOffsets) | 1);
    }
    const auto magnitude = static_cast<std::uint32_t>(std::abs(value));
    const auto read = [&] {
        return f.ioDebug ? ReadIoDebug(f.address) : m_pDevice->MMRegRead32(f.address);
    };
    std::uint32_t word = WithBits(read(), f.shift + f.length - 1, f.shift, magnitude);
    word = (word & ~f.positive) | (value >= 0 ? f.positive : 0) | f.set;
    if (f.ioDebug) {
        WriteIoDebug(f.address, word);
    } else {
        m_pDevice->MMRegWrite32(f.address, word);
    }
    return true;
}

bool CFVMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t step)
{
    const auto offset = static_cast<std::uint32_t>(7 - step) & 0xF;
    const auto reserve = [this](std::uint32_t value) {
        m_pDevice->MMRegWrite32(kMcSeqIoReserveD0, value);
        m_pDevice->MMRegWrite32(kMcSeqIoReserveD1, value);
    };
    if (strobe != 0) {
        const std::uint32_t x = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
        if (percent == 0) {
            reserve(x & ~0x1010u);
            return true;
        }
        reserve(x | 0x1010);
        const std::uint32_t v = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
        if (percent == 50) {
            reserve(v | 0x303);
        } else if (percent == 60) {
            reserve((v & ~0x202u) | 0x101);
        } else if (percent == 70) {
            reserve(v & ~0x303u);
        }
        WriteReceiveControls(WithBits(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 15, 12, offset));
        return true;
    }
    const std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (percent == 0) {
        WriteReceiveControls(receive & ~(1u << 16));
        return true;
    }
    WriteReceiveControls(receive | (1u << 16));
    if (percent == 50 || percent == 70) {
        const std::uint32_t transmit = m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0);
        WriteTransmitControls(percent == 50 ? transmit | 0x10 : transmit & ~0x10u);
    }
    WriteReceiveControls(WithBits(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), 11, 8, offset));
    return true;
}

bool CFVMcControl::SetDramVrefCode(std::uint32_t offset)
{
    const std::uint32_t v = offset & 0xF;
    const std::uint32_t old = m_pDevice->MMRegRead32(kMcSeqMisc4);
    m_pDevice->MMRegWrite32(kMcSeqMisc4, (old & ~0xFF0u) | (v << 4) | (v << 8) | 8);
    return true;
}

namespace {

struct Copies {
    std::initializer_list<std::uint32_t> addresses;
    std::initializer_list<std::int32_t> offsets;
};

// Registers whose copies follow them at fixed distances.
const Copies kRegisterCopies[] = {
    {{0xA2D, 0xA2F, 0xA55, 0xA97, 0xA9F, 0xAB7, 0xAC7, 0xACC}, {1}},
    {{0xA49, 0xA4C}, {0, 6, 1, 7}},
    {{0xA4B, 0xA4E}, {6}},
    {{0xA58}, {1, 2, 3, 4, 8, 9, 10, 11, 12}},
    {{0xA5C, 0xA5D, 0xA5E}, {8}},
};
// IO-debug words whose copies are every byte lane of D0 and D1, or the lanes of an equaliser.
const Copies kWordCopies[] = {
    {{0xE0, 0x100},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}},
    {{0xC0, 0x120}, {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
    {{0x140, 0x144}, {1, 2, 3, 8, 9, 10, 11}},
    {{0xCC, 0x12C}, {1, 0x10, 0x11}},
    {{0xCF, 0xEF, 0x12F}, {0x10}},
};

const Copies* CopiesOf(std::span<const Copies> table, std::uint32_t address)
{
    for (const Copies& copies : table) {
        if (std::ranges::find(copies.addresses, address) != copies.addresses.end()) {
            return &copies;
        }
    }
    return nullptr;
}

}  // namespace

void CFVMcControl::WriteMirrored(std::uint32_t address, std::uint32_t value, std::uint8_t space)
{
    if (space == kRegisterSpace) {
        m_pDevice->MMRegWrite32(address, value);
        if (const Copies* copies = CopiesOf(kRegisterCopies, address)) {
            for (const std::int32_t offset : copies->offsets) {
                m_pDevice->MMRegWrite32(address + static_cast<std::uint32_t>(offset), value);
            }
        }
        if (address == 0xA58 && !IsGddr5()) {
            m_pDevice->MMRegWrite32(0xA5D, value);
            m_pDevice->MMRegWrite32(0xA65, value);
        }
        if (address == 0xA97 || address == 0xA4E) {
            PulseStrengthLoad(address, address == 0xA97 ? 0xA98 : 0xA54);
        }
        return;
    }
    if (space != kIoDebugSpace) {
        return;
    }
    WriteIoDebug(address, value);
    if (const Copies* copies = CopiesOf(kWordCopies, address)) {
        for (const std::int32_t offset : copies->offsets) {
            WriteIoDebug(address + static_cast<std::uint32_t>(offset), value);
        }
    } else if (address >= 0xA0 && Bits(address, 4, 4) == 0) {
        WriteIoDebug(address + 0x10, value);
    }
    const auto half = [this](std::uint32_t word, unsigned high, unsigned low, std::uint32_t bits) {
        WriteIoDebug(word, WithBits(ReadIoDebug(word), high, low, bits));
    };
    if (address == 0xCC || address == 0x12C) {
        half(address + 2, 15, 0, Bits(value, 15, 0));
        half(address + 0x12, 15, 0, Bits(value, 15, 0));
    } else if (address == 0xCF || address == 0xEF || address == 0x12F) {
        half(address - 1, 31, 16, Bits(value, 31, 16));
        half(address + 0xF, 31, 16, Bits(value, 31, 16));
    }
}

// Bits 29:28 of each strength register set and cleared again.
void CFVMcControl::PulseStrengthLoad(std::uint32_t first, std::uint32_t second)
{
    for (const std::uint32_t reg : {first, second}) {
        m_pDevice->MMRegWrite32(reg, m_pDevice->MMRegRead32(reg) | 0x30000000);
        m_pDevice->MMRegWrite32(reg, m_pDevice->MMRegRead32(reg) & ~0x30000000u);
    }
}
