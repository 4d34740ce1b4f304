#include "pravik/families/varrow/varrow_clock_observation_control.h"

namespace {

// Mode 7 holds the clocks; CLKTESTA takes it by bit 8, the others by bit 7. The counter selects
// in bits 4:0 and the channel in bit 18, counts over bits 17:10 and starts on bit 17 cleared.
constexpr ClkTestObservationLayout kLayout = {"CVarrowClockObservationControl",
                                              true,
                                              0xC050014C,
                                              0xF,
                                              7,
                                              1u << 8,
                                              1u << 7,
                                              0xC05001B0,
                                              0xC05001C0,
                                              0xC05001C4,
                                              0x1F,
                                              0x3E0,
                                              0x3FC00,
                                              1u << 17,
                                              18};

std::vector<ObservableClock> ScopableSignals()
{
    return {
        {"SPLL_PRE_REF", 0, 0, -1, false},
        {"SPLL_POST_REF", 1, 0, -1, false},
        {"SPLL_VCO_DIV_4", 2, 0, -1, false},
        {"SPLL_OFBDIVCLK", 3, 0, -1, false},
        {"PCIE reference clock (BCLK)", 7, 0, -1, true},
        {"Crystal clock (XTALIN)     ", 7, 1, -1, true},
        {"SPLL DFSoutput (clock root)", 7, 2, -1, true},
        {"Leaf SCLK (from CG)        ", 7, 3, -1, true},
        {"Leaf from toplevel H tree  ", 7, 4, -1, true},
        {"ACLK                       ", 7, 5, -1, true},
        {"SAMCLK                     ", 7, 6, -1, true},
        {"DCLK                       ", 7, 7, -1, true},
        {"VCLK                       ", 7, 8, -1, true},
        {"ECLK                       ", 7, 9, -1, true},
        {"INTDISPCLK                 ", 7, 10, -1, true},
        {"DISPCLK                    ", 7, 11, -1, true},
        {"DPREFCLK                   ", 7, 12, -1, true},
        {"DBGPCLK                    ", 7, 13, -1, true},
        {"PIXCLK                     ", 7, 14, -1, true},
        {"Core MCLK, channel A       ", 7, 15, 0, true},
        {"Core MCLK, channel E       ", 7, 15, 1, true},
        {"Core MCLK, channel B       ", 7, 16, 0, true},
        {"Core MCLK, channel F       ", 7, 16, 1, true},
        {"Core MCLK, channel C       ", 7, 17, 0, true},
        {"Core MCLK, channel G       ", 7, 17, 1, true},
        {"Core MCLK, channel D       ", 7, 18, 0, true},
        {"Core MCLK, channel H       ", 7, 18, 1, true},
        {"SMC_INT_THERM", 7, 0, -1, false},
        {"SMC_INT_DGAP", 7, 1, -1, false},
        {"SMC_INT_CAC", 7, 2, -1, false},
        {"SMC_INT_OCP", 7, 3, -1, false},
        {"SYSTEM_IDLE", 7, 4, -1, false},
        {"DISPLAY_GAP", 7, 6, -1, false},
        {"CONSTANT_0", 7, 30, -1, false},
        {"CONSTANT_1", 7, 31, -1, false},
    };
}

}  // namespace

CVarrowClockObservationControl::CVarrowClockObservationControl(CGraphicsDevice* device)
    : CClkTestObservationControl(device, kLayout, ScopableSignals())
{
}
