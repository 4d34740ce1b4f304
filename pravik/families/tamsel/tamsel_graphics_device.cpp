#include "pravik/families/tamsel/tamsel_graphics_device.h"

#include <exception>
#include <memory>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/board/current_sensors/ads1112_current_control.h"
#include "pravik/board/current_sensors/chil8214_current_control.h"
#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/families/shared/device/device_services.h"
#include "pravik/families/shared/device/spi_ddc_rom_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/sorlen/fennic_clock_observation_control.h"
#include "pravik/families/sorlen/sorlen_edc_control.h"
#include "pravik/families/sorlen/sorlen_pcie_control.h"
#include "pravik/families/tamsel/kettar_baco_control.h"
#include "pravik/families/tamsel/orlin_edc_control.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/tamsel_clock_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_efuse_control.h"
#include "pravik/families/tamsel/tamsel_hwid_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"
#include "pravik/families/tamsel/tamsel_reset_control.h"
#include "pravik/families/tamsel/tamsel_sid_control.h"
#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/families/tamsel/tamsel_wattmode_control.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Tamsel, pravik::CreateFamilyDevice<CTamselGraphicsDevice>);

constexpr std::uint32_t kInitializationRegister = 420;
constexpr std::uint32_t kInitializationBit = 1u << 2;
constexpr unsigned kInitializationShift = 2;
constexpr std::uint32_t kOrlinMcTiles = 4;
constexpr std::uint32_t kOtherMcTiles = 2;

// The expansion ROM is read with bit 1 of dword 1408 set.
constexpr TimestampGpuDeviceLayout kTamselLayout = {
    {"CTamselGraphicsDevice", CTamselGraphicsDevice::kScratchRegister, false,
     "== Wattmode Table =="},
    {0, 1u << 1,
     "CTamselGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"},
    "CTamselGraphicsDevice::MicroSecondDelay() - GPU clock counter does not advance",
    "CTamselGraphicsDevice - ULPS is enabled on this device",
    "wattmode"};

// Displays.
constexpr std::uint32_t kDisplayControllers[] = {7068, 7836, 16796, 17564, 18332, 19100};
constexpr std::uint32_t kControllerEnable = 0x1;
constexpr std::uint32_t kControllerLock = 1u << 24;
constexpr std::uint32_t kLineBufferRegister = 192;
constexpr std::uint32_t kLineBufferBits = 0x30000;
constexpr std::uint32_t kDisplayHoldRegister = 2091;

// The line of the board's ADS1112 current converter.
constexpr std::uint32_t kADS1112Line = 9;

// The clock calibration against the 100 MHz PCIe reference, shared by all devices.
double g_ClockCalibration = 1.0;

// The built candidate when it answers IsSupported, with its line; else null.
template <class Make>
std::unique_ptr<CCurrentControl> IfSupported(Make make, const char* line)
{
    std::unique_ptr<CCurrentControl> candidate = make();
    if (!candidate->IsSupported()) {
        return nullptr;
    }
    Debug() << line << std::endl;
    return candidate;
}

}  // namespace

CTamselGraphicsDevice::CTamselGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CTimestampGpuDevice(kTamselLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                          memoryApertureLow, memoryApertureHigh, ioBase)
{
}

bool CTamselGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    EnterInitialization();
    bool usable = false;
    {
        CInitializationLogScope logScope("CTamselGraphicsDevice() : ");
        usable = InitializeDevice();
    }
    LeaveInitialization();
    if (usable) {
        m_bInitialized = true;
    }
    return usable;
}

// Everything between entering and leaving initialisation, with the logger settings of an
// initialisation in force. A refused device keeps register 420 as it was found too.
bool CTamselGraphicsDevice::InitializeDevice()
{
    if (!OpenDevice(pravik::GetConfigurationFlags().allowULPSDevices)) {
        return false;
    }
    ReadReferenceClock(0);
    PostASICIfNeeded();
    RunConstructionOrder(
        [this] { BuildControls(); },
        "CTamselGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!");
    FinishInitialization();
    return true;
}

// The rows of the construction order whose control classes exist.
void CTamselGraphicsDevice::BuildControls()
{
    BuildI2CControl();
    BuildBacoControl();
    BuildWattmodeControl();
    Debug() << "== Preparing Clock Observation Control ==" << std::endl;
    BuildControlOf<CFennicClockObservationControl>(m_pClockObservationControl);
    BuildVoltageControls();
    BuildClockControl();
    BuildDriverControls();
    BuildSMCControl();
    Debug() << "== Thermal Control ==" << std::endl;
    BuildControl(
        m_pThermalControl, [this] { return std::make_unique<CTamselThermalControl>(this); },
        "Fatal error in thermal control");
    BuildCurrentControl();
    Debug() << "== MC control ==" << std::endl;
    BuildControlOf<COrlinMcControl>(m_pMCControl);
    Debug() << "== ROM Control ==" << std::endl;
    BuildControlOf<CRavoRomControl>(m_pRomControl);
    Debug() << "== PCIE Control ==" << std::endl;
    BuildControlOf<CSorlenPCIEControl>(m_pPCIEControl);
    Debug() << "== Display Control ==" << std::endl;
    BuildControlOf<CTamselDisplayControl>(m_pDisplayControl);
    Debug() << "== UPLL Control ==" << std::endl;
    BuildControlOf<CTamselQVXPLLControl>(m_pQVXPLLControl);
    BuildControlOf<CUlmarQVXControl>(m_pQVXControl);
    BuildControlOf<CTamselResetControl>(m_pResetControl);
    BuildMember<CTamselDCCounterControl>("CDCCounterControl", m_pDCCounterControl);
    BuildMember<CTamselSIDControl>("CSIDControl", m_pSIDControl);
    BuildMember<CTamselEfuseControl>("CEfuseControl", m_pEfuseControl);
    BuildControlOf<CTamselHWIDControl>(m_pHWIDControl);
    BuildEDCControl();
    BuildI2CFlashControl();
}

// Orlin's own EDC counters over four tiles; the Sorlen generation's over two on the other members.
void CTamselGraphicsDevice::BuildEDCControl()
{
    AnnounceMember("CEDCControl");
    BuildControl(m_pEDCControl, [this]() -> std::unique_ptr<CEDCControl> {
        std::unique_ptr<CEDCControl> control;
        if (pravik::IsOrlinDevice(this)) {
            control = std::make_unique<COrlinEDCControl>(this, kOrlinMcTiles);
        } else if (pravik::IsPashelDevice(this) || pravik::IsKettarDevice(this) ||
                   pravik::IsVimbleDevice(this)) {
            control = std::make_unique<CSorlenEDCControl>(this, kOtherMcTiles);
        } else {
            return nullptr;
        }
        Debug() << "pEDCControl = " << static_cast<const void*>(control.get()) << std::endl;
        return control;
    });
}

// Kettar and Vimble boards that can enter BACO keep the control.
void CTamselGraphicsDevice::BuildBacoControl()
{
    Debug() << "== Preparing Clock Control ==" << std::endl;
    AnnounceMember("CBacoControl");
    BuildControl(m_pBacoControl, [this] {
        std::unique_ptr<CBacoControl> control;
        if (pravik::IsKettarDevice(this) || pravik::IsVimbleDevice(this)) {
            control = std::make_unique<CKettarBacoControl>(this);
            if (!control->Capable()) {
                Debug() << "CTamselGraphicsDevice:: This board does not support BACO. Delete "
                           "BACO class."
                        << std::endl;
                control.reset();
            }
        }
        Debug() << "CBacoControl = " << static_cast<const void*>(control.get()) << std::endl;
        return control;
    });
}

// A power-state control that throws is left out silently.
void CTamselGraphicsDevice::BuildWattmodeControl()
{
    BuildControl(
        m_pWattmodeControl, [this] { return std::make_unique<CTamselWattmodeControl>(this); },
        nullptr);
    if (m_pWattmodeControl != nullptr) {
        Debug() << "Using CSorlenWattmodeControl." << std::endl;
    }
}

// The board's voltage regulator when it answers, then the VID pins the video BIOS describes.
void CTamselGraphicsDevice::BuildVoltageControls()
{
    Debug() << "== Preparing Voltage Control ==" << std::endl;
    BuildControl(m_pVoltageControl, [this] { return DetectedHardwareVoltageControl(); });
    Debug() << (m_pVoltageControl != nullptr ? "VoltageControl Detected "
                                             : "VoltageControl not available ")
            << std::endl;
    BuildControl(m_pVIDVoltageControl, [this] { return SupportedVIDVoltageControl(); });
}

// Every exception leaves "Fatal error in current control".
void CTamselGraphicsDevice::BuildCurrentControl()
{
    Debug() << "== Current Control ==" << std::endl;
    BuildControl(
        m_pCurrentControl, [this] { return SupportedCurrentControl(); },
        "Fatal error in current control");
}

// The regulator's own telemetry where the chip has one, else the ADS1112 on line 9, else a
// regulator found on any line; the first two in rows of their own.
std::unique_ptr<CCurrentControl> CTamselGraphicsDevice::SupportedCurrentControl()
{
    std::unique_ptr<CCurrentControl> control;
    BuildControl(control, [this] { return ChipCurrentControl(); });
    if (control == nullptr) {
        BuildControl(control, [this] {
            return IfSupported(
                [this] { return std::make_unique<CADS1112CurrentControl>(this, kADS1112Line); },
                "CTamselGraphicsDevice:: using CADS1112CurrentControl ");
        });
    }
    if (control == nullptr) {
        control = IfSupported([this] { return std::make_unique<CI2CCurrentControl>(this); },
                              "CTamselGraphicsDevice:: using CI2CCurrentControl ");
        if (control == nullptr) {
            Debug() << "CTamselGraphicsDevice:: Current Control not supported " << std::endl;
        }
    }
    return control;
}

// Pashel's STL6788A telemetry or a regulator on its lines; Orlin's CHL8214.
std::unique_ptr<CCurrentControl> CTamselGraphicsDevice::ChipCurrentControl()
{
    if (pravik::IsPashelDevice(this)) {
        if (auto telemetry =
                IfSupported([this] { return std::make_unique<CSTL6788ACurrentControl>(this); },
                            "CTamselGraphicsDevice:: using CSTL6788ACurrentControl ")) {
            return telemetry;
        }
        return IfSupported([this] { return std::make_unique<CI2CCurrentControl>(this); },
                           "CTamselGraphicsDevice:: using CI2CCurrentControl ");
    }
    if (pravik::IsOrlinDevice(this)) {
        return IfSupported([this] { return std::make_unique<CCHIL8214CurrentControl>(this); },
                           "CTamselGraphicsDevice:: using CCHIL8214CurrentControl ");
    }
    return nullptr;
}

void CTamselGraphicsDevice::BuildClockControl()
{
    try {
        m_pClockControl = std::make_unique<CTamselClockControl>(this);
    } catch (const std::exception& error) {
        m_pClockControl.reset();
        Error() << "Cannot instantiate ClockControl!! : " << error.what() << std::endl;
    }
}

// The clock and voltage controls through the display driver, where it runs the power states.
void CTamselGraphicsDevice::BuildDriverControls()
{
    try {
        if (!DriverRunsPowerStates(this)) {
            Debug() << "Using CTamselClockControl." << std::endl;
            return;
        }
        Debug() << "CTamselGraphicsDevice - wattmode via DPM supported" << std::endl;
        m_pWattmodeClockControl = std::make_unique<CWattmodeClockControl>(this);
        m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
    } catch (const std::exception& error) {
        m_pWattmodeClockControl.reset();
        Error() << "Cannot instantiate WattmodeClockControl!! : " << error.what() << std::endl;
    }
}

void CTamselGraphicsDevice::BuildI2CControl()
{
    const std::vector<std::uint32_t> allLines = {9, 1, 2, 3, 4, 5, 6, 8};
    std::vector<std::uint32_t> lines;
    if (pravik::IsOrlinDevice(this) || pravik::IsPashelDevice(this)) {
        lines = {8, 9, 6, 5};
    } else if (pravik::IsKettarDevice(this)) {
        lines = {8, 9, 6};
    }
    BuildControl(m_pI2CControl,
                 [&] { return std::make_unique<CTamselI2CControl>(this, lines, allLines); });
}

void CTamselGraphicsDevice::FinishInitialization()
{
    m_DisplayState = DisplayDisableState{};
    m_LeakageCurrentValue = static_cast<float>(ReadLeakageID());
}

void CTamselGraphicsDevice::EnterInitialization()
{
    const std::uint32_t value = MMRegRead32(kInitializationRegister);
    m_SavedBit = (value & kInitializationBit) >> kInitializationShift;
    MMRegWrite32(kInitializationRegister, value & ~kInitializationBit);
}

void CTamselGraphicsDevice::LeaveInitialization()
{
    const std::uint32_t value = MMRegRead32(kInitializationRegister);
    MMRegWrite32(kInitializationRegister,
                 (value & ~kInitializationBit) | (m_SavedBit << kInitializationShift));
}

void CTamselGraphicsDevice::DisableDisplays()
{
    for (std::size_t i = 0; i < std::size(kDisplayControllers); ++i) {
        const std::uint32_t value = MMRegRead32(kDisplayControllers[i]);
        if ((value & kControllerEnable) != 0) {
            m_DisplayState.controllerRunning[i] = true;
            MMRegWrite32(kDisplayControllers[i], value | kControllerLock);
            MMRegWrite32(kDisplayControllers[i], (value | kControllerLock) & ~kControllerEnable);
        }
    }
    const std::uint32_t lineBuffer = MMRegRead32(kLineBufferRegister);
    if ((lineBuffer & kLineBufferBits) != 0) {
        m_DisplayState.lineBufferBitsSet = true;
        m_DisplayState.lineBufferBits = lineBuffer & kLineBufferBits;
        MMRegWrite32(kLineBufferRegister, lineBuffer & ~kLineBufferBits);
    }
    m_DisplayState.savedRegister2091 = MMRegRead32(kDisplayHoldRegister);
    MMRegWrite32(kDisplayHoldRegister, 1);
}

void CTamselGraphicsDevice::EnableDisplays()
{
    MMRegWrite32(kDisplayHoldRegister, m_DisplayState.savedRegister2091);
    const std::uint32_t lineBuffer = MMRegRead32(kLineBufferRegister);
    if ((lineBuffer & kLineBufferBits) == 0 && m_DisplayState.lineBufferBitsSet) {
        MMRegWrite32(kLineBufferRegister, lineBuffer | m_DisplayState.lineBufferBits);
    }
    for (std::size_t i = 0; i < std::size(kDisplayControllers); ++i) {
        const std::uint32_t value = MMRegRead32(kDisplayControllers[i]);
        if ((value & kControllerEnable) == 0 && m_DisplayState.controllerRunning[i]) {
            MMRegWrite32(kDisplayControllers[i], value & ~kControllerLock);
            MMRegWrite32(kDisplayControllers[i], (value & ~kControllerLock) | kControllerEnable);
        }
    }
}

std::uint32_t CTamselGraphicsDevice::GetASICRevisionId()
{
    return pravik::device_services::RevisionId(*this);
}

std::uint32_t CTamselGraphicsDevice::MeasureClock(std::uint32_t clockId)
{
    return pravik::device_services::CalibratedClockCounter(*this, clockId, g_ClockCalibration);
}
