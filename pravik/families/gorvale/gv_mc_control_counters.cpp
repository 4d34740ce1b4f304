// The channel of an address, the display controllers' memory reads, the memory DPM state, the
// performance counters, replay and the memory PLL's spread spectrum.
#include <algorithm>
#include <cmath>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

// Maps an address to its channel and drives several largely independent register switches. Methods
// with an output pointer answer false on null before they touch a register. SelectPerfCounterEvent
// and ReadPerfCounters belong together: the first programs the event selects, the second reads the
// counts and checks the arbiter's select to decide whether a total has a meaning. The
// spread-spectrum methods share the PLL mode, rate and amount registers. Address decoding and the
// spread calculations also depend on m_memory, which the construction fills.
constexpr std::uint32_t kSmcIndex = 0x80;
constexpr std::uint32_t kSmcData = 0x81;
constexpr std::uint32_t kSmcRunState = 0x80000000;
constexpr std::uint32_t kDpmLevelSource = 0x1E6;
constexpr std::uint32_t kDpmSetSource = 0x1E0;
constexpr std::uint32_t kAddressHash = 0xC80;
// The spread spectrum's controls that switch it on.
constexpr std::uint32_t kSpreadOn = 5;

constexpr std::uint32_t kDisplayEnables[] = {0xCC, 0xCE};
constexpr std::uint32_t kDisplayOffs[] = {0xF8, 0xF9, 0xFA, 0xFB};
constexpr std::uint32_t kDisplayControllers[] = {0x1B9C, 0x1E9C, 0x419C, 0x449C, 0x479C, 0x4A9C};

constexpr std::uint32_t kSmcHalted = 127;
// Words 0 to 11 hold six pairs and word 12 their sum; words 13 to 24 hold six more pairs and word
// 25 their sum.
constexpr std::uint32_t kPerfRecordWords = 26;
constexpr std::uint32_t kSecondPairs = 13;
constexpr std::uint32_t kFirstTotal = 12;
constexpr std::uint32_t kSecondTotal = 25;
// Put into the first total when the arbiter counts something other than EDC events.
constexpr std::uint32_t kNotCounted = 99999999;
constexpr std::uint32_t kSeqPerfMode = 9;

// The arbiter's event selects of modes 0 to 5; 4 and 5 count the read and the write EDC events.
constexpr std::uint32_t kArbEventSelects[] = {0x154C0000, 0x1A600000, 0x14480000,
                                              0x195C0000, 0x1A540FC0, 0x19500FC0};
constexpr std::uint32_t kReadEdcMode = 4;
constexpr std::uint32_t kWriteEdcMode = 5;

// Whether the arbiter counts the events of one of the EDC modes.
bool CountsEdcEvents(std::uint32_t select)
{
    // Just the event field is compared, so the other bits of the register may differ from the
    // table.
    const auto events = [](std::uint32_t value) {
        return FieldOf(value, kMcArbPerfMonCntl1Events);
    };
    return events(select) == events(kArbEventSelects[kReadEdcMode]) ||
           events(select) == events(kArbEventSelects[kWriteEdcMode]);
}

}  // namespace

// Works out a position in interleave order from the address bits, then looks up the channel value
// in the active list. With 64-bit channels that list is empty and the answer is false.
bool CGVMcControl::AddressToChannel(std::uint32_t address, std::uint32_t* channel)
{
    if (channel == nullptr) {
        return false;
    }
    const std::vector<std::uint32_t> list = GetActiveChannelList();
    const auto entry = [&list, channel](std::uint32_t index) {
        // A position past the active channels answers false and leaves the caller's value
        // unwritten.
        if (index >= list.size()) {
            return false;
        }
        *channel = list[index];
        return true;
    };
    if (pravik::IsBorrakDevice(m_pDevice) &&
        !IsSet(m_pDevice->MMRegRead32(kMcXbarTwochan), kMcXbarTwochanPairs)) {
        // Bits 10:9 choose a group of three neighbouring list entries.
        const std::uint32_t group = Bits(address, 10, 9);
        // With the hash bit set, the address bits above bank and column are joined with bits
        // 14:11. Since 16 leaves remainder 1 when divided by 3, the remainder used below is that
        // of the sum of both parts: 2 and 5 give 37, remainder 1, the same as 7.
        const std::uint32_t hashed =
            Bits(m_pDevice->MMRegRead32(kAddressHash), 3, 3) != 0
                ? ((address >> (m_memory.bankBits + m_memory.columnBits + 5)) << 4) |
                      Bits(address, 14, 11)
                : address >> 11;
        // Remainder 1 is the middle channel of the group; otherwise bit 8 picks the first or the
        // third. Without the hash, 0x1300 has group 1, 0x1300 >> 11 = 2 and bit 8 set, so index 5;
        // 0xA00 has group 1 and remainder 1, so index 4.
        return entry(hashed % 3 == 1 ? 3 * group + 1 : 3 * group + 2 * Bits(address, 8, 8));
    }
    // Entry k of chanInterleaveBits is the address bit that supplies bit k of the index. With
    // entries 8 and 9 and four channels, 0x200 gives index 2.
    const auto bit = [&](unsigned k) { return (address >> m_memory.chanInterleaveBits[k]) & 1; };
    switch (list.size()) {
    case 8:
        return entry(bit(0) + 2 * bit(1) + 4 * bit(2));
    case 4:
        return entry(bit(0) + 2 * bit(1));
    case 2:
        return entry(bit(0));
    default:
        // A single channel and the remaining list lengths take the first entry; an empty list
        // fails inside entry.
        return entry(0);
    }
}

// Non-zero sets the hold, zero releases it. The order is mirrored: the shared enables are set
// before the controllers and cleared after them.
void CGVMcControl::SetDisplayHold(std::uint32_t enable)
{
    const auto modify = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (enable != 0) {
        for (const std::uint32_t reg : kDisplayEnables) {
            modify(reg, 0, 1);
        }
        for (const std::uint32_t reg : kDisplayOffs) {
            modify(reg, 1, 0);
        }
        for (const std::uint32_t reg : kDisplayControllers) {
            // Two separate writes: bit 24 goes off before bit 0 comes on. The release clears bit 0
            // before it sets bit 24, so neither direction itself turns on one bit while the other
            // is still set.
            modify(reg, 1u << 24, 0);
            modify(reg, 0, 1);
        }
        return;
    }
    for (const std::uint32_t reg : kDisplayControllers) {
        modify(reg, 1, 0);
        modify(reg, 0, 1u << 24);
    }
    for (const std::uint32_t reg : kDisplayEnables) {
        modify(reg, 1, 0);
    }
    for (const std::uint32_t reg : kDisplayOffs) {
        modify(reg, 1, 0);
    }
}

// 127 with the SMC halted; else the DPM level (bits 3:0), bit 4 of 0x1E0 and the active
// sequencer register set (bit 5).
bool CGVMcControl::GetMemoryModuleCode(std::uint32_t* state)
{
    if (state == nullptr) {
        return false;
    }
    // Indirect access: the address goes to the index register first, then the word is read from
    // the data register. A running SMC gives at most 63, so 127 cannot be mistaken for a state:
    // level 3 with both flags set is 3 + 16 + 32 = 51.
    m_pDevice->MMRegWrite32(kSmcIndex, kSmcRunState);
    if ((m_pDevice->MMRegRead32(kSmcData) & 1) != 0) {
        *state = kSmcHalted;
        return true;
    }
    *state = Bits(m_pDevice->MMRegRead32(kDpmLevelSource), 7, 4) |
             (m_pDevice->MMRegRead32(kDpmSetSource) & 1) << 4 |
             FieldOf(m_pDevice->MMRegRead32(kMcTimingSet), kMcTimingSetPrimary) << 5;
    return true;
}

// Mode 9 programs the sequencer's counters and returns without touching the arbiter. Modes 0 to 5
// choose an arbiter event; other values leave the event select alone, still write the monitor
// control and answer true.
bool CGVMcControl::SelectPerfCounterEvent(std::uint32_t mode)
{
    if (mode == kSeqPerfMode) {
        // The control register gets its top bit before the two event selects are written and is
        // cleared once they are in.
        m_pDevice->MMRegWrite32(kMcSeqPerfCounterControl, 0x80000000);
        m_pDevice->MMRegWrite32(kMcSeqPerfSeqCtl, 0xA291A291);
        m_pDevice->MMRegWrite32(kMcSeqPerfControl2, 0xA291A291);
        m_pDevice->MMRegWrite32(kMcSeqPerfCounterControl, 0);
        return true;
    }
    if (mode < std::size(kArbEventSelects)) {
        m_pDevice->MMRegWrite32(kMcArbPerfMonCntl1, kArbEventSelects[mode]);
    }
    // The EDC modes also need the pair counters, which ReadPerfCounters reads for kind 1. The
    // other fields of the pair select are kept.
    if (mode == kReadEdcMode || mode == kWriteEdcMode) {
        const std::uint32_t pair = m_pDevice->MMRegRead32(kMcPerfPairSelect);
        m_pDevice->MMRegWrite32(
            kMcPerfPairSelect,
            WithField(pair, kMcPerfPairSelectEvents, mode == kReadEdcMode ? 0x1813 : 0x1712));
    }
    // Written last, when the event selects are in place.
    m_pDevice->MMRegWrite32(kMcArbPerfMonitorControl, 0x01FFF000);
    return true;
}

// The record starts from zero on every call.
bool CGVMcControl::ReadPerfCounters(std::uint32_t kind, std::uint32_t* record)
{
    if (record == nullptr) {
        return false;
    }
    std::fill_n(record, kPerfRecordWords, 0u);
    SaveInstanceSelect();
    // One round per two channels: 12 channels give six rounds, while a single channel gives none
    // and the record stays zero.
    const std::uint32_t pairs = std::min(GetChannelCount() / 2, kMaximumTiles);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        // Both the MCD and the MCC select move in each round, which is why they are saved before
        // the loop and given back after it.
        m_pDevice->MMRegWrite32(kMcTileSelect, InField(kMcTileSelectReadSelect, i) |
                                                   InField(kMcTileSelectWriteMask, 1u << i));
        m_pDevice->MMRegWrite32(kMcConfig, (i << 4) | (1u << i));
        // Kind 1 reads the arbiter's monitor and pair counters; other kinds read the sequencer's
        // EDC counts, write counts into the first half of the record and read counts into the
        // second.
        const bool arbiter = kind == 1;
        const std::uint32_t first =
            m_pDevice->MMRegRead32(arbiter ? kMcArbPerfMonitorCount0 : kMcSeqWriteEdcD0);
        const std::uint32_t second =
            m_pDevice->MMRegRead32(arbiter ? kMcArbPerfMonitorCount1 : kMcSeqWriteEdcD1);
        const std::uint32_t third =
            m_pDevice->MMRegRead32(arbiter ? kMcPerfPairCount0 : kMcSeqReadEdcD0);
        const std::uint32_t fourth =
            m_pDevice->MMRegRead32(arbiter ? kMcPerfPairCount1 : kMcSeqReadEdcD1);
        // Round 5 fills words 10 and 11 here and 23 and 24 below, just under the totals in 12 and
        // 25.
        record[2 * i] = first;
        record[2 * i + 1] = second;
        // For other arbiter events the total is replaced by kNotCounted, while the single counts
        // stay in the record. The sums are 32-bit and wrap on overflow.
        if (!arbiter || CountsEdcEvents(m_pDevice->MMRegRead32(kMcArbPerfMonCntl1))) {
            record[kFirstTotal] += first + second;
        } else {
            record[kFirstTotal] = kNotCounted;
        }
        record[kSecondPairs + 2 * i] = third;
        record[kSecondPairs + 2 * i + 1] = fourth;
        record[kSecondTotal] += third + fourth;
    }
    RestoreInstanceSelect();
    return true;
}

// Non-zero enables. The two directions are not exact inverses: enabling sets the Lane0 mask, while
// disabling clears the Lanes mask in both control registers and bit 26 in the first.
bool CGVMcControl::SetReplay(std::uint32_t enable)
{
    const auto modify = [this](std::uint32_t reg, std::uint32_t clear, std::uint32_t set) {
        m_pDevice->MMRegWrite32(reg, (m_pDevice->MMRegRead32(reg) & ~clear) | set);
    };
    if (enable != 0) {
        modify(kMcReplayControl0, 0, MaskOf(kMcReplayControlLane0));
        modify(kMcReplayControl1, 0, MaskOf(kMcReplayControlLane0));
        // Bit 5 of this register runs opposite to enable: cleared here, set when disabling.
        modify(kMcArbReplay, MaskOf(kMcArbReplayBit5),
               MaskOf(kMcArbReplayBit0) | MaskOf(kMcArbReplayBit1));
    } else {
        modify(kMcReplayControl0, MaskOf(kMcReplayControlLanes) | MaskOf(kMcReplayControlBit26), 0);
        modify(kMcReplayControl1, MaskOf(kMcReplayControlLanes), 0);
        modify(kMcArbReplay, MaskOf(kMcArbReplayBit0),
               MaskOf(kMcArbReplayBit2) | MaskOf(kMcArbReplayBit5));
    }
    modify(kMcSeqMisc7, 0, MaskOf(kMcSeqMisc7ReplayOff));
    return true;
}

// Answers 1 for on and 2 for off; 0 is not a possible answer.
bool CGVMcControl::GetMCLKPLLSpreadSpectrumStatus(std::uint32_t* status)
{
    if (status == nullptr) {
        return false;
    }
    *status = IsSet(m_pDevice->MMRegRead32(kMpllCntlMode), kMpllCntlModeSpreadState) ? 1 : 2;
    return true;
}

// 1 switches spreading on; other values, 0 and 2 included, switch it off. The rate and amount
// registers are not touched, so switching on again uses the figures they still hold.
bool CGVMcControl::SetMCLKPLLSpreadSpectrumStatus(std::uint32_t status)
{
    const std::uint32_t mode = m_pDevice->MMRegRead32(kMpllCntlMode);
    m_pDevice->MMRegWrite32(kMpllCntlMode,
                            WithField(mode, kMpllCntlModeSpread, status == 1 ? kSpreadOn : 0));
    return true;
}

namespace {

// The fraction counts in steps of 1/2048: integer 50 and fraction 1024 make 50.5.
double FeedbackDivider(std::uint32_t feedback)
{
    return FieldOf(feedback, kMpllFeedbackInteger) +
           FieldOf(feedback, kMpllFeedbackFraction) / 2048.0;
}

}  // namespace

// A rate or divider of 0 reports a depth of 0.
bool CGVMcControl::GetMCLKPLLSpreadSpectrum(std::uint32_t* rateKHz, double* depthPercent)
{
    if (rateKHz == nullptr || depthPercent == nullptr) {
        return false;
    }
    // The clock is kept in units of 10 kHz, so 2700 becomes 27000 kHz.
    const double reference = m_memory.memRefClock * 10.0;
    const double divider = FeedbackDivider(m_pDevice->MMRegRead32(kMpllFeedback));
    // The rate is the reference over 2 * (CLKS + 1), cut to whole kHz: CLKS 449 at 27000 kHz gives
    // 30 kHz.
    const std::uint32_t clks =
        FieldOf(m_pDevice->MMRegRead32(kMpllSpreadRate), kMpllSpreadRateClks);
    *rateKHz = static_cast<std::uint32_t>(reference / (clks + 1) * 0.5);
    const std::uint32_t clkv =
        FieldOf(m_pDevice->MMRegRead32(kMpllSpreadAmount), kMpllSpreadAmountClkv);
    // Uses the whole-kHz rate just stored, in line with the setter, which also takes whole kHz.
    // With divider 50, 30 kHz and CLKV 36 the denominator is 3000 and the depth about 0.494
    // percent.
    const double denominator = 2 * divider * *rateKHz;
    *depthPercent = denominator == 0 ? 0 : 100 * reference * (clkv / 65536.0) / denominator;
    return true;
}

// CLKS and CLKV are clamped to their fields.
bool CGVMcControl::SetMCLKPLLSpreadSpectrum(std::uint32_t rateKHz, double depthPercent)
{
    // A rate of 0 is taken as 1 kHz to keep the division below defined; CLKS then ends at its
    // limit of 4095.
    const double rate = rateKHz == 0 ? 1 : rateKHz;
    const double reference = m_memory.memRefClock * 10.0;
    const double divider = FeedbackDivider(m_pDevice->MMRegRead32(kMpllFeedback));
    // The inverse of the getter: 30 kHz at 27000 kHz gives 450 - 1 = 449. A rate above half the
    // reference would give -1 and is raised to 0. The clamp has to come before the cast, as
    // converting an out-of-range double to an unsigned integer is undefined.
    const double clks = std::clamp(std::trunc(reference / (2 * rate)) - 1, 0.0, 4095.0);
    // A depth of 0.5 percent at 30 kHz with divider 50 and a 27000 kHz reference gives 36.4, cut
    // to 36, so a depth may read back slightly lower than it was set. A negative depth becomes 0.
    const double clkv = std::clamp(
        std::trunc(2 * (depthPercent / 100) * rate * divider * 65536 / reference), 0.0, 67108863.0);
    const std::uint32_t spreadRate = m_pDevice->MMRegRead32(kMpllSpreadRate);
    m_pDevice->MMRegWrite32(kMpllSpreadRate, WithField(spreadRate, kMpllSpreadRateClks,
                                                       static_cast<std::uint32_t>(clks)));
    const std::uint32_t amount = m_pDevice->MMRegRead32(kMpllSpreadAmount);
    m_pDevice->MMRegWrite32(kMpllSpreadAmount, WithField(amount, kMpllSpreadAmountClkv,
                                                         static_cast<std::uint32_t>(clkv)));
    // Spreading is switched on after the rate and amount are in place, and it comes on even if it
    // was off before the call.
    const std::uint32_t mode = m_pDevice->MMRegRead32(kMpllCntlMode);
    m_pDevice->MMRegWrite32(kMpllCntlMode, WithField(mode, kMpllCntlModeSpread, kSpreadOn));
    return true;
}
