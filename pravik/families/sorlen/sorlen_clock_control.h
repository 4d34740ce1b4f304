#pragma once

#include <cstdint>
#include <memory>

#include "pravik/families/shared/clocks/pll_fallback_clock_control.h"

// The clock control of a Sorlen device: the video BIOS clock control that refuses a change
// while DPM runs, falls back to the PLL registers when the video BIOS gives no clock, and
// reaches the SMC's DPM monitor. Clocks are in 10 kHz units.
class CSorlenClockControl : public CPllFallbackClockControl {
public:
    explicit CSorlenClockControl(CGraphicsDevice* device);

    // False, with no register touched, while the power-state control reports DPM enabled.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // Id 0 restarts the monitor through the SMC while DPM is enabled.
    bool SetDPMMonitorControl(std::uint32_t id, std::uint32_t value) override;
    // Ids 0 to 2: the SMC's DPM monitor fields; 5: whether the SMC runs.
    bool GetDPMMonitorStatus(std::uint32_t id, std::uint32_t* value) override;

    std::unique_ptr<CSorlenClockControl> Clone() const;
    // Three power-management registers, one "mmNAME = 0x%08X" line each; nothing when the file
    // cannot be written.
    void DumpRegisters(const char* fileName);

    std::uint32_t EngineClockFromPLL() override;
};
