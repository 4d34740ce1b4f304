#pragma once

#include <cstdint>

#include "pravik/families/shared/upll_control.h"

// The UPLL of Tamsel-family GPUs: the 454-456 PLL with a feedback divider of 14 fraction bits
// and one post divider of 1 to 126 per clock, programmed through its request/acknowledge
// sequence: 454 control (bit 3 control request acknowledged by bits 31:30, bit 6
// feedback-change request acknowledged by bit 2 of 534), 455 post dividers and clock sources,
// 456 feedback divider, 487/488 spread spectrum. Every access of the sequence is traced. The
// clocks reached by SetClocks are read once the PLL is programmed.
class CTamselQVXPLLControl : public CUPLLControl {
public:
    // Reads the PLL's dividers into the model.
    explicit CTamselQVXPLLControl(CGraphicsDevice* device);

    bool TurnOffUPLL() override;
    // Switching it on also changes the feedback divider, with its acknowledge.
    bool SetUPLLSpreadSpectrumStatus(std::uint32_t status) override;
    // A depth outside 0 to 100 is refused with an Error line.
    bool SetUPLLSpreadSpectrum(std::uint32_t modulationKHz, double depthPercent) override;

protected:
    void LogUpdate(std::uint32_t updateAsic) override;
    // Bypass, reset, dividers, lock, spread spectrum, back to normal; a handshake that times
    // out makes the result false, the sequence goes on.
    bool ProgramPLL(const Values& values) override;
    bool SpreadSpectrumReprogrammed(std::uint32_t control) override;
    // Logged while the PLL is programmed.
    std::uint32_t ReadRegister(std::uint32_t reg) override;

private:
    void Write(std::uint32_t reg, std::uint32_t value);
    void RunOneTimeSequence(std::uint32_t& control, std::uint32_t& feedback);
    bool PollControlAck(std::uint32_t& control, const char* timeoutText, bool error);
    bool RequestFeedbackChange(std::uint32_t control);
    // Bit 28 of the feedback register, set while spread spectrum is on.
    void SetSpreadFeedback();
    bool ChangeFeedback(std::uint32_t control);

    bool m_logRegisters = false;
};
