#pragma once

#include <cstdint>

#include "pravik/families/ravo/ravo_clock_control.h"
#include "pravik/families/shared/power/no_sclk_dpm_states.h"

// The engine and memory clock control of the Ulmar chips. Clocks are changed through the video
// BIOS alone; the DPM clocks are decoded from the engine step and memory level of the current
// profile, with the VCO multiplier of the chip (4 on the later Ravo chips, else 2). The DPM
// hooks copy the live PLL settings into every step and level (the restart with its PLL
// re-latch is the base's). The SCLK DPM-state operations are not available.
class CUlmarClockControl : public CNoSclkDPMStates<CRavoClockControl> {
public:
    explicit CUlmarClockControl(CGraphicsDevice* device);

    // The video BIOS change only: no DPM hook runs.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool SupportsClockProgramming() override { return true; }

    // False, DPM left on, when the current step is not in use or DPM does not confirm.
    bool SuspendDPM() override;
    // Every step and level, not only the current ones.
    void UpdateDPMStep() override;
    // False, the clock untouched, while the current profile is not valid.
    bool GetDPMEngineClock(std::uint32_t* clock) override;
    bool GetDPMMemoryClock(std::uint32_t* clock) override;

    std::uint32_t GetVCOMultiplier() const { return m_vcoMultiplier; }

private:
    // The profile field of the valid profile: MED over HIGH over LOW.
    std::uint32_t ProfileField();
    std::uint32_t Vco(std::uint32_t feedback, std::uint32_t reference) const;

    std::uint32_t m_vcoMultiplier;
};
