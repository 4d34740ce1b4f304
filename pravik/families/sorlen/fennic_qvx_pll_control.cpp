#include "pravik/families/sorlen/fennic_qvx_pll_control.h"

#include <algorithm>
#include <ostream>

#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/hex_field.h"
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
constexpr std::uint32_t kPowerUpDefault = kBypass | kReset;
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr std::uint32_t kControlAck = 0xC0000000;
// Post dividers and clock sources.
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kPostDivMask = 0x7F;
constexpr unsigned kDclkPostDivShift = 8;
constexpr std::uint32_t kKeptWithPostDividers = 0xC00F8080;  // bits 7, 19:15, 31:30
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceMask = 0x1F;
constexpr std::uint32_t kSourceBCLK = 1;
constexpr std::uint32_t kSourceUPLL = 2;
// Feedback divider.
constexpr std::uint32_t kFuncCntl3 = 456;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;
constexpr std::uint32_t kOneTimeFeedback = 0x050000;
constexpr std::uint32_t kTurnOffFeedback = 1u << 0;

constexpr std::uint32_t kRefDivSetting = 3;
constexpr std::uint32_t kVCOStep = 50;
constexpr std::uint32_t kResetWait = 10000;
constexpr std::uint32_t kPollWait = 1000;
constexpr int kPollReads = 10;

std::ostream& Debug()
{
    return CToolLog::Instance()->Debug;
}

}  // namespace

CFennicQVXPLLControl::CFennicQVXPLLControl(CGraphicsDevice* device)
    : CQVXPLLControl(device), m_RefClock(device->GetReferenceClock())
{
    m_POST_DIV_VCLK.CONSISTENT = 1;
    m_POST_DIV_DCLK.CONSISTENT = 1;
    Debug() << "CFennicQVXPLLControl()" << std::endl;
    Debug() << "RefClock  = " << std::dec << m_RefClock << std::endl;
    Debug() << "RefDiv  = " << std::dec << kRefDivSetting << std::endl;
    Debug() << "CFennicQVXPLLControl::this  = " << static_cast<const void*>(this) << std::endl;
    Debug() << "CFennicQVXPLLControl::m_pDevice  = " << static_cast<const void*>(m_pDevice)
            << std::endl;
    Debug() << "CFennicQVXPLLControl::pDevice  = " << static_cast<const void*>(device) << std::endl;
    UpdateUPLL(0);
    Debug() << "CFennicQVXPLLControl() complete" << std::endl;
}

std::uint32_t CFennicQVXPLLControl::HeldVCO() const
{
    return pravik::upll::VCOOf(m_UPLL_FB_DIV, m_RefClock, m_UPLL_REF_DIV);
}

bool CFennicQVXPLLControl::GetUPLLVCO(std::uint32_t* vco)
{
    *vco = HeldVCO();
    return true;
}

bool CFennicQVXPLLControl::SetUPLLVCO(std::uint32_t vco)
{
    m_UPLL_REF_DIV = kRefDivSetting;
    m_UPLL_FB_DIV = pravik::upll::FeedbackFor(vco, m_RefClock, kRefDivSetting, m_ulMaxVCO);
    return true;
}

std::uint32_t CFennicQVXPLLControl::ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift,
                                            const char* name)
{
    std::uint32_t clock = 0;
    if (divider.PDIV == 0 || divider.CONSISTENT != 1) {
        CToolLog::Instance()->Error << "CFennicQVXPLLControl::Get" << name << "() - m_POST_DIV_"
                                    << name << " either 0 or inconsistent" << std::endl;
    } else {
        clock = HeldVCO() / divider.PDIV;
    }
    const std::uint32_t source = (m_pDevice->MMRegRead32(kFuncCntl2) >> sourceShift) & kSourceMask;
    return source == kSourceUPLL ? clock : 0;
}

bool CFennicQVXPLLControl::GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider)
{
    *dclk = ClockOf(m_POST_DIV_DCLK, kDclkSourceShift, "DCLK");
    *divider = m_POST_DIV_DCLK;
    return true;
}

bool CFennicQVXPLLControl::GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider)
{
    *vclk = ClockOf(m_POST_DIV_VCLK, kVclkSourceShift, "VCLK");
    *divider = m_POST_DIV_VCLK;
    return true;
}

bool CFennicQVXPLLControl::GetDCLKPostDivider(UPLL_POST_DIV* divider)
{
    *divider = m_POST_DIV_DCLK;
    return true;
}

bool CFennicQVXPLLControl::GetVCLKPostDivider(UPLL_POST_DIV* divider)
{
    *divider = m_POST_DIV_VCLK;
    return true;
}

bool CFennicQVXPLLControl::GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk)
{
    UPLL_POST_DIV scratch;
    return GetVCLK(vclk, &scratch) && GetDCLK(dclk, &scratch);
}

CFennicQVXPLLControl::Clocks CFennicQVXPLLControl::SearchPostDividers(const Clocks& targets)
{
    const std::uint32_t vco = HeldVCO();
    m_POST_DIV_VCLK.PDIV = PostDividerFor(vco, targets.vclk);
    m_POST_DIV_DCLK.PDIV = PostDividerFor(vco, targets.dclk);
    return {vco / m_POST_DIV_VCLK.PDIV, vco / m_POST_DIV_DCLK.PDIV};
}

// Candidates from the maximum VCO down to the minimum; a candidate counts when neither clock
// exceeds its target, and ties keep the higher VCO.
CFennicQVXPLLControl::Choice CFennicQVXPLLControl::SearchVCO(const Clocks& targets, std::uint32_t mode)
{
    auto best = pravik::upll::Choice::Start(m_ulMaxVCO);
    for (std::uint32_t candidate = m_ulMaxVCO; candidate >= kMinVCO && best.score != 0;
         candidate -= kVCOStep) {
        SetUPLLVCO(candidate);
        const Clocks reached = SearchPostDividers(targets);
        if (reached.vclk > targets.vclk || reached.dclk > targets.dclk) {
            continue;
        }
        const pravik::upll::Candidate rated = pravik::upll::Rate(targets, reached, mode);
        pravik::upll::Consider(best, candidate, rated, mode);
        const std::int64_t favoured =
            pravik::upll::Favouring(mode) ? rated.favoured : std::int64_t{m_ulMaxVCO};
        Debug() << "VCO = " << std::dec << candidate / 100 << ", VCO_CALC = " << HeldVCO() / 100
                << ", DIFF_SCORE = " << rated.score / 100 << ", DIFF_FAVORED = " << favoured / 100
                << std::endl;
    }
    return best;
}

bool CFennicQVXPLLControl::SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached,
                                     std::uint32_t dclk, std::uint32_t* dclkReached,
                                     std::uint32_t mode)
{
    Clocks current{};
    if (!GetQVXCLK(&current.vclk, &current.dclk)) {
        return false;
    }
    Clocks targets{vclk != 0 ? vclk : current.vclk, dclk != 0 ? dclk : current.dclk};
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
    if (m_ulMaxVCO < kMinVCO) {
        CToolLog::Instance()->Error << "CFennicQVXPLLControl::SetClocks() - MaxVCO is lower than "
                                       "MinVCO, QVX clocks cannot be set"
                                    << std::endl;
        return false;
    }

    const Choice best = SearchVCO(targets, mode);
    Debug() << "Optimal VCO = " << best.vco / 100 << std::endl;
    Debug() << "Optimal DIFF_SCORE = " << best.score / 100 << std::endl;
    Debug() << "Optimal DIFF_FAVORED = " << best.favoured / 100 << std::endl;
    SetUPLLVCO(best.vco);
    SearchPostDividers(targets);
    Debug() << "m_UPLL_FB_DIV          = " << m_UPLL_FB_DIV << std::endl;
    Debug() << "m_UPLL_REF_DIV         = " << m_UPLL_REF_DIV << std::endl;
    Debug() << "m_POST_DIV_VCLK.PDIV  = " << m_POST_DIV_VCLK.PDIV << std::endl;
    Debug() << "m_POST_DIV_DCLK.PDIV  = " << m_POST_DIV_DCLK.PDIV << std::endl;

    // The clocks are read before the PLL is programmed: a clock not yet from the UPLL reads 0.
    if (!GetQVXCLK(vclkReached, dclkReached)) {
        return false;
    }
    Debug() << "current vclk = " << std::dec << *vclkReached << std::endl;
    Debug() << "current dclk = " << std::dec << *dclkReached << std::endl;
    return UpdateUPLL(1);
}

void CFennicQVXPLLControl::TraceRead(std::uint32_t reg)
{
    Debug() << "REGR : 0x" << pravik::Hex(reg, 8) << " = 0x"
            << pravik::Hex(m_pDevice->MMRegRead32(reg), 8) << std::endl;
}

void CFennicQVXPLLControl::TracedWrite(std::uint32_t reg, std::uint32_t value)
{
    Debug() << "REGW : 0x" << pravik::Hex(reg, 8) << " = 0x" << pravik::Hex(value, 8) << std::endl;
    m_pDevice->MMRegWrite32(reg, value);
}

bool CFennicQVXPLLControl::PollControlAck(std::uint32_t& control)
{
    Debug() << "poll CG_UPLL_FUNC_CNTL and check if CTLACK and CTLACK2 get asserted " << std::endl;
    control = m_pDevice->MMRegRead32(kFuncCntl);
    for (int read = 0; read < kPollReads; ++read) {
        if ((control & kControlAck) == kControlAck) {
            return true;
        }
        control = m_pDevice->MMRegRead32(kFuncCntl);
        m_pDevice->MicroSecondDelay(kPollWait);
    }
    return false;
}

// The handshake of the programming sequence; the request and acknowledge bits are cleared in
// the last value read and written back.
bool CFennicQVXPLLControl::Handshake(std::uint32_t& control)
{
    TraceRead(kFuncCntl);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        Debug() << "ERROR - Time out waiting for CTLACK/CTLACK2" << std::endl;
    }
    control &= ~(kControlRequest | kControlAck);
    TracedWrite(kFuncCntl, control);
    TraceRead(kFuncCntl);
    return acknowledged;
}

bool CFennicQVXPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    Debug() << "UpdateUPLL(), update_asic  = " << std::dec << updateAsic << std::endl;
    Debug() << "CFennicQVXPLLControl::this  = " << static_cast<const void*>(this) << std::endl;
    Debug() << "CFennicQVXPLLControl::m_pDevice  = " << static_cast<const void*>(m_pDevice)
            << std::endl;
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
    return ProgramPLL(control, control2, control3);
}

// Bypass, reset, dividers, lock, back to normal. A handshake that times out makes the result
// false; the sequence goes on.
bool CFennicQVXPLLControl::ProgramPLL(std::uint32_t control, std::uint32_t control2,
                                      std::uint32_t control3)
{
    if ((control & kPowerUpDefault) == kPowerUpDefault) {
        Debug() << "STEP 0 - UPLL in power up default state. Applying one time sequence."
                << std::endl;
        control3 = WithFeedback(control3, kOneTimeFeedback);
        control &= ~kReset;
        m_pDevice->MMRegWrite32(kFuncCntl3, control3);
        m_pDevice->MMRegWrite32(kFuncCntl, control);
    }
    const std::uint32_t bypassed = WithSources(control2, kSourceBCLK);
    m_pDevice->MMRegWrite32(kFuncCntl2, bypassed);
    control &= ~kSleep;
    m_pDevice->MMRegWrite32(kFuncCntl, control);

    Debug() << "STEP 1 - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    bool result = Handshake(control);

    Debug() << "STEP 2 - assert PLL_RESET" << std::endl;
    control |= kReset;
    TracedWrite(kFuncCntl, control);
    control3 = WithFeedback(control3, m_UPLL_FB_DIV);
    control = WithRefDiv(control, m_UPLL_REF_DIV);
    Debug() << "STEP 3 - set FB/REF/POST divider values" << std::endl;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3);
    const std::uint32_t dividers =
        WithSources(bypassed & kKeptWithPostDividers, kSourceUPLL) |
        ((std::uint32_t{m_POST_DIV_DCLK.PDIV} & kPostDivMask) << kDclkPostDivShift) |
        (m_POST_DIV_VCLK.PDIV & kPostDivMask);
    TracedWrite(kFuncCntl2, dividers);
    Debug() << "STEP 4 - wait for minimum reset time" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);
    Debug() << "STEP 5 - deassert PLL_RESET" << std::endl;
    control &= ~kReset;
    TracedWrite(kFuncCntl, control);
    Debug() << "STEP 6 - wait for PLL to lock" << std::endl;
    m_pDevice->MicroSecondDelay(kResetWait);

    Debug() << "STEP 7 - switch from bypass to normal mode" << std::endl;
    control &= ~kBypass;
    TracedWrite(kFuncCntl, control);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    result = Handshake(control) && result;
    m_pDevice->MMRegWrite32(kFuncCntl2, WithSources(dividers, kSourceUPLL));
    return result;
}

bool CFennicQVXPLLControl::SetMaxVCO(std::uint32_t vco)
{
    Debug() << "CFennicQVXPLLControl::SetMaxVCO(), MaxVCO = " << std::dec << vco << std::endl;
    m_ulMaxVCO = std::max(vco, kMinVCO);
    return true;
}

bool CFennicQVXPLLControl::GetUPLLMaxVCO(std::uint32_t* vco)
{
    *vco = m_ulMaxVCO;
    return true;
}

bool CFennicQVXPLLControl::TurnOffUPLL()
{
    std::uint32_t control = m_pDevice->MMRegRead32(kFuncCntl);
    const std::uint32_t control2 = m_pDevice->MMRegRead32(kFuncCntl2);
    const std::uint32_t control3 = m_pDevice->MMRegRead32(kFuncCntl3);
    Debug() << "CFennicQVXPLLControl::TurnOffUPLL - put PLL source to BCLK" << std::endl;
    m_pDevice->MMRegWrite32(kFuncCntl2, WithSources(control2, kSourceBCLK));
    Debug() << "CFennicQVXPLLControl::TurnOffUPLL - put PLL in bypass mode" << std::endl;
    control = (control & ~kControlRequest) | kBypass;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl3, control3 | kTurnOffFeedback);
    m_pDevice->MicroSecondDelay(kResetWait);
    control |= kControlRequest;
    TracedWrite(kFuncCntl, control);
    TraceRead(kFuncCntl);
    const bool acknowledged = PollControlAck(control);
    if (!acknowledged) {
        CToolLog::Instance()->Error
            << "CFennicQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2"
            << std::endl;
    }
    control &= ~kControlRequest;
    TracedWrite(kFuncCntl, control);
    m_pDevice->MMRegWrite32(kFuncCntl, control | kSleep);
    return acknowledged;
}
