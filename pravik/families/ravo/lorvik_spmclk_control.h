#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/clock_control.h"

class CGraphicsDevice;

// The side-port memory clock of the Lorvik parts. Its PLL belongs to the northbridge's memory
// controller, reached through the index/data pair of bus 0 device 0: of the PLL's two divider
// sets one drives the clock while the other is programmed, so a change switches the clock over
// to the set not being programmed, programs it from a fixed table of PLL settings and switches
// back.
class CLorvikSPMclkControl {
public:
    // One PLL setting: the nominal clock (10 kHz units) and the dividers that make it.
    struct SPMclkEntry {
        std::uint32_t clock;
        std::uint32_t referenceDivider;
        std::uint32_t feedbackDivider1;
        std::uint32_t feedbackDivider2;
        std::uint32_t postDivider;
        std::uint32_t setting1;
        std::uint32_t setting2;
        std::uint32_t setting3;
    };

    explicit CLorvikSPMclkControl(CGraphicsDevice* device);
    virtual ~CLorvikSPMclkControl() = default;

    // The largest table clock not above the request; 0 only reads the clock. False, nothing
    // programmed, when the clock does not switch over or the request is below the table.
    virtual bool SetMclk(std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                         ClockFlags flags);
    // The clock of the divider set that drives it.
    virtual bool GetMclk(std::uint32_t* memoryClock, ClockGetFlags flags);

    const std::vector<SPMclkEntry>& Entries() const { return m_entries; }

private:
    std::uint32_t MCRegRead32(std::uint32_t index);
    void MCRegWrite32(std::uint32_t index, std::uint32_t value);
    // Register 9 written twice, a millisecond before each write.
    void WriteFrequencyControl(std::uint32_t first, std::uint32_t second);
    // Switches the clock over to the other divider set; false when it does not follow.
    bool SwitchAway(std::uint32_t frequencyControl, bool fromSetB);
    // Polls the status until its set-B bit reads as wanted.
    bool WaitForSetB(bool driving);
    const SPMclkEntry& FindEntry(std::uint32_t memoryClock) const;
    void ProgramSetA(const SPMclkEntry& entry);
    std::uint32_t ProgramSetB(const SPMclkEntry& entry);

    CGraphicsDevice* m_pDevice;
    std::uint32_t m_referenceClock = 10000;
    std::vector<SPMclkEntry> m_entries;
};
