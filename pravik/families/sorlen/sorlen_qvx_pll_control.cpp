#include "pravik/families/sorlen/sorlen_qvx_pll_control.h"

#include <ostream>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/log_streams.h"

namespace {

constexpr std::uint32_t kPostDividers = 455;
constexpr unsigned kRefDivShift = 16;
constexpr std::uint32_t kRefDivMask = 0x3F;
constexpr std::uint32_t kFeedbackMask = 0x3FFFFFF;
constexpr std::uint32_t kFeedbackLimit = 4095;
constexpr std::uint32_t kRefDivSetting = 3;
constexpr std::uint32_t kVCOStep = 50;

}  // namespace

CSorlenQVXPLLControl::CSorlenQVXPLLControl(CGraphicsDevice* device)
    : CHighLowUPLLControl(device, {kPostDividers, kFeedbackLimit, kVCOStep}, kRefDivSetting),
      m_sequence(device, this, "CSorlenQVXPLLControl")
{
    Debug() << "CSorlenQVXPLLControl()" << std::endl;
    Debug() << "RefClock  = " << std::dec << m_RefClock << std::endl;
    Debug() << "RefDiv  = " << std::dec << m_RefDiv << std::endl;
    Debug() << "CSorlenQVXPLLControl::this  = " << static_cast<const void*>(this) << std::endl;
    Debug() << "CSorlenQVXPLLControl::m_pDevice  = " << static_cast<const void*>(m_pDevice)
            << std::endl;
    Debug() << "CSorlenQVXPLLControl::pDevice  = " << static_cast<const void*>(device) << std::endl;
    UpdateUPLL(0);
    Debug() << "CSorlenQVXPLLControl() complete" << std::endl;
}

std::uint32_t CSorlenQVXPLLControl::HeldVCO() const
{
    return pravik::upll::VCOOf(m_UPLL_FB_DIV, m_RefClock, m_UPLL_REF_DIV);
}

std::uint32_t CSorlenQVXPLLControl::FeedbackFor(std::uint32_t vco) const
{
    return pravik::upll::FeedbackFor(vco, m_RefClock, m_RefDiv, m_ulMaxVCO);
}

bool CSorlenQVXPLLControl::UpdateUPLL(std::uint32_t updateAsic)
{
    const CUpll454Sequence::Registers registers = m_sequence.Start(updateAsic);
    if (updateAsic == 0) {
        m_UPLL_FB_DIV = registers.control3 & kFeedbackMask;
        m_UPLL_REF_DIV = (registers.control >> kRefDivShift) & kRefDivMask;
        pravik::upll::ReadHighLowDividers(registers.control2, m_POST_DIV_VCLK, m_POST_DIV_DCLK);
        return true;
    }
    return m_sequence.Program(
        registers, m_UPLL_FB_DIV, m_UPLL_REF_DIV, [this](std::uint32_t bypassed) {
            return pravik::upll::WithHighLowDividers(bypassed, m_POST_DIV_VCLK, m_POST_DIV_DCLK);
        });
}

bool CSorlenQVXPLLControl::TurnOffUPLL()
{
    return m_sequence.TurnOff(true);
}
