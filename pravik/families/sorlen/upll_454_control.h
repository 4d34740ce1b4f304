#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/upll_control.h"

// The UPLL of 454-456 on the Fennic and Sorlen parts, programmed through the control request
// and its CTLACK/CTLACK2 acknowledge: 454 control, 455 post dividers and clock sources, 456
// feedback divider. Debug lines carry the control's class name; the writes of 454 from the
// bypass step on, and the write of the new post dividers, are traced.
class CUpll454Control : public CUPLLControl {
public:
    // Both clocks to BCLK, bypass (unless the layout skips a PLL in bypass), sleep; false after
    // a handshake time-out.
    bool TurnOffUPLL() override;

protected:
    // Reads the PLL's dividers into the object.
    CUpll454Control(CGraphicsDevice* device, const UPLLLayout& layout);

    // The update flag and the control.
    void LogUpdate(std::uint32_t updateAsic) override;
    // Bypass, reset, dividers, lock, back to normal; a handshake that times out makes the
    // result false, the sequence goes on.
    bool ProgramPLL(const Values& values) override;

private:
    void LogIdentity();
    // Waits for CTLACK and CTLACK2 after a control request, from a fresh read.
    bool PollControlAck(std::uint32_t& control);
    bool Handshake(std::uint32_t& control);
    void TraceRead(std::uint32_t reg);
    void TracedWrite(std::uint32_t reg, std::uint32_t value);
};
