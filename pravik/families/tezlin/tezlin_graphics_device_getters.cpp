// The control getters of the Tezlin device.
#include <memory>

#include "pravik/base/tool_log.h"
#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/families/tezlin/tezlin_efuse_control.h"
#include "pravik/families/tezlin/tezlin_graphics_device.h"
#include "pravik/families/tezlin/tezlin_smc_control.h"
#include "pravik/families/tezlin/tezlin_thermal_control.h"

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
