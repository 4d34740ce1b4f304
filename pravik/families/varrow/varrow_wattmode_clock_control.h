#pragma once

#include <cstdint>

#include "pravik/device/controls/multimedia_wattmode_clock_control.h"

// The clock control of a Varrow device whose display driver runs its power states: engine and
// memory clocks go into every state of the table collapsed to a single level, the multimedia
// clocks into every state as it is; the edited table is handed to the driver. A failed set
// leaves the caller's outputs as they were.
class CVarrowWattmodeClockControlWin : public CMultiMediaWattmodeClockControl {
public:
    using CMultiMediaWattmodeClockControl::CMultiMediaWattmodeClockControl;

    bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                   std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                   ClockFlags flags) override;
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
    bool SetSCLK(std::uint32_t clock, ClockFlags flags) override;
    bool SetMCLK(std::uint32_t clock, ClockFlags flags) override;
    // A clock of 0 is left as it is; the flags are not read.
    bool SetWattmodeClocks(std::uint32_t engineClock, std::uint32_t memoryClock,
                           ClockFlags flags) override;
    // The five multimedia clocks (0: left as it is) in every state; no restart.
    bool SetDriverMMClocks(std::uint32_t vclk, std::uint32_t dclk, std::uint32_t eclk,
                           std::uint32_t samclk, std::uint32_t aclk) override;
};
