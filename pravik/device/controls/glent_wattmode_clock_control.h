#pragma once

#include <cstdint>

#include "pravik/device/controls/wattmode_clock_control.h"

// The driver-backed clock control of the first APU families: the engine clock only, edited
// into every state of the driver's table, without a video BIOS fallback.
class CGlentWattmodeClockControl : public CWattmodeClockControl {
public:
    explicit CGlentWattmodeClockControl(CGraphicsDevice* device);
    ~CGlentWattmodeClockControl() override;

    // The memory clock is ignored and its out-value never written; engineClockOut always
    // becomes engineClock.
    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    // The highest engine clock of the current mode's eight levels; the memory clock is not
    // written.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    // Uploads and restarts the driver's power-state handling.
    bool SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk) override;
    bool SetWattmodeClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                           ClockFlags flags) override;
};
