#pragma once

#include <memory>

#include "pravik/board/clock_chips/ics_programmable.h"

// The board's clock generator, found once on the SMBus controllers in the drivers' probing
// order; none when no controller carries a chip that a driver detects.
class CClockChip {
public:
    CClockChip();
    virtual ~CClockChip();

    CClockChip(const CClockChip&) = delete;
    CClockChip& operator=(const CClockChip&) = delete;

    // Stores the chip (kept by this object), or null with false.
    bool GetClockChip(CICSProgrammable** chip);

private:
    std::unique_ptr<CICSProgrammable> m_pChip;
};
