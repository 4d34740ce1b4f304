#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pravik/device/controls/clock_observation_control.h"

// Where a chip's clock generator takes the clock of each test output pin, and the clocks it
// names.
struct CGClockObservationLayout {
    const char* owner;          // the class name of the log line
    std::uint32_t clockSelect;  // the register of the two outputs' clock selects
    unsigned output0Low;        // output 0's select field: low bit, width
    unsigned output1Low;        // output 1's select field: low bit, width
    unsigned selectBits;
    // The clocks of outputs 0 and 1, by select: the core clocks, then the chip's further ones.
    std::span<const char* const> moreClocks;
};

// The core clocks that the clock generators of these generations put on selects 0 to 12.
inline constexpr const char* kCGCoreClockNames[] = {
    "PCIE reference clock (BCLK)",
    "SPLL output (clock root)",
    "Leaf SCLK (from CG)",
    "Leaf from toplevel H tree",
    "Core MCLK, channel A",
    "Crystal clock (XTALIN)",
    "TEST SCLK",
    "Display PLL output (PIXCLK)",
    "Core MCLK, channel B",
    "VCLK (QVX PLL)",
    "DCLK (QVX PLL)",
    "Core MCLK, channel C",
    "Core MCLK, channel D",
};

// The clock test outputs of a chip's clock generator: routes one of the GPU's clocks (controls
// 0 and 1) or of the engine PLL's stages (control 2) to the test pins through the output
// enables (408), the pin mux (532) and the layout's clock selects, each a read-modify-write,
// and names the clocks. The select is not compared with the list: only its field's bits count.
class CCGClockObservationControl : public CClockObservationControl {
public:
    CCGClockObservationControl(CGraphicsDevice* device, const CGClockObservationLayout& layout);

    // Controls 0 to 2; any other is refused, after the log line, without a register access.
    bool SetCGClockOutputPinControl(std::uint32_t control, std::uint32_t value) override;
    bool GetCGOutputClockDescription(std::uint32_t control, std::uint32_t index,
                                     std::string& text) override;

private:
    void Change(std::uint32_t reg, std::uint32_t clear, std::uint32_t set);
    // The field of an output in the clock-select register.
    void SelectClock(unsigned low, std::uint32_t value);

    const CGClockObservationLayout& m_layout;
};
