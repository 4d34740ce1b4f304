#include "pravik/families/shared/high_low_upll_control.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/log_streams.h"

namespace {

constexpr std::uint32_t kSourceMask = 0x1F;
constexpr std::uint32_t kSourceUPLL = 2;

}  // namespace

CHighLowUPLLControl::CHighLowUPLLControl(CGraphicsDevice* device, const Layout& layout,
                                         std::uint32_t refDiv)
    : CQVXPLLControl(device),
      m_RefClock(device->GetReferenceClock()),
      m_RefDiv(refDiv),
      m_layout(layout)
{
}

bool CHighLowUPLLControl::GetUPLLVCO(std::uint32_t* vco)
{
    *vco = HeldVCO();
    return true;
}

bool CHighLowUPLLControl::SetUPLLVCO(std::uint32_t vco)
{
    const std::uint32_t limit =
        std::min(m_RefClock * m_layout.feedbackLimit / (m_RefDiv + 1), m_ulMaxVCO);
    vco = std::min(vco, limit);
    m_UPLL_REF_DIV = m_RefDiv;
    m_UPLL_FB_DIV = FeedbackFor(vco);
    Debug() << std::dec << "VCO = " << vco << ", REF_DIV = " << m_UPLL_REF_DIV
            << ", FB_DIV = " << m_UPLL_FB_DIV << ", ref_div = " << m_RefDiv << std::endl;
    return true;
}

std::uint32_t CHighLowUPLLControl::ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift)
{
    const std::uint32_t clock = HeldVCO() / pravik::upll::DivisorOf(divider);
    const std::uint32_t source =
        (m_pDevice->MMRegRead32(m_layout.sourceRegister) >> sourceShift) & kSourceMask;
    return source == kSourceUPLL ? clock : 0;
}

CHighLowUPLLControl::Clocks CHighLowUPLLControl::CurrentClocks()
{
    const std::uint32_t vclk = ClockOf(m_POST_DIV_VCLK, kVclkSourceShift);
    return {vclk, ClockOf(m_POST_DIV_DCLK, kDclkSourceShift)};
}

bool CHighLowUPLLControl::GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk)
{
    const Clocks clocks = CurrentClocks();
    *vclk = clocks.vclk;
    *dclk = clocks.dclk;
    return true;
}

CHighLowUPLLControl::Clocks CHighLowUPLLControl::SearchPostDividers(const Clocks& targets)
{
    const std::uint32_t vco = HeldVCO();
    m_POST_DIV_VCLK = pravik::upll::HighLowDividerFor(vco, targets.vclk);
    m_POST_DIV_DCLK = pravik::upll::HighLowDividerFor(vco, targets.dclk);
    const Clocks reached{vco / pravik::upll::DivisorOf(m_POST_DIV_VCLK),
                         vco / pravik::upll::DivisorOf(m_POST_DIV_DCLK)};
    Debug() << std::dec << "new_vclk = " << reached.vclk
            << ", pd = " << pravik::upll::DivisorOf(m_POST_DIV_VCLK) << std::endl;
    Debug() << "new_dclk = " << reached.dclk
            << ", pd = " << pravik::upll::DivisorOf(m_POST_DIV_DCLK) << std::endl;
    return reached;
}

bool CHighLowUPLLControl::SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached,
                                    std::uint32_t dclk, std::uint32_t* dclkReached,
                                    std::uint32_t mode)
{
    const std::optional<Clocks> found = pravik::upll::TargetsOf({vclk, dclk}, CurrentClocks());
    if (!found) {
        return false;
    }
    const Clocks targets = *found;
    Debug() << "target vclk = " << std::dec << targets.vclk << std::endl;
    Debug() << "target dclk = " << std::dec << targets.dclk << std::endl;

    const pravik::upll::Choice best =
        pravik::upll::SearchVCO({m_ulMaxVCO, kMinVCO, m_layout.vcoStep}, targets, mode,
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
    Debug() << "m_POST_DIV_VCLK.DIV_EN = " << unsigned{m_POST_DIV_VCLK.DIV_EN} << std::endl;
    Debug() << "m_POST_DIV_VCLK.HILEN  = " << m_POST_DIV_VCLK.HILEN << std::endl;
    Debug() << "m_POST_DIV_VCLK.LOLEN  = " << m_POST_DIV_VCLK.LOLEN << std::endl;
    Debug() << "m_POST_DIV_DCLK.DIV_EN = " << unsigned{m_POST_DIV_DCLK.DIV_EN} << std::endl;
    Debug() << "m_POST_DIV_DCLK.HILEN  = " << m_POST_DIV_DCLK.HILEN << std::endl;
    Debug() << "m_POST_DIV_DCLK.LOLEN  = " << m_POST_DIV_DCLK.LOLEN << std::endl;

    // The clocks are read before the PLL is programmed: a clock not yet from the UPLL reads 0.
    const Clocks reached = CurrentClocks();
    *vclkReached = reached.vclk;
    *dclkReached = reached.dclk;
    Debug() << "current vclk = " << std::dec << *vclkReached << std::endl;
    Debug() << "current dclk = " << std::dec << *dclkReached << std::endl;
    return UpdateUPLL(1);
}

bool CHighLowUPLLControl::SetMaxVCO(std::uint32_t vco)
{
    m_ulMaxVCO = vco;
    return true;
}

bool CHighLowUPLLControl::GetUPLLMaxVCO(std::uint32_t* vco)
{
    *vco = m_ulMaxVCO;
    return true;
}
