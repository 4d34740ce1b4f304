// The control getters of the Yarrel device, each built on first use.
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/families/yarrel/yarrel_clock_control.h"
#include "pravik/families/yarrel/yarrel_dc_counter_control.h"
#include "pravik/families/yarrel/yarrel_edc_control.h"
#include "pravik/families/yarrel/yarrel_efuse_control.h"
#include "pravik/families/yarrel/yarrel_graphics_device.h"
#include "pravik/families/yarrel/yarrel_hwid_control.h"
#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/families/yarrel/yarrel_power_management_control.h"
#include "pravik/families/yarrel/yarrel_qvn_control.h"
#include "pravik/families/yarrel/yarrel_qvx_control.h"
#include "pravik/families/yarrel/yarrel_reset_control.h"
#include "pravik/families/yarrel/yarrel_thermal_control.h"
#include "pravik/families/yarrel/yarrel_voltage_control.h"

// Alone among these getters this one builds a class of another family, the Tezlin control, so a
// change to that class reaches this device too. Its pattern is the one they all share: a constant
// record with the log texts, then a lambda that does the building.
CClockObservationControl* CYarrelGraphicsDevice::GetClockObservationControl()
{
    // A function-local static is initialised once, on the first call, and then serves every device
    // object in the process. It may therefore hold constant data only; whatever belongs to one
    // device has to reach the control through the captured this.
    static const ControlCreation creation{
        kClockObservationControl, "== Clock Observation Control ==", &Error,
        "CYarrelGraphicsDevice::GetClockObservationControl() - Error : "};
    // A lambda is handed over rather than a finished object, so that the constructor need not run
    // again once the slot is filled. Slot, record and class must belong to the same control kind,
    // which matters when a getter is copied to make a new one.
    return CreateControlOnce(m_pClockObservationControl, creation, [this] {
        return std::make_unique<CTezlinClockObservationControl>(this);
    });
}

CClockControl* CYarrelGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    // The control receives the device as a plain pointer, without ownership, so it must not be
    // used once its device is gone.
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CYarrelClockControl>(this); });
}

CThermalControl* CYarrelGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{kThermalControl, "== Thermal Control ==", &Error,
                                          "CYarrelGraphicsDevice::GetThermalControl - Error : "};
    return CreateControlOnce(m_pThermalControl, creation, [this] {
        // The control is held in a local so that the debug line follows a constructor that has
        // returned; one that throws leaves no such line. Returning the local moves the unique_ptr,
        // so ownership passes on with it.
        auto control = std::make_unique<CYarrelThermalControl>(this);
        Debug() << "using YarrelThermalControl " << std::endl;
        return control;
    });
}

CPowerManagementControl* CYarrelGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Error,
        "CYarrelGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CYarrelPowerManagementControl>(this);
    });
}

// Callers must allow for null, which stands for a control that could not be built.
CVoltageControl* CYarrelGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, "== Voltage Control ==", &Error,
                                          "CYarrelGraphicsDevice::GetVoltageControl - Error : "};
    return CreateControlOnce(m_pVoltageControl, creation, [this] {
        auto control = std::make_unique<CYarrelVoltageControl>(this);
        Debug() << "using YarrelVoltageControl " << std::endl;
        return control;
    });
}

// The first call does more than allocate: the constructor of CYarrelMcControl writes the DCT
// select register and reads the memory type, mode registers and timings, so it must come when the
// memory controller may be accessed.
CMcControl* CYarrelGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CYarrelMcControl>(this); });
}

CEDCControl* CYarrelGraphicsDevice::GetEDCControl()
{
    // The tile count the control does not use.
    static constexpr std::uint32_t kEdcControlArgument = 4;
    static const ControlCreation creation{kEDCControl, "== EDC Control ==", &Error,
                                          "Exception occurred while setting up EDC control : "};
    return CreateControlOnce(m_pEDCControl, creation, [this] {
        // The constant is static, so the lambda can name it without capturing it. As a plain local
        // it would need a capture, because make_unique binds its arguments by reference.
        return std::make_unique<CYarrelEDCControl>(this, kEdcControlArgument);
    });
}

CEfuseControl* CYarrelGraphicsDevice::GetEfuseControl()
{
    static const ControlCreation creation{kEfuseControl, "== Efuse Control ==", &Error,
                                          "Exception occurred while setting up CEfuseControl : "};
    return CreateControlOnce(m_pEfuseControl, creation,
                             [this] { return std::make_unique<CYarrelEfuseControl>(this); });
}

CDCCounterControl* CYarrelGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Error,
        "CYarrelGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CYarrelDCCounterControl>(this); });
}

CHWIDControl* CYarrelGraphicsDevice::GetHWIDControl()
{
    static const ControlCreation creation{kHWIDControl, "== HWID Control ==", &Error,
                                          "Exception occurred while setting up HWID control : "};
    // The leakage id spans ten efuse bits, so it runs from 0 to 1023: id 0 gives a leakage of 0.05
    // and id 1023 gives 0.05 x 10^3 = 50.
    return CreateControlOnce(m_pHWIDControl, creation,
                             [this] { return std::make_unique<CYarrelHWIDControl>(this); });
}

CQVXControl* CYarrelGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "CYarrelGraphicsDevice::GetQVXControl() - Error : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CYarrelQVXControl>(this); });
}

CQVNControl* CYarrelGraphicsDevice::GetQVNControl()
{
    static const ControlCreation creation{kQVNControl, "== QVN Control ==", &Error,
                                          "CYarrelGraphicsDevice::GetQVNControl() - Error : "};
    return CreateControlOnce(m_pQVNControl, creation,
                             [this] { return std::make_unique<CYarrelQVNControl>(this); });
}

CResetControl* CYarrelGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "Exception occurred while setting up Reset Control : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CYarrelResetControl>(this); });
}
