// The Varrow memory-controller control's read-adjust, write-delay, offset and strength fields,
// the channel layout text, the memory configuration items and the memory-size probe.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "pravik/device/controls/mc_frame_buffer_probe.h"
#include "pravik/families/shared/mc/mc_arb_config_items.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_field_limits.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_mc_control_tool_port.h"

using namespace pravik::mc::field_limits;
using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;
using pravik::mc::Put;

namespace {

// Reads and writes memory-controller settings by two routes: tables of fields that FieldLayout
// hands to the shared field control, and register code written out here for what the tables leave
// empty. A null pointer argument means that the setting is not asked for, and the strength and
// offset setters check their whole argument list before the first write. Configuration items are
// read through a ToolPort and written through a table of field codes, which also keeps the
// memory-size register in step with the geometry. The size probe touches frame-buffer memory and
// needs the controller configuration saved before it and restored after it.
constexpr std::uint32_t kDphyStrength[] = {kMcIoDphyStrCntlD0, kMcIoDphyStrCntlD1};
constexpr std::uint32_t kAphyStrength[] = {kMcIoAphyStrCntlD0, kMcIoAphyStrCntlD1};
constexpr std::uint32_t kReceiverSettings[] = {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D1,
                                               kMcIoRxcntlDphy1D0, kMcIoRxcntlDphy1D1};
// Leaves out element 0, because the receive fields in kAdjWrites name that register themselves and
// list these as the further targets.
constexpr std::uint32_t kReceiverCopies[] = {kReceiverSettings[1], kReceiverSettings[2],
                                             kReceiverSettings[3]};
// The order matches the phases array in GetWdly (ck, addr, cmd, dq, dbi), which picks the word by
// index, so the two must change together.
constexpr std::uint32_t kWriteDelayWords[] = {kMcIoDebugCkTxphaseD0, kMcIoDebugAddrlTxphaseD0,
                                              kMcIoDebugCmdTxphaseD0, kMcIoDebugDqTxphaseD0,
                                              kMcIoDebugDbiTxphaseD0};
// Multiplying a value below 256 by this repeats it in all four bytes: 5 becomes 0x05050505.
constexpr std::uint32_t kSpreadBytes = 0x01010101;
// Compared with the magnitude, so offsets from -255 to 255 pass.
constexpr std::uint32_t kMaximumOffset = 255;
constexpr std::uint32_t kMaximumStrength = 31;
// The memory-size probe saves one dword a megabyte.
constexpr std::uint64_t kMaximumProbedMb = 16384;
// SettleAfterSync waits this long twice, 2000 in total.
constexpr std::uint32_t kSettleMicroseconds = 1000;

// Item 21 from MC_SEQ_MISC0 bits 31:28.
constexpr std::uint32_t kMemoryTypeCodes[16] = {0, 1, 2, 0x30, 4, 5};

// The field starts at bit 0. The read table uses a length of 4 and the write table 32, because a
// write fills the whole word with copies of the phase and a read needs only one of them.
constexpr McField PhaseWord(const char* name, std::uint32_t word, unsigned length)
{
    return {name, word, 0, length, McAccess::kIoDebug};
}

constexpr McField kReadAdjust = NamedField("RD_ADJ", kMcReadDllControlReadAdjust);
// The leading numbers are argument positions of GetAdj. Position 3, the receive adjustment, has no
// entry since it is split over several bit fields; GetAdj puts it together itself.
constexpr McFieldRead kAdjReads[] = {{0, kReadAdjust},
                                     {1, PhaseWord("EDC_RXPHASE", kEdcRxPhaseWord, 4)},
                                     {2, PhaseWord("DQ_RXPHASE", kDqRxPhaseWord, 4)}};
// The phases into every byte of their words; the receive adjustment's bits 2:0 into bits 22:20
// and 26:24 of the receive registers, bit 3 into bit 28.
constexpr McFieldWrite kAdjWrites[] = {
    {{0}, kReadAdjust},
    {{1}, PhaseWord("EDC_RXPHASE", kEdcRxPhaseWord, 32), kEdcRxPhaseCopies, kSpreadBytes},
    {{2}, PhaseWord("DQ_RXPHASE", kDqRxPhaseWord, 32), kDqRxPhaseCopies, kSpreadBytes},
    {{3}, NamedField("RX_ADJ_LOW", kMcIoRxcntlDphy0D0AdjustLow), kReceiverCopies},
    {{3}, NamedField("RX_ADJ_HIGH", kMcIoRxcntlDphy0D0AdjustHigh), kReceiverCopies},
    {{3}, NamedField("RX_ADJ_TOP", kMcIoRxcntlDphy0D0AdjustTop), kReceiverCopies, 1, 3},
};

// Shared by both entries of kTermWrites, so the two arguments set the same bits and the entry
// applied last decides.
constexpr McField kTermination = NamedField("DPHY_TERM", kMcIoTxcntlDphy0D0Termination);
constexpr std::uint32_t kAphyCopies[] = {kMcIoTxcntlAphyD1};
constexpr std::uint32_t kDphyCopies[] = {kMcIoTxcntlDphy0D1, kMcIoTxcntlDphy1D0,
                                         kMcIoTxcntlDphy1D1};
// The address PHY takes the third given of its arguments, else the first, else the second; the
// data PHY the strobe's, else the data's.
constexpr McFieldWrite kDriveWrites[] = {
    {{2, 0, 1}, NamedField("APHY_DRV", kMcIoTxcntlAphyD0DriveCode), kAphyCopies},
    {{4, 3}, NamedField("DPHY_DRV", kMcIoTxcntlDphy0D0DriveCode), kDphyCopies}};
// The strobe value first, so that the data value stays when both are given.
constexpr McFieldWrite kTermWrites[] = {{{1}, kTermination, kDphyCopies},
                                        {{0}, kTermination, kDphyCopies}};

// Offsets travel as unsigned words that hold a two's complement number: 0xFFFFFFFB is -5 and gives
// 5.
std::uint32_t Magnitude(std::uint32_t value)
{
    return static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(value)));
}

// Zero counts as positive, so WithOffset sets the sign bit for an offset of 0.
bool NotNegative(std::uint32_t value)
{
    return static_cast<std::int32_t>(value) >= 0;
}

// The inverse of Magnitude and NotNegative together. A magnitude of 5 that is not positive becomes
// 0xFFFFFFFB, by unsigned wraparound, which is well defined.
std::uint32_t SignedField(std::uint32_t magnitude, bool positive)
{
    return positive ? magnitude : 0u - magnitude;
}

// A null pointer passes, since it means no change; the caller has to reject the case where no
// offset at all is given.
bool OffsetInRange(const std::uint32_t* value)
{
    return value == nullptr || Magnitude(*value) <= kMaximumOffset;
}

// Checks the P byte and the N byte separately: 0x1F1F passes and 0x0020 does not, as its P is 32.
// Bits above 15 are ignored, and null passes.
bool StrengthInRange(const std::uint32_t* pair)
{
    return pair == nullptr ||
           (Bits(*pair, 7, 0) <= kMaximumStrength && Bits(*pair, 15, 8) <= kMaximumStrength);
}

// The strength P (low byte) and N in the upper five bits of a P and an N field.
std::uint32_t StrengthBits(std::uint32_t pair, RegField p, RegField n)
{
    // The shift by one leaves bit 0 of both fields at 0. A pair of 0x0C0A has P = 10 and N = 12,
    // so the fields receive 20 and 24; the limit of 31 gives 62, which still fits in six bits.
    return InField(p, Bits(pair, 7, 0) << 1) | InField(n, Bits(pair, 15, 8) << 1);
}

// Item 21 from MC_SEQ_MISC0 bits 31:28.
std::uint32_t MemoryTypeItem(std::uint32_t misc0)
{
    // The table lists codes for types 0 to 5 only, with 0x30 for type 3; types 6 to 15 give 0 from
    // the zero-filled rest of the array.
    return kMemoryTypeCodes[FieldOf(misc0, kMcSeqMisc0Type)];
}

// A sign-magnitude offset of the IO-debug offsets word: the magnitude and the sign, and the
// control byte cleared to the enables.
struct OffsetWord {
    RegField magnitude;
    RegField sign;
    RegField control;
    RegField enables;
};

// The transmit and receive offsets lie in the same IO-debug word, so a change to one has to keep
// the bits of the other.
constexpr OffsetWord kTxOffset = {kMcIoDebugOffsetsTx, kMcIoDebugOffsetsTxSign,
                                  kMcIoDebugOffsetsTxControl, kMcIoDebugOffsetsTxEnables};
constexpr OffsetWord kRxOffset = {kMcIoDebugOffsetsRx, kMcIoDebugOffsetsRxSign,
                                  kMcIoDebugOffsetsRxControl, kMcIoDebugOffsetsRxEnables};

// A set sign bit means positive here, the reverse of the usual sign bit.
std::uint32_t SignedOf(std::uint32_t word, const OffsetWord& field)
{
    return SignedField(FieldOf(word, field.magnitude), IsSet(word, field.sign));
}

// Works on a copy of the word and leaves the write to the caller. An offset of -5 gives magnitude
// 5 with the sign bit not set; +5 gives the same magnitude with it set.
std::uint32_t WithOffset(std::uint32_t word, const OffsetWord& field, std::uint32_t offset)
{
    // The old bits must go first, because the new ones are only ORed in: an old magnitude of 8
    // would otherwise turn a new 5 into 13.
    const std::uint32_t cleared = WithField(WithField(word, field.control, 0), field.magnitude, 0);
    return cleared | MaskOf(field.enables) | InField(field.sign, NotNegative(offset) ? 1 : 0) |
           InField(field.magnitude, Magnitude(offset));
}

}  // namespace

// The map text is written only when the wide bit is clear. With the bit set the buffer keeps what
// the caller put there, and the result is still true, so the caller should fill it beforehand.
bool CVarrowMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    SaveMcConfig();
    if (!IsSet(m_device->MMRegRead32(kMcArbRamcfg), kMcArbRamcfgWide)) {
        pravik::mc::ChannelMapText(m_device, text);
    }
    RestoreMcConfig();
    return true;
}

// The shared control serves a, b and c from kAdjReads; d is then decoded from the first receive
// register, which stands for the others because kAdjWrites gives them the same value.
bool CVarrowMcControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
                              std::uint32_t* d)
{
    if (!CMcFieldControl::GetAdj(a, b, c, d)) {
        return false;
    }
    if (d != nullptr) {
        *d = pravik::mc::ReceiveAdjustCode(m_device->MMRegRead32(kReceiverSettings[0]));
    }
    return true;
}

// The layout is built on the first call and shared by later ones, so the returned reference stays
// valid. The empty wdly, str and offsets entries belong to settings that SetWdly, SetStr and
// SetTRxoffset handle in code.
const McLayout& CVarrowMcControl::FieldLayout()
{
    static const McLayout layout = {
        .adj = {kAdjAllowed, kAdjReads, kAdjWrites},
        .wdly = {},
        .autocal = {kFiveAny},
        .rcvdc = {kTwoDuties},
        .drvdc = {kFiveDuties},
        .drv = {kFiveCodes, {}, kDriveWrites},
        .str = {},
        .term = {kTwoCodes, {}, kTermWrites},
        .strengthLatch = {},
        .calibration = {McCalibration::Kind::kPhyFlags, {}, {}},
        .offsets = {},
        .vref = nullptr,
        .configuration = {{}, {kMcArbRamcfg, 8}, 0, {kMcArbRamcfg}, {kMcArbRamcfg}},
    };
    return layout;
}

void CVarrowMcControl::SettleAfterSync()
{
    SyncMclkYclk();
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    pravik::mc::FlushConsole();
    Sleep(kSettleMicroseconds);
    Sleep(kSettleMicroseconds);
}

// Fails only when no pointer is given. The five phases come from the D0 words alone, and the last
// two values from a memory-mapped register instead of the IO-debug space.
bool CVarrowMcControl::GetWdly(std::uint32_t* ck, std::uint32_t* addr, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* dbi, std::uint32_t* misc5High,
                               std::uint32_t* misc5Low)
{
    std::uint32_t* const phases[] = {ck, addr, cmd, dq, dbi};
    if (std::ranges::all_of(phases, [](const std::uint32_t* p) { return p == nullptr; }) &&
        misc5High == nullptr && misc5Low == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(phases); ++i) {
        // The DQ phase field is used to cut the value out of all five words, so it relies on the
        // phase having the same position in each.
        if (phases[i] != nullptr) {
            *phases[i] = FieldOf(IoDebugRead(kWriteDelayWords[i]), kMcIoDebugDqTxphaseD0Phase);
        }
    }
    if (misc5High != nullptr) {
        *misc5High = FieldOf(m_device->MMRegRead32(kMcSeqMisc5), kMcSeqMisc5TxEdcPhase);
    }
    if (misc5Low != nullptr) {
        *misc5Low = FieldOf(m_device->MMRegRead32(kMcSeqMisc5), kMcSeqMisc5TxDataPhase);
    }
    return true;
}

// The values come back as two's complement words, in the form SetTRxoffset accepts, except for the
// DBI offset, which reads as kDbiOffsetDisabled while its valid bit is clear.
bool CVarrowMcControl::GetTRxoffset(std::uint32_t* tx, std::uint32_t* dbiTx, std::uint32_t* rx)
{
    if (tx == nullptr && dbiTx == nullptr && rx == nullptr) {
        return false;
    }
    if (tx != nullptr) {
        *tx = SignedOf(IoDebugRead(kMcIoDebugOffsets), kTxOffset);
    }
    if (dbiTx != nullptr) {
        const std::uint32_t pad = m_device->MMRegRead32(kMcIoPadCntlD1);
        *dbiTx = !IsSet(pad, kMcIoPadCntlD1EvenTxDbiValid)
                     ? kDbiOffsetDisabled
                     : SignedField(FieldOf(pad, kMcIoPadCntlD1EvenTxDbi),
                                   IsSet(pad, kMcIoPadCntlD1EvenTxDbiSign));
    }
    if (rx != nullptr) {
        *rx = SignedOf(IoDebugRead(kMcIoDebugOffsets), kRxOffset);
    }
    return true;
}

// All range checks come before the first write, so a refused call leaves the registers as they
// were. Training is run again once, after the last offset is in place.
bool CVarrowMcControl::SetTRxoffset(std::uint32_t* tx, std::uint32_t* dbiTx, std::uint32_t* rx)
{
    if ((tx == nullptr && dbiTx == nullptr && rx == nullptr) || !OffsetInRange(tx) ||
        !OffsetInRange(dbiTx) || !OffsetInRange(rx)) {
        return false;
    }
    if (tx != nullptr) {
        IoDebugWrite(kMcIoDebugOffsets, WithOffset(IoDebugRead(kMcIoDebugOffsets), kTxOffset, *tx));
    }
    if (dbiTx != nullptr) {
        // A magnitude above the field's reaches the odd channel's bits.
        Modify(kMcIoPadCntlD1,
               MaskOf(kMcIoPadCntlD1EvenTxDbi) | MaskOf(kMcIoPadCntlD1EvenTxDbiSign),
               MaskOf(kMcIoPadCntlD1EvenTxDbiValid) |
                   InField(kMcIoPadCntlD1EvenTxDbiSign, NotNegative(*dbiTx) ? 1 : 0) |
                   Magnitude(*dbiTx) << kMcIoPadCntlD1EvenTxDbi.shift);
    }
    if (rx != nullptr) {
        // Reads the word again instead of reusing an earlier copy, so that a transmit offset
        // written just above survives.
        IoDebugWrite(kMcIoDebugOffsets, WithOffset(IoDebugRead(kMcIoDebugOffsets), kRxOffset, *rx));
    }
    RerunTraining();
    return true;
}

// An argument holds a pair, P in the low byte and N in the next. One bad pair refuses the whole
// call before anything is written.
bool CVarrowMcControl::SetStr(std::uint32_t* p1, std::uint32_t* p2, std::uint32_t* p3,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    const std::uint32_t* const pairs[] = {p1, p2, p3, dq, qs};
    // StrengthInRange accepts null, so the case of five null pointers needs its own test.
    if (std::ranges::all_of(pairs, [](const std::uint32_t* p) { return p == nullptr; }) ||
        !std::ranges::all_of(pairs, StrengthInRange)) {
        return false;
    }
    if (qs != nullptr) {
        for (const std::uint32_t reg : kDphyStrength) {
            Modify(reg, MaskOf(kMcIoDphyStrCntlD0StrobeP) | MaskOf(kMcIoDphyStrCntlD0StrobeN),
                   StrengthBits(*qs, kMcIoDphyStrCntlD0StrobeP, kMcIoDphyStrCntlD0StrobeN));
        }
    }
    if (dq != nullptr) {
        for (const std::uint32_t reg : kDphyStrength) {
            Modify(reg, MaskOf(kMcIoDphyStrCntlD0DataP) | MaskOf(kMcIoDphyStrCntlD0DataN),
                   StrengthBits(*dq, kMcIoDphyStrCntlD0DataP, kMcIoDphyStrCntlD0DataN));
        }
    }
    // The address PHY has one setting for clock, address and command.
    const std::uint32_t* const address = p3 != nullptr ? p3 : (p1 != nullptr ? p1 : p2);
    // With several address arguments given, p3 wins over p1 and p1 over p2, the same order as the
    // address entry of kDriveWrites; the losing values are dropped.
    if (address != nullptr) {
        for (const std::uint32_t reg : kAphyStrength) {
            Modify(reg, MaskOf(kMcIoAphyStrCntlD0AddressP) | MaskOf(kMcIoAphyStrCntlD0AddressN),
                   StrengthBits(*address, kMcIoAphyStrCntlD0AddressP, kMcIoAphyStrCntlD0AddressN));
        }
    }
    // Comes after all strength registers are written, so one pulse covers the whole set.
    PulseStrengthUpdate();
    return true;
}

// Item 2 is measured by the probe, which writes to memory for a while; the other items go to the
// shared reader. A probe result of 0 still counts as found and returns true, while an item without
// a value leaves *value alone and returns false.
bool CVarrowMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    ToolPort port(*this);
    const std::optional<std::uint32_t> found =
        item == 2 ? ProbeMemorySize() : pravik::mc::ReadArbConfigItem(port, item, MemoryTypeItem);
    if (found) {
        *value = *found;
    }
    return found.has_value();
}

// Derives the size from the geometry and not from the memory-size register, so the result does not
// follow a size written there by SetConfig or SetGECC.
std::uint32_t CVarrowMcControl::GeometrySizeMb()
{
    ToolPort port(*this);
    return static_cast<std::uint32_t>(pravik::mc::ArbGeometryMb(port));
}

// The rest of the register is kept. The value read back is dropped; on a memory-mapped bus such a
// read makes the preceding posted write reach the device.
void CVarrowMcControl::WriteChecked(RegField field, std::uint32_t part) const
{
    m_device->MMRegWrite32(field.reg, WithField(m_device->MMRegRead32(field.reg), field, part));
    m_device->MMRegRead32(field.reg);
}

// The memory-size register's size as if the geometry field of shiftFrom bits had shiftTo.
void CVarrowMcControl::RescaleMemorySize(std::uint32_t before, unsigned shiftFrom,
                                         unsigned shiftTo) const
{
    // Dividing out the old field width and multiplying in the new one scales the size. For columns
    // going from 8 to 10 bits, 1024 >> 8 is 4, and 4 << 10 is 4096. Size bits below shiftFrom are
    // lost.
    const std::uint32_t quotient = FieldOf(before, kMcMemorySizeRescaled) >> shiftFrom;
    m_device->MMRegWrite32(kMcMemorySize,
                           (m_device->MMRegRead32(kMcMemorySize) & ~MaskOf(kMcMemorySizeRescaled)) |
                               quotient << shiftTo);
}

// Returns a pointer into a static table, valid for the whole run, or null for an item without a
// row. SetConfig handles items 1, 8 and 11 before it looks here.
const CVarrowMcControl::ConfigField* CVarrowMcControl::FindConfigField(std::uint32_t item)
{
    using Memory = MemoryIdentity;
    // The columns are item, field, lowest and highest value, a second register field that takes
    // the same code, the geometry member and the bias taken off its shift. Rows that stop after
    // the highest value change no memory size.
    static constexpr ConfigField kFields[] = {
        {6, kMcArbRamcfgColumnCode, 8, 10, kMcSeqCntlColumnCode, &Memory::columnBits, 0},
        {7, kMcArbRamcfgRowCode, 10, 14, {}, &Memory::rowBits, 6},
        {9, kMcArbRamcfgBankCode, 2, 4, kMcSeqCntlBankCode, &Memory::bankBits, 0},
        {10, kMcArbRamcfgRank, 0, 1, {}, &Memory::rankBits, 0},
        {12, Nth(kMcSharedChmapBit0, 0), 8, 11},
        {13, Nth(kMcSharedChmapBit0, 1), 8, 11},
        {14, Nth(kMcSharedChmapBit0, 2), 8, 11},
        {15, Nth(kMcArbBankmapBit0, 0), 8, 23},
        {16, Nth(kMcArbBankmapBit0, 1), 8, 23},
        {17, Nth(kMcArbBankmapBit0, 2), 8, 23},
        {18, Nth(kMcArbBankmapBit0, 3), 8, 23},
        {19, Nth(kMcArbBankmapBit0, 4), 8, 23},
    };
    for (const ConfigField& field : kFields) {
        if (field.item == item) {
            return &field;
        }
    }
    return nullptr;
}

bool CVarrowMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    // Read before any write, so that the rescaling below starts from the size that belonged to the
    // old geometry.
    const std::uint32_t size = m_device->MMRegRead32(kMcMemorySize);
    if (item == 1) {
        m_device->MMRegWrite32(kMcMemorySize, value);
        m_device->MMRegRead32(kMcMemorySize);
        return true;
    }
    if (item == 8) {
        // Only the low byte counts as the channel count, and a count without a code is refused
        // before the write.
        const std::uint32_t code = ChannelCountToIndex(value & 0xFF);
        if (code == kNoChannelCode) {
            return false;
        }
        WriteChecked(kMcSharedChmapChannelCode, code);
        return true;
    }
    if (item == 11) {
        if (value != 32 && value != 64) {
            return false;
        }
        // 32 gives 0 and 64 gives 1.
        WriteChecked(kMcArbRamcfgWide, value / 32 - 1);
        return true;
    }
    const ConfigField* field = FindConfigField(item);
    // The range check also protects the subtraction below, which would wrap round for a value
    // under the minimum.
    if (field == nullptr || value < field->minimum || value > field->maximum) {
        return false;
    }
    // The lowest value is field code 0.
    const std::uint32_t code = value - field->minimum;
    WriteChecked(field->field, code);
    if (field->companion.reg != 0) {
        WriteChecked(field->companion, code);
    }
    // m_memory must still describe the geometry that the size read above belongs to. Going from 12
    // to 13 rows, the bias of 6 makes the shifts 6 and 7, so 2048 >> 6 is 32 and 32 << 7 is 4096.
    // The bias cancels out of the ratio but keeps more low bits of the size.
    if (field->geometry != nullptr) {
        RescaleMemorySize(size, m_memory.*field->geometry - field->rescaleBias,
                          value - field->rescaleBias);
    }
    return true;
}

// A 0x55555555/0xAAAAAAAA test block at 0x10000, then the megabytes that answer of those the
// geometry claims, at most the save area's; every dword written is given back.
std::uint32_t CVarrowMcControl::ProbeMemorySize()
{
    SaveMcConfig();
    SelectMcInstance(pravik::mc::kAllMcds);
    const FrameBufferAccess memory = FrameBuffer();
    std::uint32_t size = 0;
    // If the test block does not hold, the megabyte walk is skipped and the size stays 0; the
    // configuration is restored either way.
    if (FrameBufferPatternBlockHolds(memory)) {
        const std::uint64_t claimed = std::uint64_t{GeometrySizeMb()};
        // The cap keeps the walk within the save area, which has one dword for each megabyte
        // probed.
        size = AnsweringMegabytes(memory, std::min(claimed, kMaximumProbedMb));
    }
    RestoreMcConfig();
    return size;
}

// The result is the probed size in megabytes, the same value as configuration item 2.
std::uint32_t CVarrowMcControl::RunMcSequence()
{
    return ProbeMemorySize();
}
