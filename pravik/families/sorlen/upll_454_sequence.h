#pragma once

#include <cstdint>
#include <functional>

class CGraphicsDevice;

// The programming and turn-off sequences of the UPLL of 454-456 (Fennic and Sorlen parts): 454
// control with the control request and its CTLACK/CTLACK2 acknowledge, 455 post dividers and
// clock sources, 456 feedback divider. Debug lines carry the control's class name; the writes
// of 454 from the bypass step on, and the write of the new post dividers, are traced.
class CUpll454Sequence {
public:
    struct Registers {
        std::uint32_t control;
        std::uint32_t control2;
        std::uint32_t control3;
    };

    // The post-divider register for the dividers, from the register with both sources BCLK.
    using PostDividers = std::function<std::uint32_t(std::uint32_t bypassed)>;

    CUpll454Sequence(CGraphicsDevice* device, const void* control, const char* className);

    // Logs the update flag and the control, then reads and logs the three registers.
    Registers Start(std::uint32_t updateAsic);
    // Bypass, reset, dividers, lock, back to normal; false when a handshake timed out (the
    // sequence goes on).
    bool Program(Registers registers, std::uint32_t feedback, std::uint32_t refDiv,
                 const PostDividers& postDividers);
    // Both clocks to BCLK, bypass, sleep; with skipWhenBypassed a PLL already in bypass only
    // goes to sleep. False after a handshake time-out.
    bool TurnOff(bool skipWhenBypassed);

private:
    // Waits for CTLACK and CTLACK2 after a control request, testing the value first; false
    // after ten further reads 1 ms apart.
    bool PollControlAck(std::uint32_t& control);
    bool Handshake(std::uint32_t& control);
    void TraceRead(std::uint32_t reg);
    void TracedWrite(std::uint32_t reg, std::uint32_t value);

    CGraphicsDevice* m_pDevice;
    const void* m_control;
    const char* m_className;
};
