#include "pravik/families/shared/mc/mc_phase_settings.h"

#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_gddr5_tools.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {

namespace {

// IO-debug words.

constexpr std::uint8_t kRegisterSpace = 1;
constexpr std::uint8_t kIoDebugSpace = 3;
constexpr std::uint32_t kEveryByte = 0x01010101;
constexpr std::uint32_t kCalibratedPattern = 0x10101010;
constexpr std::uint32_t kTransmitCommands = 0x0F000000;
constexpr std::uint32_t kRxLevelFields = 0x17700000;
constexpr std::int8_t kFirstLowRangeStep = 8;

std::uint32_t Spread(std::int8_t value)
{
    return static_cast<std::uint8_t>(value) * kEveryByte;
}

void Modify(CMcPhasePort& port, std::uint32_t reg, std::uint32_t clear, std::uint32_t set)
{
    port.PhaseWrite(reg, (port.PhaseRead(reg) & ~clear) | set);
}

void SetStrobeField(CMcPhasePort& port, const McPhaseMemory& memory, unsigned low,
                    std::int8_t value)
{
    if (memory.strobeMode != 0) {
        Modify(port, memory.strobeReg, 0xFu << low,
               (static_cast<std::uint32_t>(value) & 0xF) << low);
    }
}

void SetVrefStep(CMcPhasePort& port, const McPhaseMemory& memory, std::int8_t step)
{
    const bool calibrated = step == kCalibratedVrefStep;
    const std::uint32_t pattern = calibrated ? kCalibratedPattern : 0;
    port.PhaseBroadcast(kMcIoDebugEdcOfscalD0, pattern, kIoDebugSpace);
    if (memory.ddr3) {
        port.PhaseBroadcast(kMcIoDebugDdr3OfscalD0, pattern, kIoDebugSpace);
    }
    Modify(port, kMcReadDllControl, 0x300, calibrated ? 0 : 0x300);
    Modify(port, kMcReadDllOff, 0x3000000, calibrated ? 0x3000000 : 0);
    if (calibrated || step < 0 || step > memory.lastVrefStep) {
        return;
    }
    const bool high = step < kFirstLowRangeStep;
    const auto level = static_cast<std::uint32_t>(high ? 7 - step : 11 - step);
    const std::uint32_t rx = port.PhaseRead(kMcIoRxcntlDphy0D0) & ~kRxLevelFields;
    port.PhaseBroadcast(kMcIoRxcntlDphy0D0, rx | level << 24 | level << 20 | (high ? 1u << 28 : 0),
                        kRegisterSpace);
}

}  // namespace

void SetTransmitPhases(CMcPhasePort& port, const McPhaseMemory& memory, std::int8_t clock,
                       std::int8_t address, std::int8_t command, std::int8_t data, std::int8_t dbi)
{
    Modify(port, kMcTrainingHold, 0xFE, 0x1);
    Modify(port, kMcSeqTrainStatus, 0, kTransmitCommands);
    Modify(port, kMcSeqCg, 0xFF, 0x04);
    std::int8_t phases[] = {clock, address, command, data, dbi};
    if (Bits(port.PhaseRead(kMcIoPadCntl), 16, 16) != 0) {
        for (std::int8_t& phase : phases) {
            phase = phase == kPhaseUnchanged
                        ? phase
                        : ConvertGrayCode(false, static_cast<std::uint8_t>(phase));
        }
    }
    if (phases[0] != kPhaseUnchanged) {
        const std::uint32_t ck = port.PhaseReadIoDebug(kMcIoDebugCkTxphaseD0) & 0xFFFF0000;
        port.PhaseBroadcast(kMcIoDebugCkTxphaseD0,
                            ck | static_cast<std::uint8_t>(phases[0]) * 0x101u, kIoDebugSpace);
    }
    if (phases[1] != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugAddrlTxphaseD0, Spread(phases[1]), kIoDebugSpace);
    }
    if (phases[2] != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugCmdTxphaseD0, Spread(phases[2]), kIoDebugSpace);
    }
    if (phases[3] != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugDqTxphaseD0, Spread(phases[3]), kIoDebugSpace);
        port.PhaseBroadcast(kMcIoDebugWckTxphaseD0, Spread(phases[3]), kIoDebugSpace);
        SetStrobeField(port, memory, 12, phases[3]);
    }
    if (phases[4] != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugDbiTxphaseD0, Spread(phases[4]), kIoDebugSpace);
        port.PhaseBroadcast(kMcIoDebugEdcTxphaseD0, Spread(phases[4]), kIoDebugSpace);
        SetStrobeField(port, memory, 16, phases[4]);
    }
    port.PhaseSync();
    Modify(port, kMcTrainingHold, 0x1, 0);
    Modify(port, kMcSeqTrainStatus, kTransmitCommands, 0);
    Modify(port, kMcSeqCg, 0xFF, 0x0A);
}

void SetReceivePhases(CMcPhasePort& port, const McPhaseMemory& memory, std::int8_t data,
                      std::int8_t dbi, std::int8_t vrefStep)
{
    if (data != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugDqRxphaseD0, Spread(data), kIoDebugSpace);
    }
    if (dbi != kPhaseUnchanged) {
        port.PhaseBroadcast(kMcIoDebugDbiRxphaseD0, Spread(dbi), kIoDebugSpace);
        port.PhaseBroadcast(kMcIoDebugEdcRxphaseD0, Spread(dbi), kIoDebugSpace);
        const std::uint32_t nibble = static_cast<std::uint32_t>(dbi) & 0xF;
        if (memory.strobeMode != 0) {
            Modify(port, memory.strobeReg, 0xF00000, nibble << 20);
        } else if (!memory.gddr5) {
            const bool fixedLevel = vrefStep == kPhaseUnchanged ? port.PhaseReceiverLevel() != 0
                                                                : vrefStep != kCalibratedVrefStep;
            const unsigned low = fixedLevel ? 16 : 8;
            Modify(port, kMcSeqMisc5, 0xFu << low, nibble << low);
        }
    }
    if (vrefStep != kPhaseUnchanged) {
        SetVrefStep(port, memory, vrefStep);
    }
}

}  // namespace pravik::mc
