#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/device/controls/device_control.h"

// Options of a clock change, one byte each (0 or 1), passed by value.
struct ClockFlags {
    std::uint8_t UseNearest = 0;     // take the nearest clock the hardware can make
    std::uint8_t RestoreClocks = 0;  // ignore the requested clocks, go back to the boot clocks
    std::uint8_t FamilyFlag2 = 0;
    std::uint8_t FamilyFlag3 = 0;
    std::uint8_t FamilyFlag4 = 0;
    std::uint8_t MemClockFlag26 = 0;  // bit 26 of the video BIOS memory-clock word
    std::uint8_t MemClockFlag28 = 0;  // bit 28 of it
    std::uint8_t KeepDisplaysOn = 0;  // leave the displays on around a memory-clock change
    std::uint8_t UseDriverClocks = 0;
};

// "RestoreClocks = 0, UseNearest = 1"
std::ostream& operator<<(std::ostream& out, const ClockFlags& flags);

// Options of a clock read.
struct ClockGetFlags {
    std::uint8_t IncludeDPMClocks = 0;
};

// "IncludeDPMClocks = 1"
std::ostream& operator<<(std::ostream& out, const ClockGetFlags& flags);

// A clock domain's divider, which the base cannot reach.
#define PRAVIK_CLOCK_DIVIDER_OPERATIONS(DOMAIN)                                     \
    virtual bool Get##DOMAIN##Divider(std::uint32_t* /*code*/, double* /*divisor*/) \
    {                                                                               \
        return false;                                                               \
    }                                                                               \
    virtual bool Set##DOMAIN##Divider(double /*divisor*/, bool /*useNearest*/)      \
    {                                                                               \
        return false;                                                               \
    }

// A clock domain that only a family's control reaches: query, set, get and its divider.
#define PRAVIK_CLOCK_FAMILY_DOMAIN(DOMAIN)                                  \
    virtual std::uint32_t Query##DOMAIN()                                   \
    {                                                                       \
        return 0;                                                           \
    }                                                                       \
    virtual bool Set##DOMAIN(std::uint32_t /*clock*/, ClockFlags /*flags*/) \
    {                                                                       \
        return false;                                                       \
    }                                                                       \
    virtual bool Get##DOMAIN(std::uint32_t* /*clock*/)                      \
    {                                                                       \
        return false;                                                       \
    }                                                                       \
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(DOMAIN)

// The status mask of a clock domain that has one.
#define PRAVIK_CLOCK_STATUS_OPERATION(DOMAIN)   \
    virtual std::uint32_t Get##DOMAIN##Status() \
    {                                           \
        return 0;                               \
    }

// Reads and sets the clocks of a device (clock values in 10 kHz units): the engine and memory
// clocks as a pair, then each clock domain on its own (query mask, set, get, divider, status).
// A family overrides the domains its hardware has; the order of the operations is fixed.
class CClockControl : public CDeviceControl {
public:
    // Capability mask bits of the query operations.
    static constexpr std::uint32_t kClockReadable = 0x1;
    static constexpr std::uint32_t kClockSettable = 0x2;

    using CDeviceControl::CDeviceControl;

    // A clock of 0 is left as it is; the clocks reached come back through the out pointers.
    virtual bool SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                           std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                           ClockFlags flags) = 0;
    virtual bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                           ClockGetFlags flags) = 0;
    virtual bool QueryClockInfo(std::uint32_t /*item*/) { return false; }
    virtual bool GetClockInfo(std::uint32_t /*item*/, double* /*value*/, std::uint32_t /*a*/,
                              std::uint32_t /*b*/)
    {
        return false;
    }
    virtual bool GetDefaultClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock) = 0;
    virtual bool SupportsClockProgramming() { return false; }
    virtual bool currentSclkDPMStatus() { return false; }
    virtual std::uint32_t currentSclkDPMState() { return 0; }
    virtual bool SetSclkDPMStatus(std::uint32_t /*status*/) { return false; }
    virtual bool ForceSclkDPMState(std::uint32_t /*state*/) { return false; }
    virtual bool RestoreSclkDPMState() { return false; }
    virtual bool SetCGPerfMonitorControl(std::uint32_t, std::uint32_t) { return false; }
    virtual bool GetCGPerfMonitorStatus(std::uint32_t, std::uint32_t*) { return false; }
    virtual bool SetDPMMonitorControl(std::uint32_t, std::uint32_t) { return false; }
    virtual bool GetDPMMonitorStatus(std::uint32_t, std::uint32_t*) { return false; }
    virtual bool SetDriverQVXClocks(std::uint32_t /*vclk*/, std::uint32_t /*dclk*/)
    {
        return false;
    }
    virtual bool SetDriverQVNClocks(std::uint32_t, std::uint32_t) { return false; }

    // SCLK and MCLK go through SetClocks and GetClocks.
    virtual std::uint32_t QuerySCLK();
    virtual bool SetSCLK(std::uint32_t clock, ClockFlags flags);
    virtual bool GetSCLK(std::uint32_t* clock);
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(SCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(SCLK)
    virtual bool GetSclkDPMStateCounter(std::uint32_t /*state*/, std::uint32_t* /*counter*/)
    {
        return false;
    }
    virtual bool GetSclkDPMStateResidency(std::uint32_t /*state*/, float* /*share*/)
    {
        return false;
    }

    virtual std::uint32_t QueryMCLK();
    virtual bool SetMCLK(std::uint32_t clock, ClockFlags flags);
    virtual bool GetMCLK(std::uint32_t* clock);
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(MCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(MCLK)

    PRAVIK_CLOCK_FAMILY_DOMAIN(LCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(LCLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(NCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(NCLK)

    // DCLK and VCLK are read through the device's video-decoder PLL control.
    virtual std::uint32_t QueryDCLK() { return 0; }
    virtual bool SetDCLK(std::uint32_t clock, ClockFlags flags);
    virtual bool GetDCLK(std::uint32_t* clock);
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(DCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(DCLK)
    virtual std::uint32_t QueryVCLK() { return 0; }
    virtual bool SetVCLK(std::uint32_t clock, ClockFlags flags);
    virtual bool GetVCLK(std::uint32_t* clock);
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(VCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(VCLK)

    PRAVIK_CLOCK_FAMILY_DOMAIN(DISPCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(DISPCLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(DPREFCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(DPREFCLK)

    // REFCLK reads the device's reference clock.
    virtual std::uint32_t QueryREFCLK() { return kClockReadable; }
    virtual bool SetREFCLK(std::uint32_t /*clock*/, ClockFlags /*flags*/) { return false; }
    virtual bool GetREFCLK(std::uint32_t* clock);
    PRAVIK_CLOCK_DIVIDER_OPERATIONS(REFCLK)

    PRAVIK_CLOCK_FAMILY_DOMAIN(MAINPLLCLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(DEEPSLEEPSCLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(SHALLOWSLEEPSCLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(CLOCK15)
    PRAVIK_CLOCK_FAMILY_DOMAIN(ECLK)
    PRAVIK_CLOCK_STATUS_OPERATION(ECLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(ACLK)
    PRAVIK_CLOCK_STATUS_OPERATION(ACLK)
    PRAVIK_CLOCK_FAMILY_DOMAIN(SAMCLK)
    PRAVIK_CLOCK_STATUS_OPERATION(SAMCLK)

    // A family reports the clock of a domain whose status shows bit 4 (bypassed) as the bypass
    // clock, when it is known.
    virtual bool IsBypassClockKnown() { return false; }
    virtual std::uint32_t GetBypassClock() { return 0; }

    virtual bool GetDPMStatesInfo(std::uint32_t /*infoId*/, double* /*value*/,
                                  std::uint32_t /*state*/)
    {
        return false;
    }
    virtual bool GetDPMResidencyInfo(std::uint32_t /*infoId*/) { return false; }
    virtual double ConvertSMUReg(std::uint32_t /*kind*/, std::uint32_t /*raw*/) { return 0.0; }
};

#undef PRAVIK_CLOCK_DIVIDER_OPERATIONS
#undef PRAVIK_CLOCK_FAMILY_DOMAIN
#undef PRAVIK_CLOCK_STATUS_OPERATION
