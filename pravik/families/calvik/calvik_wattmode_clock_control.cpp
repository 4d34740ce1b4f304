#include "pravik/families/calvik/calvik_wattmode_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/driver_power_states.h"

namespace {

namespace driverstates = pravik::driverstates;

constexpr driverstates::DividerClock kClocks[] = {
    {"VCLK", 0x186, 0x187},
    {"DCLK", 0x184, 0x185},
    {"ECLK", 0x188, 0x189},
};

}  // namespace

CCalvikWattmodeClockControl::CCalvikWattmodeClockControl(CGraphicsDevice* device)
    : CGlentWattmodeClockControl(device)
{
    Debug() << "CCalvikWattmodeClockControl::CCalvikWattmodeClockControl()" << std::endl;
}

CCalvikWattmodeClockControl::~CCalvikWattmodeClockControl() = default;

bool CCalvikWattmodeClockControl::SetDriverQVXClocks(std::uint32_t vclk, std::uint32_t dclk)
{
    SaveMultiMediaClocks();
    const bool changed = CGlentWattmodeClockControl::SetDriverQVXClocks(vclk, dclk);
    RestoreMultiMediaClocks();
    return changed;
}

bool CCalvikWattmodeClockControl::SaveMultiMediaClocks()
{
    driverstates::SaveDividers(m_pDevice, kClocks, m_savedDividers);
    return true;
}

bool CCalvikWattmodeClockControl::RestoreMultiMediaClocks()
{
    return driverstates::RestoreDividers(m_pDevice,
                                         "CCalvikWattmodeClockControl::RestoreMultiMediaClocks()",
                                         kClocks, m_savedDividers, m_pollLimit);
}
