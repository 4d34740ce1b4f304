#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/upll_control.h"

// The UPLL of the Ulmar parts (and, with its own clock gating, the Lorvik parts): an integer
// feedback divider with a multiplier, high-time/low-time post dividers, in 504 (control with
// the request and its CTLACK/CTLACK2 acknowledge, feedback and reference dividers) and 505
// (post dividers and clock sources), programmed through a reset-and-bypass sequence with two
// handshakes. The PLL cannot be turned off; DCLK or VCLK can be given a divider alone. No
// spread spectrum.
class CUlmarQVXPLLControl : public CUPLLControl {
public:
    // Reads the PLL's dividers into the object.
    explicit CUlmarQVXPLLControl(CGraphicsDevice* device);

    // Not available: false with an Error line.
    bool TurnOffUPLL() override;

    // With setVco the held VCO is retuned for the clock at the caller's divider, else the
    // divider is fitted to the held VCO. Neither touches the PLL; a clock of 0 is refused.
    virtual bool SetDCLK(std::uint32_t dclk, const UPLL_POST_DIV* divider, bool setVco);
    virtual bool SetVCLK(std::uint32_t vclk, const UPLL_POST_DIV* divider, bool setVco);

protected:
    // Out of sleep, both clocks to BCLK, a reset pulse, bypass and a handshake; then the
    // dividers under reset, out of reset and bypass and a second handshake. A handshake that
    // times out makes the result false; the sequence goes on.
    bool ProgramPLL(const Values& values) override;

private:
    bool SetDivider(UPLL_POST_DIV& held, const char* label, std::uint32_t clock,
                    const UPLL_POST_DIV& divider, bool setVco);
    // Waits for CTLACK and CTLACK2 after a control request (ten further reads 1 ms apart at
    // most), clears the request and both acknowledges and writes the value back; traced.
    bool Handshake(std::uint32_t& control);
    void TraceRead(std::uint32_t label, std::uint32_t reg);
    void TracedWrite(std::uint32_t label, std::uint32_t reg, std::uint32_t value);
    void WriteAndWait(std::uint32_t reg, std::uint32_t value, std::uint32_t microseconds);
    bool IsLorvikPart();
};
