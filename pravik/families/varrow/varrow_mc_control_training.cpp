// The Varrow memory-controller control's MCLK/YCLK sync, training rerun, receiver calibration,
// transmit and receive phases, replay and error counters, each pair walk with MCD n and MCC n.
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_phase_settings.h"
#include "pravik/families/shared/mc/mcd_selection.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/platform/clock.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// The index into this array is also the column of kEvents and the row of kAcceptedEvents, so the
// three must keep the same order.
constexpr std::uint32_t kEventSelects[] = {kMcPerfEventSelect0, kMcPerfEventSelect0 + 1,
                                           kMcPerfEventSelect0 + 2, kMcPerfEventSelect0 + 3};
// ReadPairEdcCounters relies on this order: the two write counters go to the first part of the
// record, the two read counters to the second.
constexpr std::uint32_t kEdcCounters[] = {kMcSeqWriteEdcD0, kMcSeqWriteEdcD1, kMcSeqReadEdcD0,
                                          kMcSeqReadEdcD1};

constexpr std::uint32_t kFifoPulseMicroseconds = 200;
constexpr std::uint32_t kSyncWaitMicroseconds = 10;
constexpr std::uint32_t kTrainingSettleMicroseconds = 1000;
constexpr std::uint32_t kCalibrationStepMicroseconds = 5;
constexpr std::uint32_t kPhaseSettleMicroseconds = 2;
constexpr std::uint32_t kTrainingWaitMilliseconds = 100;
// The receivers' fixed VREF steps 0 to 11.
constexpr std::int8_t kLastVrefStep = 11;
constexpr std::uint32_t kPatternLoad = 0x80000000;
// The event selects' mode while they count EDC errors.
constexpr std::uint32_t kEdcCountMode = 3;
constexpr std::uint32_t kPattern = 0xA291A291;
// Stored in place of the first total when one of the first two selects isn't counting an accepted
// event.
constexpr std::uint32_t kMismatch = 99999999;

// Record entries: two first-kind counters a pair and their total, then the second kind.
constexpr std::uint32_t kFirstTotal = 12;
// Pair p uses entries 2p and 2p + 1 in the first part and 13 + 2p and 14 + 2p in the second. Pair
// 5 therefore fills 10, 11, 23 and 24, just short of the totals at 12 and 25; the layout has room
// for six pairs, and the caller's record needs 26 entries.
constexpr std::uint32_t kSecondFirst = 13;
constexpr std::uint32_t kSecondTotal = 25;

// The events of the four selects by mode (0 none).
constexpr std::uint8_t kEvents[6][4] = {
    {0x16, 0x14, 0, 0}, {0x1B, 0x19, 0, 0},       {0x15, 0x12, 0, 0},
    {0x1A, 0x17, 0, 0}, {0x16, 0x1B, 0x14, 0x19}, {0x15, 0x1A, 0x12, 0x17},
};

// The two events a select may hold for its counter to count errors.
constexpr std::uint8_t kAcceptedEvents[4][2] = {
    {0x15, 0x16}, {0x1A, 0x1B}, {0x12, 0x14}, {0x17, 0x19}};

}  // namespace

// Points both selection registers at one pair. Each write is followed by a read of the same
// register whose value is dropped, so the read matters only for its effect on the bus. The old
// selection is lost, so callers save it first.
void CVarrowMcControl::SelectPair(std::uint32_t pair) const
{
    m_device->MMRegWrite32(kMcConfig, McConfigOfUnit(pair));
    m_device->MMRegRead32(kMcConfig);
    m_device->MMRegWrite32(kMcTileSelect, TileSelectOfUnit(pair));
    m_device->MMRegRead32(kMcTileSelect);
}

std::uint32_t CVarrowMcControl::McConfigOfUnit(std::uint32_t unit)
{
    // The read select holds the unit's number and the write mask its bit: unit 2 gives select 2
    // and mask 4, so that reads and writes address the same unit.
    return InField(kMcConfigReadSelect, unit) | InField(kMcConfigWriteMask, 1u << unit);
}

std::uint32_t CVarrowMcControl::TileSelectOfUnit(std::uint32_t unit)
{
    return InField(kMcTileSelectReadSelect, unit) | InField(kMcTileSelectWriteMask, 1u << unit);
}

// Works on the pair that is selected at the time, so SelectPair must come first. For GDDR5 without
// a FIFO reset no branch runs and the register is left as it is.
void CVarrowMcControl::SyncPair(bool resetFifo)
{
    if (resetFifo) {
        // Raises bits 9 to 8, holds them for 200 microseconds, then drops them and waits as long
        // again before the sync steps below.
        Modify(kMcSeqFifoCtl, 0, MaskOf(kMcSeqFifoCtlBits9To8));
        Sleep(kFifoPulseMicroseconds);
        Modify(kMcSeqFifoCtl, MaskOf(kMcSeqFifoCtlBits9To8), 0);
        Sleep(kFifoPulseMicroseconds);
    }
    if (!IsGddr5()) {
        // Bits 3 to 2 are set to 1 in a write of their own; the second write clears them and sets
        // bits 7 to 6 to 1 at once. Merging the two would lose the first step.
        Modify(kMcSeqFifoCtl, MaskOf(kMcSeqFifoCtlBits3To2), InField(kMcSeqFifoCtlBits3To2, 1));
        Modify(kMcSeqFifoCtl, MaskOf(kMcSeqFifoCtlBits7To6) | MaskOf(kMcSeqFifoCtlBits3To2),
               InField(kMcSeqFifoCtlBits7To6, 1));
    }
    // Ends the value 1 just written to bits 7 to 6 for other memory types; on GDDR5 the field is
    // cleared only as part of a FIFO reset.
    if (resetFifo || !IsGddr5()) {
        Modify(kMcSeqFifoCtl, MaskOf(kMcSeqFifoCtlBits7To6), 0);
    }
}

bool CVarrowMcControl::SyncMclkYclk()
{
    return SyncPairs(false);
}

bool CVarrowMcControl::ResetFifosAndSyncMclkYclk()
{
    return SyncPairs(true);
}

// A plain sync waits after each pair.
bool CVarrowMcControl::SyncPairs(bool resetFifo)
{
    std::uint32_t pairs = 0;
    // Fails before the selection is saved, so there is nothing to restore on this path.
    if (!GetChannelPairs(&pairs)) {
        return false;
    }
    SaveMcConfig();
    for (std::uint32_t pair = 0; pair < pairs; ++pair) {
        SelectPair(pair);
        SyncPair(resetFifo);
        // With a reset, SyncPair has already slept twice for 200 microseconds on this pair.
        if (!resetFifo) {
            BusyWait(kSyncWaitMicroseconds);
        }
    }
    RestoreMcConfig();
    return true;
}

// Polls the selected pair's done field without sleeping. The status is read before the clock is
// checked, so a pair that is already done succeeds at once; false means more than 100 milliseconds
// passed without it.
bool CVarrowMcControl::WaitForPairTraining() const
{
    const std::uint32_t start = pravik::platform::TickCount();
    while (FieldOf(m_device->MMRegRead32(kMcSeqTrainStatus), kMcSeqTrainStatusDone) == 0) {
        if (pravik::platform::TickCount() - start > kTrainingWaitMilliseconds) {
            return false;
        }
    }
    return true;
}

void CVarrowMcControl::ApplyOffsetChanges()
{
    RerunTraining();
}

// Starts training once, then waits for each pair in turn. A training microcode version of 0 counts
// as success with nothing done, while a failed pair count or a controller that doesn't go idle
// returns false before any register is written.
bool CVarrowMcControl::RerunTraining()
{
    std::uint32_t version = 0;
    GetTrainingUcodeVersion(&version, nullptr);
    if (version == 0) {
        return true;
    }
    std::uint32_t pairs = 0;
    if (!GetChannelPairs(&pairs) || !WaitForMcIdle()) {
        return false;
    }
    m_device->MMRegWrite32(kMcTrainingHold, 1);
    // Sets bits 0 and 2 together; the next line drops bit 2 alone, so bit 2 is pulsed while bit 0
    // stays set.
    Modify(kMcSeqSupCntl, 0, MaskOf(kMcSeqSupCntlBit0) | MaskOf(kMcSeqSupCntlBit2));
    Modify(kMcSeqSupCntl, MaskOf(kMcSeqSupCntlBit2), 0);
    SaveMcConfig();
    bool trained = true;
    // The first pair to time out ends the walk, but the steps after the loop still run: the
    // selection is restored, the hold released and the settling time waited on failure too.
    for (std::uint32_t pair = 0; pair < pairs && trained; ++pair) {
        m_device->MMRegWrite32(kMcConfig, pravik::mc::McConfigOf(pair));
        m_device->MMRegWrite32(kMcTileSelect, pravik::mc::TileSelectOf(pair));
        trained = WaitForPairTraining();
    }
    RestoreMcConfig();
    m_device->MMRegWrite32(kMcTrainingHold, 0);
    BusyWait(kTrainingSettleMicroseconds);
    return trained;
}

void CVarrowMcControl::RestartReadDll()
{
    RestartRxCalibration();
}

// Returns false, with nothing written, when the receiver level reads 0. Otherwise it returns true
// once the start bit is set; it doesn't wait for a result.
bool CVarrowMcControl::RestartRxCalibration()
{
    if (GetRxVrefPercent() == 0) {
        return false;
    }
    // Reads the register's present value and broadcasts it unchanged, which brings its copies into
    // line before the DLL is restarted.
    WriteRegBroadcast(kMcIoRxcntlDphy0D0, m_device->MMRegRead32(kMcIoRxcntlDphy0D0), 1);
    // The restart bit goes up and down with 5 microseconds after each edge, and only then is the
    // start bit set, which this method leaves set.
    Modify(kMcReadDllControl, 0, MaskOf(kMcReadDllControlRestart));
    BusyWait(kCalibrationStepMicroseconds);
    Modify(kMcReadDllControl, MaskOf(kMcReadDllControlRestart), 0);
    BusyWait(kCalibrationStepMicroseconds);
    Modify(kMcReadDllControl, 0, MaskOf(kMcReadDllControlStart));
    return true;
}

// The control as the shared phase settings reach it.
class CVarrowMcControl::PhasePort final : public pravik::mc::CMcPhasePort {
public:
    explicit PhasePort(CVarrowMcControl& control) : m_control(control) {}

    std::uint32_t PhaseRead(std::uint32_t reg) override
    {
        return m_control.m_device->MMRegRead32(reg);
    }
    void PhaseWrite(std::uint32_t reg, std::uint32_t value) override
    {
        m_control.m_device->MMRegWrite32(reg, value);
    }
    std::uint32_t PhaseReadIoDebug(std::uint32_t index) override
    {
        return m_control.IoDebugRead(index);
    }
    void PhaseBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space) override
    {
        m_control.WriteRegBroadcast(reg, value, space);
    }
    // The interface returns nothing here, so a failed sync is not reported to the phase settings.
    void PhaseSync() override { m_control.SyncMclkYclk(); }
    std::uint32_t PhaseReceiverLevel() override { return m_control.GetRxVrefPercent(); }

private:
    CVarrowMcControl& m_control;
};

// Direction 'W' sets the transmit phases from all five codes; any other character sets the receive
// phases from p1 to p3 and ignores p4 and p5. The controller must be idle before anything is
// written.
bool CVarrowMcControl::SetDelayCodes(std::int8_t p1, std::int8_t p2, std::int8_t p3, std::int8_t p4,
                                     std::int8_t p5, char direction)
{
    if (!WaitForMcIdle()) {
        return false;
    }
    PhasePort port(*this);
    const pravik::mc::McPhaseMemory memory = {IsGddr5(), IsMemoryType("DDR3"), m_memory.altMrSelect,
                                              m_memory.altMrReg, kLastVrefStep};
    if (direction == 'W') {
        pravik::mc::SetTransmitPhases(port, memory, p1, p2, p3, p4, p5);
    } else {
        pravik::mc::SetReceivePhases(port, memory, p1, p2, p3);
    }
    // The new phases take effect in steps: the DRAM's DLL is reset, the receiver calibrated again,
    // and training rerun last. Only the training result is returned; a false from
    // RestartRxCalibration is dropped.
    ResetDramDll();
    RestartRxCalibration();
    BusyWait(kPhaseSettleMicroseconds);
    return RerunTraining();
}

bool CVarrowMcControl::SetReplay(std::uint32_t enable)
{
    const std::uint32_t lanes = MaskOf(kMcReplayControlLanes);
    const std::uint32_t firstLane = InField(kMcReplayControlLanes, 1);
    if (enable == 0) {
        Modify(kMcReplayControl0, lanes, 0);
        Modify(kMcReplayControl1, lanes, 0);
        Modify(kMcArbReplay, MaskOf(kMcArbReplayBit0),
               MaskOf(kMcArbReplayBit2) | MaskOf(kMcArbReplayBit5));
        Modify(kMcSeqMisc7, 0, MaskOf(kMcSeqMisc7ReplayOff));
        return true;
    }
    // Enabling only ORs 1 into the lane fields, so lane bits that are already set stay set;
    // disabling clears the whole field.
    Modify(kMcReplayControl0, 0, firstLane);
    Modify(kMcReplayControl1, 0, firstLane);
    Modify(kMcArbReplay, MaskOf(kMcArbReplayBit5),
           MaskOf(kMcArbReplayBit0) | MaskOf(kMcArbReplayBit1));
    Modify(kMcSeqMisc7, MaskOf(kMcSeqMisc7ReplayOff), 0);
    return true;
}

// Mode 9 loads a pattern and returns without touching the event selects. Modes 0 to 5 pick a row
// of kEvents; any other mode leaves the selects unwritten but still sets the start bit.
bool CVarrowMcControl::SelectPerfCounterEvent(std::uint32_t mode)
{
    if (mode == 9) {
        m_device->MMRegWrite32(kMcSeqPerfCounterControl, kPatternLoad);
        m_device->MMRegWrite32(kMcSeqPerfSeqCtl, kPattern);
        m_device->MMRegWrite32(kMcSeqPerfCounterControl, 0);
        return true;
    }
    std::uint32_t selects[4] = {};
    for (unsigned i = 0; i < 4; ++i) {
        selects[i] = (m_device->MMRegRead32(kEventSelects[i]) & ~MaskOf(kMcPerfEventSelect0Busy)) |
                     InField(kMcPerfEventSelect0Mode, kEdcCountMode);
    }
    if (mode < 6) {
        for (unsigned i = 0; i < 4; ++i) {
            // An event of 0 leaves that select as it was, including its mode field. Mode 0 thus
            // programs selects 0 and 1 with 0x16 and 0x14, while mode 4 programs all four.
            if (kEvents[mode][i] != 0) {
                m_device->MMRegWrite32(
                    kEventSelects[i],
                    pravik::mc::WithField(selects[i], kMcPerfEventSelect0Event, kEvents[mode][i]));
            }
        }
    }
    Modify(kMcPerfCounterControl, 0, MaskOf(kMcPerfCounterControlStart));
    return true;
}

bool CVarrowMcControl::ReadPairPerfCounters(std::uint32_t pair, std::uint32_t* record)
{
    // A counter is trusted only if its select isn't busy and holds one of its two accepted events:
    // for counter 0, 0x15 or 0x16.
    const auto accepted = [this](unsigned counter) {
        const std::uint32_t select = m_device->MMRegRead32(kEventSelects[counter]);
        const std::uint32_t event = FieldOf(select, kMcPerfEventSelect0Event);
        return FieldOf(select, kMcPerfEventSelect0Busy) == 0 &&
               (event == kAcceptedEvents[counter][0] || event == kAcceptedEvents[counter][1]);
    };
    const auto read = [this](unsigned counter) {
        // One readout register serves all the counters, so the index must be written before each
        // read.
        Modify(kMcPerfCounterControl, MaskOf(kMcPerfCounterControlIndex), counter);
        return m_device->MMRegRead32(kMcPerfCounterReadout);
    };
    // The first two counters are required: a mismatch replaces the total gathered from earlier
    // pairs with kMismatch and stops the read. The other two are optional and are skipped without
    // an error.
    for (unsigned counter = 0; counter < 2; ++counter) {
        if (!accepted(counter)) {
            record[kFirstTotal] = kMismatch;
            return false;
        }
        record[2 * pair + counter] = read(counter);
    }
    record[kFirstTotal] += record[2 * pair] + record[2 * pair + 1];
    for (unsigned counter = 2; counter < 4; ++counter) {
        if (accepted(counter)) {
            // The counter number is 2 or 3 here, hence the - 2: pair 2, counter 3 lands in entry
            // 13 + 4 + 3 - 2 = 18.
            record[kSecondFirst + 2 * pair + counter - 2] = read(counter);
        }
    }
    record[kSecondTotal] += record[kSecondFirst + 2 * pair] + record[kSecondFirst + 2 * pair + 1];
    return true;
}

void CVarrowMcControl::ReadPairEdcCounters(std::uint32_t pair, std::uint32_t* record)
{
    record[2 * pair] = m_device->MMRegRead32(kEdcCounters[0]);
    record[2 * pair + 1] = m_device->MMRegRead32(kEdcCounters[1]);
    record[kFirstTotal] += record[2 * pair] + record[2 * pair + 1];
    record[kSecondFirst + 2 * pair] = m_device->MMRegRead32(kEdcCounters[2]);
    record[kSecondFirst + 2 * pair + 1] = m_device->MMRegRead32(kEdcCounters[3]);
    record[kSecondTotal] += record[kSecondFirst + 2 * pair] + record[kSecondFirst + 2 * pair + 1];
}

// Mode 1 reads the performance counters; every other mode reads the EDC counters, which need no
// event check. A null record or a failed pair count returns false before the selection changes.
bool CVarrowMcControl::ReadPerfCounters(std::uint32_t mode, std::uint32_t* record)
{
    std::uint32_t pairs = 0;
    if (record == nullptr || !GetChannelPairs(&pairs)) {
        return false;
    }
    record[0] = 0;
    SaveMcConfig();
    for (std::uint32_t pair = 0; pair < pairs; ++pair) {
        m_device->MMRegWrite32(kMcTileSelect, pravik::mc::TileSelectOf(pair));
        m_device->MMRegWrite32(kMcConfig, pravik::mc::McConfigOf(pair));
        if (mode != 1) {
            ReadPairEdcCounters(pair, record);
        } else if (!ReadPairPerfCounters(pair, record)) {
            // Leaves the loop rather than the method, so the selection is still restored. The
            // method then returns true, and the caller learns of the mismatch from kMismatch in
            // entry 12.
            break;
        }
    }
    RestoreMcConfig();
    return true;
}
