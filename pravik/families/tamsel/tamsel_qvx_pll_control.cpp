#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/tool_log.h"

namespace {

using pravik::upll::PostDividerFor;
using pravik::upll::WithFeedback;
using pravik::upll::WithRefDiv;
using pravik::upll::WithSources;

// CG_UPLL_FUNC_CNTL and its bits.
constexpr std::uint32_t kFuncCntl = 454;
constexpr std::uint32_t kReset = 1u << 0;
constexpr std::uint32_t kSleep = 1u << 1;
constexpr std::uint32_t kBypass = 1u << 2;
constexpr std::uint32_t kControlRequest = 1u << 3;
constexpr std::uint32_t kFeedbackRequest = 1u << 6;
constexpr std::uint32_t kOneTimeSequence = 1u << 9;
constexpr std::uint32_t kPowerUpDefault = kBypass | kReset;
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr std::uint32_t kControlAck = 0xC0000000;
// Post dividers and clock sources.
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kPostDivMask = 0x7F;
constexpr unsigned kDclkPostDivShift = 8;
constexpr std::uint32_t kPostDivBits = 0x7F7F;
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceMask = 0x1F;
constexpr std::uint32_t kSourceBCLK = 1;
constexpr std::uint32_t kSourceUPLL = 2;
// Feedback divider.
constexpr std::uint32_t kFuncCntl3 = 456;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;
constexpr std::uint32_t kOneTimeFeedback = 0x050000;
constexpr std::uint32_t kSpreadFeedback = 1u << 28;
constexpr std::uint32_t kTurnOffFeedback = 1u << 0;
// Spread spectrum.
constexpr std::uint32_t kSpreadControl = 487;
constexpr std::uint32_t kSpreadEnable = 1u << 0;
constexpr unsigned kClksShift = 4;
constexpr std::uint32_t kClksMask = 0xFFF;
constexpr std::uint32_t kSpreadAmount = 488;
constexpr std::uint32_t kClkvMask = 0x3FFFFFF;
constexpr std::uint32_t kPllStatus = 534;
constexpr std::uint32_t kFeedbackAck = 1u << 2;
constexpr std::uint32_t kSpreadOn = 1;
constexpr std::uint32_t kSpreadOff = 2;

constexpr std::uint32_t kRefDivSetting = 3;
constexpr unsigned kFractionBits = 14;
constexpr std::uint32_t kVCOStep = 50;
constexpr std::uint32_t kResetWait = 10000;
constexpr std::uint32_t kPollWait = 1000;
constexpr int kPollReads = 10;

// Lines of the spread-spectrum operations: a name padded to the width of the others.
std::ostream& SpreadLine(const char* operation, const char* name)
{
    std::string label = name;
    label.resize(15, ' ');
    return Debug() << operation << "() : " << label << "=  ";
}

}  // namespace

CTamselQVXPLLControl::CTamselQVXPLLControl(CGraphicsDevice* device)
    : CQVXPLLControl(device), m_RefClock(device->GetReferenceClock())
{
    Debug() << "CTamselQVXPLLControl()" << std::endl;
    Debug() << "RefClock  = " << std::dec << m_RefClock << std::endl;
    Debug() << "RefDiv  = " << std::dec << kRefDivSetting << std::endl;
    Debug() << "this = " << static_cast<const void*>(this)
            << ", device = " << static_cast<const void*>(device) << std::endl;
    UpdateUPLL(0);
    Debug() << "CTamselQVXPLLControl() complete" << std::endl;
}

std::uint32_t CTamselQVXPLLControl::ModelVCO() const
{
    return pravik::upll::VCOOf(m_UPLL_FB_DIV, m_RefClock, m_UPLL_REF_DIV);
}

bool CTamselQVXPLLControl::GetUPLLVCO(std::uint32_t* vco)
{
    *vco = ModelVCO();
    return true;
}

bool CTamselQVXPLLControl::SetUPLLVCO(std::uint32_t vco)
{
    m_UPLL_REF_DIV = kRefDivSetting;
    m_UPLL_FB_DIV = pravik::upll::FeedbackFor(vco, m_RefClock, kRefDivSetting, m_ulMaxVCO);
    return true;
}

CTamselQVXPLLControl::Clocks CTamselQVXPLLControl::SearchPostDividers(const Clocks& targets)
{
    const std::uint32_t vco = ModelVCO();
    m_POST_DIV_VCLK.PDIV = PostDividerFor(vco, targets.vclk);
    m_POST_DIV_DCLK.PDIV = PostDividerFor(vco, targets.dclk);
    return {vco / m_POST_DIV_VCLK.PDIV, vco / m_POST_DIV_DCLK.PDIV};
}

std::uint32_t CTamselQVXPLLControl::ClockOf(const PostDivider& divider, unsigned sourceShift,
                                            const char* name)
{
    std::uint32_t clock = 0;
    if (divider.PDIV == 0) {
        CToolLog::Instance()->Error << "CTamselQVXPLLControl::Get" << name << "() - m_POST_DIV_"
                                    << name << " either 0 or inconsistent" << std::endl;
    } else {
        clock = ModelVCO() / divider.PDIV;
    }
    const std::uint32_t source = (m_pDevice->MMRegRead32(kFuncCntl2) >> sourceShift) & kSourceMask;
    return source == kSourceUPLL ? clock : 0;
}

std::uint32_t CTamselQVXPLLControl::GetVCLK()
{
    return ClockOf(m_POST_DIV_VCLK, kVclkSourceShift, "VCLK");
}

std::uint32_t CTamselQVXPLLControl::GetDCLK()
{
    return ClockOf(m_POST_DIV_DCLK, kDclkSourceShift, "DCLK");
}

bool CTamselQVXPLLControl::GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk)
{
    *vclk = GetVCLK();
    *dclk = GetDCLK();
    return true;
}

// Candidates from the maximum VCO down to the minimum; a candidate counts when neither clock
// exceeds its target, and ties keep the higher VCO.
CTamselQVXPLLControl::Choice CTamselQVXPLLControl::SearchVCO(const Clocks& targets,
                                                             std::uint32_t mode)
{
    auto best = pravik::upll::Choice::Start(m_ulMaxVCO);
    for (std::uint32_t candidate = m_ulMaxVCO; candidate >= kMinVCO && best.score != 0;
         candidate -= kVCOStep) {
        SetUPLLVCO(candidate);
        const Clocks reached = SearchPostDividers(targets);
        if (reached.vclk <= targets.vclk && reached.dclk <= targets.dclk) {
            pravik::upll::Consider(best, candidate, pravik::upll::Rate(targets, reached, mode),
                                   mode);
        }
    }
    return best;
}

bool CTamselQVXPLLControl::SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached,
                                     std::uint32_t dclk, std::uint32_t* dclkReached,
                                     std::uint32_t mode)
{
    Clocks targets{vclk != 0 ? vclk : GetVCLK(), dclk != 0 ? dclk : GetDCLK()};
    if (targets.vclk == 0 && targets.dclk == 0) {
        return false;
    }
    targets.vclk = targets.vclk != 0 ? targets.vclk : targets.dclk;
    targets.dclk = targets.dclk != 0 ? targets.dclk : targets.vclk;
    Debug() << "target vclk = " << std::dec << targets.vclk << std::endl;
    Debug() << "target dclk = " << std::dec << targets.dclk << std::endl;
    Debug() << "m_ulMaxVCO = " << m_ulMaxVCO << std::endl;
    Debug() << "min_vco    = " << kMinVCO << std::endl;
    Debug() << "VCO STEP   = " << kVCOStep << std::endl;

    const Choice best = SearchVCO(targets, mode);
    Debug() << "Optimal VCO = " << best.vco / 100 << std::endl;
    Debug() << "Optimal DIFF_SCORE = " << best.score / 100 << std::endl;
    Debug() << "Optimal DIFF_FAVORED = " << best.favoured / 100 << std::endl;
    SetUPLLVCO(best.vco);
    SearchPostDividers(targets);
    Debug() << "m_UPLL_FB_DIV = " << m_UPLL_FB_DIV << std::endl;
    Debug() << "m_UPLL_REF_DIV = " << m_UPLL_REF_DIV << std::endl;
    Debug() << "m_POST_DIV_VCLK.PDIV  = " << m_POST_DIV_VCLK.PDIV << std::endl;
    Debug() << "m_POST_DIV_DCLK.PDIV  = " << m_POST_DIV_DCLK.PDIV << std::endl;

    // The clocks reached are read once the PLL drives them.
    const bool result = UpdateUPLL(1);
    *vclkReached = GetVCLK();
    *dclkReached = GetDCLK();
    Debug() << "current vclk = " << std::dec << *vclkReached << std::endl;
    Debug() << "current dclk = " << std::dec << *dclkReached << std::endl;
    return result;
}

std::uint32_t CTamselQVXPLLControl::Read(std::uint32_t reg)
{
    const std::uint32_t value = m_pDevice->MMRegRead32(reg);
    if (m_logRegisters) {
        Debug() << "REGR : 0x" << pravik::Hex(reg, 8) << " = 0x" << pravik::Hex(value, 8)
                << std::endl;
    }
    return value;
}

void CTamselQVXPLLControl::Write(std::uint32_t reg, std::uint32_t value)
{
    if (m_logRegisters) {
        Debug() << "REGW : 0x" << pravik::Hex(reg, 8) << " = 0x" << pravik::Hex(value, 8)
                << std::endl;
    }
    m_pDevice->MMRegWrite32(reg, value);
}

void CTamselQVXPLLControl::Delay(std::uint32_t microseconds)
{
    m_pDevice->MicroSecondDelay(microseconds);
}

bool CTamselQVXPLLControl::Poll(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value)
{
    for (int read = 0; read < kPollReads; ++read) {
        if ((value & bits) == bits) {
            return true;
        }
        value = Read(reg);
        Delay(kPollWait);
    }
    return false;
}

// Sets the control request, waits for CTLACK and CTLACK2 and clears the request again.
bool CTamselQVXPLLControl::PollControlAck(std::uint32_t& control, const char* timeoutText,
                                          bool error)
{
    control |= kControlRequest;
    Write(kFuncCntl, control);
    Debug() << "poll CG_UPLL_FUNC_CNTL and check if CTLACK and CTLACK2 get asserted " << std::endl;
    const bool acknowledged = Poll(kFuncCntl, kControlAck, control);
    if (!acknowledged) {
        (error ? CToolLog::Instance()->Error : Debug()) << timeoutText << std::endl;
    }
    control &= ~kControlRequest;
    Write(kFuncCntl, control);
    return acknowledged;
}

// Requests the feedback change of spread spectrum and waits for UPLL_CLKF_ACK; the caller
// clears the request.
bool CTamselQVXPLLControl::RequestFeedbackChange(std::uint32_t control)
{
    Write(kFuncCntl, control | kFeedbackRequest);
    Debug() << "poll UPLL_CLKF_ACK asserted " << std::endl;
    std::uint32_t status = Read(kPllStatus);
    if (!Poll(kPllStatus, kFeedbackAck, status)) {
        Debug() << "ERROR - Time out waiting for UPLL_CLKF_ACK" << std::endl;
        return false;
    }
    return true;
}

// A feedback change outside the programming sequence: the request stays set when it times out.
bool CTamselQVXPLLControl::ChangeFeedback(std::uint32_t control)
{
    if (!RequestFeedbackChange(control)) {
        return false;
    }
    m_pDevice->MMRegWrite32(kFuncCntl, control & ~kFeedbackRequest);
    return true;
}

bool CTamselQVXPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << std::dec << updateAsic << std::endl;
    const std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t control2 = m_pDevice->MMRegRead32(kFuncCntl2);
    const std::uint32_t control3 = m_pDevice->MMRegRead32(kFuncCntl3);
    Debug() << "upll_func_cntl  = 0x" << pravik::Hex(control, 8) << std::endl;
    Debug() << "upll_func_cntl2 = 0x" << pravik::Hex(control2, 8) << std::endl;
    Debug() << "upll_func_cntl3 = 0x" << pravik::Hex(control3, 8) << std::endl;
    if (updateAsic == 0) {
        m_UPLL_FB_DIV = control3 & kFeedbackMask;
        m_UPLL_REF_DIV = (control >> kRefDivShift) & kRefDivMask;
        m_POST_DIV_VCLK.PDIV = static_cast<std::uint16_t>(control2 & kPostDivMask);
        m_POST_DIV_DCLK.PDIV =
            static_cast<std::uint16_t>((control2 >> kDclkPostDivShift) & kPostDivMask);
        return true;
    }
    m_logRegisters = true;
    const bool result = ProgramPLL(control, control2, control3);
    m_logRegisters = false;
    return result;
}

// The programming sequence: bypass, reset, dividers, lock, spread spectrum, back to normal. A
// handshake that times out makes the result false; the sequence goes on.
bool CTamselQVXPLLControl::ProgramPLL(std::uint32_t control, std::uint32_t control2,
                                      std::uint32_t control3)
{
    bool result = true;
    if ((control & kPowerUpDefault) == kPowerUpDefault) {
        Debug() << "STEP 1 - UPLL in power up default state. Applying one time sequence."
                << std::endl;
        control = WithRefDiv(control, 0);
        Write(kFuncCntl, control);
        control |= kOneTimeSequence;
        Write(kFuncCntl, control);
        control3 = WithFeedback(control3, kOneTimeFeedback);
        Write(kFuncCntl3, control3);
        control |= kSleep;
        Write(kFuncCntl, control);
        control = Read(kFuncCntl) & ~kSleep;
        Write(kFuncCntl, control);
        control &= ~kReset;
        Write(kFuncCntl, control);
        Delay(kResetWait);
    }
    const std::uint32_t bypassed = WithSources(control2, kSourceBCLK);
    Write(kFuncCntl2, bypassed);
    control &= ~kSleep;
    Write(kFuncCntl, control);
    control |= kBypass;
    Write(kFuncCntl, control);
    Debug() << "STEP 1 - put PLL in bypass mode" << std::endl;
    result =
        PollControlAck(control, "ERROR - Time out waiting for CTLACK/CTLACK2", false) && result;

    control = Read(kFuncCntl) | kReset;
    Debug() << "STEP 2 - assert PLL_RESET" << std::endl;
    Write(kFuncCntl, control);
    Debug() << "WORKAROUND: Set POST DIV to 0" << std::endl;
    const std::uint32_t noPostDividers = bypassed & ~kPostDivBits;
    Write(kFuncCntl2, noPostDividers);
    const std::uint32_t spread = m_pDevice->MMRegRead32(kSpreadControl);
    const bool spreadOn = (spread & kSpreadEnable) != 0;
    m_pDevice->MMRegWrite32(kSpreadControl, spread & ~kSpreadEnable);

    control3 = WithFeedback(control3, m_UPLL_FB_DIV);
    control = WithRefDiv(control, m_UPLL_REF_DIV);
    Debug() << "STEP 3 - set FB/REF/POST divider values" << std::endl;
    Write(kFuncCntl, control);
    Write(kFuncCntl3, control3);
    Debug() << "STEP 6 - wait for minimum reset time" << std::endl;
    Delay(kResetWait);
    const std::uint32_t dividers = WithSources(noPostDividers, kSourceUPLL) |
                                   (std::uint32_t{m_POST_DIV_DCLK.PDIV} << kDclkPostDivShift) |
                                   m_POST_DIV_VCLK.PDIV;
    Write(kFuncCntl2, dividers);
    Debug() << "STEP 7 - deassert PLL_RESET" << std::endl;
    control &= ~kReset;
    Write(kFuncCntl, control);
    Debug() << "STEP 8 - wait for PLL to lock" << std::endl;
    Delay(kResetWait);

    if (spreadOn) {
        m_pDevice->MMRegWrite32(kSpreadControl,
                                m_pDevice->MMRegRead32(kSpreadControl) | kSpreadEnable);
        Write(kFuncCntl3, control3 | kSpreadFeedback);
        result = RequestFeedbackChange(control) && result;
        Write(kFuncCntl, control);
    }
    Debug() << "STEP 10 - switch from bypass to normal mode" << std::endl;
    control &= ~kBypass;
    Write(kFuncCntl, control);
    result =
        PollControlAck(control, "ERROR - Time out waiting for CTLACK/CTLACK2", false) && result;
    Debug() << "STEP 11 - put VCLK/DCLK source to UPLL" << std::endl;
    Write(kFuncCntl2, dividers);
    return result;
}

bool CTamselQVXPLLControl::SetMaxVCO(std::uint32_t vco)
{
    Debug() << "CTamselQVXPLLControl::SetMaxVCO(), MaxVCO = " << std::dec << vco << std::endl;
    m_ulMaxVCO = std::max(vco, kMinVCO);
    return true;
}

bool CTamselQVXPLLControl::GetUPLLMaxVCO(std::uint32_t* vco)
{
    *vco = m_ulMaxVCO;
    return true;
}

bool CTamselQVXPLLControl::TurnOffUPLL()
{
    std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t control2 = m_pDevice->MMRegRead32(kFuncCntl2);
    const std::uint32_t control3 = m_pDevice->MMRegRead32(kFuncCntl3);
    Debug() << "CTamselQVXPLLControl::TurnOffUPLL - put PLL source to BCLK" << std::endl;
    m_pDevice->MMRegWrite32(kFuncCntl2, WithSources(control2, kSourceBCLK));
    bool result = true;
    if ((control & kBypass) == 0) {
        control = (control & ~kControlRequest) | kBypass;
        Debug() << "CTamselQVXPLLControl::TurnOffUPLL - put PLL in bypass mode" << std::endl;
        m_pDevice->MMRegWrite32(kFuncCntl, control);
        m_pDevice->MMRegWrite32(kFuncCntl3, control3 | kTurnOffFeedback);
        Delay(kResetWait);
        result = PollControlAck(
            control, "CTamselQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2",
            true);
    }
    m_pDevice->MMRegWrite32(kFuncCntl, control | kSleep);
    return result;
}

std::uint32_t CTamselQVXPLLControl::GetUPLLSpreadSpectrumStatus()
{
    return (m_pDevice->MMRegRead32(kSpreadControl) & kSpreadEnable) != 0 ? kSpreadOn : kSpreadOff;
}

bool CTamselQVXPLLControl::SetUPLLSpreadSpectrumStatus(std::uint32_t status)
{
    const std::uint32_t spread = m_pDevice->MMRegRead32(kSpreadControl);
    if (status != kSpreadOn) {
        m_pDevice->MMRegWrite32(kSpreadControl, spread & ~kSpreadEnable);
        return true;
    }
    m_pDevice->MMRegWrite32(kSpreadControl, spread | kSpreadEnable);
    m_pDevice->MMRegWrite32(kFuncCntl3, m_pDevice->MMRegRead32(kFuncCntl3) | kSpreadFeedback);
    return ChangeFeedback(m_pDevice->MMRegRead32(kFuncCntl));
}

bool CTamselQVXPLLControl::SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent)
{
    if (!(depthPercent >= 0.0 && depthPercent <= 100.0)) {
        CToolLog::Instance()->Error
            << "CTamselQVXPLLControl::SetUPLLSpreadSpectrum() - depth out of range" << std::endl;
        return false;
    }
    const std::uint32_t fref = m_RefClock * 10;
    const std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t refDiv = (control >> kRefDivShift) & kRefDivMask;
    const std::uint32_t feedback = m_pDevice->MMRegRead32(kFuncCntl3) & kFeedbackMask;
    SpreadLine("SetSpreadSpectrum", "fs_in_kz") << std::dec << modulationKHz << std::endl;
    SpreadLine("SetSpreadSpectrum", "d_in_percent") << depthPercent << std::endl;
    SpreadLine("SetSpreadSpectrum", "Fref") << fref << std::endl;
    SpreadLine("SetSpreadSpectrum", "REFDIV") << refDiv << std::endl;
    SpreadLine("SetSpreadSpectrum", "FBDIV") << feedback << std::endl;
    const std::uint32_t fs = std::max(modulationKHz, 1u);
    const std::uint32_t clks = std::max<std::uint32_t>(fref / (2 * (refDiv + 1) * fs), 1);
    const auto clkv = static_cast<std::uint32_t>((feedback >> kFractionBits) *
                                                 (depthPercent / 100) / clks * 65536);
    Debug() << "SetSpreadSpectrum() : CLKS           = 0x" << std::hex << clks << std::endl;
    Debug() << "SetSpreadSpectrum() : CLKV           = 0x" << std::hex << clkv << std::endl;

    const std::uint32_t spread = m_pDevice->MMRegRead32(kSpreadControl);
    const std::uint32_t amount = m_pDevice->MMRegRead32(kSpreadAmount);
    const std::uint32_t off = spread & ~kSpreadEnable;
    m_pDevice->MMRegWrite32(kSpreadControl, off);
    const std::uint32_t programmed =
        (off & ~(kClksMask << kClksShift)) | ((clks & kClksMask) << kClksShift);
    m_pDevice->MMRegWrite32(kSpreadControl, programmed);
    m_pDevice->MMRegWrite32(kSpreadAmount, (amount & ~kClkvMask) | (clkv & kClkvMask));
    m_pDevice->MMRegWrite32(kSpreadControl, programmed | (spread & kSpreadEnable));
    if ((spread & kSpreadEnable) == 0) {
        return true;
    }
    m_pDevice->MMRegWrite32(kFuncCntl3, m_pDevice->MMRegRead32(kFuncCntl3) | kSpreadFeedback);
    return ChangeFeedback(control);
}

bool CTamselQVXPLLControl::GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent)
{
    const std::uint32_t spread = m_pDevice->MMRegRead32(kSpreadControl);
    const std::uint32_t amount = m_pDevice->MMRegRead32(kSpreadAmount);
    const std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    m_pDevice->MMRegRead32(kFuncCntl2);
    const std::uint32_t feedback = m_pDevice->MMRegRead32(kFuncCntl3) & kFeedbackMask;
    const std::uint32_t fref = m_RefClock * 10;
    const std::uint32_t refDiv = (control >> kRefDivShift) & kRefDivMask;
    const std::uint32_t clks = (spread >> kClksShift) & kClksMask;
    const std::uint32_t clkv = amount & kClkvMask;
    SpreadLine("GetSpreadSpectrum", "Fref") << std::dec << fref << std::endl;
    SpreadLine("GetSpreadSpectrum", "REFDIV") << refDiv << std::endl;
    SpreadLine("GetSpreadSpectrum", "FBDIV") << feedback << std::endl;
    Debug() << "GetSpreadSpectrum() : CLKS           = 0x" << std::hex << clks << std::endl;
    Debug() << "GetSpreadSpectrum() : CLKV           = 0x" << std::hex << clkv << std::endl;
    if (clks == 0) {
        CToolLog::Instance()->Warning
            << "GetSpreadSpectrum() : CLKS is zero, SS probably not configured correctly"
            << std::endl;
        return false;
    }
    const std::uint32_t feedbackInteger = feedback >> kFractionBits;
    if (feedbackInteger == 0) {
        CToolLog::Instance()->Warning
            << "GetSpreadSpectrum() : FBDIV is zero, SS probably not configured correctly"
            << std::endl;
        return false;
    }
    *modulationKHz = fref / (2 * (refDiv + 1) * clks);
    *depthPercent = clkv / 65535.0 / feedbackInteger * clks * 100;
    SpreadLine("GetSpreadSpectrum", "fs_in_kz") << std::dec << *modulationKHz << std::endl;
    SpreadLine("GetSpreadSpectrum", "d_in_percent") << *depthPercent << std::endl;
    return true;
}
