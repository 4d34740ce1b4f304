#pragma once

#include <cstdint>

#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/families/shared/upll_post_divider.h"

// What the UPLL controls with high-time/low-time post dividers (Sorlen and Ulmar parts) share:
// the held dividers, the VCO search with post dividers of 1 to 32, the clocks of the held
// dividers (0 while a clock's source is not the UPLL) and the maximum VCO, stored as given.
// The families' controls add the feedback arithmetic and the programming sequence. Clocks in
// 10 kHz units.
class CHighLowUPLLControl : public CQVXPLLControl {
public:
    static constexpr std::uint32_t kDefaultMaxVCO = 150000;
    static constexpr std::uint32_t kMinVCO = 80000;

    bool GetUPLLVCO(std::uint32_t* vco) override;
    // Sets the held dividers for the VCO (at most the feedback field's limit and the maximum
    // VCO), with a Debug line.
    bool SetUPLLVCO(std::uint32_t vco) override;
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override;
    // Mode 1 favours the DCLK, mode 2 the VCLK. With a maximum VCO below the minimum no
    // candidate is tried and the PLL is programmed for the maximum.
    bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                   std::uint32_t* dclkReached, std::uint32_t mode) override;
    bool SetMaxVCO(std::uint32_t vco) override;
    bool GetUPLLMaxVCO(std::uint32_t* vco) override;

protected:
    using Clocks = pravik::upll::Clocks;

    struct Layout {
        std::uint32_t sourceRegister;  // dword of the post dividers and clock sources
        std::uint32_t feedbackLimit;   // VCO limit: reference clock x this / (RefDiv + 1)
        std::uint32_t vcoStep;         // of the search
    };

    CHighLowUPLLControl(CGraphicsDevice* device, const Layout& layout, std::uint32_t refDiv);

    // The VCO of the held dividers.
    virtual std::uint32_t HeldVCO() const = 0;
    // The feedback divider for a VCO within the limit.
    virtual std::uint32_t FeedbackFor(std::uint32_t vco) const = 0;
    // The clocks a search starts from and reports.
    virtual Clocks CurrentClocks();
    // The record's clock, 0 while the clock's source (at the shift) is not the UPLL.
    std::uint32_t ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift);

    static constexpr unsigned kVclkSourceShift = 20;
    static constexpr unsigned kDclkSourceShift = 25;

    std::uint32_t m_RefClock;
    std::uint32_t m_RefDiv;
    std::uint32_t m_ulMaxVCO = kDefaultMaxVCO;
    UPLL_POST_DIV m_POST_DIV_VCLK;
    UPLL_POST_DIV m_POST_DIV_DCLK;
    std::uint32_t m_UPLL_FB_DIV = 0;
    std::uint32_t m_UPLL_REF_DIV = 0;

private:
    // Post dividers for the targets at the held VCO, with their Debug lines; the clocks they
    // give.
    Clocks SearchPostDividers(const Clocks& targets);

    Layout m_layout;
};
