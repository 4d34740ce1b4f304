#include "pravik/families/sorlen/fennic_qvx_pll_control.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "pravik/device/controls/upll_search.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/tool_log.h"

namespace {

using pravik::upll::PostDividerFor;
using pravik::upll::WithSources;

// CG_UPLL_FUNC_CNTL: the reference divider.
constexpr std::uint32_t kFuncCntl = 454;
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
// Post dividers and clock sources.
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kPostDivMask = 0x7F;
constexpr unsigned kDclkPostDivShift = 8;
constexpr std::uint32_t kKeptWithPostDividers = 0xC00F8080;  // bits 7, 19:15, 31:30
constexpr unsigned kVclkSourceShift = 20;
constexpr unsigned kDclkSourceShift = 25;
constexpr std::uint32_t kSourceMask = 0x1F;
constexpr std::uint32_t kSourceUPLL = 2;
// Feedback divider.
constexpr std::uint32_t kFuncCntl3 = 456;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;
constexpr unsigned kFeedbackFractionBits = 14;
// Spread spectrum: enable and step count (CLKS), step size (CLKV).
constexpr std::uint32_t kSpreadControl = 487;
constexpr std::uint32_t kSpreadEnable = 1u << 0;
constexpr unsigned kStepCountShift = 4;
constexpr std::uint32_t kStepCountMask = 0xFFF;
constexpr std::uint32_t kSpreadStep = 488;
constexpr std::uint32_t kStepSizeMask = 0x3FFFFFF;
constexpr std::uint32_t kSpreadOn = 1;
constexpr std::uint32_t kSpreadOff = 2;

constexpr std::uint32_t kRefDivSetting = 3;
constexpr std::uint32_t kVCOStep = 50;

}  // namespace

CFennicQVXPLLControl::CFennicQVXPLLControl(CGraphicsDevice* device)
    : CQVXPLLControl(device),
      m_sequence(device, this, "CFennicQVXPLLControl"),
      m_RefClock(device->GetReferenceClock())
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

bool CFennicQVXPLLControl::SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached,
                                     std::uint32_t dclk, std::uint32_t* dclkReached,
                                     std::uint32_t mode)
{
    Clocks current{};
    if (!GetQVXCLK(&current.vclk, &current.dclk)) {
        return false;
    }
    const std::optional<Clocks> found = pravik::upll::TargetsOf({vclk, dclk}, current);
    if (!found) {
        return false;
    }
    const Clocks targets = *found;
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

    const pravik::upll::Choice best =
        pravik::upll::SearchVCO({m_ulMaxVCO, kMinVCO, kVCOStep}, targets, mode,
                                [this, &targets](std::uint32_t candidate, std::uint32_t* made) {
                                    SetUPLLVCO(candidate);
                                    const Clocks reached = SearchPostDividers(targets);
                                    *made = HeldVCO();
                                    return reached;
                                });
    pravik::upll::LogChoice(best);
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

bool CFennicQVXPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    const CUpll454Sequence::Registers registers = m_sequence.Start(updateAsic);
    if (updateAsic == 0) {
        m_UPLL_FB_DIV = registers.control3 & kFeedbackMask;
        m_UPLL_REF_DIV = (registers.control >> kRefDivShift) & kRefDivMask;
        m_POST_DIV_VCLK.PDIV = static_cast<std::uint16_t>(registers.control2 & kPostDivMask);
        m_POST_DIV_DCLK.PDIV =
            static_cast<std::uint16_t>((registers.control2 >> kDclkPostDivShift) & kPostDivMask);
        return true;
    }
    return m_sequence.Program(
        registers, m_UPLL_FB_DIV, m_UPLL_REF_DIV, [this](std::uint32_t bypassed) {
            return WithSources(bypassed & kKeptWithPostDividers, kSourceUPLL) |
                   ((std::uint32_t{m_POST_DIV_DCLK.PDIV} & kPostDivMask) << kDclkPostDivShift) |
                   (m_POST_DIV_VCLK.PDIV & kPostDivMask);
        });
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
    return m_sequence.TurnOff(false);
}

std::uint32_t CFennicQVXPLLControl::GetUPLLSpreadSpectrumStatus()
{
    return (m_pDevice->MMRegRead32(kSpreadControl) & kSpreadEnable) != 0 ? kSpreadOn : kSpreadOff;
}

bool CFennicQVXPLLControl::SetUPLLSpreadSpectrumStatus(std::uint32_t status)
{
    const std::uint32_t control = m_pDevice->MMRegRead32(kSpreadControl);
    if (status == kSpreadOn) {
        m_pDevice->MMRegWrite32(kSpreadControl, control | kSpreadEnable);
        return true;
    }
    if (status == kSpreadOff) {
        m_pDevice->MMRegWrite32(kSpreadControl, control & ~kSpreadEnable);
        return true;
    }
    return false;
}

CFennicQVXPLLControl::SpreadBase CFennicQVXPLLControl::ReadSpreadBase()
{
    return {std::uint64_t{m_RefClock} * 10,
            (m_pDevice->MMRegRead32(kFuncCntl) >> kRefDivShift) & kRefDivMask,
            m_pDevice->MMRegRead32(kFuncCntl3) & kFeedbackMask};
}

bool CFennicQVXPLLControl::SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent)
{
    const SpreadBase base = ReadSpreadBase();
    Debug() << std::dec << "SetSpreadSpectrum() : fs_in_kz       =  " << modulationKHz << std::endl;
    Debug() << "SetSpreadSpectrum() : d_in_percent   =  " << depthPercent << std::endl;
    Debug() << "SetSpreadSpectrum() : Fref           =  " << base.referenceKHz << std::endl;
    Debug() << "SetSpreadSpectrum() : REFDIV         =  " << base.refDiv << std::endl;
    Debug() << "SetSpreadSpectrum() : FBDIV          =  " << base.feedback << std::endl;
    const std::uint64_t rate = std::max<std::uint64_t>(modulationKHz, 1);
    const std::uint32_t steps = static_cast<std::uint32_t>(
        std::max<std::uint64_t>(base.referenceKHz / (2 * (base.refDiv + 1) * rate), 1));
    const double stepSize =
        (base.feedback >> kFeedbackFractionBits) * (depthPercent / 100) / steps * 65536;
    // Not a negative or NaN depth, nor one whose step size overflows its field.
    if (!(stepSize >= 0 && stepSize <= kStepSizeMask)) {
        CToolLog::Instance()->Error << "SetSpreadSpectrum() : depth " << depthPercent
                                    << " does not fit the step size" << std::endl;
        return false;
    }
    const auto clkv = static_cast<std::uint32_t>(stepSize);
    Debug() << "SetSpreadSpectrum() : CLKS           = 0x" << std::hex << steps << std::endl;
    Debug() << "SetSpreadSpectrum() : CLKV           = 0x" << clkv << std::dec << std::endl;
    const std::uint32_t control = m_pDevice->MMRegRead32(kSpreadControl);
    const std::uint32_t step = m_pDevice->MMRegRead32(kSpreadStep);
    const std::uint32_t disabled = control & ~kSpreadEnable;
    m_pDevice->MMRegWrite32(kSpreadControl, disabled);
    const std::uint32_t counted = (disabled & ~(kStepCountMask << kStepCountShift)) |
                                  ((steps & kStepCountMask) << kStepCountShift);
    m_pDevice->MMRegWrite32(kSpreadControl, counted);
    m_pDevice->MMRegWrite32(kSpreadStep, (step & ~kStepSizeMask) | clkv);
    m_pDevice->MMRegWrite32(kSpreadControl, counted | (control & kSpreadEnable));
    return true;
}

bool CFennicQVXPLLControl::GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent)
{
    const std::uint32_t steps =
        (m_pDevice->MMRegRead32(kSpreadControl) >> kStepCountShift) & kStepCountMask;
    const std::uint32_t clkv = m_pDevice->MMRegRead32(kSpreadStep) & kStepSizeMask;
    const SpreadBase base = ReadSpreadBase();
    Debug() << std::dec << "GetSpreadSpectrum() : Fref           =  " << base.referenceKHz
            << std::endl;
    Debug() << "GetSpreadSpectrum() : REFDIV         =  " << base.refDiv << std::endl;
    Debug() << "GetSpreadSpectrum() : FBDIV          =  " << base.feedback << std::endl;
    Debug() << "GetSpreadSpectrum() : CLKS           = 0x" << std::hex << steps << std::endl;
    Debug() << "GetSpreadSpectrum() : CLKV           = 0x" << clkv << std::dec << std::endl;
    if (steps == 0) {
        CToolLog::Instance()->Warning
            << "GetSpreadSpectrum() : CLKS is zero, SS probably not configured correctly"
            << std::endl;
        return false;
    }
    const std::uint32_t whole = base.feedback >> kFeedbackFractionBits;
    if (whole == 0) {
        CToolLog::Instance()->Error
            << "GetSpreadSpectrum() : FBDIV is zero, the PLL is not programmed" << std::endl;
        return false;
    }
    *modulationKHz = static_cast<std::uint32_t>(base.referenceKHz /
                                                (2 * (base.refDiv + 1) * std::uint64_t{steps}));
    *depthPercent = clkv / 65535.0 / whole * steps * 100;
    Debug() << "GetSpreadSpectrum() : fs_in_kz       =  " << *modulationKHz << std::endl;
    Debug() << "GetSpreadSpectrum() : d_in_percent   =  " << *depthPercent << std::endl;
    return true;
}
