#pragma once

#include <cstdint>

#include "pravik/device/controls/clock_control.h"

class CGraphicsDevice;

// A clock control (TClockControl) of an APU: SCLK (0xAF) and LCLK (0xEF) settable, NCLK
// readable, and no memory clock (its query 0, its operations false).
template <class TClockControl>
class CApuClockSet : public TClockControl {
public:
    explicit CApuClockSet(CGraphicsDevice* device) : TClockControl(device) {}

    std::uint32_t QuerySCLK() override { return 0xAF; }
    std::uint32_t QueryMCLK() override { return 0; }
    bool SetMCLK(std::uint32_t /*clock*/, ClockFlags /*flags*/) override { return false; }
    bool GetMCLK(std::uint32_t* /*clock*/) override { return false; }
    std::uint32_t QueryLCLK() override { return 0xEF; }
    std::uint32_t QueryNCLK() override { return CClockControl::kClockReadable; }
};
