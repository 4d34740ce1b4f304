// The control getters of the Varrow device for the controls it takes from the board chips, the
// Tamsel, Ulmar and Gorvale families and the device model, each built on first use.
#include <memory>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/board/current_sensors/svi2_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/svid2_voltage_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/family_start.h"
#include "pravik/families/gorvale/gv_qvn_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/varrow/varrow_clock_control.h"
#include "pravik/families/varrow/varrow_clock_observation_control.h"
#include "pravik/families/varrow/varrow_edc_control.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"
#include "pravik/families/varrow/varrow_smc_control.h"
#include "pravik/families/varrow/varrow_thermal_control.h"
#include "pravik/families/varrow/varrow_wattmode_clock_control.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"
#include "pravik/hwaccess/environment/environment.h"

CClockControl* CVarrowGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation, [this] {
        Debug() << "== Preparing Clock Control ==" << std::endl;
        return std::make_unique<CVarrowClockControl>(this);
    });
}

CVoltageControl* CVarrowGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{
        kVoltageControl, "== Voltage Control ==", &Error,
        "Exception occurred while setting up Varrow Voltage control : "};
    return CreateControlOnce(m_pVoltageControl, creation,
                             [this]() -> std::unique_ptr<CVoltageControl> {
                                 auto svi2 = std::make_unique<CSVID2VoltageControl>(this);
                                 if (svi2->Detect()) {
                                     Debug() << "using SVI2VoltageControl " << std::endl;
                                     return svi2;
                                 }
                                 auto hardware = std::make_unique<CHardwareVoltageControl>(this);
                                 if (!hardware->Detect()) {
                                     return nullptr;
                                 }
                                 Debug() << "using HWVoltageControl " << std::endl;
                                 return hardware;
                             });
}

CVoltageControl* CVarrowGraphicsDevice::GetWattmodeVoltageControl()
{
    static const ControlCreation creation{
        kWattmodeVoltageControl, nullptr, &Error,
        "Exception occurred while setting up WattmodeVoltageControl : "};
    return CreateControlOnce(
        m_pWattmodeVoltageControl, creation, [this]() -> std::unique_ptr<CVoltageControl> {
            if (!pravik::toolroot::Environment()->isDriverWattmodeControlSupported(this)) {
                Debug() << "Driver support not detected, this = " << static_cast<const void*>(this)
                        << std::endl;
                return nullptr;
            }
            Debug() << "CHVGraphicsDevice - wattmode via DPM supported" << std::endl;
            return std::make_unique<CWattmodeVoltageControl>(this);
        });
}

CCurrentControl* CVarrowGraphicsDevice::GetCurrentControl()
{
    static const ControlCreation creation{
        kCurrentControl, "== Current Control ==", &Error,
        "Exception occurred while setting up CSVI2CurrentControl: "};
    return CreateControlOnce(m_pCurrentControl, creation,
                             [this]() -> std::unique_ptr<CCurrentControl> {
                                 auto current = std::make_unique<CSVI2CurrentControl>(this);
                                 if (!current->IsSupported()) {
                                     return nullptr;
                                 }
                                 return current;
                             });
}

CDisplayControl* CVarrowGraphicsDevice::GetDisplayControl()
{
    static const ControlCreation creation{kDisplayControl, "== Display Control ==", &Error,
                                          "Exception occurred while setting up Display Control : "};
    return CreateControlOnce(m_pDisplayControl, creation,
                             [this] { return std::make_unique<CTamselDisplayControl>(this); });
}

CQVXControl* CVarrowGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "Exception occurred while setting up QVX control : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CUlmarQVXControl>(this); });
}

CQVNControl* CVarrowGraphicsDevice::GetQVNControl()
{
    static const ControlCreation creation{kQVNControl, "== QVN Control ==", &Error,
                                          "Exception occurred while setting up QVN control : "};
    return CreateControlOnce(m_pQVNControl, creation,
                             [this] { return std::make_unique<CGVQVNControl>(this); });
}

CVoltageControl* CVarrowGraphicsDevice::GetVIDVoltageControl()
{
    static const ControlCreation creation{
        kVIDVoltageControl, "== VID Voltage Control ==", &Error,
        "Exception occurred while setting up VID voltage control : "};
    return CreateControlOnce(m_pVIDVoltageControl, creation,
                             [this]() -> std::unique_ptr<CVoltageControl> {
                                 auto vid = std::make_unique<CSVID2VoltageControl>(this);
                                 if (!vid->Detect()) {
                                     Debug() << "VID Voltage Control not supported " << std::endl;
                                     return nullptr;
                                 }
                                 Debug() << "using CSVID2VoltageControl " << std::endl;
                                 return vid;
                             });
}

CClockObservationControl* CVarrowGraphicsDevice::GetClockObservationControl()
{
    static const ControlCreation creation{
        kClockObservationControl, "== Clock Observation Control ==", &Debug,
        "CVarrowGraphicsDevice::GetClockObservationControl() - Error : "};
    return CreateControlOnce(m_pClockObservationControl, creation, [this] {
        return std::make_unique<CVarrowClockObservationControl>(this);
    });
}

CGenericI2CFlashControl* CVarrowGraphicsDevice::GetI2CFlashControl()
{
    static const ControlCreation creation{
        kI2CFlashControl, "== I2C Flash Control ==", &Error,
        "Exception occurred while setting up I2C flash control : "};
    return CreateControlOnce(
        m_pI2CFlashControl, creation, [this]() -> std::unique_ptr<CGenericI2CFlashControl> {
            Debug() << "CVarrowGraphicsDevice:: instantiating CGenericI2CFlashControl member"
                    << std::endl;
            if (GetI2CControl() == nullptr) {
                Error() << "CVarrowGraphicsDevice:: cannot instantiate CGenericI2CFlashControl "
                           "since pI2CControl = NULL!"
                        << std::endl;
                return nullptr;
            }
            return std::make_unique<CGenericI2CFlashControl>(this);
        });
}

CI2CControl* CVarrowGraphicsDevice::GetI2CControl()
{
    static const ControlCreation creation{kI2CControl, "== I2C Control ==", &Debug, ""};
    return CreateControlOnce(m_pI2CControl, creation, [this] {
        const std::vector<std::uint32_t> lines = {6, 8};
        const std::vector<std::uint32_t> allLines = {9, 1, 2, 3, 4, 5, 6, 8};
        return std::make_unique<CTamselI2CControl>(this, lines, allLines);
    });
}

CSMCControl* CVarrowGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CVarrowSMCControl>(this); });
}

CWattmodeControl* CVarrowGraphicsDevice::GetWattmodeControl()
{
    static constexpr const char* kFailure =
        "CVarrowGraphicsDevice::GetWattmodeControl - errors occurred.";
    static const ControlCreation creation{kWattmodeControl, "== Wattmode Control ==", &Error,
                                          kFailure};
    return CreateControlOnce(m_pWattmodeControl, creation,
                             [this]() -> std::unique_ptr<CWattmodeControl> {
                                 try {
                                     auto control = std::make_unique<CVarrowWattmodeControl>(this);
                                     Debug() << "Using CVarrowGraphicsDevice." << std::endl;
                                     return control;
                                 } catch (...) {
                                     Error() << kFailure << std::endl;
                                     return nullptr;
                                 }
                             });
}

CThermalControl* CVarrowGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{
        kThermalControl, "== Thermal Control ==", &Debug,
        "CVarrowGraphicsDevice::GetThermalControl() - fatal error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CVarrowThermalControl>(this); });
}

CClockControl* CVarrowGraphicsDevice::GetWattmodeClockControl()
{
    return CreateControlOnce(m_pWattmodeClockControl, kWattmodeClockCreation,
                             [this]() -> std::unique_ptr<CClockControl> {
                                 Debug() << "== Preparing Wattmode Clock Control ==" << std::endl;
                                 if (!DriverWattmodeSupported(this, "CVarrowGraphicsDevice")) {
                                     return nullptr;
                                 }
                                 return std::make_unique<CVarrowWattmodeClockControlWin>(this);
                             });
}

CMcControl* CVarrowGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CVarrowMcControl>(this); });
}

CEDCControl* CVarrowGraphicsDevice::GetEDCControl()
{
    // The argument the control does not use.
    static constexpr std::uint32_t kEdcControlArgument = 4;
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this]() -> std::unique_ptr<CEDCControl> {
        if (!CVarrowEDCControl::HasGddr5Memory(this)) {
            return nullptr;
        }
        return std::make_unique<CVarrowEDCControl>(this, kEdcControlArgument);
    });
}
