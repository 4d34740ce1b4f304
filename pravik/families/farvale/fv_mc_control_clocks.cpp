// The memory controller's MCLK/YCLK synchronisation and internal Vref, and the steps that
// follow a change of the pads' timings and offsets.
#include <cstdio>

#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Runs the clock synchronisation that follows changes to the memory clocks' phases, and checks or
// adapts settings before the shared base class applies them. Both sync routines pulse bits of
// MC_SEQ_FIFO_CTL on one MCD after another, so they depend on the MCD selection registers being
// moved before each round. SetWdly puts the sequencer into a held state that AfterDelayChange ends
// once the clocks are in step again, so the two belong together. GetVrefInt reads back what
// SetVrefInternal programs, using the same level codes.
constexpr std::uint32_t kBroadcastTileSelect = 0x3F;
constexpr std::uint32_t kSyncStepMicroseconds = 1;
constexpr std::uint32_t kBroadcastStepMicroseconds = 20;
constexpr std::uint32_t kSettleMicroseconds = 1000;
// The command number AfterDelayChange passes to MiscFunctions as its last hardware step.
constexpr std::uint32_t kDisplayPulseFunction = 14;
// Delays are 4-bit numbers, which is also the width FromGrayCode is used for.
constexpr std::uint32_t kMaximumDelay = 15;

// The reference levels of the strobe inputs by the level select and enable bit of
// MC_SEQ_IO_RESERVE_D0.
struct StrobeLevel {
    std::uint32_t bits;
    std::uint32_t percent;
};
// The low two bits match the level codes SetVrefInternal writes (0 for 70, 1 for 60, 3 for 50) and
// 0x10 is set in each row, so a strobe reference that is switched off matches no row.
constexpr StrobeLevel kStrobeLevels[] = {{0x10, 70}, {0x11, 60}, {0x13, 50}};
constexpr std::uint32_t kStrobeLevelBits =
    MaskOf(kMcSeqIoReserveD0StrobeVrefLevel) | MaskOf(kMcSeqIoReserveD0StrobeVref);

void StepFifo(CGraphicsDevice* device, std::uint32_t clear, std::uint32_t set)
{
    // The clear comes before the set, so naming one field in both replaces its contents: clearing
    // bits 3:2 and setting 0x04 leaves exactly 1 there, whatever was in the field.
    device->MMRegWrite32(kMcSeqFifoCtl, (device->MMRegRead32(kMcSeqFifoCtl) & ~clear) | set);
}

// The first two steps of bits 7:2 of MC_SEQ_FIFO_CTL for memory other than GDDR5: bits 3:2 to
// 1, then to 0 with bits 7:6 to 1.
void StepFifoFraming(CGraphicsDevice* device)
{
    // Starting with bits 7:2 at zero, the low byte goes to 0x04 here and to 0x40 in the next step.
    // The caller clears bits 7:6 itself as the third step.
    StepFifo(device, MaskOf(kMcSeqFifoCtlBits3To2), InField(kMcSeqFifoCtlBits3To2, 1));
    StepFifo(device, MaskOf(kMcSeqFifoCtlBits7To6) | MaskOf(kMcSeqFifoCtlBits3To2),
             InField(kMcSeqFifoCtlBits7To6, 1));
}

// The number whose 4-bit reflected Gray code is the value.
std::uint32_t FromGrayCode(std::uint32_t code)
{
    std::uint32_t value = code;
    // Each pass folds in the code shifted one place further, so a bit ends as the XOR of itself
    // and the bits above it. For 1101 the value goes 1101, 1011, 1000, 1001, which is 9.
    for (std::uint32_t shift = code >> 1; shift != 0; shift >>= 1) {
        value ^= shift;
    }
    return value;
}

}  // namespace

// Every MCD in turn: bits 9:8 of MC_SEQ_FIFO_CTL pulsed, and for memory other than GDDR5 the
// three steps of bits 7:2.
bool CFVMcControl::SyncMclkYclk()
{
    // The loop points register accesses at one MCD at a time, so the caller's selection is held in
    // this scope object for the length of the function.
    const CMcdSelectionScope callerSelection(m_selection);
    for (std::uint32_t mcd = 0; mcd < pravik::mc::kMcdCount; ++mcd) {
        m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, pravik::mc::McConfigOf(mcd));
        // The value is dropped. The read follows the select write so that the selection has
        // reached the chip before the FIFO register is touched.
        m_pDevice->MMRegRead32(pravik::mc::kMcConfig);
        if (m_selection.HasTileSelect()) {
            m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, pravik::mc::TileSelectOf(mcd));
            m_pDevice->MMRegRead32(pravik::mc::kMcTileSelect);
        }
        StepFifo(m_pDevice, 0, MaskOf(kMcSeqFifoCtlBits9To8));
        // The set bits are held for this delay, and the second delay lets the cleared state settle
        // before the framing steps or the next MCD.
        pravik::toolroot::Environment()->MicroSecondDelay(kSyncStepMicroseconds);
        StepFifo(m_pDevice, MaskOf(kMcSeqFifoCtlBits9To8), 0);
        pravik::toolroot::Environment()->MicroSecondDelay(kSyncStepMicroseconds);
        if (!IsGddr5()) {
            StepFifoFraming(m_pDevice);
            StepFifo(m_pDevice, MaskOf(kMcSeqFifoCtlBits7To6), 0);
        }
    }
    return true;
}

// As SyncMclkYclk, with the tile select written on every chip, bits 7:6 cleared for every
// memory type, and every MCD selected at the end.
bool CFVMcControl::SyncMclkYclkBroadcast()
{
    for (std::uint32_t mcd = 0; mcd < pravik::mc::kMcdCount; ++mcd) {
        m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, pravik::mc::TileSelectOf(mcd));
        m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, pravik::mc::McConfigOf(mcd));
        StepFifo(m_pDevice, 0, MaskOf(kMcSeqFifoCtlBits9To8));
        // Each MCD takes two of these 20 microsecond waits, against two of 1 microsecond in
        // SyncMclkYclk.
        Wait(kBroadcastStepMicroseconds);
        StepFifo(m_pDevice, MaskOf(kMcSeqFifoCtlBits9To8), 0);
        Wait(kBroadcastStepMicroseconds);
        if (!IsGddr5()) {
            StepFifoFraming(m_pDevice);
        }
        StepFifo(m_pDevice, MaskOf(kMcSeqFifoCtlBits7To6), 0);
    }
    // There is no selection scope here, so the caller's own selection is not put back; later
    // register accesses go to every MCD.
    m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, pravik::mc::kAllMcds);
    m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, kBroadcastTileSelect);
    return true;
}

// Reads the D0 registers only, which stand for the others because SetVrefInternal writes the same
// value to each copy. The offsets are the raw field codes, 7 minus the step given to
// SetVrefInternal: step 0 reads back as 7, step 7 as 0.
bool CFVMcControl::GetVrefInt(std::uint32_t* dqPercent, std::uint32_t* dqOffset,
                              std::uint32_t* qsPercent, std::uint32_t* qsOffset)
{
    if (dqPercent == nullptr || dqOffset == nullptr || qsPercent == nullptr ||
        qsOffset == nullptr) {
        return false;
    }
    const std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    // With the internal data reference off, the function fails before any output is written.
    if (!IsSet(receive, kMcIoRxcntlDphy0D0InternalVref)) {
        return false;
    }
    *dqPercent =
        IsSet(m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0), kMcIoTxcntlDphy0D0DataVref50) ? 50 : 70;
    *dqOffset = FieldOf(receive, kMcIoRxcntlDphy0D0DataOffset);
    // Masking leaves only the strobe's level and enable bits, so the other contents of the
    // register cannot spoil the comparison with the table. When no row matches, the result is
    // false although the two data outputs are already filled.
    const std::uint32_t reserve = m_pDevice->MMRegRead32(kMcSeqIoReserveD0) & kStrobeLevelBits;
    for (const StrobeLevel& level : kStrobeLevels) {
        if (level.bits == reserve) {
            *qsPercent = level.percent;
            *qsOffset = FieldOf(receive, kMcIoRxcntlDphy0D0StrobeOffset);
            return true;
        }
    }
    return false;
}

bool CFVMcControl::SetAutocal(std::uint32_t clk, std::uint32_t add, std::uint32_t cmd,
                              std::uint32_t* dq, std::uint32_t* qs)
{
    // The dq value is mandatory on this family; without it nothing is passed on to the shared
    // code.
    return dq != nullptr && CMcFieldControl::SetAutocal(clk, add, cmd, dq, qs);
}

bool CFVMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                           std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                           std::uint32_t* wdq)
{
    // Checked before the first register write, so a rejected delay leaves the hold bit and
    // MC_SEQ_CG as they were.
    if (!pravik::mc::GivenWithin({clk, add, cmd, dq, qs, wck, wdq}, kMaximumDelay)) {
        return false;
    }
    // The hold bit and the low byte of MC_SEQ_CG stay changed after this function;
    // AfterDelayChange clears the one and sets the other to 0x0A.
    m_pDevice->MMRegWrite32(kMcWriteDelayControl, m_pDevice->MMRegRead32(kMcWriteDelayControl) |
                                                      MaskOf(kMcWriteDelayControlReplayHold));
    m_pDevice->MMRegWrite32(kMcSeqCg,
                            WithField(m_pDevice->MMRegRead32(kMcSeqCg), kMcSeqCgLowByte, 0x04));
    // When the pads take Gray-coded phases, each given value is replaced by the number whose Gray
    // code it is, so that the pads' own coding yields the value asked for. The caller's variables
    // are overwritten: a 6 comes back as 4. The wck and wdq values are not converted.
    if (IsSet(m_pDevice->MMRegRead32(kMcIoPadCntl), kMcIoPadCntlGrayPhases)) {
        for (std::uint32_t* phase : {clk, add, cmd, dq, qs}) {
            if (phase != nullptr) {
                *phase = FromGrayCode(*phase);
            }
        }
    }
    return CMcFieldControl::SetWdly(clk, add, cmd, dq, qs, wck, wdq);
}

void CFVMcControl::AfterTimingChange()
{
    // Synchronises the clocks, prints the message and waits twice for 1000 microseconds.
    SettleAfterSync();
}

void CFVMcControl::AfterDelayChange()
{
    // The sync comes first, while the hold from SetWdly is still in force; only then are the
    // sequencer's low byte and the hold bit put back.
    SyncMclkYclkBroadcast();
    m_pDevice->MMRegWrite32(kMcSeqCg,
                            WithField(m_pDevice->MMRegRead32(kMcSeqCg), kMcSeqCgLowByte, 0x0A));
    m_pDevice->MMRegWrite32(kMcWriteDelayControl, m_pDevice->MMRegRead32(kMcWriteDelayControl) &
                                                      ~MaskOf(kMcWriteDelayControlReplayHold));
    Wait(kSettleMicroseconds);
    Wait(kSettleMicroseconds);
    MiscFunctions(kDisplayPulseFunction, nullptr, nullptr);
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
}

void CFVMcControl::AfterOffsetChange()
{
    // New offsets take effect through a training run on the MCDs, not through a clock sync.
    ApplyOffsetChanges();
}
