// The control getters of the Moxen device.
#include <memory>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/dc_counter_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/families/glent/glent_mc_control.h"
#include "pravik/families/moxen/moxen_dc_counter_control.h"
#include "pravik/families/moxen/moxen_graphics_device.h"
#include "pravik/families/moxen/moxen_power_management_control.h"
#include "pravik/families/moxen/moxen_thermal_control.h"

CClockControl* CMoxenGraphicsDevice::GetClockControl()
{
    return CGraphicsDevice::GetClockControl();
}

CVoltageControl* CMoxenGraphicsDevice::GetVoltageControl()
{
    return CGraphicsDevice::GetVoltageControl();
}

CThermalControl* CMoxenGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{kThermalControl, "== Thermal Control ==", &Error,
                                          "CMoxenGraphicsDevice::GetThermalControl() - Error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CMoxenThermalControl>(this); });
}

CMcControl* CMoxenGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation, [this] {
        return std::make_unique<CGlentMcControl>(this, kMoxenMcLayout);
    });
}

CDCCounterControl* CMoxenGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{kDCCounterControl, "== DC Counter Control ==", &Error,
                                          "CMoxenGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CMoxenDCCounterControl>(this); });
}

CPowerManagementControl* CMoxenGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Error,
        "CMoxenGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CMoxenPowerManagementControl>(this);
    });
}
