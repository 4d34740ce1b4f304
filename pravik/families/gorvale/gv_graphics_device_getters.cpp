// The control getters of the Gorvale device for the controls it takes from the Tamsel family,
// the board chips and the device model, each built on first use.
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/board/board_codes.h"
#include "pravik/board/current_sensors/chil8214_current_control.h"
#include "pravik/board/current_sensors/chil8228_current_control.h"
#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/current_sensors/vt1165_current_control.h"
#include "pravik/board/current_sensors/vt1556_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/families/gorvale/gv_clock_control.h"
#include "pravik/families/gorvale/gv_graphics_device.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/gorvale/gv_power_management_control.h"
#include "pravik/families/gorvale/gv_qvx_pll_control.h"
#include "pravik/families/gorvale/gv_smc_control.h"
#include "pravik/families/gorvale/gv_thermal_control.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"

namespace {

using board_codes::BoardRow;

constexpr std::size_t kBoardCodeLength = 4;

template <class Sensor>
std::unique_ptr<CCurrentControl> MakeSensor(CGraphicsDevice* device)
{
    return std::make_unique<Sensor>(device);
}

// A current sensor class, built with the device, and its name for the Debug line.
struct SensorClass {
    std::unique_ptr<CCurrentControl> (*make)(CGraphicsDevice* device);
    const char* name;
};
constexpr SensorClass kVT1165 = {MakeSensor<CVT1165CurrentControl>, "CVT1165CurrentControl"};
constexpr SensorClass kSTL6788A = {MakeSensor<CSTL6788ACurrentControl>, "CSTL6788ACurrentControl"};
constexpr SensorClass kVT1556 = {MakeSensor<CVT1556CurrentControl>, "CVT1556CurrentControl"};
constexpr SensorClass kCHIL8228 = {MakeSensor<CCHIL8228CurrentControl>, "CCHIL8228CurrentControl"};
constexpr SensorClass kCHIL8214 = {MakeSensor<CCHIL8214CurrentControl>, "CCHIL8214CurrentControl"};

// The current sensor that goes with the board's VDDC regulator type.
struct RegulatorSensor {
    std::uint8_t type;
    SensorClass sensor;
};
constexpr RegulatorSensor kRegulatorSensors[] = {
    {3, kVT1165}, {6, kSTL6788A}, {7, kVT1556}, {8, kCHIL8228}, {11, kCHIL8214}, {13, kSTL6788A},
};

// The VT1556 sense divisor of the boards that do not give the regulator type.
struct BoardSense {
    BoardRow row;
    std::uint32_t senseDivisor;
};
constexpr BoardSense kBoardSenses[] = {
    {BoardRow::kGorvaleSense144, 0x144},
    {BoardRow::kGorvaleSense377, 0x377},
    {BoardRow::kGorvaleSense1DB, 0x1DB},
};

}  // namespace

// The voltage control is built under the clock control's mark.
CClockControl* CGVGraphicsDevice::GetWattmodeClockControl()
{
    return CreateControlOnce(
        m_pWattmodeClockControl, kWattmodeClockCreation,
        [this]() -> std::unique_ptr<CClockControl> {
            if (!DriverRunsPowerStates(this)) {
                return nullptr;
            }
            Debug() << "CGVGraphicsDevice - wattmode via DPM supported" << std::endl;
            auto clock = std::make_unique<CWattmodeClockControl>(this);
            m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
            return clock;
        });
}

CVoltageControl* CGVGraphicsDevice::GetVoltageControl()
{
    static const ControlCreation creation{
        kVoltageControl, "== Voltage Control ==", &Error,
        "Exception occurred while setting up HW Voltage control : "};
    return CreateControlOnce(m_pVoltageControl, creation,
                             [this]() -> std::unique_ptr<CVoltageControl> {
                                 auto hardware = std::make_unique<CHardwareVoltageControl>(this);
                                 if (!hardware->Detect()) {
                                     return nullptr;
                                 }
                                 Debug() << "using HardwareVoltageControl " << std::endl;
                                 return hardware;
                             });
}

CCurrentControl* CGVGraphicsDevice::GetCurrentControl()
{
    static const ControlCreation creation{
        kCurrentControl, "== Current Control ==", &Error,
        "Exception occurred while setting up I2C current control : "};
    return CreateControlOnce(m_pCurrentControl, creation,
                             [this] { return SupportedCurrentControl(); });
}

// None for a device outside the family, or a sensor that does not answer.
std::unique_ptr<CCurrentControl> CGVGraphicsDevice::SupportedCurrentControl()
{
    if (!pravik::IsGorvaleFamilyDevice(this)) {
        return nullptr;
    }
    const char* name = kVT1556.name;
    std::unique_ptr<CCurrentControl> control = CurrentControlOfBoard(&name);
    if (control == nullptr || !control->IsSupported()) {
        return nullptr;
    }
    Debug() << "CGVGraphicsDevice:: using " << name << std::endl;
    return control;
}

// The sensor of the regulator type, or of the board code when the voltage control gives none.
std::unique_ptr<CCurrentControl> CGVGraphicsDevice::CurrentControlOfBoard(const char** name)
{
    const std::string code = BoardCode();
    CVoltageControl* voltage = GetVoltageControl();
    std::uint8_t type = 0;
    if (voltage == nullptr || !voltage->GetVDDCRegulatorType(&type)) {
        return CurrentControlOfBoardCode(code);
    }
    for (const RegulatorSensor& regulator : kRegulatorSensors) {
        if (regulator.type == type) {
            *name = regulator.sensor.name;
            return regulator.sensor.make(this);
        }
    }
    return nullptr;
}

std::unique_ptr<CCurrentControl> CGVGraphicsDevice::CurrentControlOfBoardCode(
    const std::string& code)
{
    for (const BoardSense& board : kBoardSenses) {
        if (board_codes::InRow(code, board.row)) {
            return std::make_unique<CVT1556CurrentControl>(this, board.senseDivisor);
        }
    }
    return std::make_unique<CVT1556CurrentControl>(this);
}

std::string CGVGraphicsDevice::BoardCode()
{
    CBoardIDControl* boardId = GetBoardIDControl();
    return boardId == nullptr ? "UNKNOWN" : boardId->GetBoardName().substr(0, kBoardCodeLength);
}

CDisplayControl* CGVGraphicsDevice::GetDisplayControl()
{
    static const ControlCreation creation{kDisplayControl, "== Display Control ==", &Error,
                                          "Exception occurred while setting up Display Control : "};
    return CreateControlOnce(m_pDisplayControl, creation,
                             [this] { return std::make_unique<CTamselDisplayControl>(this); });
}

CQVXControl* CGVGraphicsDevice::GetQVXControl()
{
    static const ControlCreation creation{kQVXControl, "== QVX Control ==", &Error,
                                          "Exception occurred while setting up QVX control : "};
    return CreateControlOnce(m_pQVXControl, creation, [this]() -> std::unique_ptr<CQVXControl> {
        if (pravik::IsZibenDevice(this)) {
            return nullptr;
        }
        return std::make_unique<CUlmarQVXControl>(this);
    });
}

CVoltageControl* CGVGraphicsDevice::GetVIDVoltageControl()
{
    static const ControlCreation creation{
        kVIDVoltageControl, "== VID Voltage Control ==", &Error,
        "Exception occurred while setting up VID voltage control : "};
    return CreateControlOnce(m_pVIDVoltageControl, creation,
                             [this]() -> std::unique_ptr<CVoltageControl> {
                                 auto vid = std::make_unique<CVANTABIOSVIDVoltageControlV3>(this);
                                 if (!vid->VDDCSupported) {
                                     Debug() << "VID Voltage Control not supported " << std::endl;
                                     return nullptr;
                                 }
                                 Debug() << "using VANTABIOSVIDVoltageControlV3 " << std::endl;
                                 return vid;
                             });
}

CDCCounterControl* CGVGraphicsDevice::GetDCCounterControl()
{
    static const ControlCreation creation{
        kDCCounterControl, "== DC Counter Control ==", &Error,
        "Exception occurred while setting up DC counter control : "};
    return CreateControlOnce(
        m_pDCCounterControl, creation, [this]() -> std::unique_ptr<CDCCounterControl> {
            Debug() << "CGVGraphicsDevice:: instantiating CDCCounterControl member" << std::endl;
            if (pravik::IsZibenDevice(this)) {
                return nullptr;
            }
            return std::make_unique<CTamselDCCounterControl>(this);
        });
}

CGenericI2CFlashControl* CGVGraphicsDevice::GetI2CFlashControl()
{
    static const ControlCreation creation{
        kI2CFlashControl, "== I2C Flash Control ==", &Error,
        "Exception occurred while setting up I2C flash control : "};
    return CreateControlOnce(
        m_pI2CFlashControl, creation, [this]() -> std::unique_ptr<CGenericI2CFlashControl> {
            Debug() << "CGVGraphicsDevice:: instantiating CGenericI2CFlashControl member"
                    << std::endl;
            if (GetI2CControl() == nullptr) {
                Error() << "CGVGraphicsDevice:: cannot instantiate CGenericI2CFlashControl since "
                           "pI2CControl = NULL!"
                        << std::endl;
                return nullptr;
            }
            return std::make_unique<CGenericI2CFlashControl>(this);
        });
}

CI2CControl* CGVGraphicsDevice::GetI2CControl()
{
    static const ControlCreation creation{kI2CControl, "== I2C Control ==", &Debug, ""};
    return CreateControlOnce(m_pI2CControl, creation, [this] {
        const std::vector<std::uint32_t> lines = {9, 6, 8};
        const std::vector<std::uint32_t> allLines = {9, 1, 2, 3, 4, 5, 6, 8};
        return std::make_unique<CTamselI2CControl>(this, lines, allLines);
    });
}

CClockControl* CGVGraphicsDevice::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "Exception occurred while setting up ClockControl : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CGVClockControl>(this); });
}

CWattmodeControl* CGVGraphicsDevice::GetWattmodeControl()
{
    static const ControlCreation creation{
        kWattmodeControl, "== Wattmode Control ==", &Error,
        "CGVGraphicsDevice::GetWattmodeControl - errors occurred."};
    return CreateControlOnce(m_pWattmodeControl, creation, [this] {
        auto control = std::make_unique<CGVWattmodeControl>(this);
        Debug() << "Using CGVWattmodeControl." << std::endl;
        return control;
    });
}

CThermalControl* CGVGraphicsDevice::GetThermalControl()
{
    static const ControlCreation creation{
        kThermalControl, "== Thermal Control ==", &Debug,
        "CGVGraphicsDevice::GetThermalControl() - fatal error : "};
    return CreateControlOnce(m_pThermalControl, creation,
                             [this] { return std::make_unique<CGVThermalControl>(this); });
}

CQVXPLLControl* CGVGraphicsDevice::PLLControlOf(std::unique_ptr<CQVXPLLControl>& slot,
                                                const ControlCreation& creation, std::uint8_t role)
{
    return CreateControlOnce(slot, creation, [this, role]() -> std::unique_ptr<CQVXPLLControl> {
        if (pravik::IsZibenDevice(this)) {
            return nullptr;
        }
        return std::make_unique<CGVQVXPLLControl>(this, role);
    });
}

CQVXPLLControl* CGVGraphicsDevice::GetQVXPLLControl()
{
    static const ControlCreation creation{kQVXPLLControl, "== QVX PLL Control ==", &Error,
                                          "Exception occurred while setting up UPLL control : "};
    return PLLControlOf(m_pQVXPLLControl, creation, CGVQVXPLLControl::kDecoderRole);
}

CQVXPLLControl* CGVGraphicsDevice::GetQVNPLLControl()
{
    static const ControlCreation creation{kQVNPLLControl, "== QVN PLL Control ==", &Error,
                                          "Exception occurred while setting up QVNPLL control : "};
    return PLLControlOf(m_pQVNPLLControl, creation, CGVQVXPLLControl::kEncoderRole);
}

CPowerManagementControl* CGVGraphicsDevice::GetPowerManagementControl()
{
    static const ControlCreation creation{
        kPowerManagementControl, "== Power Management Control ==", &Debug,
        "CGVGraphicsDevice::GetPowerManagementControl() - Error : "};
    return CreateControlOnce(m_pPowerManagementControl, creation,
                             [this] { return std::make_unique<CGVPowerManagementControl>(this); });
}

CSMCControl* CGVGraphicsDevice::GetSMCControl()
{
    static const ControlCreation creation{kSMCControl, "== SMC Control ==", &Error,
                                          "Exception occurred while setting up SMC control : "};
    return CreateControlOnce(m_pSMCControl, creation,
                             [this] { return std::make_unique<CGVSMCControl>(this); });
}

CMcControl* CGVGraphicsDevice::GetMCControl()
{
    static const ControlCreation creation{kMCControl, "== MC Control ==", &Error,
                                          "Exception occurred while setting up MC control : "};
    return CreateControlOnce(m_pMCControl, creation,
                             [this] { return std::make_unique<CGVMcControl>(this); });
}
