/*
 * Answers the numbered requests of Gddr5Functions and MiscFunctions and holds the routines behind
 * them, among them VREF, scrambling, DMA copies, display holds, offsets and replay. A number is
 * first looked up among the dump kinds or the status fields and only then in a switch, which does
 * the work in place or calls a routine. F2 and indexed accesses go through m_dct to the current
 * selection, with BroadcastWrite carrying a value on to the mirror registers. The two clock syncs
 * visit the DCTs in turn and give the caller's selection back. m_framebufferSave lasts between
 * calls, so a restore depends on an earlier save.
 */
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/edc_monitor.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

using namespace pravik::mc::fields;
using pravik::mc::Printf;

constexpr char kControl[] = "CYarrelMcControl";
// The text command 17 writes: the size the callers' buffers for it hold.
constexpr std::size_t kUcodeVersionTextSize = 32;

// The largest chunk MemoryCopyDMA accepts, 2 MB, itself included.
constexpr std::uint32_t kMostDmaChunk = 0x200000;
constexpr std::uint32_t kDisplayControllers[] = {0x1ACC, 0x1DCC, 0x40CC, 0x43CC, 0x46CC, 0x49CC};
constexpr std::uint32_t kDisplayEnables[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayOffs[] = {0xF8, 0xF9, 0xFA, 0xFB};
constexpr std::uint32_t kDisplayHolds[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
constexpr std::uint32_t kReplayControls[] = {kMcReplayControl0, kMcReplayControl1};

// The single fields of MiscFunctions: a field of an F2 or MM register.
struct StatusField {
    // MiscFunctions compares this with its command before its switch runs, so a number listed here
    // never reaches a case label.
    std::uint32_t command;
    // True reads the register with ReadF2 from the selected DCT, false with ReadMm.
    bool f2;
    RegField field;
};
constexpr StatusField kStatusFields[] = {
    {6, false, kMcArbMisc2Scrambling},       {11, false, kMcMemoryConfigurationBits4To3},
    {12, false, kMcMemoryConfigurationBit0}, {13, false, kMcImpCntlBit16},
    {15, true, f2::kMcSeqMisc0Status},       {16, true, f2::kMcPhyTiming2Status},
    {17, false, kMcArbDisplayClientOn},      {18, false, kMcMiscellaneousStatusBit31}};

// The receive pads' VREF codes of the data (in two copies) and the strobe, and a code of 1 in
// them.
constexpr std::uint32_t kDataVrefCodes =
    MaskOf(f2::kMcIoRxcntl1Dphy0D0DataVref) | MaskOf(f2::kMcIoRxcntl1Dphy0D0DataVrefCopy);
// Multiplying this by a code puts the code in both copies at once, and comparing with such a
// product asks that both copies agree.
constexpr std::uint32_t kDataVrefUnit =
    InField(f2::kMcIoRxcntl1Dphy0D0DataVref, 1) | InField(f2::kMcIoRxcntl1Dphy0D0DataVrefCopy, 1);
constexpr std::uint32_t kStrobeVrefCodes = MaskOf(f2::kMcIoRxcntl1Dphy0D0StrobeVref);
constexpr std::uint32_t kStrobeVrefUnit = InField(f2::kMcIoRxcntl1Dphy0D0StrobeVref, 1);
// The two copies of the memory's VREFD offset.
constexpr std::uint32_t kVrefdOffsets =
    MaskOf(f2::kMcSeqMisc4VrefdLow) | MaskOf(f2::kMcSeqMisc4VrefdHigh);
// Combined with a mode register value in one write to the command register, so that value and
// request arrive together.
constexpr std::uint32_t kIssueCommand = MaskOf(f2::kMcSeqCmdIssue);
constexpr std::uint32_t kScrambling = MaskOf(kMcArbMisc2Scrambling);
constexpr std::uint32_t kScramblingAddress = MaskOf(kMcArbMisc2ScramblingAddress);
constexpr std::uint32_t kReplayOff = MaskOf(f2::kMcSeqMisc7ReplayOff);

// The MC group list of GDDR5 memory.
constexpr McInitListEntry kGroupList[] = {{"MC_ARB_RAMCFG", "INIT"}};
// The fixed answer of GetMemoryModuleCode, which reads no register.
constexpr std::uint32_t kModuleCode = 127;
// As args[2] of InjectDctEdcErrors it stands for all DCTs.
constexpr std::uint32_t kAllUnits = 0xFFFFFFFF;
// The IO-debug words from which a D0 word has its D1 copy.
constexpr std::uint32_t kFirstMirroredWord = 0xA0;

// The 4-bit two's-complement value of bits 3:0.
std::int32_t SignedNibble(std::uint32_t x)
{
    // Bit 3 weighs minus 8: 0x7 gives 7, 0x8 gives -8 and 0xF gives 7 - 8 = -1.
    return static_cast<std::int32_t>(x & 7) - 8 * static_cast<std::int32_t>(Bits(x, 3, 3));
}

// The VREF code of a percentage: 50, 60, 70 and 80 give 3, 2, 1 and 0; none for another.
bool VrefCode(std::uint32_t percent, std::uint32_t* code)
{
    // A refused percentage leaves *code as it was, so callers start it at 0. An accepted one maps
    // as 70 to 8 - 7 = 1.
    if (percent < 50 || percent > 80 || percent % 10 != 0) {
        return false;
    }
    *code = 8 - percent / 10;
    return true;
}

// The percentage of a 2-bit VREF code field: 3, 2, 1, 0 give 50, 60, 70, 80.
bool VrefPercent(std::uint32_t field, std::uint32_t unit, std::uint32_t* percent)
{
    // The whole masked field is compared. For the data VREF two copies with different codes match
    // no product, and the answer is false with *percent unchanged.
    for (std::uint32_t code = 0; code < 4; ++code) {
        if (field == code * unit) {
            *percent = 80 - 10 * code;
            return true;
        }
    }
    return false;
}

bool VrefArgumentsValid(std::uint32_t percent, std::int32_t offset)
{
    // The code is discarded here, since SetVrefInternal works it out again. The offset range is
    // the one for which 15 - offset fits five bits: -16 gives 31 and 15 gives 0.
    std::uint32_t code = 0;
    return VrefCode(percent, &code) && offset >= -16 && offset <= 15;
}

}  // namespace

// Writes the named register first and then the copies that belong to it, all in the current
// selection. Callers pass the first register of a group; a kind other than 1 or 3 writes nothing.
void CYarrelMcControl::BroadcastWrite(std::uint32_t reg, std::uint32_t value,
                                      std::uint32_t kind) const
{
    if (kind == 1) {
        m_dct.WriteF2(reg, value);
        // Only these two F2 registers have copies; any other one gets the single write above.
        if (reg == f2::kMcIoRxcntlDphy0D0) {
            for (const std::uint32_t copy : {f2::kMcIoRxcntlDphy0D0, f2::kMcIoRxcntlDphy1D0,
                                             f2::kMcIoRxcntlDphy0D1, f2::kMcIoRxcntlDphy1D1}) {
                m_dct.WriteF2(copy, value);
            }
        } else if (reg == f2::kMcIoRxcntl1Dphy0D0) {
            for (const std::uint32_t copy :
                 {f2::kMcIoRxcntl1Dphy1D0, f2::kMcIoRxcntl1Dphy0D1, f2::kMcIoRxcntl1Dphy1D1}) {
                m_dct.WriteF2(copy, value);
            }
        }
        return;
    }
    if (kind != 3) {
        return;
    }
    // The word itself is written whatever its number; the switch only decides which further words
    // follow.
    m_dct.WriteIndexed(reg, value);
    // The words first to last, in D0 and then in D1.
    const auto range = [this, value](std::uint32_t first, std::uint32_t last) {
        // The D1 word of an index lies kMcIoDebugD1 above the D0 word. Both ends are included, so
        // the first D0 word is written a second time with the same value.
        for (const std::uint32_t sub : {0u, kMcIoDebugD1}) {
            for (std::uint32_t index = first; index <= last; ++index) {
                m_dct.WriteIndexed(index + sub, value);
            }
        }
    };
    switch (reg) {
    case kMcIoDebugDqRxphaseD0:
        // This range ends with the DBI word, so writing the data delay also sets the DBI delay. A
        // different DBI value has to be written afterwards, as ReadDelays does.
        range(kMcIoDebugDqRxphaseD0, kMcIoDebugDbiRxphaseD0);
        return;
    case kMcIoDebugDqTxphaseD0:
        // Stops one word short of the DBI word, so here the transmit DBI delay keeps its own
        // value.
        range(kMcIoDebugDqTxphaseD0, kMcIoDebugDbiTxphaseD0 - 1);
        return;
    case kMcIoDebugAddrlTxphaseD0:
        // One address delay serves the low and high address words and the ACMD words, in D0 and in
        // D1.
        for (const std::uint32_t index :
             {kMcIoDebugAddrhTxphaseD0, kMcIoDebugAddrlTxphaseD0 + kMcIoDebugD1,
              kMcIoDebugAddrhTxphaseD0 + kMcIoDebugD1, kMcIoDebugAcmdTxphaseD0,
              kMcIoDebugAcmdTxphaseD0 + kMcIoDebugD1}) {
            m_dct.WriteIndexed(index, value);
        }
        return;
    case kMcIoDebugCmdTxphaseD0:
        m_dct.WriteIndexed(kMcIoDebugCmdTxphaseD0 + kMcIoDebugD1, value);
        // The command value's upper half goes into the upper half of both clock words. Their lower
        // half holds the clock delay set by WriteDelays and has to be read back and kept.
        for (const std::uint32_t index :
             {kMcIoDebugCkTxphaseD0, kMcIoDebugCkTxphaseD0 + kMcIoDebugD1}) {
            m_dct.WriteIndexed(index, (value & 0xFFFF0000) | (m_dct.ReadIndexed(index) & 0xFFFF));
        }
        return;
    default:
        // A word below 0xA0 has no copy, and a word already in D1 is not mirrored again.
        if (reg >= kFirstMirroredWord && (reg & kMcIoDebugD1) == 0) {
            m_dct.WriteIndexed(reg + kMcIoDebugD1, value);
        }
    }
}

// Runs on each DCT number whatever the channel count. GDDR5 memory gets only the wait and no
// register write.
bool CYarrelMcControl::SyncMclkYclk()
{
    // Gives the caller's MCD and DCT selection back at the return; without it the last DCT of the
    // loop would stay selected.
    const CMcdSelectionScope callerSelection(m_dct.Selection());
    const bool gddr5 = std::strcmp(m_memory.memoryType, "GDDR5") == 0;
    for (std::uint32_t channel = 0; channel < CYarrelDramController::kDcts; ++channel) {
        m_dct.SelectDct(1, channel, 0);
        if (!gddr5) {
            // Three dependent updates of one register; their order is part of the sequence and
            // they must not be merged into a single write.
            m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0xC, 0x4);
            m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0x8C, 0x40);
            m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0xC0, 0);
        }
        Delay(10);
    }
    return true;
}

// Differs from SyncMclkYclk in the pulse of bits 9:8 at the start, and in its last update, which
// is made for GDDR5 too.
void CYarrelMcControl::SyncClocksWithDllReset()
{
    const CMcdSelectionScope callerSelection(m_dct.Selection());
    const bool gddr5 = std::strcmp(m_memory.memoryType, "GDDR5") == 0;
    for (std::uint32_t channel = 0; channel < CYarrelDramController::kDcts; ++channel) {
        m_dct.SelectDct(1, channel, 0);
        // The bits are raised for 200 microseconds, then dropped, and another 200 microseconds
        // pass before the FIFO settings are changed.
        m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0x300, 0x300);
        Delay(200);
        m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0x300, 0);
        Delay(200);
        if (!gddr5) {
            m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0xC, 0x4);
            m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0x8C, 0x40);
        }
        m_dct.UpdateF2(f2::kMcSeqFifoCtl, 0xC0, 0);
    }
}

bool CYarrelMcControl::GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset,
                                  std::uint32_t* qsPercent, std::uint32_t* qsOffset)
{
    // A null pointer or a data VREF that is not internal gives false before anything is decoded;
    // the strobe's own internal bit is not asked for.
    if (dqPercent == nullptr || dqOffset == nullptr || qsPercent == nullptr ||
        qsOffset == nullptr ||
        !IsSet(m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0), f2::kMcIoRxcntlDphy0D0InternalVref)) {
        return false;
    }
    const std::uint32_t f = m_dct.ReadF2(f2::kMcIoRxcntl1Dphy0D0);
    std::uint32_t dq = 0;
    std::uint32_t qs = 0;
    // Both codes are decoded into locals first, so a false answer leaves all four of the caller's
    // values as they were.
    if (!VrefPercent(f & kDataVrefCodes, kDataVrefUnit, &dq) ||
        !VrefPercent(f & kStrobeVrefCodes, kStrobeVrefUnit, &qs)) {
        return false;
    }
    *dqPercent = dq;
    *dqOffset = 15 - FieldOf(f, f2::kMcIoRxcntl1Dphy0D0DataOffset);
    *qsPercent = qs;
    *qsOffset = 15 -
                FieldOf(m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0), f2::kMcIoRxcntlDphy0D0StrobeOffset) -
                (f & MaskOf(f2::kMcIoRxcntl1Dphy0D0StrobeOffsetTop));
    return true;
}

// A strobe of 0 addresses the data VREF and any other value the strobe VREF. A percent of 0
// returns that one to external and ignores the offset. The method reports true in each case, so
// range checks are left to the caller.
bool CYarrelMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t percent,
                                       std::int32_t offset)
{
    // Reads the first register of the group and broadcasts the result, so the copies end up equal
    // to it. Each call reads again, which lets successive changes to the same register add up.
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        BroadcastWrite(reg, (m_dct.ReadF2(reg) & ~clear) | set, 1);
    };
    // The offset is stored upside down in five bits: 3 becomes 12, and -5 becomes 20, binary
    // 10100, whose bit 4 goes to a field of its own.
    const std::uint32_t raw = static_cast<std::uint32_t>(15 - offset) & 0x1F;
    std::uint32_t code = 0;
    // With a percentage that has no code, the VREF code in force is kept while the internal bit
    // and the offset are still written.
    const bool valid = VrefCode(percent, &code);
    const std::uint32_t rawTop = Bits(raw, 4, 4);
    const std::uint32_t internalData = MaskOf(f2::kMcIoRxcntlDphy0D0InternalVref);
    const std::uint32_t internalData1 = MaskOf(f2::kMcIoRxcntl1Dphy0D0InternalDataVref);
    const std::uint32_t internalStrobe = MaskOf(f2::kMcIoRxcntl1Dphy0D0InternalStrobeVref);
    if (percent == 0) {
        if (strobe == 0) {
            // The data VREF has an internal bit in each of the two registers, and both are
            // cleared; the strobe has one.
            change(f2::kMcIoRxcntlDphy0D0, internalData, 0);
            change(f2::kMcIoRxcntl1Dphy0D0, internalData1, 0);
        } else {
            change(f2::kMcIoRxcntl1Dphy0D0, internalStrobe, 0);
        }
        return true;
    }
    if (strobe == 0) {
        change(f2::kMcIoRxcntlDphy0D0, 0, internalData);
        change(f2::kMcIoRxcntl1Dphy0D0, 0, internalData1);
        if (valid) {
            change(f2::kMcIoRxcntl1Dphy0D0, kDataVrefCodes, code * kDataVrefUnit);
        }
        // The data offset is held in both registers, so both are written; only the second has the
        // separate top bit.
        change(f2::kMcIoRxcntlDphy0D0, MaskOf(f2::kMcIoRxcntlDphy0D0DataOffset),
               InField(f2::kMcIoRxcntlDphy0D0DataOffset, raw));
        change(f2::kMcIoRxcntl1Dphy0D0,
               MaskOf(f2::kMcIoRxcntl1Dphy0D0DataOffset) |
                   MaskOf(f2::kMcIoRxcntl1Dphy0D0DataOffsetTop),
               InField(f2::kMcIoRxcntl1Dphy0D0DataOffset, raw) |
                   InField(f2::kMcIoRxcntl1Dphy0D0DataOffsetTop, rawTop));
        return true;
    }
    change(f2::kMcIoRxcntl1Dphy0D0, 0, internalStrobe);
    if (valid) {
        change(f2::kMcIoRxcntl1Dphy0D0, kStrobeVrefCodes, code * kStrobeVrefUnit);
    }
    // The strobe offset is split instead: this register takes the field and the second register
    // only the top bit.
    change(f2::kMcIoRxcntlDphy0D0, MaskOf(f2::kMcIoRxcntlDphy0D0StrobeOffset),
           InField(f2::kMcIoRxcntlDphy0D0StrobeOffset, raw));
    change(f2::kMcIoRxcntl1Dphy0D0, MaskOf(f2::kMcIoRxcntl1Dphy0D0StrobeOffsetTop),
           InField(f2::kMcIoRxcntl1Dphy0D0StrobeOffsetTop, rawTop));
    return true;
}

// Handles the data pair and then the strobe pair, each only when both of its pointers are given. A
// bad data pair ends the call before the strobe is looked at, while a bad strobe pair leaves the
// new data setting in place.
bool CYarrelMcControl::SetVref(std::uint32_t mode, std::uint32_t* dqPercent, std::int32_t* dqOffset,
                               std::uint32_t* qsPercent, std::int32_t* qsOffset)
{
    // Mode 1 returns data and strobe to external VREF and does not look at the pointers.
    if (mode == 1) {
        SetVrefInternal(0, 0, 0);
        return SetVrefInternal(1, 0, 0);
    }
    if (dqPercent != nullptr && dqOffset != nullptr) {
        if (!VrefArgumentsValid(*dqPercent, *dqOffset) ||
            !SetVrefInternal(0, static_cast<std::uint8_t>(*dqPercent), *dqOffset)) {
            return false;
        }
    }
    if (qsPercent != nullptr && qsOffset != nullptr) {
        return VrefArgumentsValid(*qsPercent, *qsOffset) &&
               SetVrefInternal(1, static_cast<std::uint8_t>(*qsPercent), *qsOffset);
    }
    // Reached without a strobe pair. With four null pointers mode 0 answers false, and any mode
    // above 1 answers true.
    if (mode == 0 && dqPercent == nullptr && dqOffset == nullptr && qsPercent == nullptr) {
        return qsOffset != nullptr;
    }
    return true;
}

bool CYarrelMcControl::SetDramVrefCode(std::uint32_t code)
{
    // Only the low four bits count, 0x1F being taken as 0xF, and they go into both copies of the
    // offset. Unlike SetDramVrefInternal, no mode register command is issued here.
    const std::uint32_t nibble = code & 15;
    m_dct.UpdateF2(f2::kMcSeqMisc4, kVrefdOffsets,
                   InField(f2::kMcSeqMisc4VrefdHigh, nibble) |
                       InField(f2::kMcSeqMisc4VrefdLow, nibble) |
                       MaskOf(f2::kMcSeqMisc4VrefdGiven));
    return true;
}

// Most commands act on the DCT selected by the caller. Dump commands are recognised ahead of the
// switch, and a number that neither knows gives false.
bool CYarrelMcControl::Gddr5Functions(std::uint32_t command, std::uint32_t* inout, char* text)
{
    // The text buffer doubles as three dwords, so for the commands that use args it has to be
    // aligned for them and hold at least 12 bytes. Command 17 writes real text to the same buffer.
    auto* const args = static_cast<std::uint32_t*>(static_cast<void*>(text));
    const auto pulseCounters = [this](bool add) {
        // The two top bits are masked off first. With bit 31 clear, adding 0x80000000 and or-ing
        // it give the same value, and the second write drops the bit again.
        const std::uint32_t c = m_dct.ReadF2(f2::kMcSeqPerfCntl) & 0x3FFFFFFF;
        m_dct.WriteF2(f2::kMcSeqPerfCntl, add ? c + 0x80000000 : c | 0x80000000);
        m_dct.WriteF2(f2::kMcSeqPerfCntl, c);
    };
    // Writes the new ids alone, pulses the counters, and then writes the select again with the
    // kept bits of its old content merged in.
    const auto monitorIds = [this, &pulseCounters](std::uint32_t ids, std::uint32_t keep) {
        const std::uint32_t s = m_dct.ReadF2(f2::kMcSeqPerfSeqCtl);
        m_dct.WriteF2(f2::kMcSeqPerfSeqCtl, ids);
        pulseCounters(false);
        m_dct.WriteF2(f2::kMcSeqPerfSeqCtl, (s & keep) | ids);
        return true;
    };
    if (const std::optional<pravik::mc::DumpKind> dump = pravik::mc::DumpKindOf(command)) {
        return DumpRegisters(*dump);
    }
    switch (command) {
    case 1:
    case 2:
        m_dct.UpdateF2(f2::kMcSeqMisc7, kReplayOff, kReplayOff);
        return true;
    case 3:
        // Replaces the upper byte of each half with 0xA2 and keeps the lower ones: an old value of
        // 0x00910091 ends as 0xA291A291.
        return monitorIds(0xA200A200, 0xFF00FF);
    case 4:
        // The counterpart for the lower bytes: 0x6E is the complement of 0x91, so each becomes
        // exactly 0x91 and the upper bytes stay. After commands 3 and 4 in either order the select
        // is 0xA291A291.
        return monitorIds(0x910091, ~0x6E006Eu);
    case 6:
    case 7:
    case 8:
    case 9: {
        // The commands do not follow the order of the modes: 6 is TX DQ, 7 RX DQ, 8 TX DBI and 9
        // RX DBI.
        constexpr std::uint32_t kOffsetModes[] = {0, 2, 1, 3};
        return SetChannelOffsets(kOffsetModes[command - 6],
                                 static_cast<const std::int32_t*>(static_cast<const void*>(args)));
    }
    case 10:
        return ShowTrainingOffsets();
    case 17:
        return GetMcUcodeVersion(inout, text, kUcodeVersionTextSize);
    case 25:
        return pravik::mc::SetMonitorSetting(&m_edcMonitorSettings.thresholdPpm, inout);
    case 26:
        return pravik::mc::SetMonitorSetting(&m_edcMonitorSettings.intervalMs, inout);
    case 27:
        return pravik::mc::SetMonitorSetting(&m_edcMonitorSettings.durationS, inout);
    case 28:
        // The monitor's outcome goes to *inout, 0 for a completed run and 1 for a refused one; the
        // return value is true in both cases.
        if (inout == nullptr) {
            return false;
        }
        *inout = EDCMonitor() ? 0 : 1;
        return true;
    case 29:
    case 30:
        return args != nullptr && InjectEdcErrors(command == 29, args);
    case 15:
        // The select is rewritten only when it differs, while the counter pulse below is given
        // each time.
        if (m_dct.ReadF2(f2::kMcSeqPerfSeqCtl) != 0xA291A291) {
            m_dct.WriteF2(f2::kMcSeqPerfSeqCtl, 0xA291A291);
        }
        pulseCounters(true);
        return true;
    case 18:
        // The index is taken from args[1]; args[0] is not used. Command 19 likewise takes the
        // index from args[1] and the value from args[2].
        if (inout == nullptr || args == nullptr) {
            return false;
        }
        *inout = m_dct.ReadIndexed(args[1]);
        return true;
    case 19:
        if (args == nullptr) {
            return false;
        }
        m_dct.WriteIndexed(args[1], args[2]);
        return true;
    case 20:
        return inout != nullptr && ListGroupRegisters(inout);
    case 21:
        return args != nullptr && SetDramVrefInternal(args[1], static_cast<std::int32_t>(args[2]));
    case 22:
        // The earlier state has to be reported before the update below clears the bit it is read
        // from.
        Printf(IsSet(m_dct.ReadF2(f2::kMcSeqMisc4), f2::kMcSeqMisc4VrefdGiven)
                   ? "set as mcvrefintdram before\n"
                   : "set as mcvrefextdram before\n");
        m_dct.UpdateF2(f2::kMcSeqMisc4, MaskOf(f2::kMcSeqMisc4VrefdGiven), 0);
        // The register is read again after the bit was cleared, so the MR6 command carries the new
        // setting to the memory.
        m_dct.WriteF2(f2::kMcSeqCmd,
                      FieldOf(m_dct.ReadF2(f2::kMcSeqMisc4), f2::kMcSeqMisc4Mr6) | kIssueCommand);
        return true;
    case 23:
        return args != nullptr && GetDramVref(args);
    case 31:
        return args != nullptr && InjectDctEdcErrors(args);
    default:
        return false;
    }
}

// Prints each catalogue row that matches the group list, and *value ends as the last one read.
// Without a match *value stays as it was and the answer is still true.
bool CYarrelMcControl::ListGroupRegisters(std::uint32_t* value)
{
    if (std::strcmp(m_memory.memoryType, "GDDR5") != 0) {
        Printf("MCGLIST is for GDDR5 only\n");
        return false;
    }
    for (const McInitListEntry& pair : kGroupList) {
        for (const McRegisterEntry& row : m_catalogue.Tables().rows) {
            if (!pravik::mc::SameName(row.name, pair.name)) {
                continue;
            }
            *value = !pravik::mc::SameName(row.space, "MMREG") ? m_dct.ReadIndexed(row.offset)
                                                               : m_dct.ReadMm(row.offset / 4);
            Printf(" %s, %s, 0x%08X\n", pair.name, pair.category, *value);
        }
    }
    return true;
}

bool CYarrelMcControl::SetDramVrefInternal(std::uint32_t percent, std::int32_t offset)
{
    // Stricter than the nibble allows: -8 could be stored but is refused, and so is any percentage
    // other than 50 and 70. Nothing has been written at this point.
    if (offset < -7 || offset > 7 || (percent != 50 && percent != 70)) {
        Printf("DRAM Vref parameter is out of range\n");
        return false;
    }
    // Read before the first update, because the message shows the setting that is about to be
    // replaced.
    const std::uint32_t before = m_dct.ReadF2(f2::kMcSeqMisc4);
    if (IsSet(before, f2::kMcSeqMisc4VrefdGiven)) {
        Printf("mcvrefintdram setting before:");
        Printf(IsSet(before, f2::kMcSeqMisc4Vrefd50) ? "50,%d\n" : "70,%d\n",
               SignedNibble(FieldOf(before, f2::kMcSeqMisc4VrefdLow)));
    } else {
        Printf("set as mcvrefextdram before\n");
    }
    const std::uint32_t half = MaskOf(f2::kMcSeqMisc4Vrefd50);
    m_dct.UpdateF2(f2::kMcSeqMisc4, half, percent == 50 ? half : 0);
    const std::uint32_t given = MaskOf(f2::kMcSeqMisc4VrefdGiven);
    m_dct.UpdateF2(f2::kMcSeqMisc4, given, given);
    // Keeps the offset as a 4-bit two's-complement value: -3 becomes 13, which SignedNibble turns
    // back into -3.
    const std::uint32_t nibble = static_cast<std::uint32_t>(offset) & 15;
    m_dct.UpdateF2(
        f2::kMcSeqMisc4, kVrefdOffsets,
        InField(f2::kMcSeqMisc4VrefdHigh, nibble) | InField(f2::kMcSeqMisc4VrefdLow, nibble));
    // Read after the three updates, so that both commands carry the new settings. MR6 is issued
    // first and MR7 second.
    const std::uint32_t vref = m_dct.ReadF2(f2::kMcSeqMisc4);
    m_dct.WriteF2(f2::kMcSeqCmd, FieldOf(vref, f2::kMcSeqMisc4Mr6) | kIssueCommand);
    m_dct.WriteF2(f2::kMcSeqCmd, FieldOf(vref, f2::kMcSeqMisc4Mr7) | kIssueCommand);
    return true;
}

// Writes args[1] and args[2] only when an internal VREF is set; args[0] is never written. A
// negative offset is stored as its two's complement, -3 as 0xFFFFFFFD.
bool CYarrelMcControl::GetDramVref(std::uint32_t* args) const
{
    const std::uint32_t vref = m_dct.ReadF2(f2::kMcSeqMisc4);
    if (!IsSet(vref, f2::kMcSeqMisc4VrefdGiven)) {
        Printf("DRAM Vref is set to external\n");
        return false;
    }
    args[1] = IsSet(vref, f2::kMcSeqMisc4Vrefd50) ? 50 : 70;
    args[2] = static_cast<std::uint32_t>(SignedNibble(FieldOf(vref, f2::kMcSeqMisc4VrefdLow)));
    return true;
}

// args[0] goes to the mode field, args[1] to the count and args[2] names the DCT. A DCT number out
// of range injects nothing and is still answered with true.
bool CYarrelMcControl::InjectDctEdcErrors(const std::uint32_t* args) const
{
    // Kept to build each selection from and to write back at the end; without that the last DCT
    // injected into would stay selected.
    const std::uint32_t saved = m_dct.ReadF1(pravik::mc::kDctSelect);
    const auto inject = [this, saved, args](std::uint32_t dct) {
        // Clears bits 7 and 2:0, sets bit 9 and puts the DCT number in bits 2:1; DCT 3 adds 0x206.
        m_dct.WriteF1(pravik::mc::kDctSelect, (saved & ~0x87u) | 0x200 | dct << 1);
        m_dct.UpdateF2(f2::kDctEdcInjection,
                       MaskOf(f2::kDctEdcInjectionMode) | MaskOf(f2::kDctEdcInjectionCount),
                       args[0] << f2::kDctEdcInjectionMode.shift | args[1]);
    };
    if (args[2] == kAllUnits) {
        for (std::uint32_t dct = 0; dct < CYarrelDramController::kDcts; ++dct) {
            inject(dct);
        }
    } else if (args[2] < CYarrelDramController::kDcts) {
        inject(args[2]);
    }
    m_dct.WriteF1(pravik::mc::kDctSelect, saved);
    return true;
}

// Blocks the caller for the 0.3 seconds between the two rounds of writes. Each register is
// overwritten whole, so it ends at 0 whatever it held before.
void CYarrelMcControl::PulseDisplays() const
{
    for (const std::uint32_t reg : kDisplayControllers) {
        m_dct.WriteMm(reg, 1);
    }
    Delay(300000);
    for (const std::uint32_t reg : kDisplayControllers) {
        m_dct.WriteMm(reg, 0);
    }
}

bool CYarrelMcControl::ChangeScrambling(std::uint32_t clear, std::uint32_t set)
{
    // The start of the frame buffer has to be read before the setting changes and written back
    // after it, since data stored under the old scrambling would not read back the same under the
    // new one. The file written by mode 2 is an extra copy; the restore uses the save area filled
    // by mode 0.
    SaveRestoreFramebuffer(0);
    SaveRestoreFramebuffer(2);
    // The clear mask is applied before the set mask, so a bit present in both would end up set.
    m_dct.WriteMm(kMcArbMisc2, (m_dct.ReadMm(kMcArbMisc2) & ~clear) | set);
    PulseDisplays();
    SaveRestoreFramebuffer(1);
    return true;
}

// The status fields need out and give false without it; the commands of the switch never use it.
bool CYarrelMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* out,
                                     std::uint32_t* /*extra*/)
{
    for (const StatusField& field : kStatusFields) {
        if (field.command == command) {
            if (out == nullptr) {
                return false;
            }
            const std::uint32_t reg =
                field.f2 ? m_dct.ReadF2(field.field.reg) : m_dct.ReadMm(field.field.reg);
            *out = FieldOf(reg, field.field);
            return true;
        }
    }
    switch (command) {
    case 14:
        PulseDisplays();
        return true;
    case 7:
        return CheckFAStatus();
    case 19:
        return DumpSeqRegisters();
    case 3:
        // Command 3 turns on both scrambling bits, 4 only the data one with the address bit
        // cleared, and 5 clears the data bit and leaves the address bit alone.
        return ChangeScrambling(0, kScrambling | kScramblingAddress);
    case 4:
        return ChangeScrambling(kScramblingAddress, kScrambling);
    case 5:
        return ChangeScrambling(kScrambling, 0);
    case 1:
        return SaveRestoreFramebuffer(2);
    case 2:
        // The pulse comes before the file is written back to memory, and a bad file therefore
        // still costs the pulse.
        PulseDisplays();
        return SaveRestoreFramebuffer(3);
    default:
        return false;
    }
}

// Supplies the shared routine with three actions: fill the save area, write it back, and pulse the
// displays. They refer to the local access object, so they are valid only during this call.
bool CYarrelMcControl::SaveRestoreFramebuffer(std::uint32_t mode)
{
    const FrameBufferAccess memory = pravik::mc::FrameBufferOf(m_pDevice);
    const FrameBufferStartModes modes{
        [this, &memory] {
            m_framebufferSave.resize(kFrameBufferSaveDwords);
            for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
                // The counter is in dwords and the address in bytes: dword 3 is read at 12.
                m_framebufferSave[i] = memory.read(4 * i);
            }
        },
        [this, &memory] {
            // Runs over what was really saved; before a first save the vector is empty and nothing
            // is written.
            for (std::uint32_t i = 0; i < m_framebufferSave.size(); ++i) {
                memory.write(4 * i, m_framebufferSave[i]);
            }
        },
        [this] { PulseDisplays(); }};
    // Large modes are reduced to 4 before the cast to eight bits. Otherwise 256 would turn into 0
    // and overwrite the save area instead of pulsing the displays.
    return SaveRestoreFrameBufferStart(static_cast<std::int8_t>(mode > 3 ? 4 : mode), memory,
                                       kControl, modes);
}

// Both offsets count from the start of the frame buffer, not from address 0.
bool CYarrelMcControl::MemoryCopyDMA(std::uint32_t sourceOffset, std::uint32_t chunkSize,
                                     std::uint32_t destinationOffset, std::uint32_t byteCount)
{
    // Refuses a chunk size of 0, with which a copy could not advance, before any register is read.
    if (chunkSize == 0 || chunkSize > kMostDmaChunk) {
        return false;
    }
    // The start field counts in units of 16 MB. It is widened to 64 bits before the shift, since
    // 0x100 << 24 is 0x100000000 and would be lost in 32 bits.
    const std::uint64_t base =
        std::uint64_t{FieldOf(m_dct.ReadMm(kMcFrameBufferLocation), kMcFrameBufferLocationStart)}
        << 24;
    const pravik::mc::DmaResult result =
        pravik::mc::CopyMemoryDma(m_dct, base + sourceOffset, base + destinationOffset, byteCount,
                                  0, chunkSize, pravik::mc::kDmaEngineAtC085);
    // A copy that ran out of time, or issued fewer bytes than asked for, counts as failed even
    // though part of the destination may have changed.
    return !result.expired && result.issued == byteCount;
}

bool CYarrelMcControl::AddressToChannel(std::uint32_t address, std::uint32_t* channel)
{
    if (channel == nullptr) {
        return false;
    }
    const std::uint32_t count = m_dct.ChannelCount();
    const auto bit = [address](std::uint8_t position) {
        // The address has 32 bits; a hash position from 32 on contributes 0 instead of an invalid
        // shift.
        return position < 32 ? Bits(address, position, position) : 0u;
    };
    std::uint32_t index = 0;
    // Builds the logical channel from the hashed address bits, the first being the lowest. With 4
    // channels, hash bits 8 and 9 and address 0x200, bit 8 is 0 and bit 9 is 1, which gives index
    // 2. A channel count other than 2, 4 or 8 leaves index 0.
    if (count == 8) {
        index = bit(m_memory.hashBits[0]) + 2 * bit(m_memory.hashBits[1]) +
                4 * bit(m_memory.hashBits[2]);
    } else if (count == 4) {
        index = bit(m_memory.hashBits[0]) + 2 * bit(m_memory.hashBits[1]);
    } else if (count == 2) {
        index = bit(m_memory.hashBits[0]);
    }
    // The logical index then picks its slot in the remap register, whose content is the channel
    // reported.
    const std::uint32_t remap = m_dct.ReadMm(kMcSharedChremap);
    *channel = index < count ? FieldOf(remap, pravik::mc::Nth(kMcSharedChremapSlot0, index)) : 0;
    return true;
}

// Holding sets the enables first and the display controllers' holds last; releasing goes the other
// way round.
void CYarrelMcControl::SetDisplayHold(std::uint32_t enable)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_dct.WriteMm(reg, (m_dct.ReadMm(reg) & ~clear) | set);
    };
    const auto holds = [&change](std::uint32_t clear, std::uint32_t set) {
        for (const std::uint32_t reg : kDisplayHolds) {
            change(reg, clear, set);
        }
    };
    // Released, the display controllers first.
    if (enable == 0) {
        // Release clears bit 0 and sets bit 24 of each hold register; the hold at the end of the
        // method does exactly the opposite.
        holds(1, 0x1000000);
    }
    for (const std::uint32_t reg : kDisplayEnables) {
        change(reg, 1, enable != 0 ? 1 : 0);
    }
    for (const std::uint32_t reg : kDisplayOffs) {
        // Bit 0 of these registers is cleared in both directions.
        change(reg, 1, 0);
    }
    if (enable != 0) {
        holds(0x1000000, 1);
    }
}

bool CYarrelMcControl::GetMemoryModuleCode(std::uint32_t* code)
{
    if (code == nullptr) {
        return false;
    }
    *code = kModuleCode;
    return true;
}

// Stores the offset as magnitude and sign, in the selected DCT. Kinds 1 to 3 are TX DQ, its odd
// word and one receive register; 4 to 6 are DBI, its odd word and the other receive register.
// Another kind writes nothing, and the answer is true regardless.
bool CYarrelMcControl::SetOffset(std::int32_t value, std::uint8_t kind)
{
    const bool positive = value >= 0;
    // The negation is done unsigned, so even the smallest 32-bit value has a defined magnitude.
    const std::uint32_t m =
        positive ? static_cast<std::uint32_t>(value) : 0u - static_cast<std::uint32_t>(value);
    const auto txOffset = [this, m, positive](std::uint32_t index) {
        const std::uint32_t old = m_dct.ReadIndexed(index);
        // The magnitude fills bits 31:24 and bit 10 marks a positive offset: 5 adds 0x05000400 and
        // -5 adds 0x05000000.
        m_dct.WriteIndexed(index, (old & 0xFFFBFF) | m << 24 | (positive ? 0x400 : 0));
    };
    const auto dbiOffset = [this, m, positive](std::uint32_t index) {
        const std::uint32_t old = m_dct.ReadIndexed(index);
        // Here the magnitude is in bits 23:16 and bit 2 marks a positive offset. It is not
        // clipped, so callers have to stay within 255 or it runs into the byte above.
        m_dct.WriteIndexed(
            index, positive ? (old & ~0xFF0000u) | m << 16 | 4 : (old & ~0xFF0004u) | m << 16);
    };
    const auto rxOffset = [this, m, positive](std::uint32_t reg, unsigned shift) {
        const std::uint32_t old = m_dct.ReadF2(reg);
        // The six magnitude bits start at shift, with the sign bit just below and a bit that is
        // set either way below that. With shift 2, an offset of 3 gives 0xF and -3 gives 0xD. The
        // negative case clears one bit more to drop the sign.
        m_dct.WriteF2(
            reg, positive ? (old & ~(0x3Fu << shift)) | m << shift | (3u << (shift - 2))
                          : (old & ~(0x7Fu << (shift - 1))) | m << shift | (1u << (shift - 2)));
    };
    switch (kind) {
    case 1:
        txOffset(kMcIoDebugOffsets);
        break;
    case 2:
        // Bit 0 of the main offset word is set before the odd word is written, for this kind and
        // for kind 5.
        m_dct.UpdateIndexed(kMcIoDebugOffsets, 1, 1);
        txOffset(kMcIoDebugOddOffsets);
        break;
    case 3:
        rxOffset(f2::kMcIoPadCntlD1, 2);
        break;
    case 4:
        dbiOffset(kMcIoDebugOffsets);
        break;
    case 5:
        m_dct.UpdateIndexed(kMcIoDebugOffsets, 1, 1);
        dbiOffset(kMcIoDebugOddOffsets);
        break;
    case 6:
        rxOffset(f2::kMcIoPadCntlD0, 18);
        break;
    default:
        break;
    }
    return true;
}

// Works from the lane controls through the arbiter to the sequencer, whose replay-off bit is
// changed last in both directions.
bool CYarrelMcControl::SetReplay(std::uint32_t enable)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_dct.WriteMm(reg, (m_dct.ReadMm(reg) & ~clear) | set);
    };
    if (enable != 0) {
        for (const std::uint32_t reg : kReplayControls) {
            // A clear mask of 0 only ors the 1 into the lanes field, so lane bits already set stay
            // set; switching off clears the whole field.
            change(reg, 0, InField(kMcReplayControlLanes, 1));
        }
        change(kMcArbReplay, MaskOf(kMcArbReplayBit5),
               MaskOf(kMcArbReplayBit0) | MaskOf(kMcArbReplayBit1));
        m_dct.UpdateF2(f2::kMcSeqMisc7, kReplayOff, 0);
        return true;
    }
    for (const std::uint32_t reg : kReplayControls) {
        change(reg, MaskOf(kMcReplayControlLanes), 0);
    }
    // Not a mirror of the enabling step: bit 0 is cleared and bits 2 and 5 are set, while bit 1
    // stays as enabling left it.
    change(kMcArbReplay, MaskOf(kMcArbReplayBit0),
           MaskOf(kMcArbReplayBit2) | MaskOf(kMcArbReplayBit5));
    // The same bit that commands 1 and 2 of Gddr5Functions set, so they stop the sequencer's part
    // without touching the MM registers.
    m_dct.UpdateF2(f2::kMcSeqMisc7, kReplayOff, kReplayOff);
    return true;
}
