// The Varrow memory-controller control's electrical settings: pad drive, strength, termination
// and impedance calibration, the receivers' internal VREF and offsets, the DRAM's VREF code,
// GECC, the DLL resets, the display controllers' memory reads and the DMA copy.
#include <initializer_list>
#include <optional>
#include <utility>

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
using namespace pravik::mc::fields;
using pravik::mc::Put;

namespace {

// Reads and changes pad drive, strength, termination, calibration and VREF in the controller's
// registers, and also runs the DLL resets, the DMA copy and the display hold. Getters decode
// register fields into the caller's pointers, while setters turn a level or signed offset into
// field codes and merge them into the current words. SetVref passes through SetVrefPart, which
// checks the ranges, to SetVrefInternal, which broadcasts the result. Several sequences depend on
// their order and waits, above all the DLL resets and the strength update pulse.
constexpr std::uint32_t kStrengthRegisters[] = {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1,
                                                kMcIoAphyStrCntlD0, kMcIoAphyStrCntlD1};
constexpr std::uint32_t kDisplayEnables[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayOffs[] = {0xF8, 0xF9, 0xFA, 0xFB};
constexpr std::uint32_t kDisplayControllers[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};

// The largest DMA chunk accepted, 2 MiB.
constexpr std::uint32_t kMaximumChunk = 0x200000;
constexpr std::uint32_t kAutocalSettleMicroseconds = 10000;
constexpr std::uint32_t kStrengthSettleMicroseconds = 5000;
constexpr std::uint32_t kDllResetMicroseconds = 2000;
constexpr std::uint32_t kDramDllMicroseconds = 5;
constexpr std::uint32_t kIdleWaitMilliseconds = 100;

// The level select of a VREF percent: 8 - level / 10 for 50, 60, 70 and 80.
bool LevelSelect(std::uint32_t level, std::uint32_t* select)
{
    // Only these four levels have a select: 50 gives 3 and 80 gives 0. For another level *select
    // is left as it was.
    if (level != 50 && level != 60 && level != 70 && level != 80) {
        return false;
    }
    *select = 8 - level / 10;
    return true;
}

bool OffsetInRange(std::int32_t offset)
{
    // The range is what a five-bit code of 15 - offset can hold: 15 gives code 0 and -16 gives
    // code 31.
    return offset >= -16 && offset <= 15;
}

// The level of a VREF level select: 3 50, 2 60, 1 70, 0 80; false for another select.
bool LevelOfSelect(std::uint32_t select, std::uint32_t* level)
{
    if (select > 3) {
        return false;
    }
    *level = 80 - 10 * select;
    return true;
}

// The strength of the upper five bits of a P and an N field, N in the second byte.
std::uint32_t StrengthPair(std::uint32_t value, RegField p, RegField n)
{
    // The shift by one drops the lowest bit of each field: N 0x15 and P 0x0A become 0x0A and 0x05,
    // packed as 0xA05.
    return (FieldOf(value, n) >> 1) << 8 | FieldOf(value, p) >> 1;
}

// A sign-magnitude offset: the magnitude, the sign set for 0 and above, and the enable set with
// the offset (kinds 3 and 6).
struct OffsetField {
    // Tells SetOffset which access to use: the IO debug read and write pair, or Modify on an
    // ordinary register.
    bool ioDebug;
    RegField magnitude;
    RegField sign;
    std::optional<RegField> enable;
};

// The odd channel's offset field of an even channel's one.
constexpr RegField Odd(RegField field)
{
    return SameFieldOf(kMcIoDebugOddOffsets, field);
}

const OffsetField* OffsetFieldOf(std::uint8_t kind)
{
    // The position in the table is the kind less one, so the order of the rows is part of the
    // interface; SetOffset also relies on rows 2 and 5 being the odd channel's.
    static constexpr OffsetField kFields[] = {
        {true, kMcIoDebugOffsetsTx, kMcIoDebugOffsetsTxSign, {}},
        {true, Odd(kMcIoDebugOffsetsTx), Odd(kMcIoDebugOffsetsTxSign), {}},
        {false, kMcIoPadCntlD1EvenTxDbi, kMcIoPadCntlD1EvenTxDbiSign, kMcIoPadCntlD1EvenTxDbiValid},
        {true, kMcIoDebugOffsetsRx, kMcIoDebugOffsetsRxSign, {}},
        {true, Odd(kMcIoDebugOffsetsRx), Odd(kMcIoDebugOffsetsRxSign), {}},
        {false, kMcIoPadCntlRxDbi, kMcIoPadCntlRxDbiSign, kMcIoPadCntlRxDbiValid},
    };
    return kind >= 1 && kind <= 6 ? &kFields[kind - 1] : nullptr;
}

}  // namespace

// The first three arguments are ignored. dataEnable is required and strobeEnable may be null; only
// bit 0 of each is used.
bool CVarrowMcControl::SetAutocal(std::uint32_t, std::uint32_t, std::uint32_t,
                                  std::uint32_t* dataEnable, std::uint32_t* strobeEnable)
{
    if (dataEnable == nullptr) {
        return false;
    }
    const std::uint32_t data = *dataEnable & 1;
    const std::uint32_t strobe = strobeEnable != nullptr ? *strobeEnable & 1 : 0;
    // Calibration is shared by data and strobe, so it is turned off only when neither asks for it.
    // A null strobeEnable counts as not asking.
    if (data == 0 && strobe == 0) {
        Modify(kMcImpCntl, MaskOf(kMcImpCntlCalibration), 0);
    } else {
        Modify(kMcImpCntl, 0, MaskOf(kMcImpCntlCalibration));
    }
    // The calibration change gets 10 ms to settle before the strength registers are switched over.
    Sleep(kAutocalSettleMicroseconds);
    for (const std::uint32_t reg : {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1}) {
        // Both select fields are cleared and only the low one is filled, so the high one always
        // ends as 0.
        Modify(reg, MaskOf(kMcIoDphyStrCntlD0DataCalHigh) | MaskOf(kMcIoDphyStrCntlD0DataCalLow),
               InField(kMcIoDphyStrCntlD0DataCalLow, data));
    }
    // Without strobeEnable the strobe selects keep their earlier setting.
    if (strobeEnable != nullptr) {
        for (const std::uint32_t reg : {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1}) {
            Modify(reg,
                   MaskOf(kMcIoDphyStrCntlD0StrobeCalHigh) | MaskOf(kMcIoDphyStrCntlD0StrobeCalLow),
                   InField(kMcIoDphyStrCntlD0StrobeCalLow, strobe));
        }
    }
    return true;
}

bool CVarrowMcControl::GetDrv(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3,
                              std::uint32_t* d1, std::uint32_t* d2)
{
    // One given pointer is enough; the others may still be null when they reach Put.
    if (!AnyGiven({a1, a2, a3, d1, d2})) {
        return false;
    }
    // There is a single address drive code, reported alike for a1, a2 and a3. The register is read
    // anew for each.
    for (std::uint32_t* out : {a1, a2, a3}) {
        Put(out, FieldOf(m_device->MMRegRead32(kMcIoTxcntlAphyD0), kMcIoTxcntlAphyD0DriveCode));
    }
    for (std::uint32_t* out : {d1, d2}) {
        Put(out, FieldOf(m_device->MMRegRead32(kMcIoTxcntlDphy0D0), kMcIoTxcntlDphy0D0DriveCode));
    }
    return true;
}

bool CVarrowMcControl::GetStr(std::uint32_t* a1, std::uint32_t* a2, std::uint32_t* a3,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({a1, a2, a3, dq, qs})) {
        return false;
    }
    for (std::uint32_t* out : {a1, a2, a3}) {
        Put(out, StrengthPair(m_device->MMRegRead32(kMcIoAphyStrCntlD0), kMcIoAphyStrCntlD0AddressP,
                              kMcIoAphyStrCntlD0AddressN));
    }
    Put(dq, StrengthPair(m_device->MMRegRead32(kMcIoDphyStrCntlD0), kMcIoDphyStrCntlD0DataP,
                         kMcIoDphyStrCntlD0DataN));
    Put(qs, StrengthPair(m_device->MMRegRead32(kMcIoDphyStrCntlD0), kMcIoDphyStrCntlD0StrobeP,
                         kMcIoDphyStrCntlD0StrobeN));
    return true;
}

bool CVarrowMcControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    if (!AnyGiven({dq, qs})) {
        return false;
    }
    // Data and strobe share one termination field, so both outputs carry the same code.
    for (std::uint32_t* out : {dq, qs}) {
        Put(out, FieldOf(m_device->MMRegRead32(kMcIoTxcntlDphy0D0), kMcIoTxcntlDphy0D0Termination));
    }
    return true;
}

bool CVarrowMcControl::WaitForMcIdle() const
{
    const std::uint32_t start = pravik::platform::TickCount();
    // The busy field is tested before the time, so an idle controller returns true at once. False
    // means it stayed busy for more than 100 ms, and the caller must decide whether to go on:
    // ResetAsicDll sends no commands then.
    while (FieldOf(m_device->MMRegRead32(kMcBusyStatus), kMcBusyStatusBusy) != 0) {
        if (pravik::platform::TickCount() - start > kIdleWaitMilliseconds) {
            return false;
        }
    }
    return true;
}

bool CVarrowMcControl::ResetAsicDll()
{
    // The whole word is saved because bit 12 must be clear only while the commands are sent. MR0
    // is taken from the register here, whereas ResetDramDll uses the value kept in m_memory.
    const std::uint32_t seqDram = m_device->MMRegRead32(kMcSeqDram);
    const std::uint32_t mr0 = FieldOf(m_device->MMRegRead32(kMcSeqMisc1), kMcSeqMisc1Mr0);
    m_device->MMRegWrite32(kMcSeqDram, seqDram & ~MaskOf(kMcSeqDramBit12));
    const bool idle = WaitForMcIdle();
    if (idle) {
        // Each command carries the current MR0 bits under its own code. The first two come before
        // the 2 ms wait and the other three after it, so the order must stay.
        m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | 0x20000);
        m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | 0x110100);
        Sleep(kDllResetMicroseconds);
        for (const std::uint32_t command : {0x20000u, 0x30000u, 0x130000u}) {
            m_device->MMRegWrite32(kMcModeRegisterCommand, mr0 | command);
        }
    }
    // The saved word goes back even when the idle wait timed out, so bit 12 is never left cleared
    // by a failed reset.
    m_device->MMRegWrite32(kMcSeqDram, seqDram);
    return idle;
}

// Drops the answer of ResetDramDll, so a caller cannot tell that nothing was sent on GDDR5.
void CVarrowMcControl::ResetMemoryDll()
{
    ResetDramDll();
}

bool CVarrowMcControl::ResetDramDll()
{
    if (IsGddr5()) {
        return false;
    }
    // The command needs a quiet 5 microseconds on both sides. It is the same 0x110100 code that
    // ResetAsicDll sends.
    BusyWait(kDramDllMicroseconds);
    m_device->MMRegWrite32(kMcModeRegisterCommand, m_memory.mr0 | 0x110100);
    BusyWait(kDramDllMicroseconds);
    return true;
}

bool CVarrowMcControl::GetVrefInt(std::uint32_t* dqLevel, std::uint32_t* dqOffset,
                                  std::uint32_t* qsLevel, std::uint32_t* qsOffset)
{
    // Unlike the other getters, this one needs all four pointers, and it fails when the internal
    // VREF is off because the level and offset fields are then not in use.
    if (dqLevel == nullptr || dqOffset == nullptr || qsLevel == nullptr || qsOffset == nullptr ||
        !pravik::mc::IsSet(m_device->MMRegRead32(kMcIoRxcntlDphy0D0),
                           kMcIoRxcntlDphy0D0InternalVref)) {
        return false;
    }
    const std::uint32_t rx1 = m_device->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    const std::uint32_t dqSelect = FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataLevelCopy);
    // The data level is held in two fields that SetVrefInternal writes together; if they differ,
    // no single level can be reported.
    if (FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataLevel) != dqSelect ||
        !LevelOfSelect(dqSelect, dqLevel)) {
        return false;
    }
    *dqOffset = static_cast<std::uint32_t>(
        15 - static_cast<std::int32_t>(FieldOf(rx1, kMcIoRxcntl1Dphy0D0DataOffset)));
    const std::uint32_t rx1Again = m_device->MMRegRead32(kMcIoRxcntl1Dphy0D0);
    // On a failure here dqLevel and dqOffset have already been written, so the outputs count only
    // when the method returns true.
    if (!LevelOfSelect(FieldOf(rx1Again, kMcIoRxcntl1Dphy0D0StrobeLevel), qsLevel)) {
        return false;
    }
    // The strobe code is split over two registers: a low part of 4 and a high part of 1 make 4 +
    // 16 = 20, an offset of 15 - 20 = -5. It is returned in an unsigned output, as 0xFFFFFFFB, and
    // must be read as signed.
    const std::int32_t qsCode = static_cast<std::int32_t>(
        FieldOf(m_device->MMRegRead32(kMcIoRxcntlDphy0D0), kMcIoRxcntlDphy0D0StrobeOffset) +
        16 * FieldOf(rx1Again, kMcIoRxcntl1Dphy0D0StrobeOffsetHigh));
    *qsOffset = static_cast<std::uint32_t>(15 - qsCode);
    return true;
}

bool CVarrowMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqLevel, std::int32_t* dqOffset,
                               std::uint32_t* qsLevel, std::int32_t* qsOffset)
{
    // Mode 1 ignores the pointers and turns the internal VREF off for data and strobe, by way of
    // level 0.
    if (mode == 1) {
        SetVrefInternal(0, 0, 0);
        SetVrefInternal(1, 0, 0);
        return true;
    }
    // Only mode 0 insists on a pointer; another mode with none given succeeds without a change.
    if (mode == 0 && !AnyGiven({dqLevel, dqOffset, qsLevel, qsOffset})) {
        return false;
    }
    // Data is applied first. If it is refused the strobe is not tried, and if the strobe is
    // refused the data change stays in place.
    return SetVrefPart(0, dqLevel, dqOffset) && SetVrefPart(1, qsLevel, qsOffset);
}

bool CVarrowMcControl::SetVrefPart(std::uint8_t strobe, const std::uint32_t* level,
                                   const std::int32_t* offset)
{
    // A part with either pointer missing is skipped and counts as success, which lets a caller set
    // only data or only strobe.
    if (level == nullptr || offset == nullptr) {
        return true;
    }
    const auto percent = static_cast<std::uint8_t>(*level & 0xFF);
    std::uint32_t select = 0;
    // The select is worked out only to check the level; SetVrefInternal derives it again. Level 0
    // is refused here, so it cannot be used to switch a part off.
    if (!LevelSelect(percent, &select) || !OffsetInRange(*offset)) {
        return false;
    }
    return SetVrefInternal(strobe, percent, *offset);
}

bool CVarrowMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t level, std::int32_t offset)
{
    // The fields of one register changed in one broadcast write.
    using FieldPart = std::pair<RegField, std::uint32_t>;
    // The register comes from the first part alone, so all parts of one call must belong to it.
    // Fields of different registers need separate calls, as below.
    const auto change = [this](std::initializer_list<FieldPart> parts) {
        const std::uint32_t reg = parts.begin()->first.reg;
        std::uint32_t value = m_device->MMRegRead32(reg);
        for (const auto& [field, part] : parts) {
            value = pravik::mc::WithField(value, field, part);
        }
        WriteRegBroadcast(reg, value, 1);
    };
    // Bits 3:0 of the offset code, and bit 4 apart.
    const std::uint32_t code = static_cast<std::uint8_t>(15 - offset);
    // An offset of -5 gives code 20, which splits into a top bit of 1 and low bits of 4.
    const std::uint32_t codeTop = code >> 4;
    std::uint32_t select = 0;
    const bool levelGiven = LevelSelect(level, &select);
    if (strobe == 0) {
        // Data uses two enables in two registers, and both are switched here. The strobe path
        // changes only its own enable and leaves kMcIoRxcntlDphy0D0InternalVref as it finds it.
        if (level == 0) {
            change({{kMcIoRxcntlDphy0D0InternalVref, 0}});
            change({{kMcIoRxcntl1Dphy0D0DataVref, 0}});
            return true;
        }
        change({{kMcIoRxcntlDphy0D0InternalVref, 1}});
        change({{kMcIoRxcntl1Dphy0D0DataVref, 1}});
        // A nonzero level without a select leaves the level fields alone, so only the enables and
        // the offset change.
        if (levelGiven) {
            change({{kMcIoRxcntl1Dphy0D0DataLevelCopy, select},
                    {kMcIoRxcntl1Dphy0D0DataLevel, select}});
        }
        change({{kMcIoRxcntlDphy0D0DataOffset, code}});
        change(
            {{kMcIoRxcntl1Dphy0D0DataOffset, code}, {kMcIoRxcntl1Dphy0D0DataOffsetTop, codeTop}});
        return true;
    }
    if (level == 0) {
        change({{kMcIoRxcntl1Dphy0D0StrobeVref, 0}});
        return true;
    }
    change({{kMcIoRxcntl1Dphy0D0StrobeVref, 1}});
    if (levelGiven) {
        change({{kMcIoRxcntl1Dphy0D0StrobeLevel, select}});
    }
    // The code's low and high parts sit in different registers and take two writes; GetVrefInt
    // joins them again.
    change({{kMcIoRxcntlDphy0D0StrobeOffset, code}});
    change({{kMcIoRxcntl1Dphy0D0StrobeOffsetHigh, codeTop}});
    return true;
}

bool CVarrowMcControl::GetGECC(std::uint32_t* state)
{
    if (state == nullptr) {
        return false;
    }
    *state = FieldOf(m_device->MMRegRead32(kMcGeccEnable), kMcGeccEnableOn);
    return true;
}

bool CVarrowMcControl::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkBytes,
                                     std::uint32_t destination, std::uint32_t totalBytes)
{
    // A chunk of 0 could never advance the copy, so it is refused together with chunks above the
    // maximum.
    if (chunkBytes == 0 || chunkBytes > kMaximumChunk) {
        return false;
    }
    // The start field counts units of 16 MiB, and source and destination are offsets from it. The
    // product is taken in 64 bits because a start of 0x100 already gives 0x100000000, beyond 32
    // bits.
    const std::uint64_t base = std::uint64_t{FieldOf(m_device->MMRegRead32(kMcFrameBufferLocation),
                                                     kMcFrameBufferLocationStart)} *
                               0x1000000;
    ToolPort port(*this);
    const pravik::mc::DmaResult result =
        pravik::mc::CopyMemoryDma(port, base + source, base + destination, totalBytes, 0,
                                  chunkBytes, pravik::mc::kDmaEngineAtC085);
    // Success needs both: no timeout, and every byte of the total issued.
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
        // In each display controller bit 24 is cleared before bit 0 is set; the release below
        // undoes the two in the opposite order.
        for (const std::uint32_t reg : kDisplayControllers) {
            Modify(reg, 1u << 24, 0);
            Modify(reg, 0, 1);
        }
        return;
    }
    // The release starts with the display controllers, which the hold handles last.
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
    // Any one of these states makes the percent meaningless and yields 0. The tests stop at the
    // first that holds, so the later registers may not be read.
    if (pravik::mc::IsSet(rx, kMcIoRxcntlDphy0D0FixedVref) ||
        FieldOf(IoDebugRead(kMcIoDebugEdcOfscalD0), kMcIoDebugEdcOfscalD0Mode) != 0 ||
        FieldOf(m_device->MMRegRead32(kMcReadDllControl), kMcReadDllControlDlls) == 0 ||
        FieldOf(m_device->MMRegRead32(kMcReadDllOff), kMcReadDllOffDlls) != 0) {
        return 0;
    }
    const std::uint32_t v = m_device->MMRegRead32(kMcIoRxcntlDphy0D0);
    // Each step of the adjust code lowers the percent by 5, and the top field counts four steps:
    // top 1 and low 5 give (25 - 4 - 5) * 5 = 80.
    return static_cast<std::uint8_t>((25 - 4 * FieldOf(v, kMcIoRxcntlDphy0D0AdjustTop) -
                                      FieldOf(v, kMcIoRxcntlDphy0D0AdjustLow)) *
                                     5);
}

bool CVarrowMcControl::SetOffset(std::int32_t offset, std::uint8_t kind)
{
    const OffsetField* field = OffsetFieldOf(kind);
    // An unknown kind changes nothing and still reports success.
    if (field == nullptr) {
        return true;
    }
    // The odd channel's offsets are used once bit 0 of the even channel's is set.
    if (kind == 2 || kind == 5) {
        IoDebugWrite(kMcIoDebugOffsets, IoDebugRead(kMcIoDebugOffsets) | 1);
    }
    // The negation is done in unsigned arithmetic, so even the lowest int32 value does not
    // overflow. An offset of -5 gives magnitude 5 with the sign clear, and 0 gives magnitude 0
    // with the sign set.
    const std::uint32_t magnitude =
        offset < 0 ? 0u - static_cast<std::uint32_t>(offset) : static_cast<std::uint32_t>(offset);
    // The old magnitude and sign are cleared first, since otherwise bits of the earlier offset
    // would mix with the new one.
    const std::uint32_t clear = MaskOf(field->magnitude) | MaskOf(field->sign);
    std::uint32_t set =
        InField(field->magnitude, magnitude) | InField(field->sign, offset >= 0 ? 1u : 0u);
    // The enable is only ever set here; an offset of 0 does not take it away again.
    if (field->enable) {
        set |= MaskOf(*field->enable);
    }
    const std::uint32_t reg = field->magnitude.reg;
    if (field->ioDebug) {
        IoDebugWrite(reg, (IoDebugRead(reg) & ~clear) | set);
    } else {
        Modify(reg, clear, set);
    }
    return true;
}

bool CVarrowMcControl::SetDramVrefCode(std::uint32_t code)
{
    // Only the low four bits count, so 0x1A acts as 0xA. The same code goes into both VREFD
    // fields, and the given flag is set in the same update; PrintDramVrefLine passes this register
    // to its formatter.
    const std::uint32_t n = code & 0xF;
    Modify(
        kMcSeqMisc4,
        MaskOf(kMcSeqMisc4VrefdHigh) | MaskOf(kMcSeqMisc4VrefdLow) | MaskOf(kMcSeqMisc4VrefdGiven),
        InField(kMcSeqMisc4VrefdHigh, n) | InField(kMcSeqMisc4VrefdLow, n) |
            MaskOf(kMcSeqMisc4VrefdGiven));
    return true;
}

void CVarrowMcControl::PulseStrengthUpdate()
{
    // The update bit is raised on all four registers, held for 5 ms and then dropped, with another
    // 5 ms before returning, so a call blocks for about 10 ms. One mask serves all four, which
    // requires the bit to be at the same position in each.
    for (const std::uint32_t reg : kStrengthRegisters) {
        Modify(reg, 0, MaskOf(kMcIoDphyStrCntlD0Update));
        // The value is discarded; reading the register back pushes the write out to the device
        // before the wait begins.
        m_device->MMRegRead32(reg);
    }
    Sleep(kStrengthSettleMicroseconds);
    for (const std::uint32_t reg : kStrengthRegisters) {
        Modify(reg, MaskOf(kMcIoDphyStrCntlD0Update), 0);
        m_device->MMRegRead32(reg);
    }
    Sleep(kStrengthSettleMicroseconds);
}
