// The control getters of the Calvik device, each built on first use.
#include <exception>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/family_start.h"
#include "pravik/families/calvik/calvik_clock_control.h"
#include "pravik/families/calvik/calvik_dc_counter_control.h"
#include "pravik/families/calvik/calvik_gnb_dpm_control.h"
#include "pravik/families/calvik/calvik_graphics_device.h"
#include "pravik/families/calvik/calvik_power_management_control.h"
#include "pravik/families/calvik/calvik_qvn_control.h"
#include "pravik/families/calvik/calvik_qvx_control.h"
#include "pravik/families/calvik/calvik_smc_control.h"
#include "pravik/families/calvik/calvik_thermal_control.h"
#include "pravik/families/calvik/calvik_voltage_control.h"
#include "pravik/families/calvik/calvik_wattmode_clock_control.h"
#include "pravik/families/calvik/calvik_wattmode_control.h"
#include "pravik/families/farvale/morvane_reset_control.h"
#include "pravik/families/glent/glent_wattmode_table.h"
#include "pravik/families/shared/device/device_services.h"

CClockControl* CCalvikGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetClockControl() - Error : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CCalvikClockControl>(this); });
}

// The Calvik control reads the SVI mode when it is built; when that fails the device answers
// with the interface's plain control.
CVoltageControl* CCalvikGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, "== Voltage Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetVoltageControl - Error : "};
    return CreateControlOnce(
        m_pVoltageControl, creation, [this]() -> std::unique_ptr<CVoltageControl> {
            try {
                auto control = std::make_unique<CCalvikVoltageControl>(this);
                Debug() << "using GlentVoltageControl " << std::endl;
                return control;
            } catch (const std::exception& error) {
                Error() << "CCalvikGraphicsDevice::GetVoltageControl - Error : " << error.what()
                        << std::endl;
                return std::make_unique<CVoltageControl>(this);
            }
        });
}

// The driver-backed control takes the engine clock into the driver's power states; its
// video-decoder clock changes keep the multimedia dividers.
CClockControl* CCalvikGraphicsDevice::GetWattmodeClockControl()
{
    static const ControlCreation creation{
        kWattmodeClockControl, "== Wattmode Clock Control ==", &Error,
        "CCalvikGraphicsDevice::GetWattmodeClockControl() - Error : "};
    return CreateControlOnce(
        m_pWattmodeClockControl, creation, [this]() -> std::unique_ptr<CClockControl> {
            if (!DriverRunsPowerStates(this)) {
                Debug() << "Using CGlentClockControl." << std::endl;
                return nullptr;
            }
            Debug() << "CCalvikGraphicsDevice - wattmode via DPM supported" << std::endl;
            return std::make_unique<CCalvikWattmodeClockControl>(this);
        });
}

CResetControl* CCalvikGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetResetControl() - Error : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CMorvaneResetControl>(this); });
}

CDCCounterControl* CCalvikGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Error,
        "CCalvikGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CCalvikDCCounterControl>(this); });
}

CQVXControl* CCalvikGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetQVXControl() - Error : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CCalvikQVXControl>(this); });
}

CQVNControl* CCalvikGraphicsDevice::GetQVNControl()
{
    static const ControlCreation creation{kQVNControl, "== QVN Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetQVNControl() - Error : "};
    return CreateControlOnce(m_pQVNControl, creation,
                             [this] { return std::make_unique<CCalvikQVNControl>(this); });
}

CSMCControl* CCalvikGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CCalvikSMCControl>(this); });
}

CGNBDPMControl* CCalvikGraphicsDevice::GetGNBDPMControl()
{
    static const ControlCreation creation{kGNBDPMControl, "== GNB DPM Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetGNBDPMControl() - Error : "};
    return CreateControlOnce(m_pGNBDPMControl, creation,
                             [this] { return std::make_unique<CCalvikGNBDPMControl>(this); });
}

std::unique_ptr<CWattmodeControl> CCalvikGraphicsDevice::NewWattmodeControl()
{
    return std::make_unique<CCalvikWattmodeControl>(this);
}

std::unique_ptr<CWattmodeTable> CCalvikGraphicsDevice::NewWattmodeTable(const std::uint8_t* image)
{
    return pravik::device_services::BuildWattmodeTable(
        *this, image, "CCalvikGraphicsDevice", "wattmode",
        [](const std::uint8_t* tableImage,
           CVoltageControl* voltage) -> std::unique_ptr<CWattmodeTable> {
            return std::make_unique<CGlentWattmodeTable>(tableImage, voltage);
        },
        &CGraphicsDevice::GetVoltageControl);
}

CThermalControl* CCalvikGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{kThermalControl, "== Thermal Control ==", &Error,
                                          "CCalvikGraphicsDevice::GetThermalControl() - Error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CCalvikThermalControl>(this); });
}

CPowerManagementControl* CCalvikGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Error,
        "CCalvikGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CCalvikPowerManagementControl>(this);
    });
}
