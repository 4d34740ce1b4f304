#pragma once

#include "pravik/families/glent/glent_clock_control.h"

// The Glent clock control of an APU whose graphics function is not on the bus: the video,
// display and sleep engine clocks of the missing function have no capability.
class CGlentClockControlGNBOnly : public CGlentClockControl {
public:
    using CGlentClockControl::CGlentClockControl;

    std::uint32_t QueryDCLK() override { return 0; }
    std::uint32_t QueryVCLK() override { return 0; }
    std::uint32_t QueryDISPCLK() override { return 0; }
    std::uint32_t QueryDPREFCLK() override { return 0; }
    std::uint32_t QueryDEEPSLEEPSCLK() override { return 0; }
    std::uint32_t QuerySHALLOWSLEEPSCLK() override { return 0; }
};
