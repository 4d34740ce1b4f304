/*
 * Reads and changes memory-controller settings through tables that a layout supplies, so one set
 * of methods serves differing register maps. A call's pointer arguments become a list, and the
 * slot numbers in the tables index that list; a null pointer leaves its value out. Setters check
 * their arguments against the table's allowed bits before the first write, and some then run a
 * follow-up step such as a strength latch or a timing hook. Register access goes through the tool
 * port when there is one, else straight to the device. Configuration items are looked up in a
 * table first and computed otherwise, and the last part builds such a configuration for the
 * arbiter registers.
 */
#include "pravik/families/shared/mc/mc_field_control.h"

#include <algorithm>
#include <array>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using pravik::mc::AnyGiven;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kCalibrationMicroseconds = 10000;
constexpr std::uint32_t kLatchMicroseconds = 5000;
// LatchStrength sets bits 29 and 28 together and later clears them together.
constexpr std::uint32_t kLatchBits = 0x30000000;
// The calibration flags of the PHY strength controls, which lay them out alike.
constexpr std::uint32_t kDataFlags =
    MaskOf(kMcIoDphyStrCntlD0DataCalHigh) | MaskOf(kMcIoDphyStrCntlD0DataCalLow);
constexpr std::uint32_t kStrobeFlags =
    MaskOf(kMcIoDphyStrCntlD0StrobeCalHigh) | MaskOf(kMcIoDphyStrCntlD0StrobeCalLow);
// Codes the pad-group calibration writes in place of the caller's value, so any nonzero argument
// means on and 0 becomes code 2, not 0.
constexpr std::uint32_t kAutocalOn = 1;
constexpr std::uint32_t kAutocalOff = 2;
constexpr std::int32_t kMaximumVrefOffset = 15;
// Items from here to the memory type are computed by GetConfig rather than described by a field; a
// table entry with the same number would be found first.
constexpr std::uint32_t kMemorySizeItem = 1;
constexpr std::uint32_t kMeasuredSizeItem = 2;
constexpr std::uint32_t kGeometrySizeItem = 3;
constexpr std::uint32_t kFrameBufferStartItem = 4;
constexpr std::uint32_t kFrameBufferEndItem = 5;
constexpr std::uint32_t kChannelWidthItem = 11;
constexpr std::uint32_t kMemoryTypeItem = 21;
// Column, row, bank, rank and channel count. A layout whose geometry size is read must have all
// five in its item table, because GeometryBits uses each entry it looks up directly.
constexpr std::uint32_t kGeometryItems[] = {6, 7, 9, 10, 8};
// This type code can also stand for DDR3; MemoryTypeCode tells the two apart by the layout's DDR3
// bit.
constexpr std::uint32_t kGddr3 = 3;

using Values = std::initializer_list<std::uint32_t*>;

// The strobe VREF's level select of 50, 60 or 70 %; none for another level.
std::optional<std::uint32_t> StrobeVrefLevelCode(std::uint32_t level)
{
    switch (level) {
    case 50:
        return 3;
    case 60:
        return 1;
    case 70:
        return 0;
    default:
        return std::nullopt;
    }
}

// A slot past the end of the list counts as not given, so a table may name slots that a shorter
// call does not have.
std::uint32_t* ValueAt(Values values, std::uint8_t slot)
{
    return slot < values.size() ? values.begin()[slot] : nullptr;
}

// True when a used argument is given and every given one keeps to its allowed bits.
bool Acceptable(std::span<const std::uint32_t> allowed, Values values)
{
    bool given = false;
    for (std::uint8_t slot = 0; slot < allowed.size(); ++slot) {
        const std::uint32_t* value = ValueAt(values, slot);
        // Allowed bits of 0 mark an argument this controller does not use: it is passed over,
        // neither refused nor counted as given.
        if (allowed[slot] == 0 || value == nullptr) {
            continue;
        }
        // With allowed bits 0xF a value of 15 passes and 16 fails, which ends the whole check
        // whatever the other arguments are.
        if ((*value & ~allowed[slot]) != 0) {
            return false;
        }
        given = true;
    }
    return given;
}

// The getters' counterpart of Acceptable: the pointers are outputs there, so what they point to is
// not looked at.
bool AnyUsedGiven(std::span<const std::uint32_t> allowed, Values values)
{
    for (std::uint8_t slot = 0; slot < allowed.size(); ++slot) {
        if (allowed[slot] != 0 && ValueAt(values, slot) != nullptr) {
            return true;
        }
    }
    return false;
}

// The slots are a priority order: the second or third argument stands in when the ones before it
// are null.
const std::uint32_t* FirstGiven(const McSlots& slots, Values values)
{
    for (const std::uint8_t slot : {slots.first, slots.second, slots.third}) {
        if (const std::uint32_t* value = ValueAt(values, slot)) {
            return value;
        }
    }
    return nullptr;
}

// Shift, length, source bit and spread are left out on purpose, since those are what differ
// between the writes of one run.
bool SameTarget(const McFieldWrite& a, const McFieldWrite& b)
{
    return a.slots.first == b.slots.first && a.slots.second == b.slots.second &&
           a.slots.third == b.slots.third && a.field.access == b.field.access &&
           a.field.reg == b.field.reg && std::ranges::equal(a.copies, b.copies);
}

// The value's bits from the source bit up, repeated by the multiplier: value 0xA5 from bit 4 with
// spread 0x11 gives 0xA x 0x11 = 0xAA, the same nibble twice.
std::uint32_t Part(const McFieldWrite& write, std::uint32_t value)
{
    return (value >> write.from) * write.spread;
}

pravik::mc::RegField RegisterFieldOf(const McField& field)
{
    return {field.reg, field.shift, field.length};
}

std::uint32_t WithField(std::uint32_t value, const McField& field, std::uint32_t part)
{
    return pravik::mc::WithField(value, RegisterFieldOf(field), part);
}

std::uint32_t Magnitude(std::uint32_t value)
{
    // Widened to 64 bits before the sign change, as the most negative 32-bit value has no positive
    // 32-bit counterpart. 0xFFFFFFFD gives 3.
    const auto signedValue = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
    return static_cast<std::uint32_t>(signedValue < 0 ? -signedValue : signedValue);
}

// The registers a getter has read in one call, each read once.
class ReadOnce {
public:
    template <class Reader>
    std::uint32_t Get(const McField& field, Reader read)
    {
        // The access kind is part of the key because the same number can name different registers
        // in different spaces. Fields that share a register are thus cut from one snapshot of it.
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_entries[i].access == field.access && m_entries[i].reg == field.reg) {
                return m_entries[i].value;
            }
        }
        const std::uint32_t value = read(field);
        // Past eight registers the values are still returned but no longer remembered, so a
        // further field of such a register reads it again.
        if (m_count < m_entries.size()) {
            m_entries[m_count++] = {field.access, field.reg, value};
        }
        return value;
    }

private:
    struct Entry {
        McAccess access;
        std::uint32_t reg;
        std::uint32_t value;
    };
    std::array<Entry, 8> m_entries{};
    std::size_t m_count = 0;
};

}  // namespace

// The port may be null; the access methods below test it on each call and fall back to the device.
CMcFieldControl::CMcFieldControl(CGraphicsDevice* device, const McLayout& layout, CMcToolPort* port)
    : CMcControl(device), m_layout(layout), m_port(port)
{
}

std::uint32_t CMcFieldControl::Read(std::uint32_t reg) const
{
    return m_port != nullptr ? m_port->ToolRead(reg) : m_pDevice->MMRegRead32(reg);
}

void CMcFieldControl::Write(std::uint32_t reg, std::uint32_t value) const
{
    if (m_port != nullptr) {
        m_port->ToolWrite(reg, value);
    } else {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

std::uint32_t CMcFieldControl::ReadField(pravik::mc::RegField field) const
{
    return pravik::mc::FieldOf(Read(field.reg), field);
}

void CMcFieldControl::WriteField(pravik::mc::RegField field, std::uint32_t part) const
{
    // Read, change, write back: the register's other fields keep the values they had at the read,
    // so nothing else may change them in between.
    Write(field.reg, pravik::mc::WithField(Read(field.reg), field, part));
}

std::uint32_t CMcFieldControl::ReadIoDebug(std::uint32_t index) const
{
    return m_port != nullptr ? m_port->ToolReadIoDebug(index)
                             : pravik::mc::ReadIoDebug(m_pDevice, index);
}

std::uint32_t CMcFieldControl::ReadIoDebugField(pravik::mc::RegField field) const
{
    return pravik::mc::FieldOf(ReadIoDebug(field.reg), field);
}

void CMcFieldControl::WriteIoDebug(std::uint32_t index, std::uint32_t value) const
{
    if (m_port != nullptr) {
        m_port->ToolWriteIoDebug(index, value);
    } else {
        pravik::mc::WriteIoDebug(m_pDevice, index, value);
    }
}

void CMcFieldControl::Wait(std::uint32_t microseconds)
{
    // Delays come from the device even when register access goes through the port.
    m_pDevice->MicroSecondDelay(microseconds);
}

std::uint32_t CMcFieldControl::ReadAt(const McField& field) const
{
    switch (field.access) {
    case McAccess::kIoDebug:
        return ReadIoDebug(field.reg);
    case McAccess::kController:
        // Without a port a controller register is read like a plain one; the port has its own call
        // for it. WriteAt makes the same distinction.
        return m_port != nullptr ? m_port->ToolReadController(field.reg) : Read(field.reg);
    default:
        return Read(field.reg);
    }
}

void CMcFieldControl::WriteAt(const McField& field, std::uint32_t value) const
{
    switch (field.access) {
    case McAccess::kIoDebug:
        WriteIoDebug(field.reg, value);
        break;
    case McAccess::kController:
        if (m_port != nullptr) {
            m_port->ToolWriteController(field.reg, value);
        } else {
            Write(field.reg, value);
        }
        break;
    default:
        Write(field.reg, value);
    }
}

std::uint32_t CMcFieldControl::ReadField(const McField& field) const
{
    return pravik::mc::FieldOf(ReadAt(field), RegisterFieldOf(field));
}

void CMcFieldControl::SetField(const McField& field, std::uint32_t value) const
{
    // A 32-bit field replaces the whole register, so the old value is not needed and no read takes
    // place.
    WriteAt(field, field.length == 32 ? value : WithField(ReadAt(field), field, value));
}

bool CMcFieldControl::GetFields(const McFieldTable& table, Values values) const
{
    // Asking for nothing this controller has is a failure, for example when the given pointers all
    // belong to unused slots.
    if (!AnyUsedGiven(table.allowed, values)) {
        return false;
    }
    ReadOnce registers;
    for (const McFieldRead& read : table.reads) {
        // Registers are read only for slots the caller asked for; several table entries may name
        // one slot, and then the last one decides the value.
        if (std::uint32_t* value = ValueAt(values, read.slot)) {
            const std::uint32_t raw =
                registers.Get(read.field, [this](const McField& field) { return ReadAt(field); });
            *value = pravik::mc::FieldOf(raw, RegisterFieldOf(read.field));
        }
    }
    return true;
}

bool CMcFieldControl::SetFields(const McFieldTable& table, Values values) const
{
    // The check covers all arguments before the first write, so a refused call leaves the
    // registers as they were.
    if (!Acceptable(table.allowed, values)) {
        return false;
    }
    WriteFields(table.writes, values);
    return true;
}

// A run of writes of one value into the same registers changes each register once; a lone
// write of a whole register does not read it.
void CMcFieldControl::WriteFields(std::span<const McFieldWrite> writes, Values values) const
{
    for (std::size_t first = 0; first < writes.size();) {
        std::size_t end = first + 1;
        // Runs are made of neighbours in the table, so the order of entries matters: two writes to
        // one register with a different target between them become two separate register changes.
        while (end < writes.size() && SameTarget(writes[first], writes[end])) {
            ++end;
        }
        const std::span<const McFieldWrite> run = writes.subspan(first, end - first);
        if (const std::uint32_t* value = FirstGiven(run.front().slots, values)) {
            McField target = run.front().field;
            // Each copy register goes through its own read and write, so its bits outside the
            // fields are its own and not those of the first register.
            const auto writeRun = [&](std::uint32_t reg) {
                target.reg = reg;
                if (run.size() == 1) {
                    SetField(target, Part(run.front(), *value));
                    return;
                }
                // The parts are gathered in one value and written once, so the hardware does not
                // see a state with some of the run's fields new and others old.
                std::uint32_t registerValue = ReadAt(target);
                for (const McFieldWrite& write : run) {
                    registerValue = WithField(registerValue, write.field, Part(write, *value));
                }
                WriteAt(target, registerValue);
            };
            writeRun(run.front().field.reg);
            for (const std::uint32_t copy : run.front().copies) {
                writeRun(copy);
            }
        }
        first = end;
    }
}

bool CMcFieldControl::GetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d)
{
    // The position in the list is the slot number in the layout's table, here 0 to 3. Reordering
    // the arguments would send values to the wrong fields; the same holds for the other getters
    // and setters.
    return GetFields(m_layout.adj, {a, b, c, d});
}

bool CMcFieldControl::SetAdj(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d)
{
    if (!SetFields(m_layout.adj, {a, b, c, d})) {
        return false;
    }
    // The hook runs after a successful write and is skipped when the arguments were refused.
    AfterTimingChange();
    return true;
}

bool CMcFieldControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                              std::uint32_t* wdq)
{
    return GetFields(m_layout.wdly, {clk, add, cmd, dq, qs, wck, wdq});
}

bool CMcFieldControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                              std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                              std::uint32_t* wdq)
{
    if (!SetFields(m_layout.wdly, {clk, add, cmd, dq, qs, wck, wdq})) {
        return false;
    }
    AfterDelayChange();
    return true;
}

bool CMcFieldControl::GetTRxoffset(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c)
{
    const Values values = {a, b, c};
    // A layout without offsets reports success and leaves the caller's values untouched; this
    // comes before the test for missing arguments.
    if (m_layout.offsets.empty()) {
        return true;
    }
    if (!AnyGiven({a, b, c})) {
        return false;
    }
    ReadOnce registers;
    for (const McOffsetField& offset : m_layout.offsets) {
        std::uint32_t* value = ValueAt(values, offset.slot);
        if (value == nullptr) {
            continue;
        }
        const std::uint32_t raw =
            registers.Get(offset.magnitude, [this](const McField& field) { return ReadAt(field); });
        const std::uint32_t magnitude = pravik::mc::FieldOf(raw, RegisterFieldOf(offset.magnitude));
        // All valid bits must be set for the offset to count. The register holds magnitude and
        // sign apart: magnitude 3 without the positive bit is returned as 0xFFFFFFFD, which is -3.
        if ((raw & offset.valid) != offset.valid) {
            *value = kOffsetDisabled;
        } else {
            *value = (raw & offset.positive) != 0 ? magnitude : 0u - magnitude;
        }
    }
    return true;
}

// Written in the order of the arguments.
bool CMcFieldControl::SetTRxoffset(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c)
{
    const Values values = {a, b, c};
    if (m_layout.offsets.empty()) {
        return true;
    }
    if (!AnyGiven({a, b, c})) {
        return false;
    }
    for (const McOffsetField& offset : m_layout.offsets) {
        const std::uint32_t* value = ValueAt(values, offset.slot);
        // The range is checked for every offset before any is written. A four-bit magnitude takes
        // -15 to 15; 16 is refused.
        if (value != nullptr && Magnitude(*value) >= (1u << offset.magnitude.length)) {
            return false;
        }
    }
    for (std::uint8_t slot = 0; slot < values.size(); ++slot) {
        const std::uint32_t* value = ValueAt(values, slot);
        // The layout's entries may stand in another order, so each slot is looked up to keep the
        // writes in argument order.
        const auto offset = std::ranges::find(m_layout.offsets, slot, &McOffsetField::slot);
        if (value == nullptr || offset == m_layout.offsets.end()) {
            continue;
        }
        const bool positive = static_cast<std::int32_t>(*value) >= 0;
        // The clear mask goes first, then the magnitude, the fixed set bits and the sign. An old
        // positive bit disappears for a negative value only if the clear mask holds it. Zero
        // counts as positive.
        const std::uint32_t kept = ReadAt(offset->magnitude) & ~offset->clear;
        WriteAt(offset->magnitude, WithField(kept, offset->magnitude, Magnitude(*value)) |
                                       offset->set | (positive ? offset->positive : 0));
    }
    AfterOffsetChange();
    return true;
}

bool CMcFieldControl::GetAutocal(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                                 std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.autocal, {clk, add, cmd, dq, qs});
}

// Clock, address and command come by value: they are given wherever the calibration uses them.
bool CMcFieldControl::SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd,
                                 std::uint32_t* dq, std::uint32_t* qs)
{
    const Values values = {&clk, &add, &cmd, dq, qs};
    // The first three arguments have addresses here and so are always given; they are checked
    // wherever the table uses them.
    if (!Acceptable(m_layout.calibration.allowed, values)) {
        return false;
    }
    // PHY flags exist for data and strobe alone, so that path does not take the other three
    // values.
    return m_layout.calibration.kind == McCalibration::Kind::kPhyFlags ? CalibratePhy(dq, qs)
                                                                       : CalibratePadGroups(values);
}

bool CMcFieldControl::CalibratePhy(std::uint32_t* dq, std::uint32_t* qs)
{
    // The calibration engine is shared: it runs when either the data or the strobe value asks for
    // it, and is stopped when both are zero or missing.
    const bool on = (dq != nullptr && *dq != 0) || (qs != nullptr && *qs != 0);
    for (const std::uint32_t reg : m_layout.calibration.impedance) {
        WriteField(SameFieldOf(reg, kMcImpCntlCalibrate), on ? 0x7 : 0);
    }
    Wait(kCalibrationMicroseconds);
    const auto setFlags = [this](std::uint32_t flags, std::uint32_t value) {
        for (const std::uint32_t reg : m_layout.calibration.flags) {
            Write(reg, (Read(reg) & ~flags) | value);
        }
    };
    if (dq != nullptr) {
        // The value is shifted to the low flag without a mask, so the allowed bits of the
        // calibration table must keep it within the two flags. A null data pointer leaves the data
        // flags as they are.
        setFlags(kDataFlags, *dq << kMcIoDphyStrCntlD0DataCalLow.shift);
    }
    if (qs != nullptr) {
        setFlags(kStrobeFlags, *qs << kMcIoDphyStrCntlD0StrobeCalLow.shift);
    }
    return true;
}

bool CMcFieldControl::CalibratePadGroups(Values values)
{
    for (const std::uint32_t reg : m_layout.calibration.impedance) {
        // Calibration is started even when the call switches groups off; the decision to stop it
        // is made at the end from the registers.
        WriteField(SameFieldOf(reg, kMcImpCntlCalibrate), 0x7);
    }
    Wait(kCalibrationMicroseconds);
    std::array<std::uint32_t, 5> codes{};
    std::array<std::uint32_t*, 5> given{};
    for (std::uint8_t slot = 0; slot < codes.size(); ++slot) {
        // The codes live in a local array and the given list points into it, so missing arguments
        // stay null and their fields are not written. A data value of 0 is written as 2, a value
        // of 7 as 1.
        if (const std::uint32_t* value = ValueAt(values, slot)) {
            codes[slot] = *value != 0 ? kAutocalOn : kAutocalOff;
            given[slot] = &codes[slot];
        }
    }
    WriteFields(m_layout.autocal.writes, {given[0], given[1], given[2], given[3], given[4]});
    // Looks at each group in the read table and not just those of this call, so a group left on
    // earlier keeps the calibration running.
    const bool anyOn = std::ranges::any_of(m_layout.autocal.reads, [this](const McFieldRead& read) {
        return ReadField(read.field) != 0;
    });
    if (!anyOn) {
        for (const std::uint32_t reg : m_layout.calibration.impedance) {
            WriteField(SameFieldOf(reg, kMcImpCntlCalibrating), 0);
        }
        Wait(kCalibrationMicroseconds);
    }
    return true;
}

bool CMcFieldControl::GetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.rcvdc, {dq, qs});
}

bool CMcFieldControl::SetRcvdc(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetFields(m_layout.rcvdc, {dq, qs});
}

bool CMcFieldControl::GetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.drvdc, {clk, add, cmd, dq, qs});
}

bool CMcFieldControl::SetDrvdc(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs)
{
    return SetFields(m_layout.drvdc, {clk, add, cmd, dq, qs});
}

bool CMcFieldControl::GetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.drv, {clk, add, cmd, dq, qs});
}

bool CMcFieldControl::SetDrv(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return SetFields(m_layout.drv, {clk, add, cmd, dq, qs});
}

bool CMcFieldControl::GetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.str, {clk, add, cmd, dq, qs});
}

bool CMcFieldControl::SetStr(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                             std::uint32_t* dq, std::uint32_t* qs)
{
    if (!SetFields(m_layout.str, {clk, add, cmd, dq, qs})) {
        return false;
    }
    // New strengths need the latch pulse, so it follows every successful write.
    LatchStrength();
    return true;
}

// Each register gets the latch bits set and is read back, then after a wait cleared likewise.
void CMcFieldControl::LatchStrength()
{
    // Without latch registers there is no pulse and no waiting.
    if (m_layout.strengthLatch.empty()) {
        return;
    }
    // The set pass covers all registers before the clear pass begins, and each pass ends with a
    // 5000 microsecond wait, so the call takes at least 10 milliseconds.
    for (const bool set : {true, false}) {
        for (const std::uint32_t reg : m_layout.strengthLatch) {
            const std::uint32_t value = Read(reg);
            Write(reg, set ? value | kLatchBits : value & ~kLatchBits);
            Read(reg);
        }
        Wait(kLatchMicroseconds);
    }
}

bool CMcFieldControl::GetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return GetFields(m_layout.term, {dq, qs});
}

bool CMcFieldControl::SetTerm(std::uint32_t* dq, std::uint32_t* qs)
{
    return SetFields(m_layout.term, {dq, qs});
}

bool CMcFieldControl::DecodeDrv(std::uint32_t code, std::uint32_t* low, std::uint32_t* high)
{
    // Code 0x51 has low nibble 1 with weight 2, which is 120 ohms, and high nibble 5 with weight
    // 4, which is 60 ohms. A nibble of 0 gives all ones, and a code above 0xFF fails.
    return pravik::mc::DecodeImpedanceCode(code, low, high);
}

bool CMcFieldControl::DecodeTerm(std::uint32_t code, std::uint32_t* low, std::uint32_t* high)
{
    // Termination codes use the same nibble coding as drive codes.
    return DecodeDrv(code, low, high);
}

bool CMcFieldControl::SetVref(std::uint32_t mode, std::uint32_t* dqLevel, std::int32_t* dqOffset,
                              std::uint32_t* qsLevel, std::int32_t* qsOffset)
{
    if (m_layout.vref == nullptr) {
        return true;
    }
    // A nonzero mode is a request in itself, so it may come without any level or offset.
    if (mode == 0 && !AnyGiven({dqLevel, dqOffset, qsLevel, qsOffset})) {
        return false;
    }
    for (const std::int32_t* offset : {dqOffset, qsOffset}) {
        // Offsets are signed in the interface but must lie in 0 to 15; a negative one is refused
        // before anything is written.
        if (offset != nullptr && (*offset < 0 || *offset > kMaximumVrefOffset)) {
            return false;
        }
    }
    return SetVrefLevels(*m_layout.vref, mode, dqLevel, dqOffset, qsLevel, qsOffset);
}

// A level outside its set fails when its pair is reached; the earlier steps stay written.
bool CMcFieldControl::SetVrefLevels(const McVref& vref, std::uint32_t mode, std::uint32_t* dqLevel,
                                    std::int32_t* dqOffset, std::uint32_t* qsLevel,
                                    std::int32_t* qsOffset)
{
    // The mode step clears the internal VREF selections first, and the pairs below set them again.
    // The order matters: run last, it would undo the levels written in the same call.
    if (mode != 0) {
        for (const std::uint32_t reg : vref.receive) {
            WriteField(SameFieldOf(reg, kMcIoRxcntlDphy0D0InternalVref), 0);
        }
        for (const std::uint32_t reg : vref.reserve) {
            Write(reg, Read(reg) &
                           ~(MaskOf(kMcSeqIoReserveD0Bit20) | MaskOf(kMcSeqIoReserveD0StrobeVref)));
        }
    }
    // A level and its offset take effect as a pair; one without the other is passed over.
    if (dqLevel != nullptr && dqOffset != nullptr) {
        if (*dqLevel != 50 && *dqLevel != 70) {
            return false;
        }
        for (const std::uint32_t reg : vref.transmit) {
            // The level is a single select bit in the transmit registers: 1 for 50 %, 0 for 70 %.
            WriteField(SameFieldOf(reg, kMcIoTxcntlDphy0D0DataVref50), *dqLevel == 50 ? 1 : 0);
        }
        for (const std::uint32_t reg : vref.receive) {
            // The internal VREF select and its offset go out in one write.
            Write(reg,
                  WithField(Read(reg) | MaskOf(kMcIoRxcntlDphy0D0InternalVref),
                            kMcIoRxcntlDphy0D0DataOffset, static_cast<std::uint32_t>(*dqOffset)));
        }
    }
    if (qsLevel != nullptr && qsOffset != nullptr) {
        const std::optional<std::uint32_t> code = StrobeVrefLevelCode(*qsLevel);
        if (!code) {
            return false;
        }
        // The strobe level sits in the reserve registers, where both level fields receive the same
        // code, for example 1 for 60 %. Its offset is kept in the receive registers, hence the
        // second loop.
        for (const std::uint32_t reg : vref.reserve) {
            const std::uint32_t levels =
                WithField(WithField(Read(reg), kMcSeqIoReserveD0StrobeVrefLevel, *code),
                          kMcSeqIoReserveD0StrobeVrefLevel2, *code);
            Write(reg, levels | MaskOf(kMcSeqIoReserveD0StrobeVref) |
                           MaskOf(kMcSeqIoReserveD0StrobeVref2));
        }
        for (const std::uint32_t reg : vref.receive) {
            WriteField(SameFieldOf(reg, kMcIoRxcntlDphy0D0StrobeOffset),
                       static_cast<std::uint32_t>(*qsOffset));
        }
    }
    return true;
}

std::optional<bool> CMcFieldControl::RunSaveFunction(std::uint32_t command)
{
    if (command == 1) {
        return SaveFrameBuffer();
    }
    if (command == 2) {
        return RestoreFrameBuffer();
    }
    // No value means the command is not one of this method's, which the caller can tell apart from
    // a failed one.
    if (command < 3 || command > 5) {
        return std::nullopt;
    }
    // Commands 3 to 5 change the arbiter between a save and a restore of the frame buffer; a
    // failed save returns before the arbiter is touched.
    if (!SaveFrameBuffer()) {
        return false;
    }
    ChangeArbiterDebug(command);
    RestoreFrameBuffer();
    return true;
}

const McConfigItem* CMcFieldControl::FindConfigItem(std::uint32_t item) const
{
    // The pointer refers to the entry in the layout's table, and the first entry with the number
    // wins.
    const auto found = std::ranges::find(m_layout.configuration.items, item, &McConfigItem::item);
    return found == m_layout.configuration.items.end() ? nullptr : &*found;
}

// The register is read back after the write.
void CMcFieldControl::SetCheckedField(const McField& field, std::uint32_t value) const
{
    SetField(field, value);
    ReadAt(field);
}

unsigned CMcFieldControl::GeometryBits() const
{
    ReadOnce registers;
    const auto read = [this](const McField& field) { return ReadAt(field); };
    unsigned bits = 0;
    // Adds raw codes, not the biased values. With the arbiter table the biases of 8 column, 10 row
    // and 2 bank bits make 20, exactly one megabyte, so the sum is already the exponent in
    // megabytes.
    for (const std::uint32_t item : kGeometryItems) {
        const McField& field = FindConfigItem(item)->field;
        bits += pravik::mc::FieldOf(registers.Get(field, read), RegisterFieldOf(field));
    }
    const McChannelWidth& width = m_layout.configuration.channelWidth;
    const std::uint32_t ramConfig = registers.Get({"RAMCFG", width.reg}, read);
    // The channel width adds its bytes as a power of two: 1 for 16 bits, 2 for 32, 3 for 64. The
    // narrow bit wins over the wide one.
    if (width.narrowBit != kMcNoBit && Bits(ramConfig, width.narrowBit, width.narrowBit) != 0) {
        return bits + 1;
    }
    return bits + (Bits(ramConfig, width.wideBit, width.wideBit) != 0 ? 3 : 2);
}

std::uint32_t CMcFieldControl::GeometrySizeMb()
{
    // Column code 2, row code 3, bank code 1, rank 0, channel code 1 and a 64-bit width add up to
    // 2 + 3 + 1 + 0 + 1 + 3 = 10, which is 1024 MB.
    return 1u << GeometryBits();
}

bool CMcFieldControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    if (const McConfigItem* config = FindConfigItem(item)) {
        // A stored code becomes a count by its bias, such as column code 2 with bias 8 reading as
        // 10, or by a power of two, such as code 2 reading as 4.
        const std::uint32_t field = ReadField(config->field);
        *value = config->powerOfTwo ? 1u << field : field + config->bias;
        return true;
    }
    const McChannelWidth& width = m_layout.configuration.channelWidth;
    switch (item) {
    case kGeometrySizeItem:
        *value = GeometrySizeMb();
        return true;
    // The location's low byte holds address bits 31:24 of the start, and its bits 23:16 those of
    // the end. A location of 0x000F0000 gives the range 0x00000000 to 0x0FFFFFFF.
    case kFrameBufferStartItem:
        *value = Read(m_layout.configuration.frameBufferLocation) << 24;
        return true;
    case kFrameBufferEndItem:
        *value = (Read(m_layout.configuration.frameBufferLocation) << 8) | 0xFFFFFF;
        return true;
    case kChannelWidthItem: {
        const std::uint32_t ramConfig = Read(width.reg);
        const bool narrow =
            width.narrowBit != kMcNoBit && Bits(ramConfig, width.narrowBit, width.narrowBit) != 0;
        *value = narrow ? 16 : (Bits(ramConfig, width.wideBit, width.wideBit) != 0 ? 64 : 32);
        return true;
    }
    case kMemorySizeItem: {
        const McMemorySize& size = m_layout.configuration.memorySize;
        *value = Read(size.reg) >> size.shift;
        return true;
    }
    case kMeasuredSizeItem:
        *value = MeasuredSizeMb();
        return true;
    case kMemoryTypeItem:
        *value = MemoryTypeCode();
        return true;
    default:
        return false;
    }
}

std::uint32_t CMcFieldControl::MemoryTypeCode() const
{
    const McMemoryType& type = m_layout.configuration.memoryType;
    const std::uint32_t misc0 = Read(type.reg);
    const std::uint32_t code = FieldOf(misc0, kMcSeqMisc0Type);
    // Some layouts have a type code of their own for DDR3, others mark it by an extra bit beside
    // the GDDR3 code; either way the result is 0x30, while plain GDDR3 gives 0x31.
    const bool flaggedDdr3 =
        code == kGddr3 && type.ddr3Bit != kMcNoBit && Bits(misc0, type.ddr3Bit, type.ddr3Bit) != 0;
    if ((type.ddr3Type != 0 && code == type.ddr3Type) || flaggedDdr3) {
        return 0x30;
    }
    switch (code) {
    case 1:
    case 2:
    case 4:
    case 5:
        return code;
    case kGddr3:
        return 0x31;
    // Unknown type codes are reported as 0.
    default:
        return 0;
    }
}

bool CMcFieldControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    if (const McConfigItem* config = FindConfigItem(item)) {
        // The lower bound is tested before the bias is subtracted, so the unsigned difference
        // cannot wrap. Bias 8 and maximum 10 accept 8, 9 and 10, stored as 0, 1 and 2.
        if (config->maximum == McConfigItem::kReadOnly || value < config->bias ||
            value > config->maximum) {
            return false;
        }
        SetCheckedField(config->field, value - config->bias);
        // A companion field holds the same code in a second register and must change along with
        // the first; register 0 means there is none.
        if (config->companion.reg != 0) {
            SetCheckedField(config->companion, value - config->bias);
        }
        return true;
    }
    if (item == kChannelWidthItem) {
        if (value != 32 && value != 64) {
            return false;
        }
        const McChannelWidth& width = m_layout.configuration.channelWidth;
        // Maps 32 to 0 and 64 to 1 in the wide bit. A width of 16 can be read on some layouts but
        // not set here.
        SetCheckedField({"CHANNEL_WIDTH", width.reg, width.wideBit, 1}, value / 32 - 1);
        return true;
    }
    const McMemorySize& size = m_layout.configuration.memorySize;
    // An empty size list accepts any value; otherwise the size must be one of those listed.
    if (item != kMemorySizeItem ||
        (!size.sizes.empty() && std::ranges::find(size.sizes, value) == size.sizes.end())) {
        return false;
    }
    // The size owns the whole register: nothing of the old value is kept.
    Write(size.reg, value << size.shift);
    Read(size.reg);
    return true;
}

namespace pravik::mc {

namespace {

// The two numbers after a field are the bias, which is also the smallest value, and the maximum.
// Column and bank codes have a companion in the sequencer's control register. Items 6 to 10 must
// stay, since the geometry size is summed from them.
constexpr McConfigItem kArbItems[] = {
    {6, NamedField("COLUMN_CODE", kMcArbRamcfgColumnCode), 8, 10,
     NamedField("COLUMN_COPY", kMcSeqCntlColumnCode)},
    {7, NamedField("ROW_CODE", kMcArbRamcfgRowCode), 10, 14},
    {8, NamedField("CHANNEL_COUNT_CODE", kMcSharedChmapChannels), 0, 3, {}, true},
    {9, NamedField("BANK_CODE", kMcArbRamcfgBankCode), 2, 4,
     NamedField("BANK_COPY", kMcSeqCntlBankCode)},
    {10, NamedField("RANK_CODE", kMcArbRamcfgRank), 0, 1},
    {12, NamedField("CHANNEL_BIT_0", kMcSharedChmapBit0), 8, 11},
    {13, NamedField("CHANNEL_BIT_1", Nth(kMcSharedChmapBit0, 1)), 8, 11},
    {14, NamedField("CHANNEL_BIT_2", Nth(kMcSharedChmapBit0, 2)), 8, 11},
    {15, NamedField("BANK_BIT_0", kMcArbBankmapBit0), 8, 23},
    {16, NamedField("BANK_BIT_1", Nth(kMcArbBankmapBit0, 1)), 8, 23},
    {17, NamedField("BANK_BIT_2", Nth(kMcArbBankmapBit0, 2)), 8, 23},
    {18, NamedField("BANK_BIT_3", Nth(kMcArbBankmapBit0, 3)), 8, 23},
    {19, NamedField("BANK_BIT_4", Nth(kMcArbBankmapBit0, 4)), 8, 23},
    {20, NamedField("MISC0_11_8", kMcSeqMisc0Vendor)},
};

}  // namespace

// Without the narrow option the narrow bit is the no-bit mark, so a 16-bit width is never
// reported.
McConfiguration ArbConfiguration(bool narrow, const McMemorySize& size, const McMemoryType& type)
{
    return {kArbItems,
            {kMcArbRamcfg, kMcArbRamcfgWide.shift, narrow ? kMcArbRamcfgNarrow.shift : kMcNoBit},
            kMcFrameBufferLocation,
            size,
            type};
}

}  // namespace pravik::mc
