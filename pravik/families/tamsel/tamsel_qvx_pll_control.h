#pragma once

#include <cstdint>

#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/upll_search.h"

// The UPLL of Tamsel-family GPUs, which clocks the video decoder with VCLK and DCLK. The
// control keeps a model of the PLL (feedback divider with 14 fraction bits, reference divider,
// one post divider per clock), finds the VCO and post dividers nearest below two requested
// clocks, and programs the PLL through its request/acknowledge sequence: 454 control (bit 3
// control request acknowledged by bits 31:30, bit 6 feedback-change request acknowledged by
// bit 2 of 534), 455 post dividers and clock sources, 456 feedback divider, 487/488 spread
// spectrum. Clocks in 10 kHz units.
class CTamselQVXPLLControl : public CQVXPLLControl {
public:
    static constexpr std::uint32_t kDefaultMaxVCO = 150000;
    static constexpr std::uint32_t kMinVCO = 80000;

    // Reads the PLL's dividers into the model.
    explicit CTamselQVXPLLControl(CGraphicsDevice* device);

    bool GetUPLLVCO(std::uint32_t* vco) override;
    // Sets the model's VCO (at most the PLL's limit and the maximum VCO); writes nothing.
    bool SetUPLLVCO(std::uint32_t vco) override;
    // 0 for a clock whose source is not the UPLL.
    bool GetQVXCLK(std::uint32_t* vclk, std::uint32_t* dclk) override;
    // Mode 1 favours the DCLK, mode 2 the VCLK; the clocks reached after programming.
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
    // Modulation in kHz, depth in percent (0 to 100).
    bool SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent) override;
    bool GetUPLLSpreadSpectrum(std::uint32_t* modulationKHz, double* depthPercent) override;

private:
    struct PostDivider {
        std::uint16_t PDIV = 0;  // 0: not set
    };
    using Clocks = pravik::upll::Clocks;
    using Choice = pravik::upll::Choice;

    std::uint32_t ModelVCO() const;
    // Post dividers for the targets at the model's VCO; the clocks they give.
    Clocks SearchPostDividers(const Clocks& targets);
    Choice SearchVCO(const Clocks& targets, std::uint32_t mode);
    std::uint32_t GetVCLK();
    std::uint32_t GetDCLK();
    std::uint32_t ClockOf(const PostDivider& divider, unsigned sourceShift, const char* name);
    bool ProgramPLL(std::uint32_t control, std::uint32_t control2, std::uint32_t control3);
    // Waits for the bits to read set in the register, testing the value first; false after ten
    // further reads 1 ms apart.
    bool Poll(std::uint32_t reg, std::uint32_t bits, std::uint32_t& value);
    bool PollControlAck(std::uint32_t& control, const char* timeoutText, bool error);
    bool RequestFeedbackChange(std::uint32_t control);
    bool ChangeFeedback(std::uint32_t control);
    // Register access, logged while the PLL is programmed.
    std::uint32_t Read(std::uint32_t reg);
    void Write(std::uint32_t reg, std::uint32_t value);
    void Delay(std::uint32_t microseconds);

    std::uint32_t m_RefClock;
    std::uint32_t m_ulMaxVCO = kDefaultMaxVCO;
    std::uint32_t m_UPLL_FB_DIV = 0;
    std::uint32_t m_UPLL_REF_DIV = 0;
    PostDivider m_POST_DIV_VCLK;
    PostDivider m_POST_DIV_DCLK;
    bool m_logRegisters = false;
};
