// The control getters of the Tezlin device, each built on first use.
#include <exception>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/family_start.h"
#include "pravik/families/glent/glent_mc_control.h"
#include "pravik/families/tezlin/tezlin_clock_control.h"
#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/families/tezlin/tezlin_dc_counter_control.h"
#include "pravik/families/tezlin/tezlin_efuse_control.h"
#include "pravik/families/tezlin/tezlin_gnb_dpm_control.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"
#include "pravik/families/tezlin/tezlin_hwid_control.h"
#include "pravik/families/tezlin/tezlin_power_management_control.h"
#include "pravik/families/tezlin/tezlin_qvn_control.h"
#include "pravik/families/tezlin/tezlin_qvx_control.h"
#include "pravik/families/tezlin/tezlin_reset_control.h"
#include "pravik/families/tezlin/tezlin_sdma_control.h"
#include "pravik/families/tezlin/tezlin_smc_control.h"
#include "pravik/families/tezlin/tezlin_thermal_control.h"
#include "pravik/families/tezlin/tezlin_voltage_control.h"
#include "pravik/families/tezlin/tezlin_wattmode_clock_control.h"
#include "pravik/families/tezlin/tezlin_wattmode_control.h"

CClockObservationControl* CTezlinGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{
        kClockObservationControl, "== Clock Observation Control ==", &Error,
        "CTezlinGraphicsDevice::GetClockObservationControl() - Error : "};
    return CreateControlOnce(m_pClockObservationControl, creation, [this] {
        return std::make_unique<CTezlinClockObservationControl>(this);
    });
}

CSMCControl* CTezlinGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CTezlinSMCControl>(this); });
}

CClockControl* CTezlinGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CTezlinClockControl>(this); });
}

// The Tezlin control reads the SVI mode when it is built; when that fails the device answers
// with the interface's plain control.
CVoltageControl* CTezlinGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, "== Voltage Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetVoltageControl - Error : "};
    return CreateControlOnce(
        m_pVoltageControl, creation, [this]() -> std::unique_ptr<CVoltageControl> {
            try {
                auto control = std::make_unique<CTezlinVoltageControl>(this);
                Debug() << "using TezlinVoltageControl " << std::endl;
                return control;
            } catch (const std::exception& error) {
                Error() << "CTezlinGraphicsDevice::GetVoltageControl - Error : " << error.what()
                        << std::endl;
                return std::make_unique<CVoltageControl>(this);
            }
        });
}

CThermalControl* CTezlinGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{kThermalControl, "== Thermal Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetThermalControl() - Error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CTezlinThermalControl>(this); });
}

CEfuseControl* CTezlinGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &Error,
                                          "Exception occurred while setting up CEfuseControl : "};
    return CreateControlOnce(m_pEfuseControl, creation,
                             [this] { return std::make_unique<CTezlinEfuseControl>(this); });
}

CDCCounterControl* CTezlinGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Error,
        "CTezlinGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CTezlinDCCounterControl>(this); });
}

CHWIDControl* CTezlinGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetHWIDControl() - Error : "};
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CTezlinHWIDControl>(this); });
}

CQVXControl* CTezlinGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetQVXControl() - Error : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CTezlinQVXControl>(this); });
}

CQVNControl* CTezlinGraphicsDevice::GetQVNControl()
{
    static const ControlCreation creation{kQVNControl, "== QVN Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetQVNControl() - Error : "};
    return CreateControlOnce(m_pQVNControl, creation,
                             [this] { return std::make_unique<CTezlinQVNControl>(this); });
}

CMcControl* CTezlinGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation, [this] {
        return std::make_unique<CGlentMcControl>(this, kTezlinMcLayout);
    });
}

CResetControl* CTezlinGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetResetControl() - Error : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CTezlinResetControl>(this); });
}

CSDMAControl* CTezlinGraphicsDevice::GetSDMAControl()
{
    static const ControlCreation creation{kSDMAControl, "== SDMA Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetSDMAControl() - Error : "};
    return CreateControlOnce(m_pSDMAControl, creation,
                             [this] { return std::make_unique<CTezlinSDMAControl>(this); });
}

CPowerManagementControl* CTezlinGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Error,
        "CTezlinGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CTezlinPowerManagementControl>(this);
    });
}

CGNBDPMControl* CTezlinGraphicsDevice::GetGNBDPMControl()
{
    static const ControlCreation creation{kGNBDPMControl, "== GNB DPM Control ==", &Error,
                                          "CTezlinGraphicsDevice::GetGNBDPMControl() - Error : "};
    return CreateControlOnce(m_pGNBDPMControl, creation,
                             [this] { return std::make_unique<CTezlinGNBDPMControl>(this); });
}

CClockControl* CTezlinGraphicsDevice::GetWattmodeClockControl()
{
    return CreateControlOnce(m_pWattmodeClockControl, kWattmodeClockCreation,
                             [this]() -> std::unique_ptr<CClockControl> {
                                 if (!DriverWattmodeSupported(this, "CTezlinGraphicsDevice")) {
                                     return nullptr;
                                 }
                                 return std::make_unique<CTezlinWattmodeClockControl>(this);
                             });
}

std::unique_ptr<CWattmodeControl> CTezlinGraphicsDevice::NewWattmodeControl()
{
    return std::make_unique<CTezlinWattmodeControl>(this);
}
