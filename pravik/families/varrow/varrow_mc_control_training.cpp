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

using pravik::mc::Bits;

namespace {

constexpr std::uint32_t kEventSelects[] = {0x7BC, 0x7BD, 0x7BE, 0x7BF};
constexpr std::uint32_t kCounterControl = 0x7D4;
constexpr std::uint32_t kCounterReadout = 0x7A6;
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
constexpr std::uint32_t kPattern = 0xA291A291;
constexpr std::uint32_t kMismatch = 99999999;

// Record entries: two first-kind counters a pair and their total, then the second kind.
constexpr std::uint32_t kFirstTotal = 12;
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

void CVarrowMcControl::SelectPair(std::uint32_t pair) const
{
    const std::uint32_t mask = 1u << pair;
    m_device->MMRegWrite32(kMcConfig, ((pair & 3) << 4) | (mask & 0xF));
    m_device->MMRegRead32(kMcConfig);
    m_device->MMRegWrite32(kMcTileSelect, ((pair & 7) << 8) | (mask & 0x3F));
    m_device->MMRegRead32(kMcTileSelect);
}

void CVarrowMcControl::SyncPair(bool resetFifo)
{
    if (resetFifo) {
        Modify(kMcSeqFifoCtl, 0, 0x300);
        Sleep(kFifoPulseMicroseconds);
        Modify(kMcSeqFifoCtl, 0x300, 0);
        Sleep(kFifoPulseMicroseconds);
    }
    if (!IsGddr5()) {
        Modify(kMcSeqFifoCtl, 0x8, 0x4);
        Modify(kMcSeqFifoCtl, 0x8C, 0x40);
    }
    if (resetFifo || !IsGddr5()) {
        Modify(kMcSeqFifoCtl, 0xC0, 0);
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
    if (!GetChannelPairs(&pairs)) {
        return false;
    }
    SaveMcConfig();
    for (std::uint32_t pair = 0; pair < pairs; ++pair) {
        SelectPair(pair);
        SyncPair(resetFifo);
        if (!resetFifo) {
            BusyWait(kSyncWaitMicroseconds);
        }
    }
    RestoreMcConfig();
    return true;
}

bool CVarrowMcControl::WaitForPairTraining() const
{
    const std::uint32_t start = pravik::platform::TickCount();
    while (Bits(m_device->MMRegRead32(kMcSeqTrainStatus), 31, 30) == 0) {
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
    Modify(kMcSeqSupCntl, 0, 0x5);
    Modify(kMcSeqSupCntl, 0x4, 0);
    SaveMcConfig();
    bool trained = true;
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

bool CVarrowMcControl::RestartRxCalibration()
{
    if (GetRxVrefPercent() == 0) {
        return false;
    }
    WriteRegBroadcast(kMcIoRxcntlDphy0D0, m_device->MMRegRead32(kMcIoRxcntlDphy0D0), 1);
    Modify(kMcReadDllControl, 0, 0x30000);
    BusyWait(kCalibrationStepMicroseconds);
    Modify(kMcReadDllControl, 0x30000, 0);
    BusyWait(kCalibrationStepMicroseconds);
    Modify(kMcReadDllControl, 0, 1u << 24);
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
    void PhaseSync() override { m_control.SyncMclkYclk(); }
    std::uint32_t PhaseReceiverLevel() override { return m_control.GetRxVrefPercent(); }

private:
    CVarrowMcControl& m_control;
};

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
    ResetDramDll();
    RestartRxCalibration();
    BusyWait(kPhaseSettleMicroseconds);
    return RerunTraining();
}

bool CVarrowMcControl::SetReplay(std::uint32_t enable)
{
    if (enable == 0) {
        Modify(kMcReplayControl0, 0xC0000, 0);
        Modify(kMcReplayControl1, 0xC0000, 0);
        Modify(kMcArbReplay, 0x1, 0x24);
        Modify(kMcSeqMisc7, 0, 1u << 26);
        return true;
    }
    Modify(kMcReplayControl0, 0, 0x40000);
    Modify(kMcReplayControl1, 0, 0x40000);
    Modify(kMcArbReplay, 0x20, 0x3);
    Modify(kMcSeqMisc7, 1u << 26, 0);
    return true;
}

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
        selects[i] = (m_device->MMRegRead32(kEventSelects[i]) & ~0x0F000000u) | 0x30000000;
    }
    if (mode < 6) {
        for (unsigned i = 0; i < 4; ++i) {
            if (kEvents[mode][i] != 0) {
                m_device->MMRegWrite32(kEventSelects[i], (selects[i] & ~0xFFu) | kEvents[mode][i]);
            }
        }
    }
    Modify(kCounterControl, 0, 1u << 24);
    return true;
}

bool CVarrowMcControl::ReadPairPerfCounters(std::uint32_t pair, std::uint32_t* record)
{
    const auto accepted = [this](unsigned counter) {
        const std::uint32_t select = m_device->MMRegRead32(kEventSelects[counter]);
        const std::uint32_t event = Bits(select, 7, 0);
        return Bits(select, 27, 24) == 0 &&
               (event == kAcceptedEvents[counter][0] || event == kAcceptedEvents[counter][1]);
    };
    const auto read = [this](unsigned counter) {
        Modify(kCounterControl, 0xF, counter);
        return m_device->MMRegRead32(kCounterReadout);
    };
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
            break;
        }
    }
    RestoreMcConfig();
    return true;
}
