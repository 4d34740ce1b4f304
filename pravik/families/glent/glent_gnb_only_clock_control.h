#pragma once

#include "pravik/families/glent/glent_clock_control.h"

// A family clock control of an APU whose graphics function is not on the bus: the video,
// display and sleep engine clocks of the missing function have no capability.
template <class ClockControl>
class CGNBOnlyClockControl : public ClockControl {
public:
    using ClockControl::ClockControl;

    std::uint32_t QueryDCLK() override { return 0; }
    std::uint32_t QueryVCLK() override { return 0; }
    std::uint32_t QueryDISPCLK() override { return 0; }
    std::uint32_t QueryDPREFCLK() override { return 0; }
    std::uint32_t QueryDEEPSLEEPSCLK() override { return 0; }
    std::uint32_t QuerySHALLOWSLEEPSCLK() override { return 0; }
};

class CGlentClockControlGNBOnly : public CGNBOnlyClockControl<CGlentClockControl> {
public:
    using CGNBOnlyClockControl::CGNBOnlyClockControl;
};
