// The control getters of the Farvale device.
#include <memory>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/families/farvale/fv_graphics_device.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/shared/tamsel_smc_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"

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

CSMCControl* CFVGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CTamselSMCControl>(this); });
}

CMcControl* CFVGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CFVMcControl>(this); });
}
