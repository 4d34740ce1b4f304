// The getters of the Varrow device's identification controls (efuses, compute units and
// leakage, serial id), of its display-controller counters and of its PCIe link.
#include <memory>

#include "pravik/base/tool_log.h"
#include "pravik/families/varrow/varrow_dc_counter_control.h"
#include "pravik/families/varrow/varrow_efuse_control.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_hwid_control.h"
#include "pravik/families/varrow/varrow_pcie_control.h"
#include "pravik/families/varrow/varrow_sid_control.h"

CEfuseControl* CVarrowGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up CEfuseControl : "};
    return CreateControlOnce(m_pEfuseControl, creation,
                             [this] { return std::make_unique<CVarrowEfuseControl>(this); });
}

CHWIDControl* CVarrowGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up HWID control : "};
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CVarrowHWIDControl>(this); });
}

CSIDControl* CVarrowGraphicsDevice::GetSIDControl()
{
    static const ControlCreation creation{kSIDControl, "== SID Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up SID control : "};
    return CreateControlOnce(m_pSIDControl, creation,
                             [this] { return std::make_unique<CVarrowSIDControl>(this); });
}

CDCCounterControl* CVarrowGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &CToolLog::Debug,
        "CVarrowGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CVarrowDCCounterControl>(this); });
}

CPCIEControl* CVarrowGraphicsDevice::GetPCIEControl()
{
    static const ControlCreation creation{kPCIEControl, "== PCIE Control ==", &CToolLog::Error,
                                          "Exception occurred while setting up PCIE control : "};
    return CreateControlOnce(m_pPCIEControl, creation,
                             [this] { return std::make_unique<CVarrowPCIEControl>(this); });
}
