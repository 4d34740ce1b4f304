#pragma once

#include <cstdint>

#include "pravik/families/shared/clocks/upll_control.h"

// Where the UPLLs of this programming sequence differ.
struct UPLLSequence {
    std::uint32_t feedbackStatus;  // UPLL_CLKF_ACK in bit 2
    // At power-up the fifth control's bit 9 and the control's bit 10 are cleared; 0: none.
    std::uint32_t fifthControl = 0;
    std::uint32_t oneTimeWait = pravik::upll::kResetWait;  // us
    // A sleeping PLL wakes with its reset held across; else the sleep bit is only cleared.
    bool wakesThroughReset = false;
    int bypassAckReads = pravik::upll::kPollReads;  // of the first control acknowledge
    // The polls of the sequence and of spread spectrum log the reads they made.
    bool logsPollReads = false;
};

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
    CTamselQVXPLLControl(CGraphicsDevice* device, const UPLLLayout& layout,
                         const UPLLSequence& sequence);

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
    void Wake(std::uint32_t& control);
    // The reads the poll made are logged after readsText, when there is one.
    bool PollControlAck(std::uint32_t& control, const char* timeoutText, bool error, int reads,
                        const char* readsText = nullptr);
    bool RequestFeedbackChange(std::uint32_t control, int* readsMade);
    // Bit 28 of the feedback register, set while spread spectrum is on.
    void SetSpreadFeedback();
    // The reads of an acknowledged change are logged after readsText.
    bool ChangeFeedback(std::uint32_t control, const char* readsText);
    // "<text><reads>" on Debug where the sequence logs its polls.
    void LogPollReads(const char* text, int reads) const;

    UPLLSequence m_sequence;
    bool m_logRegisters = false;
};
