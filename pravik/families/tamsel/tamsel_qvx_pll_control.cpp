#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"

#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"

using namespace pravik::upll;

namespace {

// CG_UPLL_FUNC_CNTL bits of this PLL only.
constexpr std::uint32_t kFeedbackRequest = 1u << 6;
constexpr std::uint32_t kOneTimeSequence = 1u << 9;
constexpr std::uint32_t kOneTimeCleared = 1u << 10;
constexpr std::uint32_t kFifthOneTimeCleared = 1u << 9;
constexpr std::uint32_t kPostDivBits = 0x7F7F;
constexpr std::uint32_t kSpreadFeedback = 1u << 28;
constexpr std::uint32_t kFeedbackAck = 1u << 2;
constexpr std::uint32_t kSpreadOn = 1;
constexpr const char* kControlTimeout = "ERROR - Time out waiting for CTLACK/CTLACK2";

constexpr UPLLLayout kLayout = {
    .className = "CTamselQVXPLLControl",
    .registers = kUPLL454,
    .postDividers = PostDividerForm::kSingle,
    .spreadSpectrum = true,
    .floorsMaxVCO = true,
    .compactDividerLines = true,
    .readsClocksAfterProgramming = true,
    .turnOffSkipsBypass = true,
};

}  // namespace

CTamselQVXPLLControl::CTamselQVXPLLControl(CGraphicsDevice* device)
    : CTamselQVXPLLControl(device, kLayout, {.feedbackStatus = 534})
{
    ReadAtConstruction([this, device] {
        Debug() << "this = " << static_cast<const void*>(this)
                << ", device = " << static_cast<const void*>(device) << std::endl;
    });
}

CTamselQVXPLLControl::CTamselQVXPLLControl(CGraphicsDevice* device, const UPLLLayout& layout,
                                           const UPLLSequence& sequence)
    : CUPLLControl(device, layout), m_sequence(sequence)
{
}

void CTamselQVXPLLControl::LogUpdate(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << updateAsic << std::endl;
}

std::uint32_t CTamselQVXPLLControl::ReadRegister(std::uint32_t reg)
{
    const std::uint32_t value = ReadPLL(reg);
    if (m_logRegisters) {
        Trace("REGR", reg, value);
    }
    return value;
}

void CTamselQVXPLLControl::Write(std::uint32_t reg, std::uint32_t value)
{
    if (m_logRegisters) {
        Trace("REGW", reg, value);
    }
    WritePLL(reg, value);
}

// Sets the control request, waits for CTLACK and CTLACK2 and clears the request again.
bool CTamselQVXPLLControl::PollControlAck(std::uint32_t& control, const char* timeoutText,
                                          bool error, int reads, const char* readsText)
{
    const std::uint32_t reg = Layout().registers.control;
    control |= kControlRequest;
    Write(reg, control);
    Debug() << "poll CG_UPLL_FUNC_CNTL and check if CTLACK and CTLACK2 get asserted " << std::endl;
    int readsMade = 0;
    const bool acknowledged = PollBits(reg, kControlAck, control, reads, &readsMade);
    if (!acknowledged) {
        (error ? Error() : Debug()) << timeoutText << std::endl;
    }
    if (readsText != nullptr) {
        LogPollReads(readsText, readsMade);
    }
    control &= ~kControlRequest;
    Write(reg, control);
    return acknowledged;
}

// Requests the feedback change of spread spectrum and waits for UPLL_CLKF_ACK; the caller
// clears the request.
bool CTamselQVXPLLControl::RequestFeedbackChange(std::uint32_t control, int* readsMade)
{
    Write(Layout().registers.control, control | kFeedbackRequest);
    Debug() << "poll UPLL_CLKF_ACK asserted " << std::endl;
    std::uint32_t status = ReadRegister(m_sequence.feedbackStatus);
    if (!PollBits(m_sequence.feedbackStatus, kFeedbackAck, status, readsMade)) {
        Debug() << "ERROR - Time out waiting for UPLL_CLKF_ACK" << std::endl;
        return false;
    }
    return true;
}

void CTamselQVXPLLControl::LogPollReads(const char* text, int reads) const
{
    if (m_sequence.logsPollReads) {
        Debug() << text << reads << std::endl;
    }
}

void CTamselQVXPLLControl::SetSpreadFeedback()
{
    const std::uint32_t reg = Layout().registers.feedback;
    WritePLL(reg, ReadPLL(reg) | kSpreadFeedback);
}

// A feedback change outside the programming sequence: the request stays set when it times out.
bool CTamselQVXPLLControl::ChangeFeedback(std::uint32_t control, const char* readsText)
{
    int readsMade = 0;
    if (!RequestFeedbackChange(control, &readsMade)) {
        return false;
    }
    LogPollReads(readsText, readsMade);
    WritePLL(Layout().registers.control, control & ~kFeedbackRequest);
    return true;
}

bool CTamselQVXPLLControl::ProgramPLL(const Values& values)
{
    m_logRegisters = true;
    const UPLLRegisters& registers = Layout().registers;
    std::uint32_t control = values.control;
    std::uint32_t feedback = values.feedback;
    bool result = true;
    if ((control & kPowerUpDefault) == kPowerUpDefault) {
        RunOneTimeSequence(control, feedback);
    }
    const std::uint32_t bypassed = WithSources(values.postDividers, kSourceBCLK);
    Write(registers.postDividers, bypassed);
    Wake(control);
    control |= kBypass;
    Write(registers.control, control);
    Debug() << "STEP 1 - put PLL in bypass mode" << std::endl;
    result = PollControlAck(control, kControlTimeout, false, m_sequence.bypassAckReads,
                            "Step 1 loop timeout count = ") &&
             result;

    control = ReadRegister(registers.control) | kReset;
    Debug() << "STEP 2 - assert PLL_RESET" << std::endl;
    Write(registers.control, control);
    Debug() << "WORKAROUND: Set POST DIV to 0" << std::endl;
    const std::uint32_t noPostDividers = bypassed & ~kPostDivBits;
    Write(registers.postDividers, noPostDividers);
    const std::uint32_t spread = ReadPLL(registers.spreadControl);
    const std::uint32_t spreadMask = Layout().spreadEnableMask;
    const bool spreadOn = (spread & spreadMask) == kSpreadEnable;
    WritePLL(registers.spreadControl, spread & ~spreadMask);

    feedback = WithFeedback(feedback, m_UPLL_FB_DIV);
    control = WithRefDiv(control, m_UPLL_REF_DIV);
    Debug() << "STEP 3 - set FB/REF/POST divider values" << std::endl;
    Write(registers.control, control);
    Write(registers.feedback, feedback);
    Debug() << "STEP 6 - wait for minimum reset time" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);
    const std::uint32_t dividers = ProgrammedPostDividers(noPostDividers);
    Write(registers.postDividers, dividers);
    Debug() << "STEP 7 - deassert PLL_RESET" << std::endl;
    control &= ~kReset;
    Write(registers.control, control);
    Debug() << "STEP 8 - wait for PLL to lock" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);

    if (spreadOn) {
        WritePLL(registers.spreadControl,
                 (ReadPLL(registers.spreadControl) & ~spreadMask) | kSpreadEnable);
        Write(registers.feedback, feedback | kSpreadFeedback);
        int readsMade = 0;
        result = RequestFeedbackChange(control, &readsMade) && result;
        LogPollReads("SSEN loop timeout count = ", readsMade);
        Write(registers.control, control);
    }
    Debug() << "STEP 10 - switch from bypass to normal mode" << std::endl;
    control &= ~kBypass;
    Write(registers.control, control);
    result = PollControlAck(control, kControlTimeout, false, Layout().pollReads,
                            "Step 10 timeout loop count = ") &&
             result;
    Debug() << "STEP 11 - put VCLK/DCLK source to UPLL" << std::endl;
    Write(registers.postDividers, dividers);
    m_logRegisters = false;
    return result;
}

// A sleeping PLL of the Gorvale sequence holds its reset while it wakes.
void CTamselQVXPLLControl::Wake(std::uint32_t& control)
{
    const std::uint32_t reg = Layout().registers.control;
    if (!m_sequence.wakesThroughReset) {
        control &= ~kSleep;
        Write(reg, control);
        return;
    }
    if ((control & kSleep) == 0) {
        return;
    }
    control |= kReset;
    Write(reg, control);
    control &= ~kSleep;
    Write(reg, control);
    control = ReadRegister(reg) & ~kReset;
    Write(reg, control);
}

void CTamselQVXPLLControl::RunOneTimeSequence(std::uint32_t& control, std::uint32_t& feedback)
{
    const UPLLRegisters& registers = Layout().registers;
    if (m_sequence.fifthControl != 0) {
        WritePLL(m_sequence.fifthControl, ReadPLL(m_sequence.fifthControl) & ~kFifthOneTimeCleared);
        control &= ~kOneTimeCleared;
    }
    Debug() << "STEP 1 - UPLL in power up default state. Applying one time sequence." << std::endl;
    control = WithRefDiv(control, 0);
    Write(registers.control, control);
    control |= kOneTimeSequence;
    Write(registers.control, control);
    feedback = WithFeedback(feedback, kOneTimeFeedback);
    Write(registers.feedback, feedback);
    control |= kSleep;
    Write(registers.control, control);
    control = ReadRegister(registers.control) & ~kSleep;
    Write(registers.control, control);
    control &= ~kReset;
    Write(registers.control, control);
    m_pDevice->MicroSecondDelay(m_sequence.oneTimeWait);
}

bool CTamselQVXPLLControl::TurnOffUPLL()
{
    const UPLLRegisters& registers = Layout().registers;
    std::uint32_t control = ReadPLL(registers.control);
    const std::uint32_t postDividers = ReadPLL(registers.postDividers);
    const std::uint32_t feedback = ReadPLL(registers.feedback);
    const std::string className = Layout().className;
    Debug() << className << "::TurnOffUPLL - put PLL source to BCLK" << std::endl;
    WritePLL(registers.postDividers, WithSources(postDividers, kSourceBCLK));
    bool result = true;
    if (!TurnOffSkipsBypass(control)) {
        control = (control & ~kControlRequest) | kBypass;
        Debug() << className << "::TurnOffUPLL - put PLL in bypass mode" << std::endl;
        WritePLL(registers.control, control);
        WritePLL(registers.feedback, feedback | kTurnOffFeedback);
        m_pDevice->MicroSecondDelay(kResetWait);
        const std::string timeout =
            className + "::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2";
        result = PollControlAck(control, timeout.c_str(), true, Layout().pollReads);
    }
    WritePLL(registers.control, control | kSleep);
    return result;
}

bool CTamselQVXPLLControl::SetUPLLSpreadSpectrumStatus(std::uint32_t status)
{
    if (!CUPLLControl::SetUPLLSpreadSpectrumStatus(status)) {
        return false;
    }
    if (status != kSpreadOn) {
        return true;
    }
    SetSpreadFeedback();
    return ChangeFeedback(ReadPLL(Layout().registers.control),
                          "Set SSS status timeout loop count = ");
}

bool CTamselQVXPLLControl::SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent)
{
    if (!(depthPercent >= 0.0 && depthPercent <= 100.0)) {
        Error() << Layout().className << "::SetUPLLSpreadSpectrum() - depth out of range"
                << std::endl;
        return false;
    }
    return CUPLLControl::SetUPLLSpreadSpectrum(modulationKHz, depthPercent);
}

bool CTamselQVXPLLControl::SpreadSpectrumReprogrammed(std::uint32_t control)
{
    SetSpreadFeedback();
    return ChangeFeedback(control, "SetSpreadSpectrum() timeout loop count = ");
}
