#pragma once

#include <cstdint>

#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/upll_search.h"

// The post divider of one UPLL clock. The Fennic PLL uses PDIV (1 to 126) and requires
// CONSISTENT 1; DIV_EN, HILEN and LOLEN are the high-time/low-time form of other parts.
struct UPLL_POST_DIV {
    std::uint8_t DIV_EN = 0;
    std::uint16_t HILEN = 0;
    std::uint16_t LOLEN = 0;
    std::uint8_t CONSISTENT = 0;
    std::uint16_t PDIV = 0;
};

// The UPLL of the Fennic (Ilvar) parts, which clocks the video decoder with VCLK and DCLK. The
// control holds the PLL's dividers (feedback divider with 14 fraction bits, reference divider,
// one post divider per clock), finds the VCO and post dividers nearest below two requested
// clocks, and programs them through the control request and its CTLACK/CTLACK2 acknowledge:
// 454 control, 455 post dividers and clock sources, 456 feedback divider. Clocks in 10 kHz
// units.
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

    // The clock of the post divider, 0 when its source is not the UPLL; always true.
    bool GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider);
    bool GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider);
    bool GetDCLKPostDivider(UPLL_POST_DIV* divider);
    bool GetVCLKPostDivider(UPLL_POST_DIV* divider);

private:
    using Clocks = pravik::upll::Clocks;
    using Choice = pravik::upll::Choice;

    std::uint32_t HeldVCO() const;
    std::uint32_t ClockOf(const UPLL_POST_DIV& divider, unsigned sourceShift, const char* name);
    // Post dividers for the targets at the held VCO; the clocks they give.
    Clocks SearchPostDividers(const Clocks& targets);
    Choice SearchVCO(const Clocks& targets, std::uint32_t mode);
    bool ProgramPLL(std::uint32_t control, std::uint32_t control2, std::uint32_t control3);
    // Waits for CTLACK and CTLACK2 after a control request, testing the value first; false
    // after ten further reads 1 ms apart.
    bool PollControlAck(std::uint32_t& control);
    bool Handshake(std::uint32_t& control);
    void TraceRead(std::uint32_t reg);
    void TracedWrite(std::uint32_t reg, std::uint32_t value);

    std::uint32_t m_RefClock;
    std::uint32_t m_ulMaxVCO = kDefaultMaxVCO;
    UPLL_POST_DIV m_POST_DIV_VCLK;
    UPLL_POST_DIV m_POST_DIV_DCLK;
    std::uint32_t m_UPLL_FB_DIV = 0;
    std::uint32_t m_UPLL_REF_DIV = 0;
};
