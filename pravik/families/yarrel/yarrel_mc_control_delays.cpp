/*
 * Sets the transmit and receive delays of the memory pads, runs the read DLL and drives the
 * performance counters. SetDelayCodes checks its input, waits for an idle memory controller and
 * hands the five values to WriteDelays or ReadDelays, which reach the mirror registers through
 * BroadcastWrite; both directions end in ApplyOffsetChanges. These writes go to the DCT selected
 * by the caller, whereas ReadPerfCounters walks over the DCTs and gives the selection back. A
 * counter event has to be selected with SelectPerfCounterEvent before the counts of
 * ReadPerfCounters mean anything for it.
 */
#include <cstdint>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/yarrel/registers_yarrel_dct.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"

using namespace pravik::mc::sorlen_regs;
namespace f2 = pravik::mc::yarrel_f2;

namespace {

using namespace pravik::mc::fields;

constexpr std::uint32_t kEveryByte = 0x01010101;
constexpr std::int8_t kKeep = 127;
// Only the third value of the read direction has this meaning: it switches the read DLL off
// instead of giving a delay.
constexpr std::int8_t kReadDllOffCode = 63;
constexpr std::uint32_t kRecordDwords = 26;
// Stored in record[12] in place of a sum when the selected event is not one whose counts are added
// up.
constexpr std::uint32_t kNoSum = 99999999;
constexpr std::uint32_t kReadDllOn = pravik::mc::MaskOf(f2::kMclkPwrmgtCntlReadDllOn);
constexpr std::uint32_t kReadDllOff = pravik::mc::MaskOf(f2::kDllCntlReadDllOff);

// The event is written whole to its register. A filterSet of 0 means the event has no filter, and
// the pair select register is then left alone.
struct PerfEvent {
    std::uint32_t event;
    std::uint32_t filterClear;
    std::uint32_t filterSet;
};
// The index is the mode, 0 to 5. In the last two rows the clear and set masks are complements in
// 16 bits (0xE7EC and 0x1813 give 0xFFFF), so together they replace the whole low half of the pair
// select.
constexpr PerfEvent kPerfEvents[] = {{0x154C0000, 0, 0},           {0x1A600000, 0, 0},
                                     {0x14480000, 0, 0},           {0x195C0000, 0, 0},
                                     {0x1A540FC0, 0xE7EC, 0x1813}, {0x19500FC0, 0xE8ED, 0x1712}};

std::uint32_t EveryByte(std::int8_t value)
{
    // The cast to eight bits comes first so that no sign bits enter the product; 5 becomes
    // 0x05050505.
    return static_cast<std::uint8_t>(value) * kEveryByte;
}

}  // namespace

// Four register checks come first, and one that finds the DLL out of use answers 0. Otherwise the
// two delay fields count down from 25 in steps of 5: a top field of 1 and a low field of 2 give
// (25 - 4 - 2) * 5 = 95. Both fields at 0 give 125, which still fits the signed byte.
std::int8_t CYarrelMcControl::GetReadDelayCode()
{
    const std::uint32_t delays = m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0);
    if (IsSet(delays, f2::kMcIoRxcntlDphy0D0Ddr3Vref) ||
        IsSet(m_dct.ReadIndexed(kMcIoDebugEdcOfscalD0), kMcIoDebugEdcOfscalD0Mode) ||
        !IsSet(m_dct.ReadF2(f2::kMclkPwrmgtCntl), f2::kMclkPwrmgtCntlReadDllOn) ||
        IsSet(m_dct.ReadF2(f2::kDllCntl), f2::kDllCntlReadDllOff)) {
        return 0;
    }
    return static_cast<std::int8_t>((25 - 4 * FieldOf(delays, f2::kMcIoRxcntlDphy0D0ReadDelayTop) -
                                     FieldOf(delays, f2::kMcIoRxcntlDphy0D0ReadDelay)) *
                                    5);
}

void CYarrelMcControl::RestartReadDll()
{
    // A delay code of 0 is taken as a DLL that is off, and nothing is written then.
    if (GetReadDelayCode() == 0) {
        return;
    }
    // Writes back the value just read, which brings the mirror copies in line with the first
    // register before the restart.
    BroadcastWrite(f2::kMcIoRxcntlDphy0D0, m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0), 1);
    // Bits 17:16 are raised and dropped with 5 microseconds after each change; bit 24 is set only
    // after that and stays set.
    m_dct.UpdateF2(f2::kMclkPwrmgtCntl, 0x30000, 0x30000);
    Delay(5);
    m_dct.UpdateF2(f2::kMclkPwrmgtCntl, 0x30000, 0);
    Delay(5);
    m_dct.UpdateF2(f2::kMclkPwrmgtCntl, 0x1000000, 0x1000000);
}

// The meaning of the five values depends on direction. For 'W' they are clock, address, command,
// data with WCK, and DBI with EDC; for any other character they are receive data, receive DBI with
// EDC, and the read DLL code, with d4 and d5 checked for a negative value but otherwise unused.
bool CYarrelMcControl::SetDelayCodes(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                                     std::int8_t d5, char direction)
{
    std::int8_t delays[5] = {d1, d2, d3, d4, d5};
    for (const std::int8_t delay : delays) {
        if (delay < 0) {
            return false;
        }
    }
    if (!WaitFor(&CYarrelMcControl::McIdle)) {
        Error() << "CYarrelMcControl::SetDelayCodes() - Error : the memory controller stays busy"
                << std::endl;
        return false;
    }
    if (direction == 'W') {
        // Bit 0 is held at 1 while the delays change and is dropped again only after the clock
        // sync; bits 7:1 are cleared here.
        m_dct.WriteMm(kMcTrainingHold, (m_dct.ReadMm(kMcTrainingHold) & 0xFFFFFF01) | 1);
        m_dct.UpdateF2(f2::kMcSeqTrainWakeupCntl, 0xF000000, 0xF000000);
        // The low byte becomes exactly 0x04 for the update, and 0x0A once it is over, whatever it
        // held before.
        m_dct.WriteF2(f2::kMcSeqCg, (m_dct.ReadF2(f2::kMcSeqCg) & 0xFFFFFF04) | 4);
        if (IsSet(m_dct.ReadF2(f2::kMcIoPadCntl), f2::kMcIoPadCntlGrayCoded)) {
            for (std::int8_t& delay : delays) {
                // 127 has to skip the conversion: it is no 4-bit code, so GrayCode would turn it
                // into 16 and the delay would no longer be left alone. A real code such as 3
                // (binary 0011) becomes 2.
                if (delay != kKeep) {
                    delay =
                        static_cast<std::int8_t>(GrayCode(false, static_cast<std::uint8_t>(delay)));
                }
            }
        }
        WriteDelays(delays);
        // The sync visits the DCTs in turn and returns to the caller's selection, so the register
        // writes after it reach the same DCT as those before it.
        SyncMclkYclk();
        m_dct.WriteMm(kMcTrainingHold, m_dct.ReadMm(kMcTrainingHold) & ~1u);
        m_dct.UpdateF2(f2::kMcSeqTrainWakeupCntl, 0xF000000, 0);
        m_dct.WriteF2(f2::kMcSeqCg, (m_dct.ReadF2(f2::kMcSeqCg) & 0xFFFFFF0A) | 0xA);
    } else {
        ReadDelays(delays);
    }
    Delay(2);
    ApplyOffsetChanges();
    return true;
}

// Expects values already converted for Gray-coded pads and a memory controller that is idle, as
// SetDelayCodes arranges.
void CYarrelMcControl::WriteDelays(const std::int8_t (&delays)[5]) const
{
    const auto strobe = [this](std::int8_t delay, unsigned low) {
        // In mode 0 the register number is 0 too, so this test also keeps the update away from F2
        // register 0.
        if (m_memory.strobeMode != 0) {
            m_dct.UpdateF2(m_memory.strobeModeRegister, 0xFu << low,
                           (static_cast<std::uint32_t>(delay) & 0xF) << low);
        }
    };
    if (delays[0] != kKeep) {
        // Only the low half is replaced, 5 giving 0x0505. The upper half belongs to the command
        // delay, which BroadcastWrite places there when the command word is written.
        BroadcastWrite(kMcIoDebugCkTxphaseD0,
                       (m_dct.ReadIndexed(kMcIoDebugCkTxphaseD0) & 0xFFFF0000) |
                           static_cast<std::uint32_t>(delays[0]) * 0x101,
                       3);
    }
    if (delays[1] != kKeep) {
        BroadcastWrite(kMcIoDebugAddrlTxphaseD0, EveryByte(delays[1]), 3);
    }
    if (delays[2] != kKeep) {
        BroadcastWrite(kMcIoDebugCmdTxphaseD0, EveryByte(delays[2]), 3);
    }
    if (delays[3] != kKeep) {
        BroadcastWrite(kMcIoDebugDqTxphaseD0, EveryByte(delays[3]), 3);
        BroadcastWrite(kMcIoDebugWckTxphaseD0, EveryByte(delays[3]), 3);
        strobe(delays[3], 12);
    }
    if (delays[4] != kKeep) {
        BroadcastWrite(kMcIoDebugDbiTxphaseD0, EveryByte(delays[4]), 3);
        BroadcastWrite(kMcIoDebugEdcTxphaseD0, EveryByte(delays[4]), 3);
        strobe(delays[4], 16);
    }
}

// Writes receive delays, despite its name. The order of the first two matters: the broadcast of
// the data word also covers the DBI words, so the DBI value has to be written after it.
void CYarrelMcControl::ReadDelays(const std::int8_t (&delays)[5]) const
{
    if (delays[0] != kKeep) {
        BroadcastWrite(kMcIoDebugDqRxphaseD0, EveryByte(delays[0]), 3);
    }
    if (delays[1] != kKeep) {
        BroadcastWrite(kMcIoDebugDbiRxphaseD0, EveryByte(delays[1]), 3);
        BroadcastWrite(kMcIoDebugEdcRxphaseD0, EveryByte(delays[1]), 3);
        if (m_memory.strobeMode != 0) {
            m_dct.UpdateF2(m_memory.strobeModeRegister, 0xF00000,
                           (static_cast<std::uint32_t>(delays[1]) & 0xF) << 20);
        }
    }
    const std::int8_t dll = delays[2];
    if (dll == kKeep) {
        return;
    }
    // With the on bit cleared and the off bit set, GetReadDelayCode answers 0 and RestartReadDll
    // does nothing.
    if (dll == kReadDllOffCode) {
        m_dct.WriteIndexed(kMcIoDebugEdcOfscalD0, 0x10101010);
        m_dct.UpdateF2(f2::kMclkPwrmgtCntl, kReadDllOn, 0);
        m_dct.UpdateF2(f2::kDllCntl, kReadDllOff, kReadDllOff);
        return;
    }
    // Any other value undoes the three settings of the off case. From 16 upwards the DLL is
    // switched on but its delay fields keep their content.
    m_dct.WriteIndexed(kMcIoDebugEdcOfscalD0, 0);
    m_dct.UpdateF2(f2::kMclkPwrmgtCntl, kReadDllOn, kReadDllOn);
    m_dct.UpdateF2(f2::kDllCntl, kReadDllOff, 0);
    const std::uint32_t old = m_dct.ReadF2(f2::kMcIoRxcntlDphy0D0);
    // The code runs backwards, 0 giving 7 and 7 giving 0, and is stored twice, in bits 26:24 and
    // 22:20. Bit 28 is set for this range, while the mask of the next range clears it.
    if (dll < 8) {
        const auto code = static_cast<std::uint32_t>(7 - dll);
        BroadcastWrite(f2::kMcIoRxcntlDphy0D0,
                       (old & 0xF88FFFFF) | code << 24 | code << 20 | 0x10000000, 1);
    } else if (dll < 16) {
        const auto code = static_cast<std::uint32_t>(11 - dll);
        BroadcastWrite(f2::kMcIoRxcntlDphy0D0, (old & 0xE88FFFFF) | code << 24 | code << 20, 1);
    }
}

bool CYarrelMcControl::SelectPerfCounterEvent(std::uint32_t mode)
{
    // Bit 31 is set before the select is changed and cleared after it. This mode returns without
    // touching the MM counters.
    if (mode == 9) {
        m_dct.WriteF2(f2::kMcSeqPerfCntl, 0x80000000);
        m_dct.WriteF2(f2::kMcSeqPerfSeqCtl, 0xA291A291);
        m_dct.WriteF2(f2::kMcSeqPerfCntl, 0);
        return true;
    }
    // A mode without an event of its own keeps the event selected and only enables the counters.
    if (mode < std::size(kPerfEvents)) {
        const PerfEvent& event = kPerfEvents[mode];
        m_dct.WriteMm(kMcArbPerfMonCntl1, event.event);
        if (event.filterSet != 0) {
            m_dct.WriteMm(kMcPerfPairSelect,
                          (m_dct.ReadMm(kMcPerfPairSelect) & ~event.filterClear) | event.filterSet);
        }
    }
    m_dct.WriteMm(kMcArbPerfMonitorControl, 0x1FFF000);
    return true;
}

void CYarrelMcControl::SelectPerfDct(std::uint32_t dct) const
{
    // Puts the DCT number in bits 5:4 and a one-hot mask in bits 3:0; DCT 2 gives 0x24.
    m_dct.WriteMm(kMcConfig, (dct & 3) << 4 | ((1u << dct) & 15));
    m_dct.ReadMm(kMcConfig);
    m_dct.SelectDct(3, dct, (1u << dct) & 0x3F);
}

// The record is two halves of 13 dwords: count pairs at 2 * dct with a sum at 12, then pairs at 13
// + 2 * dct with a sum at 25. Mode 1 reads the MM counters and does not write entry 25; any other
// mode reads the sequencer counters. A null record gives false.
bool CYarrelMcControl::ReadPerfCounters(std::uint32_t mode, std::uint32_t* record)
{
    if (record == nullptr) {
        return false;
    }
    record[0] = 0;
    const CMcdSelectionScope callerSelection(m_dct.Selection());
    // Two channels share a DCT, so 4 channels read DCTs 0 and 1; pairs of DCTs that are not
    // visited are not filled.
    for (std::uint32_t dct = 0;
         dct < m_dct.ChannelCount() / 2 && dct < CYarrelDramController::kDcts; ++dct) {
        SelectPerfDct(dct);
        std::uint32_t* const pair = record + 2 * dct;
        std::uint32_t* const second = record + 13 + 2 * dct;
        if (mode == 1) {
            pair[0] = m_dct.ReadMm(kMcArbPerfMonitorCount0);
            pair[1] = m_dct.ReadMm(kMcArbPerfMonitorCount1);
            // Recovers the event from bits 31:16 of its register. 0x1A54 and 0x1950 are the events
            // of modes 4 and 5, the only ones whose counts are summed.
            const std::uint32_t event = (m_dct.ReadMm(kMcArbPerfMonCntl1) >> 16) & 0x3FFC;
            record[12] =
                event == 0x1A54 || event == 0x1950 ? record[12] + pair[0] + pair[1] : kNoSum;
            second[0] = m_dct.ReadMm(kMcPerfPairCount0);
            second[1] = m_dct.ReadMm(kMcPerfPairCount1);
        } else {
            pair[0] = m_dct.ReadF2(f2::kMcSeqPerfSeqCntDI0);
            pair[1] = m_dct.ReadF2(f2::kMcSeqPerfSeqCntDI1);
            record[12] += pair[0] + pair[1];
            second[0] = m_dct.ReadF2(f2::kMcSeqPerfSeqCntBI0);
            second[1] = m_dct.ReadF2(f2::kMcSeqPerfSeqCntBI1);
            record[kRecordDwords - 1] += second[0] + second[1];
        }
    }
    return true;
}
