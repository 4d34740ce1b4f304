#pragma once

#include <cstdint>

#include "pravik/families/tamsel/tamsel_clock_control.h"

// The clock control of Gorvale devices: the Tamsel control's three paths, where with DPM on a
// change without UseDriverClocks fails, the table is edited in its boot mode and the mode's
// PCIe generation kept (unless FamilyFlag3); a read takes the video BIOS clocks alone.
class CGVClockControl : public CTamselClockControl {
public:
    explicit CGVClockControl(CGraphicsDevice* device);

    // The video BIOS command tables' clocks; 0 for one they do not give.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags flags) override;
};
