// The control getters of the Glent device, each built on first use, and the reference clock's
// refresh through the clock control.
#include <exception>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/controls/glent_wattmode_clock_control.h"
#include "pravik/device/family_start.h"
#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/families/glent/glent_graphics_device.h"
#include "pravik/families/glent/glent_voltage_control.h"

CClockControl* CGlentGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CGlentClockControl>(this); });
}

// The constructor touches no hardware and does not throw.
CVoltageControl* CGlentGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl,
                                          "== Voltage Control ==", &CToolLog::Error,
                                          "CGlentGraphicsDevice::GetVoltageControl - Error : "};
    return CreateControlOnce(m_pVoltageControl, creation, [this] {
        auto control = std::make_unique<CGlentVoltageControl>(this);
        Debug() << "using GlentVoltageControl " << std::endl;
        return control;
    });
}

// Without the driver's support the callers use GetClockControl's control.
CClockControl* CGlentGraphicsDevice::GetWattmodeClockControl()
{
    static const ControlCreation creation{
        kWattmodeClockControl, "== Wattmode Clock Control ==", &CToolLog::Error,
        "Exception occurred while setting up WattmodeClockControl : "};
    return CreateControlOnce(
        m_pWattmodeClockControl, creation, [this]() -> std::unique_ptr<CClockControl> {
            if (!DriverRunsPowerStates(this)) {
                Debug() << "Using CGlentClockControl." << std::endl;
                return nullptr;
            }
            Debug() << "CGlentGraphicsDevice - wattmode via DPM supported" << std::endl;
            return std::make_unique<CGlentWattmodeClockControl>(this);
        });
}

bool CGlentGraphicsDevice::UpdateReferenceClock()
{
    return RefreshReferenceClock("CGlentGraphicsDevice");
}

// Without a clock control there is nothing to ask: false, nothing built.
bool CGlentGraphicsDevice::RefreshReferenceClock(const char* className)
{
    if (m_pClockControl == nullptr) {
        return false;
    }
    try {
        std::uint32_t clock = 0;
        if (!m_pClockControl->GetREFCLK(&clock)) {
            Error() << className << "::UpdateReferenceClock() - failed to obtain REFCLK"
                    << std::endl;
            return false;
        }
        SetReferenceClock(clock);
        return true;
    } catch (const std::exception& error) {
        Error() << className
                << "::UpdateReferenceClock() - Error while retrieving reference clock : "
                << error.what() << std::endl;
        return false;
    }
}
