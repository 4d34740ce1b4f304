#pragma once

#include <cstdint>

#include "pravik/device/controls/wattmode_clock_control.h"

// A driver-backed clock control whose multimedia clocks all go through one edit of the table:
// each entry passes its own clocks and 0 (left as it is) for the others.
class CMultiMediaWattmodeClockControl : public CWattmodeClockControl {
public:
    using CWattmodeClockControl::CWattmodeClockControl;

    bool SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk) override;
    bool SetDriverEClock(std::uint32_t clock) override;
    bool SetDriverSAMClock(std::uint32_t clock) override;
    bool SetDriverACPClock(std::uint32_t clock) override;
    // The five multimedia clocks (0: left as it is) into the table.
    virtual bool SetDriverMMClocks(std::uint32_t vclk, std::uint32_t dclk, std::uint32_t eclk,
                                   std::uint32_t samclk, std::uint32_t aclk) = 0;

protected:
    // The five multimedia clocks (0: left as it is) in every state of the device's table, which
    // is then uploaded; the table is logged before and after. No restart.
    bool EditMultiMediaClocks(const char* caller, std::uint32_t vclk, std::uint32_t dclk,
                              std::uint32_t eclk, std::uint32_t samclk, std::uint32_t aclk);
};
