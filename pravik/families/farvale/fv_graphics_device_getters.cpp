// The control getters of the Farvale device.
#include <memory>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/families/farvale/fv_clock_observation_control.h"
#include "pravik/families/farvale/fv_edc_control.h"
#include "pravik/families/farvale/fv_graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/farvale/fv_pcie_control.h"
#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/farvale/morvane_reset_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/tamsel/tamsel_reset_control.h"

CI2CControl* CFVGraphicsDevice::GetI2CControl()
{
    static const ControlCreation creation{kI2CControl, "== I2C Control ==", &CToolLog::Debug, ""};
    return CreateControlOnce(m_pI2CControl, creation, [this] {
        const std::vector<std::uint32_t> allLines = {9, 1, 2, 3, 4, 5, 6, 8};
        const std::vector<std::uint32_t> lines = pravik::IsNambreDevice(this)
                                                     ? std::vector<std::uint32_t>{9, 8}
                                                     : std::vector<std::uint32_t>{9, 6, 8};
        return std::make_unique<CTamselI2CControl>(this, lines, allLines);
    });
}

CResetControl* CFVGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up Reset Control : "};
    return CreateControlOnce(m_pResetControl, creation, [this]() -> std::unique_ptr<CResetControl> {
        if (pravik::IsMorvaneDevice(this)) {
            return std::make_unique<CMorvaneResetControl>(this);
        }
        return std::make_unique<CTamselResetControl>(this);
    });
}

CClockObservationControl* CFVGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{kClockObservationControl,
                                          "== Clock Observation Control ==", &CToolLog::Debug, ""};
    return CreateControlOnce(m_pClockObservationControl, creation,
                             [this] { return std::make_unique<CFVClockObservationControl>(this); });
}

CPCIEControl* CFVGraphicsDevice::GetPCIEControl()
{
    static const ControlCreation creation{kPCIEControl, "== PCIE Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up PCIE control : "};
    return CreateControlOnce(m_pPCIEControl, creation,
                             [this] { return std::make_unique<CFVPCIEControl>(this); });
}

CEDCControl* CFVGraphicsDevice::GetEDCControl()
{
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this] {
        return std::make_unique<CFVEDCControl>(this, CFVEDCControl::GetMCTileCount(this));
    });
}

CSMCControl* CFVGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CFVSMCControl>(this); });
}

CMcControl* CFVGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CFVMcControl>(this); });
}
