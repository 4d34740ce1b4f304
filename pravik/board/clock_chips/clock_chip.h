#pragma once

#include <memory>

#include "pravik/board/clock_chips/ics_programmable.h"

class CSMBUS;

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
    // The first driver that detects its chip on the controller, or none.
    static std::unique_ptr<CICSProgrammable> Probe(CSMBUS* smbus);

    std::unique_ptr<CICSProgrammable> m_pChip;
};
