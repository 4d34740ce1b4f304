#include "pravik/families/farvale/fv_clock_observation_control.h"

namespace {

// Selects 13 to 31.
constexpr const char* kMoreClocks[] = {
    "N/A",
    "N/A",
    "N/A",
    "smc_idle",
    "smc_int_pm0",
    "smc_int_pm1",
    "smc_int_therm",
    "smc_int_pwrgate",
    "smc_int_dgap",
    "smc_int_cac",
    "smc_int_adc",
    "smc_int_msg",
    "gearlift_idle",
    "gfx_busy",
    "sscr",
    "Output 1",
    "Output 0",
    "cg_display_gap",
    "CG_MC_display_allow_stop",
};

constexpr CGClockObservationLayout kLayout = {
    "CFVClockObservationControl", 450, 0, 8, 8, kMoreClocks};

}  // namespace

CFVClockObservationControl::CFVClockObservationControl(CGraphicsDevice* device)
    : CCGClockObservationControl(device, kLayout)
{
}
