// The control getters of the Tezlin device, each built on first use.
#include <exception>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/families/tezlin/tezlin_clock_control.h"
#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/families/tezlin/tezlin_efuse_control.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"
#include "pravik/families/tezlin/tezlin_smc_control.h"
#include "pravik/families/tezlin/tezlin_thermal_control.h"
#include "pravik/families/tezlin/tezlin_voltage_control.h"

CClockObservationControl* CTezlinGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{
        kClockObservationControl, "== Clock Observation Control ==", &CToolLog::Error,
        "CTezlinGraphicsDevice::GetClockObservationControl() - Error : "};
    return CreateControlOnce(m_pClockObservationControl, creation, [this] {
        return std::make_unique<CTezlinClockObservationControl>(this);
    });
}

CSMCControl* CTezlinGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CTezlinSMCControl>(this); });
}

CClockControl* CTezlinGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CTezlinClockControl>(this); });
}

// The Tezlin control reads the SVI mode when it is built; when that fails the device answers
// with the interface's plain control.
CVoltageControl* CTezlinGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl,
                                          "== Voltage Control ==", &CToolLog::Error,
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
    static const ControlCreation creation{kThermalControl,
                                          "== Thermal Control ==", &CToolLog::Error,
                                          "CTezlinGraphicsDevice::GetThermalControl() - Error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CTezlinThermalControl>(this); });
}

CEfuseControl* CTezlinGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up CEfuseControl : "};
    return CreateControlOnce(m_pEfuseControl, creation,
                             [this] { return std::make_unique<CTezlinEfuseControl>(this); });
}
