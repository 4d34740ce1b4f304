#pragma once

#include <cstdint>

#include "pravik/families/shared/high_low_upll_control.h"

// The UPLL of the Ulmar parts (and, with its own clock gating, the Lorvik parts): an integer
// feedback divider with a multiplier, high-time/low-time post dividers, in 504 (control with
// the request and its CTLACK/CTLACK2 acknowledge, feedback and reference dividers) and 505
// (post dividers and clock sources), programmed through a reset-and-bypass sequence with two
// handshakes. The PLL cannot be turned off; DCLK or VCLK can be given a divider alone. No
// spread spectrum.
class CUlmarQVXPLLControl : public CHighLowUPLLControl {
public:
    // Reads the PLL's dividers into the object.
    explicit CUlmarQVXPLLControl(CGraphicsDevice* device);

    bool UpdateUPLL(std::uint32_t updateAsic) override;
    // Not available: false with an Error line.
    bool TurnOffUPLL() override;

    // The clock, 0 while its source is not the UPLL, and a copy of its divider; always true.
    virtual bool SetDCLK(std::uint32_t dclk, const UPLL_POST_DIV* divider, bool setVco);
    virtual bool GetDCLK(std::uint32_t* dclk, UPLL_POST_DIV* divider);
    // With setVco the held VCO is retuned for the clock at the caller's divider, else the
    // divider is fitted to the held VCO. Neither touches the PLL; a clock of 0 is refused.
    virtual bool SetVCLK(std::uint32_t vclk, const UPLL_POST_DIV* divider, bool setVco);
    virtual bool GetVCLK(std::uint32_t* vclk, UPLL_POST_DIV* divider);

protected:
    std::uint32_t HeldVCO() const override;
    std::uint32_t FeedbackFor(std::uint32_t vco) const override;
    Clocks CurrentClocks() override;

private:
    bool SetDivider(UPLL_POST_DIV& held, const char* label, std::uint32_t clock,
                    const UPLL_POST_DIV& divider, bool setVco);
    bool ProgramPLL(std::uint32_t control, std::uint32_t control2);
    // Waits for CTLACK and CTLACK2 after a control request (ten further reads 1 ms apart at
    // most), clears the request and both acknowledges and writes the value back; traced.
    bool Handshake(std::uint32_t& control);
    void TraceRead(std::uint32_t label, std::uint32_t reg);
    void Trace(std::uint32_t label, std::uint32_t value);
    void TracedWrite(std::uint32_t label, std::uint32_t reg, std::uint32_t value);
    void WriteAndWait(std::uint32_t reg, std::uint32_t value, std::uint32_t microseconds);
    bool IsLorvikPart();

    std::uint32_t m_ulFBDIVMultiplier;
};
