#pragma once

#include <cstdint>

#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/upll_search.h"
#include "pravik/families/shared/upll_post_divider.h"
#include "pravik/families/sorlen/upll_454_sequence.h"

// The UPLL of the Fennic (Ilvar) parts, which clocks the video decoder with VCLK and DCLK. The
// control holds the PLL's dividers (feedback divider with 14 fraction bits, reference divider,
// one post divider per clock), finds the VCO and post dividers nearest below two requested
// clocks, and programs them through the control request and its CTLACK/CTLACK2 acknowledge:
// 454 control, 455 post dividers and clock sources, 456 feedback divider. Clocks in 10 kHz
// units. Its spread spectrum is programmed in 487 (enable, step count) and 488 (step size).
class CFennicQVXPLLControl : public CQVXPLLControl {
public:
    static constexpr std::uint32_t kDefaultMaxVCO = 150000;
    static constexpr std::uint32_t kMinVCO = 80000;

    // Reads the PLL's dividers into the object.
    explicit CFennicQVXPLLControl(CGraphicsDevice* device);

    bool GetUPLLVCO(std::uint32_t* vco) override;
    // Sets the held dividers for the VCO (at most the PLL's limit and the maximum VCO).
    bool SetUPLLVCO(std::uint32_t vco) override;
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override;
    // Mode 1 favours the DCLK, mode 2 the VCLK.
    bool SetClocks(std::uint32_t vclk, std::uint32_t* vclkReached, std::uint32_t dclk,
                   std::uint32_t* dclkReached, std::uint32_t mode) override;
    bool UpdateUPLL(std::uint32_t updateAsic) override;
    // Raised to the minimum VCO when below it.
    bool SetMaxVCO(std::uint32_t vco) override;
    bool GetUPLLMaxVCO(std::uint32_t* vco) override;
    bool TurnOffUPLL() override;
    bool QueryUPLLSpreadSpectrum() override { return true; }
    std::uint32_t GetUPLLSpreadSpectrumStatus() override;
    bool SetUPLLSpreadSpectrumStatus(std::uint32_t status) override;
    // Modulation rate in kHz (0 counts as 1) and depth in percent, from the PLL's dividers as
    // programmed; the enable keeps its value. A depth below 0 or beyond the step field is
    // refused with an Error line.
    bool SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent) override;
    // False, with nothing written, when no step count or no feedback divider is programmed.
    bool GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent) override;

    // The clock of the post divider, 0 when its source is not the UPLL; always true.
    bool GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider);
    bool GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider);
    bool GetDCLKPostDivider(UPLL_POST_DIV* divider);
    bool GetVCLKPostDivider(UPLL_POST_DIV* divider);

private:
    using Clocks = pravik::upll::Clocks;

    std::uint32_t HeldVCO() const;
    std::uint32_t ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift, const char* name);
    // Post dividers for the targets at the held VCO; the clocks they give.
    Clocks SearchPostDividers(const Clocks& targets);
    // The reference clock in kHz and the dividers the PLL runs with now.
    struct SpreadBase {
        std::uint64_t referenceKHz;
        std::uint32_t refDiv;
        std::uint32_t feedback;
    };
    SpreadBase ReadSpreadBase();

    CUpll454Sequence m_sequence;
    std::uint32_t m_RefClock;
    std::uint32_t m_ulMaxVCO = kDefaultMaxVCO;
    UPLL_POST_DIV m_POST_DIV_VCLK;
    UPLL_POST_DIV m_POST_DIV_DCLK;
    std::uint32_t m_UPLL_FB_DIV = 0;
    std::uint32_t m_UPLL_REF_DIV = 0;
};
