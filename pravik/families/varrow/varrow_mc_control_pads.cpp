// The Varrow memory-controller control's electrical settings: pad drive, strength, termination
// and impedance calibration, the receivers' internal VREF and offsets, the DRAM's VREF code,
// GECC, the DLL resets, the display controllers' memory reads and the DMA copy.
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"
#include "pravik/platform/clock.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::AnyGiven;
using pravik::mc::Bits;
using pravik::mc::Put;

namespace {

constexpr std::uint32_t kStrengthRegisters[] = {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1,
                                                kMcIoAphyStrCntlD0, kMcIoAphyStrCntlD1};
constexpr std::uint32_t kDisplayEnables[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayOffs[] = {0xF8, 0xF9, 0xFA, 0xFB};
constexpr std::uint32_t kDisplayControllers[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};

constexpr std::uint32_t kMaximumChunk = 0x200000;
constexpr std::uint32_t kStrengthUpdate = 0x30000000;
constexpr std::uint32_t kAutocalSettleMicroseconds = 10000;
constexpr std::uint32_t kStrengthSettleMicroseconds = 5000;
constexpr std::uint32_t kDllResetMicroseconds = 2000;
constexpr std::uint32_t kDramDllMicroseconds = 5;
constexpr std::uint32_t kIdleWaitMilliseconds = 100;

// The level select of a VREF percent: 8 - level / 10 for 50, 60, 70 and 80.
bool LevelSelect(std::uint32_t level, std::uint32_t* select)
{
    if (level != 50 && level != 60 && level != 70 && level != 80) {
        return false;
    }
    *select = 8 - level / 10;
    return true;
}

bool OffsetInRange(std::int32_t offset)
{
    return offset >= -16 && offset <= 15;
}

// The level of the select bits of a pattern whose one-step value is unit: 3 50, 2 60, 1 70,
// 0 80; false for another pattern.
bool LevelOfPattern(std::uint32_t pattern, std::uint32_t unit, std::uint32_t* level)
{
    for (std::uint32_t select = 0; select <= 3; ++select) {
        if (pattern == select * unit) {
            *level = 80 - 10 * select;
            return true;
        }
    }
    return false;
}

// A sign-magnitude offset: the magnitude at its field, the sign bit set for 0 and above.
struct OffsetField {
    std::uint32_t reg;
    bool ioDebug;
    unsigned magnitudeLow;
    unsigned magnitudeWidth;
    unsigned signBit;
    // Bit set with the offset (kinds 3 and 6), or 32 for none.
    unsigned enableBit;
};

const OffsetField* OffsetFieldOf(std::uint8_t kind)
{
    static constexpr OffsetField kFields[] = {
        {kMcIoDebugOffsets, true, 24, 8, 10, 32},   {kMcIoDebugOddOffsets, true, 24, 8, 10, 32},
        {kMcIoPadCntlD1, false, 2, 6, 1, 0},        {kMcIoDebugOffsets, true, 16, 8, 2, 32},
        {kMcIoDebugOddOffsets, true, 16, 8, 2, 32}, {kMcIoPadCntlD0, false, 18, 6, 17, 16},
    };
    return kind >= 1 && kind <= 6 ? &kFields[kind - 1] : nullptr;
}

}  // namespace

bool CVarrowMcControl::SetAutocal(std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t* dataEnable, std::uint32_t* strobeEnable)
{
    if (dataEnable == nullptr) {
        return false;
    }
    const std::uint32_t data = *dataEnable & 1;
    const std::uint32_t strobe = strobeEnable != nullptr ? *strobeEnable & 1 : 0;
    if (data == 0 && strobe == 0) {
        Modify(kMcImpCntl, 0xE0000000, 0);
    } else {
        Modify(kMcImpCntl, 0, 0xE0000000);
    }
    Sleep(kAutocalSettleMicroseconds);
    for (const std::uint32_t reg : {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1}) {
        Modify(reg, (1u << 28) | (1u << 24), data << 24);
    }
    if (strobeEnable != nullptr) {
        for (const std::uint32_t reg : {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1}) {
            Modify(reg, (1u << 29) | (1u << 25), strobe << 25);
        }
    }
    return true;
}

bool CVarrowMcControl::GetDrv(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3,
                              std::uint32_t* d1, std::uint32_t* d2)
{
    if (!AnyGiven({a1, a2, a3, d1, d2})) {
        return false;
    }
    for (std::uint32_t* out : {a1, a2, a3}) {
        Put(out, Bits(m_device->MMRegRead32(kMcIoTxcntlAphyD0), 19, 16));
    }
    for (std::uint32_t* out : {d1, d2}) {
        Put(out, Bits(m_device->MMRegRead32(kMcIoTxcntlDphy0D0), 19, 16));
    }
    return true;
}

bool CVarrowMcControl::GetStr(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({a1, a2, a3, dq, qs})) {
        return false;
    }
    const auto pair = [](std::uint32_t value, unsigned high, unsigned low) {
        return Bits(value, high, high - 4) << 8 | Bits(value, low, low - 4);
    };
    for (std::uint32_t* out : {a1, a2, a3}) {
        Put(out, pair(m_device->MMRegRead32(kMcIoAphyStrCntlD0), 11, 5));
    }
    Put(dq, pair(m_device->MMRegRead32(kMcIoDphyStrCntlD0), 11, 5));
    Put(qs, pair(m_device->MMRegRead32(kMcIoDphyStrCntlD0), 23, 17));
    return true;
}

bool CVarrowMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs})) {
        return false;
    }
    for (std::uint32_t* out : {dq, qs}) {
        Put(out, Bits(m_device->MMRegRead32(kMcIoTxcntlDphy0D0), 11, 8));
    }
    return true;
}

bool CVarrowMcControl::WaitForMcIdle() const
{
    const std::uint32_t start = pravik::platform::TickCount();
    while (Bits(m_device->MMRegRead32(kMcBusyStatus), 13, 8) != 0) {
        if (pravik::platform::TickCount() - start > kIdleWaitMilliseconds) {
            return false;
        }
    }
    return true;
}

bool CVarrowMcControl::ResetAsicDll()
{
    const std::uint32_t seqDram = m_device->MMRegRead32(kMcSeqDram);
    const std::uint32_t mr0 = Bits(m_device->MMRegRead32(kMcSeqMisc1), 15, 0);
    m_device->MMRegWrite32(kMcSeqDram, seqDram & ~(1u << 12));
    const bool idle = WaitForMcIdle();
    if (idle) {
        m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | 0x20000);
        m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | 0x110100);
        Sleep(kDllResetMicroseconds);
        for (const std::uint32_t command : {0x20000u, 0x30000u, 0x130000u}) {
            m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | command);
        }
    }
    m_device->MMRegWrite32(kMcSeqDram, seqDram);
    return idle;
}

void CVarrowMcControl::ResetMemoryDll()
{
    ResetDramDll();
}

bool CVarrowMcControl::ResetDramDll()
{
    if (IsGddr5()) {
        return false;
    }
    BusyWait(kDramDllMicroseconds);
    m_device->MMRegWrite32(kMcModeRegisterCommand, m_memory.mr0 | 0x110100);
    BusyWait(kDramDllMicroseconds);
    return true;
}

bool CVarrowMcControl::GetVrefInt(std::uint32_t* dqLevel, std::uint32_t* dqOffset,
                                  std::uint32_t* qsLevel, std::uint32_t* qsOffset)
{
    if (dqLevel == nullptr || dqOffset == nullptr || qsLevel == nullptr || qsOffset == nullptr ||
        Bits(m_device->MMRegRead32(kMcIoRxcntlDphy0D0), 16, 16) == 0) {
        return false;
    }
    const std::uint32_t rx1 = m_device->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    if (!LevelOfPattern(rx1 & 0xE00E, 0x2002, dqLevel)) {
        return false;
    }
    *dqOffset = static_cast<std::uint32_t>(15 - static_cast<std::int32_t>(Bits(rx1, 12, 8)));
    const std::uint32_t rx1Again = m_device->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    if (!LevelOfPattern(rx1Again & 0xE0, 0x20, qsLevel)) {
        return false;
    }
    const std::int32_t qsCode = static_cast<std::int32_t>(
        Bits(m_device->MMRegRead32(kMcIoRxcntlDphy0D0), 15, 12) + 16 * Bits(rx1Again, 4, 4));
    *qsOffset = static_cast<std::uint32_t>(15 - qsCode);
    return true;
}

bool CVarrowMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqLevel, std::int32_t* dqOffset,
                               std::uint32_t* qsLevel, std::int32_t* qsOffset)
{
    if (mode == 1) {
        SetVrefInternal(0, 0, 0);
        SetVrefInternal(1, 0, 0);
        return true;
    }
    if (mode == 0 && !AnyGiven({dqLevel, dqOffset, qsLevel, qsOffset})) {
        return false;
    }
    return SetVrefPart(0, dqLevel, dqOffset) && SetVrefPart(1, qsLevel, qsOffset);
}

bool CVarrowMcControl::SetVrefPart(std::uint8_t strobe, const std::uint32_t* level,
                                   const std::int32_t* offset)
{
    if (level == nullptr || offset == nullptr) {
        return true;
    }
    const auto percent = static_cast<std::uint8_t>(*level & 0xFF);
    std::uint32_t select = 0;
    if (!LevelSelect(percent, &select) || !OffsetInRange(*offset)) {
        return false;
    }
    return SetVrefInternal(strobe, percent, *offset);
}

bool CVarrowMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t level, std::int32_t offset)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        WriteRegBroadcast(reg, (m_device->MMRegRead32(reg) & ~clear) | set, 1);
    };
    const std::uint32_t code = static_cast<std::uint8_t>(15 - offset);
    std::uint32_t select = 0;
    const bool levelGiven = LevelSelect(level, &select);
    if (strobe == 0) {
        if (level == 0) {
            change(kMcIoRxcntlDphy0D0, 1u << 16, 0);
            change(kMcIoRxcntl1Dphy0D0, 1u << 17, 0);
            return true;
        }
        change(kMcIoRxcntlDphy0D0, 0, 1u << 16);
        change(kMcIoRxcntl1Dphy0D0, 0, 1u << 17);
        if (levelGiven) {
            change(kMcIoRxcntl1Dphy0D0, 0xE00E, select << 13 | select << 1);
        }
        change(kMcIoRxcntlDphy0D0, 0xF00, Bits(code, 3, 0) << 8);
        change(kMcIoRxcntl1Dphy0D0, 0x1F01, Bits(code, 4, 0) << 8 | Bits(code, 4, 4));
        return true;
    }
    if (level == 0) {
        change(kMcIoRxcntl1Dphy0D0, 1u << 16, 0);
        return true;
    }
    change(kMcIoRxcntl1Dphy0D0, 0, 1u << 16);
    if (levelGiven) {
        change(kMcIoRxcntl1Dphy0D0, 0xE0, select << 5);
    }
    change(kMcIoRxcntlDphy0D0, 0xF000, Bits(code, 3, 0) << 12);
    change(kMcIoRxcntl1Dphy0D0, 0x10, Bits(code, 4, 4) << 4);
    return true;
}

bool CVarrowMcControl::GetGECC(std::uint32_t* state)
{
    if (state == nullptr) {
        return false;
    }
    *state = Bits(m_device->MMRegRead32(kMcGeccEnable), 0, 0);
    return true;
}

bool CVarrowMcControl::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkBytes,
                                     std::uint32_t destination, std::uint32_t totalBytes)
{
    if (chunkBytes == 0 || chunkBytes > kMaximumChunk) {
        return false;
    }
    const std::uint64_t base =
        std::uint64_t{Bits(m_device->MMRegRead32(kMcFrameBufferLocation), 15, 0)} * 0x1000000;
    ToolPort port(*this);
    const pravik::mc::DmaResult result =
        pravik::mc::CopyMemoryDma(port, base + source, base + destination, totalBytes, 0,
                                  chunkBytes, pravik::mc::kDmaEngineAtC085);
    return !result.expired && result.issued == totalBytes;
}

void CVarrowMcControl::SetDisplayHold(std::uint32_t on)
{
    if (on != 0) {
        for (const std::uint32_t reg : kDisplayEnables) {
            Modify(reg, 0, 1);
        }
        for (const std::uint32_t reg : kDisplayOffs) {
            Modify(reg, 1, 0);
        }
        for (const std::uint32_t reg : kDisplayControllers) {
            Modify(reg, 1u << 24, 0);
            Modify(reg, 0, 1);
        }
        return;
    }
    for (const std::uint32_t reg : kDisplayControllers) {
        Modify(reg, 1, 0);
        Modify(reg, 0, 1u << 24);
    }
    for (const std::uint32_t reg : kDisplayEnables) {
        Modify(reg, 1, 0);
    }
    for (const std::uint32_t reg : kDisplayOffs) {
        Modify(reg, 1, 0);
    }
}

std::int8_t CVarrowMcControl::GetReadDelayCode()
{
    return static_cast<std::int8_t>(GetRxVrefPercent());
}

std::uint8_t CVarrowMcControl::GetRxVrefPercent()
{
    const std::uint32_t rx = m_device->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (Bits(rx, 7, 7) != 0 || Bits(IoDebugRead(kMcIoDebugEdcOfscalD0), 5, 4) != 0 ||
        Bits(m_device->MMRegRead32(kMcReadDllControl), 9, 8) == 0 ||
        Bits(m_device->MMRegRead32(kMcReadDllOff), 25, 24) != 0) {
        return 0;
    }
    const std::uint32_t v = m_device->MMRegRead32(kMcIoRxcntlDphy0D0);
    return static_cast<std::uint8_t>((25 - 4 * Bits(v, 28, 28) - Bits(v, 22, 20)) * 5);
}

bool CVarrowMcControl::SetOffset(std::int32_t offset, std::uint8_t kind)
{
    const OffsetField* field = OffsetFieldOf(kind);
    if (field == nullptr) {
        return true;
    }
    if (kind == 2 || kind == 5) {
        IoDebugWrite(kMcIoDebugOffsets, IoDebugRead(kMcIoDebugOffsets) | 1);
    }
    const std::uint32_t magnitude =
        offset < 0 ? 0u - static_cast<std::uint32_t>(offset) : static_cast<std::uint32_t>(offset);
    const std::uint32_t fieldMask = ((1u << field->magnitudeWidth) - 1) << field->magnitudeLow;
    const std::uint32_t clear = fieldMask | 1u << field->signBit;
    std::uint32_t set = (magnitude << field->magnitudeLow) & fieldMask;
    set |= (offset >= 0 ? 1u : 0u) << field->signBit;
    if (field->enableBit < 32) {
        set |= 1u << field->enableBit;
    }
    if (field->ioDebug) {
        IoDebugWrite(field->reg, (IoDebugRead(field->reg) & ~clear) | set);
    } else {
        Modify(field->reg, clear, set);
    }
    return true;
}

bool CVarrowMcControl::SetDramVrefCode(std::uint32_t code)
{
    const std::uint32_t n = code & 0xF;
    Modify(kMcSeqMisc4, 0xFF8, n << 8 | n << 4 | 1u << 3);
    return true;
}

void CVarrowMcControl::PulseStrengthUpdate()
{
    for (const std::uint32_t reg : kStrengthRegisters) {
        Modify(reg, 0, kStrengthUpdate);
        m_device->MMRegRead32(reg);
    }
    Sleep(kStrengthSettleMicroseconds);
    for (const std::uint32_t reg : kStrengthRegisters) {
        Modify(reg, kStrengthUpdate, 0);
        m_device->MMRegRead32(reg);
    }
    Sleep(kStrengthSettleMicroseconds);
}
