/*
 * Holds the feedback, reference and post dividers of a UPLL in the object and moves them to and
 * from its registers. UpdateUPLL(0) fills the held dividers from the registers; SetClocks searches
 * for new ones, holds the best and calls UpdateUPLL(1), which hands the current register values to
 * ProgramPLL. The clock getters compute from the held dividers, so these have to be filled before
 * a reported clock means anything. Register positions, limits and logging choices come from the
 * layout given at construction. The spread-spectrum methods take their dividers from the registers
 * instead.
 */
#include "pravik/families/shared/clocks/upll_control.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

using pravik::upll::PostDividerForm;

constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceMask = 0x1F;
constexpr unsigned kStepCountShift = 4;
constexpr std::uint32_t kStepCountMask = 0xFFF;
constexpr std::uint32_t kStepSizeMask = 0x3FFFFFF;
constexpr unsigned kFractionBits = 14;
constexpr std::uint32_t kSpreadOn = 1;
constexpr std::uint32_t kSpreadOff = 2;
// The lines of the chosen feedback and reference dividers.
struct DividerLabels {
    const char* feedback;
    const char* refDiv;
};
constexpr DividerLabels kAlignedLabels = {"m_UPLL_FB_DIV          = ", "m_UPLL_REF_DIV         = "};
constexpr DividerLabels kCompactLabels = {"m_UPLL_FB_DIV = ", "m_UPLL_REF_DIV = "};

std::uint32_t RefDivOf(std::uint32_t control)
{
    return (control >> kRefDivShift) & kRefDivMask;
}

void LogHighLowDivider(const char* name, const UPLL_POST_DIV& divider)
{
    if (auto debug = Debug()) {
        debug << "m_POST_DIV_" << name << ".DIV_EN = " << unsigned{divider.DIV_EN} << std::endl;
        debug << "m_POST_DIV_" << name << ".HILEN  = " << divider.HILEN << std::endl;
        debug << "m_POST_DIV_" << name << ".LOLEN  = " << divider.LOLEN << std::endl;
    }
}

}  // namespace

// Leaves the held dividers unread: a derived constructor has to call ReadAtConstruction or
// UpdateUPLL(0) to fill them. In the single-divider form both CONSISTENT flags are set here, ahead
// of that read.
CUPLLControl::CUPLLControl(CGraphicsDevice* device, const UPLLLayout& layout)
    : CQVXPLLControl(device),
      m_RefClock(device->GetReferenceClock()),
      m_ulMaxVCO(layout.maxVCO),
      m_layout(layout)
{
    if (layout.postDividers == PostDividerForm::kSingle) {
        m_POST_DIV_VCLK.CONSISTENT = 1;
        m_POST_DIV_DCLK.CONSISTENT = 1;
    }
}

// The identity lines come through a callback so that they land between the reference lines and the
// register values in the log.
void CUPLLControl::ReadAtConstruction(const std::function<void()>& logIdentity)
{
    if (auto debug = Debug()) {
        debug << m_layout.className << "()" << std::endl;
    }
    LogReference();
    logIdentity();
    UpdateUPLL(0);
    if (auto debug = Debug()) {
        debug << m_layout.className << "() complete" << std::endl;
    }
}

void CUPLLControl::LogReference()
{
    if (auto debug = Debug()) {
        debug << "RefClock  = " << m_RefClock << std::endl;
        debug << "RefDiv  = " << m_layout.refDiv << std::endl;
    }
}

// The reference divider is held as the divisor less 1. An integer feedback divider of 240, a
// multiplier of 2, a reference clock of 10000 and a held 7 make 240 x 2 x 10000 / 8 = 600000.
std::uint32_t CUPLLControl::HeldVCO() const
{
    if (m_layout.registers.fractionalFeedback) {
        return pravik::upll::VCOOf(m_UPLL_FB_DIV, m_RefClock, m_UPLL_REF_DIV);
    }
    return m_UPLL_FB_DIV * m_layout.feedbackMultiplier * m_RefClock / (m_UPLL_REF_DIV + 1);
}

// A reference clock of 0 gives an integer feedback divider of 0 rather than a division by 0.
std::uint32_t CUPLLControl::FeedbackFor(std::uint32_t vco) const
{
    if (m_layout.registers.fractionalFeedback) {
        return pravik::upll::FeedbackFor(vco, m_RefClock, m_layout.refDiv);
    }
    // Inverts HeldVCO and rounds down. With a multiplier of 2, a reference clock of 10000 and a
    // reference divider of 7, a VCO of 601000 gives 8 x 601000 / 20000 = 240, which HeldVCO turns
    // back into 600000.
    const std::uint32_t input = m_layout.feedbackMultiplier * m_RefClock;
    return input == 0 ? 0 : (m_layout.refDiv + 1) * vco / input;
}

bool CUPLLControl::GetUPLLVCO(std::uint32_t* vco)
{
    *vco = HeldVCO();
    return true;
}

std::uint32_t CUPLLControl::HoldDividersFor(std::uint32_t vco)
{
    // Cuts the request to the lower of two bounds. With a reference clock of 10000, a feedback
    // limit of 4094 and a reference divider of 7, the first is 40940000 / 8 = 5117500; the second
    // is the maximum set by SetMaxVCO. The returned VCO is the request after this cut, not the one
    // the rounded feedback divider makes, so callers that need the latter use HeldVCO.
    const std::uint32_t limit =
        std::min(m_RefClock * m_layout.registers.feedbackLimit / (m_layout.refDiv + 1), m_ulMaxVCO);
    vco = std::min(vco, limit);
    m_UPLL_REF_DIV = m_layout.refDiv;
    m_UPLL_FB_DIV = FeedbackFor(vco);
    return vco;
}

bool CUPLLControl::SetUPLLVCO(std::uint32_t vco)
{
    vco = HoldDividersFor(vco);
    if (m_layout.logsSettings) {
        if (auto debug = Debug()) {
            debug << "VCO = " << vco << ", REF_DIV = " << m_UPLL_REF_DIV
                  << ", FB_DIV = " << m_UPLL_FB_DIV << ", ref_div = " << m_layout.refDiv
                  << std::endl;
        }
    }
    return true;
}

std::uint32_t CUPLLControl::ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift,
                                    const char* name)
{
    std::uint32_t clock = 0;
    if (pravik::upll::GivesClock(m_layout.postDividers, divider)) {
        clock = HeldVCO() / pravik::upll::DivisorOf(m_layout.postDividers, divider);
    } else {
        Error() << m_layout.className << "::Get" << name << "() - m_POST_DIV_" << name
                << " either 0 or inconsistent" << std::endl;
    }
    // The source is read from the register on each call. While the clock runs from another source
    // the answer is 0, whatever the held dividers would give.
    const std::uint32_t source =
        (ReadPLL(m_layout.registers.postDividers) >> sourceShift) & kSourceMask;
    return source == pravik::upll::kSourceUPLL ? clock : 0;
}

bool CUPLLControl::GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider)
{
    *dclk = ClockOf(m_POST_DIV_DCLK, kDclkSourceShift, "DCLK");
    *divider = m_POST_DIV_DCLK;
    return true;
}

bool CUPLLControl::GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider)
{
    *vclk = ClockOf(m_POST_DIV_VCLK, kVclkSourceShift, "VCLK");
    *divider = m_POST_DIV_VCLK;
    return true;
}

bool CUPLLControl::GetDCLKPostDivider(UPLL_POST_DIV* divider)
{
    *divider = m_POST_DIV_DCLK;
    return true;
}

bool CUPLLControl::GetVCLKPostDivider(UPLL_POST_DIV* divider)
{
    *divider = m_POST_DIV_VCLK;
    return true;
}

CUPLLControl::Clocks CUPLLControl::CurrentClocks()
{
    Clocks clocks{};
    UPLL_POST_DIV scratch;
    GetVCLK(&clocks.vclk, &scratch);
    GetDCLK(&clocks.dclk, &scratch);
    return clocks;
}

bool CUPLLControl::GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk)
{
    const Clocks clocks = CurrentClocks();
    *vclk = clocks.vclk;
    *dclk = clocks.dclk;
    return true;
}

// Refits both held post dividers, so a call changes state even when it only judges a candidate.
// The clocks returned are rounded down: a VCO of 600000 over a divisor of 11 gives 54545.
CUPLLControl::Clocks CUPLLControl::SearchPostDividers(const Clocks& targets, std::uint32_t vco)
{
    const PostDividerForm form = m_layout.postDividers;
    pravik::upll::FitDivider(form, m_POST_DIV_VCLK, vco, targets.vclk);
    pravik::upll::FitDivider(form, m_POST_DIV_DCLK, vco, targets.dclk);
    const std::uint32_t vclkDivisor = pravik::upll::DivisorOf(form, m_POST_DIV_VCLK);
    const std::uint32_t dclkDivisor = pravik::upll::DivisorOf(form, m_POST_DIV_DCLK);
    const Clocks reached{vco / vclkDivisor, vco / dclkDivisor};
    if (m_layout.logsSettings) {
        if (auto debug = Debug()) {
            debug << "new_vclk = " << reached.vclk << ", pd = " << vclkDivisor << std::endl;
            debug << "new_dclk = " << reached.dclk << ", pd = " << dclkDivisor << std::endl;
        }
    }
    return reached;
}

void CUPLLControl::LogSearchBounds()
{
    if (auto debug = Debug()) {
        debug << "m_ulMaxVCO = " << m_ulMaxVCO << std::endl;
        debug << "min_vco    = " << m_layout.minVCO << std::endl;
        debug << "VCO STEP   = " << m_layout.vcoStep << std::endl;
    }
}

void CUPLLControl::LogChosenDividers()
{
    const DividerLabels& labels = m_layout.compactDividerLines ? kCompactLabels : kAlignedLabels;
    if (auto debug = Debug()) {
        debug << labels.feedback << m_UPLL_FB_DIV << std::endl;
        debug << labels.refDiv << m_UPLL_REF_DIV << std::endl;
    }
    if (m_layout.postDividers == PostDividerForm::kSingle) {
        if (auto debug = Debug()) {
            debug << "m_POST_DIV_VCLK.PDIV  = " << m_POST_DIV_VCLK.PDIV << std::endl;
            debug << "m_POST_DIV_DCLK.PDIV  = " << m_POST_DIV_DCLK.PDIV << std::endl;
        }
        return;
    }
    LogHighLowDivider("VCLK", m_POST_DIV_VCLK);
    LogHighLowDivider("DCLK", m_POST_DIV_DCLK);
}

void CUPLLControl::ReportClocks(std::uint32_t* vclk, std::uint32_t* dclk)
{
    GetQVXCLK(vclk, dclk);
    if (auto debug = Debug()) {
        debug << "current vclk = " << *vclk << std::endl;
        debug << "current dclk = " << *dclk << std::endl;
    }
}

bool CUPLLControl::SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                             std::uint32_t* dclkReached, std::uint32_t mode)
{
    // The current clocks have to be taken before the search, which overwrites the held dividers
    // they are computed from. When no targets come back, the held dividers and the PLL are still
    // as they were.
    const std::optional<Clocks> found = pravik::upll::TargetsOf({vclk, dclk}, CurrentClocks());
    if (!found) {
        return false;
    }
    const Clocks targets = *found;
    if (auto debug = Debug()) {
        debug << "target vclk = " << targets.vclk << std::endl;
        debug << "target dclk = " << targets.dclk << std::endl;
    }
    if (m_layout.floorsMaxVCO) {
        LogSearchBounds();
    }
    // Each candidate is tried by actually holding its dividers. The post dividers are then fitted
    // to the VCO that the rounded feedback divider makes, not to the candidate itself, so the
    // clocks compared are ones the PLL can give.
    const pravik::upll::Choice best = pravik::upll::SearchVCO(
        {m_ulMaxVCO, m_layout.minVCO, m_layout.vcoStep}, targets, mode, m_layout.logsCandidates,
        [this, &targets](std::uint32_t candidate, std::uint32_t* made) {
            if (m_layout.logsSettings) {
                SetUPLLVCO(candidate);
            } else {
                HoldDividersFor(candidate);
            }
            *made = HeldVCO();
            return SearchPostDividers(targets, *made);
        });
    pravik::upll::LogChoice(best);
    // The search leaves the dividers of the last candidate it tried in place. The winner is
    // therefore set and fitted again, because UpdateUPLL(1) programs whatever is held at that
    // point.
    SetUPLLVCO(best.vco);
    SearchPostDividers(targets, HeldVCO());
    LogChosenDividers();
    // Chooses whether the reported clocks show the clock sources after or before programming,
    // since those are read from the register. In the first form the clocks are reported even when
    // programming fails.
    if (m_layout.readsClocksAfterProgramming) {
        const bool result = UpdateUPLL(1);
        ReportClocks(vclkReached, dclkReached);
        return result;
    }
    // A clock not yet from the UPLL reads 0.
    ReportClocks(vclkReached, dclkReached);
    return UpdateUPLL(1);
}

CUPLLControl::Values CUPLLControl::ReadValues()
{
    const UPLLRegisters& registers = m_layout.registers;
    // Where the layout keeps the feedback divider in the control register, the control value is
    // reused instead of being read a second time. The words are returned raw, so ProgramPLL can
    // carry over the bits it does not change.
    const bool ownFeedback = registers.feedback != registers.control;
    const std::uint32_t control = ReadPLL(registers.control);
    const std::uint32_t postDividers = ReadPLL(registers.postDividers);
    const std::uint32_t feedback = ownFeedback ? ReadPLL(registers.feedback) : control;
    if (auto debug = Debug()) {
        debug << "upll_func_cntl  = 0x" << pravik::Hex(control, 8) << std::endl;
        debug << "upll_func_cntl2 = 0x" << pravik::Hex(postDividers, 8) << std::endl;
    }
    if (ownFeedback) {
        if (auto debug = Debug()) {
            debug << "upll_func_cntl3 = 0x" << pravik::Hex(feedback, 8) << std::endl;
        }
    }
    if (m_layout.loggedFifthControl != 0) {
        Debug() << "upll_func_cntl5 = 0x" << pravik::Hex(ReadPLL(m_layout.loggedFifthControl), 8)
                << std::endl;
    }
    return {control, postDividers, feedback};
}

void CUPLLControl::ReadDividers(const Values& values)
{
    m_UPLL_FB_DIV =
        (values.feedback >> m_layout.registers.feedbackShift) & m_layout.registers.feedbackMask;
    m_UPLL_REF_DIV = RefDivOf(values.control);
    pravik::upll::ReadDividers(m_layout.postDividers, values.postDividers, m_POST_DIV_VCLK,
                               m_POST_DIV_DCLK);
}

// Any nonzero argument programs the PLL. That path must not refresh the held dividers from the
// registers, as this would overwrite the new ones just before they are written.
bool CUPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    LogUpdate(updateAsic);
    const Values values = ReadValues();
    if (updateAsic == 0) {
        ReadDividers(values);
        return true;
    }
    return ProgramPLL(values);
}

// Gives back a register value and writes nothing, so the caller decides when the dividers reach
// the PLL and which clock sources go with them.
std::uint32_t CUPLLControl::ProgrammedPostDividers(std::uint32_t bypassed) const
{
    return pravik::upll::WithDividers(m_layout.postDividers, bypassed, m_POST_DIV_VCLK,
                                      m_POST_DIV_DCLK);
}

bool CUPLLControl::TurnOffSkipsBypass(std::uint32_t control) const
{
    return m_layout.turnOffSkipsBypass && (control & pravik::upll::kBypass) != 0;
}

std::uint32_t CUPLLControl::ReadRegister(std::uint32_t reg)
{
    return ReadPLL(reg);
}

std::uint32_t CUPLLControl::ReadPLL(std::uint32_t reg)
{
    return m_pDevice->MMRegRead32(reg);
}

void CUPLLControl::WritePLL(std::uint32_t reg, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(reg, value);
}

bool CUPLLControl::PollBits(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value,
                            int* readsMade)
{
    return PollBits(reg, bits, value, m_layout.pollReads, readsMade);
}

// All the requested bits have to be set together. The caller's value is tested before anything is
// read, so it should come from a recent read of the same register; if the bits are already there,
// the loop ends with no read, no delay and a count of 0. On return, value holds the latest
// reading, which a caller such as the Ulmar handshake edits and writes back.
bool CUPLLControl::PollBits(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value, int reads,
                            int* readsMade)
{
    int read = 0;
    bool set = false;
    for (; read < reads; ++read) {
        set = (value & bits) == bits;
        if (set) {
            break;
        }
        value = ReadRegister(reg);
        m_pDevice->MicroSecondDelay(pravik::upll::kStepWait);
    }
    if (readsMade != nullptr) {
        *readsMade = read;
    }
    return set;
}

void CUPLLControl::Trace(const char* access, std::uint32_t label, std::uint32_t value)
{
    if (auto debug = Debug()) {
        debug << access << " : 0x" << pravik::Hex(label, 8) << " = 0x" << pravik::Hex(value, 8)
              << std::endl;
    }
}

// Takes effect the next time dividers are chosen; those held now stay. With flooring, a value
// under the layout's minimum is raised to it, so 50000 against a minimum of 60000 is stored as
// 60000 and the search range keeps its order.
bool CUPLLControl::SetMaxVCO(std::uint32_t vco)
{
    if (!m_layout.floorsMaxVCO) {
        m_ulMaxVCO = vco;
        return true;
    }
    if (auto debug = Debug()) {
        debug << m_layout.className << "::SetMaxVCO(), MaxVCO = " << vco << std::endl;
    }
    m_ulMaxVCO = std::max(vco, m_layout.minVCO);
    return true;
}

bool CUPLLControl::GetUPLLMaxVCO(std::uint32_t* vco)
{
    *vco = m_ulMaxVCO;
    return true;
}

bool CUPLLControl::QueryUPLLSpreadSpectrum()
{
    return m_layout.spreadSpectrum;
}

std::uint32_t CUPLLControl::GetUPLLSpreadSpectrumStatus()
{
    if (!m_layout.spreadSpectrum) {
        return CQVXPLLControl::GetUPLLSpreadSpectrumStatus();
    }
    const std::uint32_t control = ReadPLL(m_layout.registers.spreadControl);
    // The masked field has to equal the enable value exactly; any other pattern under the mask
    // counts as off.
    return (control & m_layout.spreadEnableMask) == pravik::upll::kSpreadEnable ? kSpreadOn
                                                                                : kSpreadOff;
}

bool CUPLLControl::SetUPLLSpreadSpectrumStatus(std::uint32_t status)
{
    if (!m_layout.spreadSpectrum || (status != kSpreadOn && status != kSpreadOff)) {
        return false;
    }
    const std::uint32_t reg = m_layout.registers.spreadControl;
    const std::uint32_t control = ReadPLL(reg);
    // The whole enable field is cleared first, so no earlier bit under the mask survives, and the
    // bits outside it are written back unchanged.
    const std::uint32_t disabled = control & ~m_layout.spreadEnableMask;
    WritePLL(reg, status == kSpreadOn ? disabled | pravik::upll::kSpreadEnable : disabled);
    return true;
}

CUPLLControl::SpreadBase CUPLLControl::ReadSpreadBase()
{
    const std::uint32_t control = ReadPLL(m_layout.registers.control);
    // The field is masked but not shifted, so the split at bit 14 made by the callers fits a
    // layout whose feedback field starts at bit 0.
    const std::uint32_t feedback =
        ReadPLL(m_layout.registers.feedback) & m_layout.registers.feedbackMask;
    return {control, std::uint64_t{m_RefClock} * m_layout.spreadReferencePer10KHz,
            RefDivOf(control), feedback};
}

bool CUPLLControl::SpreadStepsFor(const SpreadBase& base, std::uint32_t modulationKHz,
                                  double depthPercent, std::uint32_t* steps,
                                  std::uint32_t* stepSize)
{
    if (auto debug = Debug()) {
        debug << "SetSpreadSpectrum() : fs_in_kz       =  " << modulationKHz << std::endl;
        debug << "SetSpreadSpectrum() : d_in_percent   =  " << depthPercent << std::endl;
        debug << "SetSpreadSpectrum() : Fref           =  " << base.referenceKHz << std::endl;
        debug << "SetSpreadSpectrum() : REFDIV         =  " << base.refDiv << std::endl;
        debug << "SetSpreadSpectrum() : FBDIV          =  " << base.feedback << std::endl;
    }
    // A modulation of 0 counts as 1, and the step count is at least 1, which keeps this division
    // and the next one defined. A reference of 100000 kHz, a reference divider of 1 and a
    // modulation of 25 kHz give 100000 / (2 x 2 x 25) = 1000 steps.
    const std::uint64_t rate = std::max<std::uint64_t>(modulationKHz, 1);
    *steps = static_cast<std::uint32_t>(
        std::max<std::uint64_t>(base.referenceKHz / (2 * (base.refDiv + 1) * rate), 1));
    // Only the whole part of the feedback divider counts; its low 14 bits are dropped. A whole
    // part of 100, a depth of 0.5 percent and 1000 steps give 100 x 0.005 / 1000 x 65536 = 32.768,
    // stored as 32.
    const double size = (base.feedback >> kFractionBits) * (depthPercent / 100) / *steps * 65536;
    // Not a negative or NaN depth, nor one whose step size overflows its field.
    if (!(size >= 0 && size <= kStepSizeMask)) {
        Error() << "SetSpreadSpectrum() : depth " << depthPercent << " does not fit the step size"
                << std::endl;
        return false;
    }
    *stepSize = static_cast<std::uint32_t>(size);
    if (auto debug = Debug()) {
        debug << "SetSpreadSpectrum() : CLKS           = 0x" << std::hex << *steps << std::endl;
        debug << "SetSpreadSpectrum() : CLKV           = 0x" << std::hex << *stepSize << std::endl;
    }
    return true;
}

// Spread spectrum is switched off while the count and the step size change, so the PLL does not
// run with a new count and an old step size. The earlier enable bits go back in the last write,
// and the result tells whether they meant on.
bool CUPLLControl::WriteSpreadSteps(std::uint32_t steps, std::uint32_t stepSize)
{
    const UPLLRegisters& registers = m_layout.registers;
    const std::uint32_t control = ReadPLL(registers.spreadControl);
    const std::uint32_t step = ReadPLL(registers.spreadStep);
    const std::uint32_t enable = control & m_layout.spreadEnableMask;
    const std::uint32_t disabled = control & ~m_layout.spreadEnableMask;
    WritePLL(registers.spreadControl, disabled);
    const std::uint32_t counted = (disabled & ~(kStepCountMask << kStepCountShift)) |
                                  ((steps & kStepCountMask) << kStepCountShift);
    WritePLL(registers.spreadControl, counted);
    WritePLL(registers.spreadStep, (step & ~kStepSizeMask) | stepSize);
    WritePLL(registers.spreadControl, counted | enable);
    return enable == pravik::upll::kSpreadEnable;
}

bool CUPLLControl::SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent)
{
    if (!m_layout.spreadSpectrum) {
        return false;
    }
    const SpreadBase base = ReadSpreadBase();
    std::uint32_t steps = 0;
    std::uint32_t stepSize = 0;
    if (!SpreadStepsFor(base, modulationKHz, depthPercent, &steps, &stepSize)) {
        return false;
    }
    // The steps are written in either case. If spread spectrum was off, that is enough and the
    // result is true; if it was on, SpreadSpectrumReprogrammed gets the control value read before
    // the change and decides the result.
    return !WriteSpreadSteps(steps, stepSize) || SpreadSpectrumReprogrammed(base.control);
}

bool CUPLLControl::GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent)
{
    if (!m_layout.spreadSpectrum) {
        return false;
    }
    const UPLLRegisters& registers = m_layout.registers;
    const std::uint32_t steps =
        (ReadPLL(registers.spreadControl) >> kStepCountShift) & kStepCountMask;
    const std::uint32_t stepSize = ReadPLL(registers.spreadStep) & kStepSizeMask;
    const SpreadBase base = ReadSpreadBase();
    if (auto debug = Debug()) {
        debug << "GetSpreadSpectrum() : Fref           =  " << base.referenceKHz << std::endl;
        debug << "GetSpreadSpectrum() : REFDIV         =  " << base.refDiv << std::endl;
        debug << "GetSpreadSpectrum() : FBDIV          =  " << base.feedback << std::endl;
        debug << "GetSpreadSpectrum() : CLKS           = 0x" << std::hex << steps << std::endl;
        debug << "GetSpreadSpectrum() : CLKV           = 0x" << std::hex << stepSize << std::endl;
    }
    // The step count and the whole feedback part are divisors below, so a zero in either ends the
    // call with both outputs untouched.
    if (steps == 0) {
        Warning() << "GetSpreadSpectrum() : CLKS is zero, SS probably not configured correctly"
                  << std::endl;
        return false;
    }
    const std::uint32_t whole = base.feedback >> kFractionBits;
    if (whole == 0) {
        Warning() << "GetSpreadSpectrum() : FBDIV is zero, SS probably not configured correctly"
                  << std::endl;
        return false;
    }
    *modulationKHz = static_cast<std::uint32_t>(base.referenceKHz /
                                                (2 * (base.refDiv + 1) * std::uint64_t{steps}));
    *depthPercent = stepSize / 65535.0 / whole * steps * 100;
    if (auto debug = Debug()) {
        debug << "GetSpreadSpectrum() : fs_in_kz       =  " << *modulationKHz << std::endl;
        debug << "GetSpreadSpectrum() : d_in_percent   =  " << *depthPercent << std::endl;
    }
    return true;
}
