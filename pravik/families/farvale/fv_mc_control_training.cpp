// The memory controller's training, delay and reference tools: display fetch, the sequencer's
// training, the DRAM DLL reset, the fixed read training, the memory power state, the phase
// delays, the signed offsets, the internal and DRAM Vref, and the mirrored register writes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Changes the memory interface's phases, offsets and reference voltages and then brings the
// controller back into a working state. SetDelayCodes shows the full path: wait for idle, write
// the phases, restart the memory and read DLLs, and retrain the MCDs last, so that training sees
// the new settings. Most writes go to a D0 register and are repeated to its copies, either by
// WriteMirrored with its tables or by the receive and transmit control helpers; later reads look
// at D0 alone, so the copies must stay equal. Whether read training is fixed or automatic is not
// stored but worked out from the hardware by GetReadDelayCode.
constexpr std::uint32_t kSmcControl = 0x82;
constexpr std::uint32_t kDpmLevel = 0x19B;
constexpr std::uint32_t kPowerStatus = 0x18F;
constexpr std::uint32_t kDisplayControls[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};
constexpr std::uint32_t kDisplayRequests[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayLocks[] = {0xF8, 0xF9, 0xFA, 0xFB};

// The two spaces WriteMirrored accepts; with another number it writes nothing.
constexpr std::uint8_t kRegisterSpace = 1;
constexpr std::uint8_t kIoDebugSpace = 3;

// Marks a delay that the caller wants left alone. It lies outside the 4-bit range, so it has to be
// tested before a value is masked or converted.
constexpr std::int8_t kUnchanged = 0x7F;
// Has a meaning only as the third receive delay, where it asks for automatic read training instead
// of a fixed phase.
constexpr std::int8_t kAutomaticTraining = 0x3F;
// The limit counts register reads, not time, so the longest wait depends on how long a read takes.
constexpr std::uint32_t kTrainingWaitReads = 100000;
constexpr std::uint32_t kTrainingSettleMicroseconds = 1000;
constexpr std::uint32_t kDllMicroseconds = 5;
constexpr std::uint32_t kRetrainMicroseconds = 2;
// The code GetMemoryModuleCode gives in place of a packed state when bit 0 of the SMC control
// register is clear.
constexpr std::uint32_t kSmcStopped = 0x7F;
// The strobe reference has two enable bits, which SetVrefInternal sets and clears together.
constexpr std::uint32_t kStrobeVrefOn =
    MaskOf(kMcSeqIoReserveD0StrobeVref) | MaskOf(kMcSeqIoReserveD0StrobeVref2);

void Delay(std::uint32_t microseconds)
{
    pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
}

std::uint32_t EveryByte(std::int8_t delay)
{
    // The multiplication copies the byte into all four lanes: 5 becomes 0x05050505. This holds for
    // delays from 0 to 127; a negative one is sign-extended first and the lanes come out unequal.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(delay)) * 0x01010101u;
}

// The low four bits of a delay into a field of reg.
void WritePhaseNibble(CGraphicsDevice* device, std::uint32_t reg, RegField field, std::int8_t delay)
{
    device->MMRegWrite32(
        reg, WithField(device->MMRegRead32(reg), field, static_cast<std::uint32_t>(delay) & 0xF));
}

// The number whose 4-bit reflected Gray code is the delay.
std::int8_t FromGray(std::int8_t delay)
{
    // The mask keeps the sign bits of a negative value out of the folding. For 6, or 0110, the
    // steps give 0101 and then 0100, which is 4.
    auto value = static_cast<std::uint32_t>(delay) & 0xF;
    for (std::uint32_t shift = value >> 1; shift != 0; shift >>= 1) {
        value ^= shift;
    }
    return static_cast<std::int8_t>(value);
}

// A sign-and-magnitude offset field of a register (or IO-debug word): its magnitude, its sign
// (set: not negative), the bits set with it, and whether the odd channel's word is taken first.
struct SignedField {
    RegField magnitude;
    // Chooses between the IO-debug access and a plain register access, both for reading the word
    // and for writing it back.
    bool ioDebug;
    RegField positive;
    // Extra bits written with each change of the offset, here the valid flags of the two DBI
    // entries; zero where none are needed.
    std::uint32_t set;
    // Makes SetOffset first set the bit in the offsets word that gives the odd words their own
    // values.
    bool oddWordsOn;
};
// The position is part of the interface: SetOffset takes the field number less one as the index,
// so 1 is the first row and 6 the last. New rows belong at the end.
constexpr SignedField kSignedFields[] = {
    {kMcIoDebugOffsetsTx, true, kMcIoDebugOffsetsTxSign, 0, false},
    {SameFieldOf(kMcIoDebugOddOffsets, kMcIoDebugOffsetsTx), true,
     SameFieldOf(kMcIoDebugOddOffsets, kMcIoDebugOffsetsTxSign), 0, true},
    {kMcIoPadCntlD1EvenTxDbi, false, kMcIoPadCntlD1EvenTxDbiSign,
     MaskOf(kMcIoPadCntlD1EvenTxDbiValid), false},
    {kMcIoDebugOffsetsRx, true, kMcIoDebugOffsetsRxSign, 0, false},
    {SameFieldOf(kMcIoDebugOddOffsets, kMcIoDebugOffsetsRx), true,
     SameFieldOf(kMcIoDebugOddOffsets, kMcIoDebugOffsetsRxSign), 0, true},
    {kMcIoPadCntlRxDbi, false, kMcIoPadCntlRxDbiSign, MaskOf(kMcIoPadCntlRxDbiValid), false},
};

}  // namespace

// Going into the hold, the arbiter's client bit is set first; coming out, it is cleared last,
// after the controls and requests are back. The steps in between are therefore not simply the same
// list with other values.
void CFVMcControl::SetDisplayHold(std::uint32_t enable)
{
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (enable != 0) {
        change(kMcArbDisplayClient, 0, 1);
        for (const std::uint32_t reg : kDisplayRequests) {
            change(reg, 0, 1);
        }
        // Bit 0 of these registers is cleared in both directions, so that none of them is left set
        // when the controls change or the hold ends.
        for (const std::uint32_t reg : kDisplayLocks) {
            change(reg, 1, 0);
        }
        // Bits 0 and 24 change places in one write: entering sets bit 0 and clears bit 24, and
        // leaving does the opposite.
        for (const std::uint32_t reg : kDisplayControls) {
            change(reg, 1u << 24, 1);
        }
        return;
    }
    for (const std::uint32_t reg : kDisplayControls) {
        change(reg, 1, 1u << 24);
    }
    for (const std::uint32_t reg : kDisplayRequests) {
        change(reg, 1, 0);
    }
    for (const std::uint32_t reg : kDisplayLocks) {
        change(reg, 1, 0);
    }
    change(kMcArbDisplayClient, 1, 0);
}

// Nothing without sequencer microcode; each MCD pair's training end is waited for.
void CFVMcControl::ApplyOffsetChanges()
{
    // A version field of zero counts as no microcode. The idle wait runs only if the version test
    // passes, and if it fails the function leaves without having written anything.
    if (!IsSet(ReadIoDebug(kMcIoDebugUcodeVersion), kMcIoDebugUcodeVersionNumber) ||
        !WaitForMcIdle("RunTraining")) {
        return;
    }
    // The hold covers the whole run and is released only after the last MCD has finished or used
    // up its reads.
    m_pDevice->MMRegWrite32(kMcTrainingHold, 1);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, m_pDevice->MMRegRead32(kMcSeqSupCntl) |
                                               MaskOf(kMcSeqSupCntlBit0) |
                                               MaskOf(kMcSeqSupCntlBit2));
    // Bit 2 is only pulsed, set by the write before and cleared here, while bit 0 stays set.
    m_pDevice->MMRegWrite32(kMcSeqSupCntl,
                            m_pDevice->MMRegRead32(kMcSeqSupCntl) & ~MaskOf(kMcSeqSupCntlBit2));
    RunTrainingOnEveryMcd();
    m_pDevice->MMRegWrite32(kMcTrainingHold, 0);
    // Gives the memory time to settle before the caller goes on.
    Delay(kTrainingSettleMicroseconds);
}

void CFVMcControl::RunTrainingOnEveryMcd()
{
    const CMcdSelectionScope callerSelection(m_selection);
    // An MCD serves two channels, so a count of 8 visits MCDs 0 to 3.
    for (std::uint32_t mcd = 0; mcd < GetChannelCount() / 2; ++mcd) {
        m_pDevice->MMRegWrite32(pravik::mc::kMcConfig, pravik::mc::McConfigOf(mcd));
        m_pDevice->MMRegWrite32(pravik::mc::kMcTileSelect, pravik::mc::TileSelectOf(mcd));
        std::uint32_t reads = 0;
        // The counter goes up only after a read without the done bit. A finish seen on the very
        // last permitted read leaves it at 99999, so reaching 100000 means that every read failed.
        while (!IsSet(m_pDevice->MMRegRead32(kMcSeqTrainStatus), kMcSeqTrainStatusDone) &&
               ++reads < kTrainingWaitReads) {
        }
        // A timeout is reported but does not stop the loop; the remaining MCDs are still waited
        // for and the caller is not told.
        if (reads == kTrainingWaitReads) {
            Error() << "CFVMcControl::RunTraining() - MCD " << mcd << " did not finish training"
                    << std::endl;
        }
    }
}

void CFVMcControl::ResetMemoryDll()
{
    // The reset goes through mode register 0 of DDR-type memory, so GDDR5 is left alone.
    if (IsGddr5()) {
        return;
    }
    ResetDdrMemoryDll(m_memory.modeRegister0, [] { Delay(kDllMicroseconds); });
}

void CFVMcControl::RestartReadDll()
{
    // Zero stands for automatic training, which needs no restart here. A fixed phase of 0 gives
    // the same code and also returns at this point.
    if (GetReadDelayCode() == 0) {
        return;
    }
    // Writes the D0 value over all the data PHYs, so they share one phase before the DLL is
    // restarted.
    WriteReceiveControls(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0));
    const auto change = [this](std::uint32_t clear, std::uint32_t set) {
        const std::uint32_t value = m_pDevice->MMRegRead32(kMclkPwrmgtCntl);
        m_pDevice->MMRegWrite32(kMclkPwrmgtCntl, (value & ~clear) | set);
    };
    // Bits 23:16 are raised and dropped again with 5 microseconds after each change, and bit 6 is
    // set only once the second wait is over. The register is read anew for each step, so its other
    // bits are kept.
    change(0, MaskOf(kMclkPwrmgtCntlBits23To16));
    Delay(kDllMicroseconds);
    change(MaskOf(kMclkPwrmgtCntlBits23To16), 0);
    Delay(kDllMicroseconds);
    change(0, MaskOf(kMclkPwrmgtCntlBit6));
}

// Packs three readings into one number: the level in bits 3:0, the power status in bit 4 and the
// memory state from bit 5 up. Level 3 with power 1 and memory state 2 gives 0x53. The result is
// false only for a null pointer.
bool CFVMcControl::GetMemoryModuleCode(std::uint32_t* state)
{
    if (state == nullptr) {
        return false;
    }
    // While this bit is clear, the stopped code is returned and the other status registers are not
    // read.
    if (Bits(m_pDevice->MMRegRead32(kSmcControl), 0, 0) == 0) {
        *state = kSmcStopped;
        return true;
    }
    const std::uint32_t memoryState =
        FieldOf(m_pDevice->MMRegRead32(kMcTimingSet), kMcTimingSetPrimary);
    const std::uint32_t level = Bits(m_pDevice->MMRegRead32(kDpmLevel), 7, 4);
    const std::uint32_t power = Bits(m_pDevice->MMRegRead32(kPowerStatus), 0, 0);
    *state = level | (power << 4) | (memoryState << 5);
    return true;
}

// 0 while the read training is automatic.
std::int8_t CFVMcControl::GetReadDelayCode()
{
    // These are the three settings SetReadTraining writes for a fixed phase: mode field zero, bits
    // 15:8 set and bits 31:24 clear. If one of them differs, the training counts as automatic. A
    // change to that function has to be matched here.
    if (IsSet(ReadIoDebug(kMcIoDebugEdcOfscalD0), kMcIoDebugEdcOfscalD0Mode) ||
        !IsSet(m_pDevice->MMRegRead32(kMclkPwrmgtCntl), kMclkPwrmgtCntlBits15To8) ||
        IsSet(m_pDevice->MMRegRead32(kMclkPowerManagement2), kMclkPowerManagement2Bits31To24)) {
        return 0;
    }
    return static_cast<std::int8_t>(
        FieldOf(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0), kMcIoRxcntlDphy0D0EdcPhase));
}

// Only a capital W selects the transmit phases; any other mode sets the receive phases, where d3
// chooses the read training and d4 and d5 are ignored. The result is true in every case, also when
// the controller did not go idle.
bool CFVMcControl::SetDelayCodes(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                                 std::int8_t d5, char mode)
{
    WaitForMcIdle("SetPhaseDelays");
    if (mode == 'W') {
        SetTransmitPhases(d1, d2, d3, d4, d5);
    } else {
        SetReceivePhases(d1, d2, d3);
    }
    // The DLLs are restarted after the phases are written and before training, because training
    // has to measure the interface in its final state.
    ResetMemoryDll();
    RestartReadDll();
    Delay(kRetrainMicroseconds);
    ApplyOffsetChanges();
    return true;
}

void CFVMcControl::SetTransmitPhases(std::int8_t d1, std::int8_t d2, std::int8_t d3, std::int8_t d4,
                                     std::int8_t d5)
{
    // The second argument names the bits to keep, not those to clear as in the similar helpers of
    // this class.
    const auto change = [this](std::uint32_t reg, std::uint32_t keep, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & keep) | set);
    };
    // Keeps bit 0 and the bits from 8 up, clears bits 7:1 and then sets bit 0. From here until the
    // last three writes, training and replay are held while the phases move.
    change(kMcTrainingHold, 0xFFFFFF01, 1);
    change(kMcSeqTrainStatus, 0xFFFFFFFF, MaskOf(kMcSeqTrainStatusReplayHold));
    change(kMcSeqCg, ~MaskOf(kMcSeqCgLowByte), 4);
    // With Gray-coded pads, each delay is turned into the number whose Gray code it is. The
    // unchanged mark must be passed over: its low four bits would otherwise turn into 10, a real
    // delay.
    if (IsSet(m_pDevice->MMRegRead32(kMcIoPadCntl), kMcIoPadCntlGrayPhases)) {
        for (std::int8_t* delay : {&d1, &d2, &d3, &d4, &d5}) {
            *delay = *delay == kUnchanged ? kUnchanged : FromGray(*delay);
        }
    }
    const bool strobeMode = m_memory.vrefMiscSelect != 0;
    const auto vrefMisc = [this](RegField field, std::int8_t delay) {
        WritePhaseNibble(m_pDevice, m_memory.vrefMiscRegister, field, delay);
    };
    if (d1 != kUnchanged) {
        // Only the low half carries the phase, once in each byte: 5 gives 0x0505. The high half is
        // taken from D0 and written to D1 as well, so both words end up the same.
        const std::uint32_t clock = (ReadIoDebug(kMcIoDebugCkTxphaseD0) & 0xFFFF0000) |
                                    (static_cast<std::uint32_t>(d1) * 0x101);
        WriteIoDebug(kMcIoDebugCkTxphaseD0, clock);
        WriteIoDebug(kMcIoDebugCkTxphaseD0 + kMcIoDebugD1, clock);
    }
    if (d2 != kUnchanged) {
        WriteMirrored(kMcIoDebugAddrlTxphaseD0, EveryByte(d2), kIoDebugSpace);
    }
    if (d3 != kUnchanged) {
        WriteMirrored(kMcIoDebugCmdTxphaseD0, EveryByte(d3), kIoDebugSpace);
    }
    if (d4 != kUnchanged) {
        WriteMirrored(kMcIoDebugDqTxphaseD0, EveryByte(d4), kIoDebugSpace);
        // The write clock moves with the data, so d4 sets both phases and the distance between
        // them stays fixed.
        WriteMirrored(kMcIoDebugWckTxphaseD0, EveryByte(d4), kIoDebugSpace);
        if (strobeMode) {
            vrefMisc(kMcSeqMisc5TxDataPhase, d4);
        }
    }
    if (d5 != kUnchanged) {
        // The D1 words are named here one by one, so that DBI and EDC get the same phase in both
        // halves.
        for (const std::uint32_t word :
             {kMcIoDebugDbiTxphaseD0, kMcIoDebugDbiTxphaseD0 + kMcIoDebugD1, kMcIoDebugEdcTxphaseD0,
              kMcIoDebugEdcTxphaseD0 + kMcIoDebugD1}) {
            WriteIoDebug(word, EveryByte(d5));
        }
        if (strobeMode) {
            vrefMisc(kMcSeqMisc5TxEdcPhase, d5);
        }
    }
    // The clocks are synchronised with the new phases while the hold is still on; the hold bits
    // are dropped and the low byte set to 0x0A only afterwards.
    SyncMclkYclk();
    change(kMcTrainingHold, ~1u, 0);
    change(kMcSeqTrainStatus, ~MaskOf(kMcSeqTrainStatusReplayHold), 0);
    change(kMcSeqCg, ~MaskOf(kMcSeqCgLowByte), 0xA);
}

void CFVMcControl::SetReceivePhases(std::int8_t d1, std::int8_t d2, std::int8_t d3)
{
    if (d1 != kUnchanged) {
        WriteMirrored(kMcIoDebugDqRxphaseD0, EveryByte(d1), kIoDebugSpace);
    }
    if (d2 != kUnchanged) {
        for (const std::uint32_t word :
             {kMcIoDebugDbiRxphaseD0, kMcIoDebugDbiRxphaseD0 + kMcIoDebugD1, kMcIoDebugEdcRxphaseD0,
              kMcIoDebugEdcRxphaseD0 + kMcIoDebugD1}) {
            WriteIoDebug(word, EveryByte(d2));
        }
        // The strobe phase has a second home that depends on the memory: the register named by the
        // memory identity if there is one, otherwise, except on GDDR5, one of two fields of
        // MC_SEQ_MISC5.
        if (m_memory.vrefMiscSelect != 0) {
            WritePhaseNibble(m_pDevice, m_memory.vrefMiscRegister, kMcSeqMisc5RxStrobePhase, d2);
        } else if (!IsGddr5()) {
            // The field depends on the training mode that will be in force after this call: the
            // one asked for in d3 or, if d3 is unchanged, the one the hardware is in now. It has
            // to be found before SetReadTraining alters those bits.
            const bool automatic =
                d3 == kAutomaticTraining || (d3 == kUnchanged && GetReadDelayCode() == 0);
            WritePhaseNibble(
                m_pDevice, kMcSeqMisc5,
                automatic ? kMcSeqMisc5AutoRxStrobePhase : kMcSeqMisc5FixedRxStrobePhase, d2);
            if (d3 == kUnchanged) {
                return;
            }
        }
    }
    SetReadTraining(d3);
}

void CFVMcControl::SetReadTraining(std::int8_t d3)
{
    if (d3 == kUnchanged) {
        return;
    }
    // DDR3 has a further IO-debug word that must follow the mode; other memory types skip it.
    const bool ddr3 = std::strcmp(m_memory.memoryTypeName, "DDR3") == 0;
    const auto change = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (d3 == kAutomaticTraining) {
        WriteMirrored(kMcIoDebugEdcOfscalD0, 0x10101010, kIoDebugSpace);
        if (ddr3) {
            WriteMirrored(kMcIoDebugDdr3OfscalD0, 0x10101010, kIoDebugSpace);
        }
        // Automatic mode clears bits 15:8 here and sets bits 31:24 of the second register; the
        // fixed mode below does the reverse. GetReadDelayCode tells the modes apart by these same
        // bits, so both registers have to change together.
        change(kMclkPwrmgtCntl, MaskOf(kMclkPwrmgtCntlBits15To8), 0);
        change(kMclkPowerManagement2, 0, MaskOf(kMclkPowerManagement2Bits31To24));
        return;
    }
    WriteIoDebug(kMcIoDebugEdcOfscalD0, 0);
    WriteIoDebug(kMcIoDebugEdcOfscalD0 + kMcIoDebugD1, 0);
    if (ddr3) {
        WriteIoDebug(kMcIoDebugDdr3OfscalD0, 0);
        WriteIoDebug(kMcIoDebugDdr3OfscalD0 + kMcIoDebugD1, 0);
    }
    change(kMclkPwrmgtCntl, 0, MaskOf(kMclkPwrmgtCntlBits15To8));
    change(kMclkPowerManagement2, MaskOf(kMclkPowerManagement2Bits31To24), 0);
    // A value outside 0 to 15 still switches to fixed training but keeps the phase already in the
    // register: 20 changes the mode only.
    if (d3 >= 0 && d3 < 16) {
        const auto value = static_cast<std::uint32_t>(d3);
        std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
        // The phase is stored in two fields of the register, which must agree.
        receive = WithField(WithField(receive, kMcIoRxcntlDphy0D0EdcPhase, value),
                            kMcIoRxcntlDphy0D0EdcPhaseHigh, value);
        WriteReceiveControls(receive);
    }
}

// The value to 0xA4C, then to every data-PHY receive control register.
void CFVMcControl::WriteReceiveControls(std::uint32_t value)
{
    // D0 is listed twice on purpose of the sequence, so it is written two times before the rest.
    // Callers build the value from D0, so any difference the other PHYs had is lost.
    for (const std::uint32_t reg : {kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D0, kMcIoRxcntlDphy0D1,
                                    kMcIoRxcntlDphy1D0, kMcIoRxcntlDphy1D1}) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

void CFVMcControl::WriteTransmitControls(std::uint32_t value)
{
    // The same order as for the receive controls, again with D0 written twice.
    for (const std::uint32_t reg : {kMcIoTxcntlDphy0D0, kMcIoTxcntlDphy0D0, kMcIoTxcntlDphy0D1,
                                    kMcIoTxcntlDphy1D0, kMcIoTxcntlDphy1D1}) {
        m_pDevice->MMRegWrite32(reg, value);
    }
}

bool CFVMcControl::SetOffset(std::int32_t value, std::uint8_t field)
{
    // An unknown field number is accepted and ignored: the result is still true and nothing is
    // written.
    if (field < 1 || field > std::size(kSignedFields)) {
        return true;
    }
    const SignedField& f = kSignedFields[field - 1];
    if (f.oddWordsOn) {
        // The odd words count only once this bit is set, so it is switched on before the odd
        // offset itself is written.
        WriteIoDebug(kMcIoDebugOffsets,
                     ReadIoDebug(kMcIoDebugOffsets) | MaskOf(kMcIoDebugOffsetsOwn));
    }
    const auto magnitude = static_cast<std::uint32_t>(std::abs(value));
    const std::uint32_t address = f.magnitude.reg;
    const auto read = [&] {
        return f.ioDebug ? ReadIoDebug(address) : m_pDevice->MMRegRead32(address);
    };
    std::uint32_t word = WithField(read(), f.magnitude, magnitude);
    // The sign bit means not negative: -3 is stored as magnitude 3 with the bit clear, 3 with it
    // set, and 0 also has it set.
    word = WithField(word, f.positive, value >= 0 ? 1 : 0) | f.set;
    if (f.ioDebug) {
        WriteIoDebug(address, word);
    } else {
        m_pDevice->MMRegWrite32(address, word);
    }
    return true;
}

// A nonzero strobe argument selects the strobe reference, otherwise the data reference is set. A
// percent of 0 switches the chosen one off and ignores the step. The level and offset are written
// only after the reference is on.
bool CFVMcControl::SetVrefInternal(std::uint8_t strobe, std::uint8_t percent, std::int32_t step)
{
    // The hardware code runs against the step: step 0 gives 7, step 7 gives 0 and step -8 gives
    // 15. Beyond -8 to 7 the mask wraps the code round, so step 8 also gives 15.
    const auto offset = static_cast<std::uint32_t>(7 - step) & 0xF;
    const auto reserve = [this](std::uint32_t value) {
        m_pDevice->MMRegWrite32(kMcSeqIoReserveD0, value);
        m_pDevice->MMRegWrite32(kMcSeqIoReserveD1, value);
    };
    if (strobe != 0) {
        const std::uint32_t x = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
        if (percent == 0) {
            reserve(x & ~kStrobeVrefOn);
            return true;
        }
        reserve(x | kStrobeVrefOn);
        // Read again after the enable bits were written, so that the level is put into a value
        // that already contains them.
        const std::uint32_t v = m_pDevice->MMRegRead32(kMcSeqIoReserveD0);
        // Another percentage leaves the level as it was, but the reference is still switched on
        // and the offset still written.
        if (percent == 50 || percent == 60 || percent == 70) {
            // These codes must stay in line with the table GetVrefInt uses to turn them back into
            // percentages.
            const std::uint32_t level = percent == 50 ? 3 : percent == 60 ? 1 : 0;
            reserve(WithField(WithField(v, kMcSeqIoReserveD0StrobeVrefLevel, level),
                              kMcSeqIoReserveD0StrobeVrefLevel2, level));
        }
        WriteReceiveControls(WithField(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0),
                                       kMcIoRxcntlDphy0D0StrobeOffset, offset));
        return true;
    }
    const std::uint32_t receive = m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0);
    if (percent == 0) {
        WriteReceiveControls(receive & ~MaskOf(kMcIoRxcntlDphy0D0InternalVref));
        return true;
    }
    WriteReceiveControls(receive | MaskOf(kMcIoRxcntlDphy0D0InternalVref));
    // The data reference has a single level bit, so only 50 and 70 can be chosen; a 60 leaves the
    // level unchanged.
    if (percent == 50 || percent == 70) {
        const std::uint32_t transmit = m_pDevice->MMRegRead32(kMcIoTxcntlDphy0D0);
        WriteTransmitControls(
            WithField(transmit, kMcIoTxcntlDphy0D0DataVref50, percent == 50 ? 1 : 0));
    }
    // Starts from a new read of D0, because the value read at the start does not contain the
    // enable bit.
    WriteReceiveControls(WithField(m_pDevice->MMRegRead32(kMcIoRxcntlDphy0D0),
                                   kMcIoRxcntlDphy0D0DataOffset, offset));
    return true;
}

bool CFVMcControl::SetDramVrefCode(std::uint32_t offset)
{
    const std::uint32_t v = offset & 0xF;
    const std::uint32_t old = m_pDevice->MMRegRead32(kMcSeqMisc4);
    // The code goes into both bits 7:4 and 11:8, and bit 3 is set with it. With an old value of 0,
    // an offset of 5 writes 0x558. Only the low four bits of the offset count.
    m_pDevice->MMRegWrite32(kMcSeqMisc4, (old & ~0xFF0u) | (v << 4) | (v << 8) | 8);
    return true;
}

namespace {

// One row covers several addresses that share the same copy distances. The lists only refer to
// their elements, which live as long as the tables because those are static; a Copies returned
// from a function would not keep them alive.
struct Copies {
    std::initializer_list<std::uint32_t> addresses;
    std::initializer_list<std::int32_t> offsets;
};

// Registers whose copies follow them at fixed distances.
const Copies kRegisterCopies[] = {
    {{kMcSeqRdCtlD0, kMcSeqWrCtlD0, kMcIoCdrcntlD0, kMcIoAphyStrCntlD0, kMcSeqWrCtlD0Lp,
      kMcSeqIoReserveD0, 0xAC7, 0xACC},
     {1}},
    {{kMcIoTxcntlDphy0D0, kMcIoRxcntlDphy0D0}, {0, 6, 1, 7}},
    {{kMcIoTxcntlAphyD0, kMcIoDphyStrCntlD0}, {6}},
    {{kMcSeqTxframingByte0D0}, {1, 2, 3, 4, 8, 9, 10, 11, 12}},
    {{0xA5C, kMcSeqTxframingFckD0, kMcSeqTxframingEdcD0}, {8}},
};
// IO-debug words whose copies are every byte lane of D0 and D1, or the lanes of an equaliser.
const Copies kWordCopies[] = {
    {{0xE0, kMcIoDebugDqRxphaseD0},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}},
    {{0xC0, kMcIoDebugDqTxphaseD0},
     {0, 1, 2, 3, 4, 5, 6, 7, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
    {{0x140, 0x144}, {1, 2, 3, 8, 9, 10, 11}},
    {{0xCC, kMcIoDebugAddrlTxphaseD0}, {1, 0x10, 0x11}},
    {{0xCF, 0xEF, kMcIoDebugCmdTxphaseD0}, {0x10}},
};

// The address PHY's strength register is pulsed with these data PHY masks too, so they must fit
// both layouts.
constexpr std::uint32_t kStrengthLoad =
    MaskOf(kMcIoDphyStrCntlD0DataCalHigh) | MaskOf(kMcIoDphyStrCntlD0StrobeCalHigh);

const Copies* CopiesOf(std::span<const Copies> table, std::uint32_t address)
{
    // The first row that holds the address wins, so an address should stand in one row of a table
    // only.
    for (const Copies& copies : table) {
        if (std::ranges::find(copies.addresses, address) != copies.addresses.end()) {
            return &copies;
        }
    }
    return nullptr;
}

}  // namespace

// Writes a value to an address and to each copy the tables give for it, then does the extra steps
// some addresses need. An address without a row is written once in register space; in IO-debug
// space it may still get its D1 twin.
void CFVMcControl::WriteMirrored(std::uint32_t address, std::uint32_t value, std::uint8_t space)
{
    if (space == kRegisterSpace) {
        m_pDevice->MMRegWrite32(address, value);
        if (const Copies* copies = CopiesOf(kRegisterCopies, address)) {
            for (const std::int32_t offset : copies->offsets) {
                // The distance is added to the address that was passed in, not to the first one of
                // the row. A distance of 0, as in the data PHY row, writes the address a second
                // time.
                m_pDevice->MMRegWrite32(address + static_cast<std::uint32_t>(offset), value);
            }
        }
        // Memory other than GDDR5 also has to give the FCK framing the value of byte 0; the second
        // write is its copy 8 registers on.
        if (address == kMcSeqTxframingByte0D0 && !IsGddr5()) {
            m_pDevice->MMRegWrite32(kMcSeqTxframingFckD0, value);
            m_pDevice->MMRegWrite32(kMcSeqTxframingFckD0 + 8, value);
        }
        // A new strength counts only after its load flags are pulsed, so this comes after both
        // copies have been written.
        if (address == kMcIoAphyStrCntlD0 || address == kMcIoDphyStrCntlD0) {
            PulseStrengthLoad(
                address, address == kMcIoAphyStrCntlD0 ? kMcIoAphyStrCntlD1 : kMcIoDphyStrCntlD1);
        }
        return;
    }
    if (space != kIoDebugSpace) {
        return;
    }
    WriteIoDebug(address, value);
    if (const Copies* copies = CopiesOf(kWordCopies, address)) {
        for (const std::int32_t offset : copies->offsets) {
            // For 0xCC the copies are 0xCD, 0xDC and 0xDD; for 0xCF there is just 0xDF.
            WriteIoDebug(address + static_cast<std::uint32_t>(offset), value);
        }
    } else if (address >= 0xA0 && (address & kMcIoDebugD1) == 0) {
        // Words from 0xA0 up that have no row and lie in the D0 half get one copy in the D1 half.
        // An address that already has the D1 bit is written alone.
        WriteIoDebug(address + kMcIoDebugD1, value);
    }
    // Takes over only the named field and keeps the rest of the word, because the address and
    // command phases share it.
    const auto half = [this, value](std::uint32_t word, RegField field) {
        WriteIoDebug(word, WithField(ReadIoDebug(word), field, FieldOf(value, field)));
    };
    if (address == 0xCC || address == kMcIoDebugAddrlTxphaseD0) {
        // The address and command words meet in the same shared pair: 0xCC plus 2 and plus 0x12
        // gives 0xCE and 0xDE, and so does 0xCF less 1 and plus 0xF below. Each side writes its
        // own field there, so the order of the two calls does not matter.
        half(address + 2, kMcIoDebugAcmdTxphaseD0Address);
        half(address + 0x12, kMcIoDebugAcmdTxphaseD0Address);
    } else if (address == 0xCF || address == 0xEF || address == kMcIoDebugCmdTxphaseD0) {
        half(address - 1, kMcIoDebugAcmdTxphaseD0Command);
        half(address + 0xF, kMcIoDebugAcmdTxphaseD0Command);
    }
}

// The high calibration flags of each strength register set and cleared again; the address PHY's
// lay them out alike.
void CFVMcControl::PulseStrengthLoad(std::uint32_t first, std::uint32_t second)
{
    for (const std::uint32_t reg : {first, second}) {
        // Set and clear are separate writes, each from a new read, so the flags go high and low
        // again while the strength just written is kept. The first register is finished before the
        // second is started.
        m_pDevice->MMRegWrite32(reg, m_pDevice->MMRegRead32(reg) | kStrengthLoad);
        m_pDevice->MMRegWrite32(reg, m_pDevice->MMRegRead32(reg) & ~kStrengthLoad);
    }
}
