// The getters of the Varrow device's identification controls (efuses, compute units and
// leakage, serial id), of its display-controller counters, its PCIe link, the graphics engine's
// reset, the system-DMA microcode and power management.
#include <memory>

#include "pravik/base/log_streams.h"
#include "pravik/families/varrow/varrow_dc_counter_control.h"
#include "pravik/families/varrow/varrow_efuse_control.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_hwid_control.h"
#include "pravik/families/varrow/varrow_pcie_control.h"
#include "pravik/families/varrow/varrow_power_management_control.h"
#include "pravik/families/varrow/varrow_reset_control.h"
#include "pravik/families/varrow/varrow_sdma_control.h"
#include "pravik/families/varrow/varrow_sid_control.h"

CEfuseControl* CVarrowGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &Error,
                                          "Exception occurred while setting up CEfuseControl : "};
    return CreateControlOnce(m_pEfuseControl, creation,
                             [this] { return std::make_unique<CVarrowEfuseControl>(this); });
}

CHWIDControl* CVarrowGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &Error,
                                          "Exception occurred while setting up HWID control : "};
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CVarrowHWIDControl>(this); });
}

CSIDControl* CVarrowGraphicsDevice::GetSIDControl()
{
    static const ControlCreation creation{kSIDControl, "== SID Control ==", &Error,
                                          "Exception occurred while setting up SID control : "};
    return CreateControlOnce(m_pSIDControl, creation,
                             [this] { return std::make_unique<CVarrowSIDControl>(this); });
}

CDCCounterControl* CVarrowGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Debug,
        "CVarrowGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CVarrowDCCounterControl>(this); });
}

CPCIEControl* CVarrowGraphicsDevice::GetPCIEControl()
{
    static const ControlCreation creation{kPCIEControl, "== PCIE Control ==", &Error,
                                          "Exception occurred while setting up PCIE control : "};
    return CreateControlOnce(m_pPCIEControl, creation,
                             [this] { return std::make_unique<CVarrowPCIEControl>(this); });
}

CResetControl* CVarrowGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "Exception occurred while setting up Reset Control : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CVarrowResetControl>(this); });
}

CSDMAControl* CVarrowGraphicsDevice::GetSDMAControl()
{
    static const ControlCreation creation{kSDMAControl, "== SDMA Control ==", &Debug,
                                          "CVarrowGraphicsDevice::CVarrowSDMAControl() - Error : "};
    return CreateControlOnce(m_pSDMAControl, creation,
                             [this] { return std::make_unique<CVarrowSDMAControl>(this); });
}

CPowerManagementControl* CVarrowGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Debug,
        "CVarrowGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CVarrowPowerManagementControl>(this);
    });
}
