#include "pravik/families/gorvale/gv_clock_observation_control.h"

namespace {

// Group 7 holds the clocks; CLKTESTA takes it by bit 7, the others by bit 6. The counter 0x19A
// selects in bits 3:0 and the channel in bit 16, counts over bits 15:8 and starts on bit 15
// cleared.
constexpr std::uint32_t kTopGroup = 7;
constexpr ClkTestObservationLayout kLayout = {"CGVClockObservationControl",
                                              false,
                                              0x183,
                                              0x7,
                                              kTopGroup,
                                              1u << 7,
                                              1u << 6,
                                              0x207,
                                              0x19A,
                                              0x19A,
                                              0xF,
                                              0xF0,
                                              0xFF00,
                                              1u << 15,
                                              16};

// The group-7 signals from select 16 on, none of them countable.
constexpr const char* kSmcSignals[] = {
    "smc_idle",        "smc_int_pm0",   "smc_int_pm1", "smc_int_therm",
    "smc_int_pwrgate", "smc_int_dgap",  "smc_int_cac", "smc_int_adc",
    "smc_int_msg",     "gearlift_idle", "gfx_busy",    "sscr",
    "disp_allow_stop", "disp_gat",      "constant_0",  "constant_1",
};
constexpr std::uint32_t kFirstSmcSelect = 16;

std::vector<ObservableClock> ScopableSignals()
{
    std::vector<ObservableClock> signals = {
        {"spll_pre_ref", 0, 0, -1, false},
        {"spll_post_ref", 1, 0, -1, false},
        {"spll_vco_div_4", 2, 0, -1, false},
        {"spll_post_div_a", 3, 0, -1, false},
        {"spll_post_div_b", 4, 0, -1, false},
        {"PCIE reference clock (BCLK)", 7, 0, -1, true},
        {"SPLL output (clock root)   ", 7, 1, -1, true},
        {"Leaf SCLK (from CG)        ", 7, 2, -1, true},
        {"Leaf from toplevel H tree  ", 7, 3, -1, true},
        {"Core MCLK, channel A       ", 7, 4, 0, true},
        {"Core MCLK, channel E       ", 7, 4, 1, true},
        {"Crystal clock (XTALIN)     ", 7, 5, -1, true},
        {"TEST SCLK                  ", 7, 6, -1, true},
        {"Display PLL output (PIXCLK)", 7, 7, -1, true},
        {"Core MCLK, channel B       ", 7, 8, 0, true},
        {"Core MCLK, channel F       ", 7, 8, 1, true},
        {"VCLK (QVX PLL)             ", 7, 9, -1, true},
        {"DCLK (QVX PLL)             ", 7, 10, -1, true},
        {"Core MCLK, channel C       ", 7, 11, 0, true},
        {"Core MCLK, channel G       ", 7, 11, 1, true},
        {"Core MCLK, channel D       ", 7, 12, 0, true},
        {"Core MCLK, channel H       ", 7, 12, 1, true},
        {"EVCLK (QVN PLL)            ", 7, 13, -1, true},
        {"ECCLK (QVN PLL)            ", 7, 14, -1, true},
        {"DISPCLK                    ", 7, 15, -1, true},
    };
    std::uint32_t select = kFirstSmcSelect;
    for (const char* name : kSmcSignals) {
        signals.push_back({name, kTopGroup, select++, -1, false});
    }
    return signals;
}

}  // namespace

CGVClockObservationControl::CGVClockObservationControl(CGraphicsDevice* device)
    : CClkTestObservationControl(device, kLayout, ScopableSignals())
{
}
