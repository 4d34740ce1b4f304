#pragma once

#include <cstdint>

#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/families/shared/power/no_sclk_dpm_states.h"

class CGraphicsDevice;

// The video BIOS clock control of a family without the SCLK DPM-state operations whose reads
// fall back to the PLL registers: a clock the video BIOS leaves 0 comes from the family's engine
// PLL or the memory PLL, over the device's reference clock at construction (10 kHz units).
class CPllFallbackClockControl : public CNoSclkDPMStates<CVANTABIOSClockControl> {
public:
    // Always true; a clock neither the video BIOS nor the PLL registers give reads 0.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    std::uint32_t MemoryClockFromPLL();

protected:
    CPllFallbackClockControl(CGraphicsDevice* device, const char* className);

    // The engine clock of the family's SPLL registers; 0 where they give none.
    virtual std::uint32_t EngineClockFromPLL() = 0;
    // Engine-clock DPM as the device's power-state control says; false without one.
    bool IsDPMEnabled();

    std::uint32_t m_ReferenceClock = 0;
};
