#pragma once

#include "pravik/families/calvik/calvik_clock_control.h"
#include "pravik/families/glent/glent_gnb_only_clock_control.h"

// The Calvik clock control of an APU whose graphics function is not on the bus: ECLK has no
// capability either.
class CCalvikClockControlGNBOnly : public CGNBOnlyClockControl<CCalvikClockControl> {
public:
    using CGNBOnlyClockControl::CGNBOnlyClockControl;

    std::uint32_t QueryECLK() override { return 0; }
};
