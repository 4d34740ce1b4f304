#pragma once

#include "pravik/families/glent/glent_gnb_only_clock_control.h"
#include "pravik/families/tezlin/tezlin_clock_control.h"

// The Tezlin clock control of an APU whose graphics function is not on the bus: the video
// encoder, audio and SAMU clocks have no capability either.
class CTezlinClockControlGNBOnly : public CGNBOnlyClockControl<CTezlinClockControl> {
public:
    using CGNBOnlyClockControl::CGNBOnlyClockControl;

    std::uint32_t QueryECLK() override { return 0; }
    std::uint32_t QueryACLK() override { return 0; }
    std::uint32_t QuerySAMCLK() override { return 0; }
};
