// The control getters of the Yarrel device, each built on first use.
#include <memory>

#include "pravik/base/tool_log.h"
#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/families/yarrel/yarrel_graphics_device.h"

CClockObservationControl* CYarrelGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{
        kClockObservationControl, "== Clock Observation Control ==", &CToolLog::Error,
        "CYarrelGraphicsDevice::GetClockObservationControl() - Error : "};
    return CreateControlOnce(m_pClockObservationControl, creation, [this] {
        return std::make_unique<CTezlinClockObservationControl>(this);
    });
}
