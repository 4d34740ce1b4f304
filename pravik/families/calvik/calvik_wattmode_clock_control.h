#pragma once

#include <array>
#include <cstdint>

#include "pravik/device/controls/glent_wattmode_clock_control.h"

// The driver-backed clock control of a Calvik APU: the Glent one, whose video-decoder clock
// change through the driver leaves the dividers of VCLK (MM 0x186), DCLK (0x184) and ECLK
// (0x188) as they were before it.
class CCalvikWattmodeClockControl : public CGlentWattmodeClockControl {
public:
    explicit CCalvikWattmodeClockControl(CGraphicsDevice* device);
    ~CCalvikWattmodeClockControl() override;

    // The driver change between a save and a restore of the dividers; the driver change's
    // result, whatever the restore did.
    bool SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk) override;
    // Always true.
    bool SaveMultiMediaClocks();
    // VCLK, DCLK, then ECLK; false at the first clock that is not ready within the poll limit.
    bool RestoreMultiMediaClocks();

private:
    static constexpr std::size_t kMultiMediaClocks = 3;

    std::array<std::uint32_t, kMultiMediaClocks> m_savedDividers{};
    const std::uint32_t m_pollLimit = 1000;
};
