// The control getters of the Glent device, each built on first use, and the reference clock's
// refresh through the clock control.
#include <exception>
#include <memory>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/glent_power_management_control.h"
#include "pravik/device/controls/glent_wattmode_clock_control.h"
#include "pravik/device/controls/glent_wattmode_control_win32.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/families/glent/glent_clock_control.h"
#include "pravik/families/glent/glent_dc_counter_control.h"
#include "pravik/families/glent/glent_display_control.h"
#include "pravik/families/glent/glent_gnb_dpm_control.h"
#include "pravik/families/glent/glent_graphics_device.h"
#include "pravik/families/glent/glent_mc_control.h"
#include "pravik/families/glent/glent_qvx_control.h"
#include "pravik/families/glent/glent_voltage_control.h"
#include "pravik/families/glent/glent_wattmode_control.h"
#include "pravik/families/glent/glent_wattmode_table.h"
#include "pravik/families/glent/hobrin_thermal_control.h"
#include "pravik/families/shared/device/device_services.h"
#include "pravik/families/tamsel/tamsel_reset_control.h"

CClockControl* CGlentGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CGlentClockControl>(this); });
}

// The constructor touches no hardware and does not throw.
CVoltageControl* CGlentGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{kVoltageControl, "== Voltage Control ==", &Error,
                                          "CGlentGraphicsDevice::GetVoltageControl - Error : "};
    return CreateControlOnce(m_pVoltageControl, creation, [this] {
        auto control = std::make_unique<CGlentVoltageControl>(this);
        Debug() << "using GlentVoltageControl " << std::endl;
        return control;
    });
}

CThermalControl* CGlentGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{kThermalControl, "== Thermal Control ==", &Error,
                                          "CGlentGraphicsDevice::GetThermalControl() - Error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this]() -> std::unique_ptr<CGlentThermalControl> {
                                 if (pravik::IsHobrinDevice(this)) {
                                     return std::make_unique<CHobrinThermalControl>(this);
                                 }
                                 return std::make_unique<CGlentThermalControl>(this);
                             });
}

CGlentThermalControl* CGlentGraphicsDevice::BuiltThermalControl() const
{
    return dynamic_cast<CGlentThermalControl*>(m_pThermalControl.get());
}

std::uint32_t CGlentGraphicsDevice::ReadTCC32(std::uint32_t offset)
{
    CGlentThermalControl* control = BuiltThermalControl();
    return control != nullptr ? control->ReadTCC(offset) : CGraphicsDevice::ReadTCC32(offset);
}

void CGlentGraphicsDevice::WriteTCC32(std::uint32_t offset, std::uint32_t value)
{
    CGlentThermalControl* control = BuiltThermalControl();
    if (control == nullptr) {
        CGraphicsDevice::WriteTCC32(offset, value);
        return;
    }
    control->WriteTCC(offset, value);
}

CDisplayControl* CGlentGraphicsDevice::GetDisplayControl()
{
    static const ControlCreation creation{kDisplayControl, "== Display Control ==", &Error,
                                          "CGlentGraphicsDevice::GetDisplayControl() - Error : "};
    return CreateControlOnce(m_pDisplayControl, creation,
                             [this] { return std::make_unique<CGlentDisplayControl>(this); });
}

CQVXControl* CGlentGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "CGlentGraphicsDevice::GetQVXControl() - Error : "};
    return CreateControlOnce(m_pQVXControl, creation,
                             [this] { return std::make_unique<CGlentQVXControl>(this); });
}

CDCCounterControl* CGlentGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{kDCCounterControl, "== DC Counter Control ==", &Error,
                                          "CGlentGraphicsDevice::GetDCCounterControl() - Error : "};
    return CreateControlOnce(m_pDCCounterControl, creation,
                             [this] { return std::make_unique<CGlentDCCounterControl>(this); });
}

CResetControl* CGlentGraphicsDevice::GetResetControl()
{
    static const ControlCreation creation{kResetControl, "== Reset Control ==", &Error,
                                          "CGlentGraphicsDevice::GetResetControl() - Error : "};
    return CreateControlOnce(m_pResetControl, creation,
                             [this] { return std::make_unique<CTamselResetControl>(this); });
}

CPowerManagementControl* CGlentGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Error,
        "CGlentGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation, [this] {
        return std::make_unique<CGlentPowerManagementControl>(this);
    });
}

// Without the driver's support the callers use GetClockControl's control.
CClockControl* CGlentGraphicsDevice::GetWattmodeClockControl()
{
    return CreateControlOnce(m_pWattmodeClockControl, kWattmodeClockCreation,
                             [this]() -> std::unique_ptr<CClockControl> {
                                 if (!DriverRunsPowerStates(this)) {
                                     Debug() << "Using CGlentClockControl." << std::endl;
                                     return nullptr;
                                 }
                                 Debug() << "CGlentGraphicsDevice - wattmode via DPM supported"
                                         << std::endl;
                                 return std::make_unique<CGlentWattmodeClockControl>(this);
                             });
}

// The constructor touches no hardware.
CGNBDPMControl* CGlentGraphicsDevice::GetGNBDPMControl()
{
    static const ControlCreation creation{kGNBDPMControl, "== GNB DPM Control ==", &Error,
                                          "CGlentGraphicsDevice::GetGNBDPMControl() - Error : "};
    return CreateControlOnce(m_pGNBDPMControl, creation,
                             [this] { return std::make_unique<CGlentGNBDPMControl>(this); });
}

CWattmodeTable* CGlentGraphicsDevice::GetWattmodeTable()
{
    static const ControlCreation creation{
        kWattmodeTable, "== Wattmode Table ==", &Error,
        "CGlentGraphicsDevice::GetWattmodeControl - errors occurred : "};
    return CreateControlOnce(
        m_pWattmodeTable, creation, [this]() -> std::unique_ptr<CWattmodeTable> {
            const std::uint8_t* image = GetVBIOSImage();
            if (image == nullptr) {
                Error() << "CGlentGraphicsDevice::GetWattmodeTable() - cannot determine valid "
                           "ROM image"
                        << std::endl;
                return nullptr;
            }
            if (VANTABIOS_GetWattmodeInfo(image, GetROMSize()) == nullptr) {
                Error() << "CGlentGraphicsDevice::GetWattmodeTable() - cannot locate wattmode "
                           "table"
                        << std::endl;
                return nullptr;
            }
            return NewWattmodeTable(image);
        });
}

std::unique_ptr<CWattmodeTable> CGlentGraphicsDevice::NewWattmodeTable(const std::uint8_t* image)
{
    return pravik::device_services::BuildWattmodeTable(
        *this, image, "CGlentGraphicsDevice", "wattmode",
        [](const std::uint8_t* tableImage, CVoltageControl*) -> std::unique_ptr<CWattmodeTable> {
            return std::make_unique<CGlentWattmodeTable>(tableImage);
        });
}

CWattmodeControl* CGlentGraphicsDevice::GetWattmodeControl()
{
    static const ControlCreation creation{kWattmodeControl, "== Wattmode Control ==", &Error,
                                          "CGlentGraphicsDevice::GetWattmodeControl - Error : "};
    return CreateControlOnce(
        m_pWattmodeControl, creation, [this]() -> std::unique_ptr<CWattmodeControl> {
            std::unique_ptr<CWattmodeControl> control = NewWattmodeControl();
            if (!DriverRunsPowerStates(this)) {
                Debug() << "Using CGlentWattmodeControl." << std::endl;
                return control;
            }
            Debug() << "Using CGlentWattmodeControlWin32." << std::endl;
            return std::make_unique<CGlentWattmodeControlWin32>(this, std::move(control));
        });
}

std::unique_ptr<CWattmodeControl> CGlentGraphicsDevice::NewWattmodeControl()
{
    return std::make_unique<CGlentWattmodeControl>(this);
}

CMcControl* CGlentGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CGlentMcControl>(this); });
}

// Without a clock control there is nothing to ask: false, nothing built.
bool CGlentGraphicsDevice::UpdateReferenceClock()
{
    return RefreshReferenceClock("CGlentGraphicsDevice");
}

// Without a clock control there is nothing to ask: false, nothing built.
bool CGlentGraphicsDevice::RefreshReferenceClock(const char* className)
{
    if (m_pClockControl == nullptr) {
        return false;
    }
    try {
        std::uint32_t clock = 0;
        if (!m_pClockControl->GetREFCLK(&clock)) {
            Error() << className << "::UpdateReferenceClock() - failed to obtain REFCLK"
                    << std::endl;
            return false;
        }
        SetReferenceClock(clock);
        return true;
    } catch (const std::exception& error) {
        Error() << className
                << "::UpdateReferenceClock() - Error while retrieving reference clock : "
                << error.what() << std::endl;
        return false;
    }
}
