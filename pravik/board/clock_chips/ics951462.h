#pragma once

#include "pravik/board/clock_chips/ics951461.h"

// The ICS951462, the ICS951461's twin: HT outputs 0 and 1 both on the host PLL with its own
// strap table, every change announced by bit 7 of register 6 written alone, and no northbridge
// adjustment.
class CICS951462 : public CICS951461 {
public:
    explicit CICS951462(CSMBUS* smbus);

private:
    static const Variant kICS951462;
};
