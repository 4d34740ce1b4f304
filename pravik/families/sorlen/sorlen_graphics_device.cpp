#include "pravik/families/sorlen/sorlen_graphics_device.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/device/spi_ddc_rom_control.h"
#include "pravik/families/shared/display/display_status_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/shared/i2c/pullup_tested_i2c_control.h"
#include "pravik/families/shared/voltage/vid_ads1112_voltage_control.h"
#include "pravik/families/sorlen/belgo_mc_control.h"
#include "pravik/families/sorlen/fennic_clock_observation_control.h"
#include "pravik/families/sorlen/fennic_mc_control.h"
#include "pravik/families/sorlen/fennic_qvx_pll_control.h"
#include "pravik/families/sorlen/sorlen_clock_control.h"
#include "pravik/families/sorlen/sorlen_dc_counter_control.h"
#include "pravik/families/sorlen/sorlen_edc_control.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"
#include "pravik/families/sorlen/sorlen_pcie_control.h"
#include "pravik/families/sorlen/sorlen_qvx_pll_control.h"
#include "pravik/families/sorlen/sorlen_reset_control.h"
#include "pravik/families/sorlen/sorlen_sid_control.h"
#include "pravik/families/sorlen/sorlen_thermal_control.h"
#include "pravik/families/sorlen/sorlen_wattmode_control.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Sorlen, pravik::CreateFamilyDevice<CSorlenGraphicsDevice>);

constexpr std::uint32_t kStatusNumerator = 410;
constexpr std::uint32_t kStatusDenominator = 436;
constexpr std::uint32_t kStatusValid = 1u << 16;
constexpr std::uint32_t kStatusField = 0xFFFF;

// The expansion ROM's read: dword 1408 with bit 1 set, on Hemro parts with bits 1, 24, 25 and 27
// cleared and bit 26 set.
constexpr std::uint32_t kRomControlEnable = 1u << 1;
constexpr std::uint32_t kHemroRomControlClear = (1u << 1) | (1u << 24) | (1u << 25) | (1u << 27);
constexpr std::uint32_t kHemroRomControlSet = 1u << 26;
constexpr const char* kRomReadFailure =
    "CSorlenGraphicsDevice::ReadROM - Error during read from physical memory!";
constexpr pravik::device_services::ExpansionROMAccess kHemroRomAccess = {
    kHemroRomControlClear, kHemroRomControlSet, kRomReadFailure};

// The scratch register gets its value back also when a pattern fails: it holds the power-state
// mode and the initialisation mark.
constexpr TimestampGpuDeviceLayout kSorlenLayout = {
    {"CSorlenGraphicsDevice", CSorlenGraphicsDevice::kScratchRegister, true,
     "== Wattmode Table =="},
    {0, kRomControlEnable, kRomReadFailure},
    "CSorlenGraphicsDevice::MicroSecondDelay() - GPU timestamp does not advance",
    "CTamselGraphicsDevice - ULPS is enabled on this device",
    "wattmode"};

// Displays.
constexpr std::uint32_t kCrtc1Control = 6176;
constexpr std::uint32_t kCrtc2Control = 6688;
constexpr std::uint32_t kControllerEnable = 0x1;
constexpr std::uint32_t kControllerLock = 1u << 24;
constexpr std::uint32_t kVgaRegister = 192;
constexpr std::uint32_t kVgaBits = 0x30000;
constexpr std::uint32_t kDisplayHoldRegister = 2416;
constexpr std::uint32_t kDisplayHold = 0x1;

constexpr std::uint16_t kSorlenVoltageDevice = 0x9442;
// MC tiles of the error-detection counters.
constexpr std::uint32_t kJostraTiles = 4;
constexpr std::uint32_t kIlvarTiles = 2;
// The ASIC type whose boards have no line 8.
constexpr const char* kAsicTypeWithoutLine8 = "Q63";
// Ilvar boards with this board code read their current over I2C only.
constexpr const char kI2CCurrentBoardCode[] = "B39A";

// The last status value computed, shared by every Sorlen device.
double g_dLastDeviceStatusValue = 0.0;

}  // namespace

CSorlenGraphicsDevice::CSorlenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CTimestampGpuDevice(kSorlenLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                          memoryApertureLow, memoryApertureHigh, ioBase)
{
}

bool CSorlenGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    bool usable = false;
    {
        CInitializationLogScope logScope("CSorlenGraphicsDevice() : ");
        usable = InitializeDevice();
    }
    if (usable) {
        Debug() << "CSorlenGraphicsDevice::Initialize() complete" << std::endl;
        m_bInitialized = true;
    }
    return usable;
}

// Everything of an initialisation with its logger settings in force.
bool CSorlenGraphicsDevice::InitializeDevice()
{
    if (!OpenDevice(false)) {
        return false;
    }
    // Without a firmware information table the clock stays as it is.
    ReadReferenceClock(GetReferenceClock());
    PostASICIfNeeded();
    std::string boardName;
    std::string asicType;
    if (CBoardIDControl* boardId = GetBoardIDControl()) {
        boardName = boardId->GetBoardName();
        asicType = boardId->GetASICType();
    }
    ChooseI2CLines(asicType);
    RunConstructionOrder(
        [&] { BuildControls(boardName); },
        "CRavoGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!");
    FinishInitialization();
    return true;
}

void CSorlenGraphicsDevice::ChooseI2CLines(const std::string& asicType)
{
    m_CandidateLines = {1, 2, 3, 4};
    if (pravik::IsHemroDevice(this) || pravik::IsGorloDevice(this) || pravik::IsIlvarDevice(this) ||
        pravik::IsKelmoDevice(this)) {
        m_CandidateLines.push_back(6);
    }
    if (asicType != kAsicTypeWithoutLine8) {
        m_CandidateLines.push_back(8);
    }
}

// The steps of the construction order; the kinds no step builds stay empty.
void CSorlenGraphicsDevice::BuildControls(const std::string& boardName)
{
    BuildControl(m_pI2CControl,
                 [this] { return std::make_unique<CUlmarI2CControl>(this, m_CandidateLines); });
    Debug() << "== Preparing Clock Control ==" << std::endl;
    BuildControlOf<CSorlenClockControl>(m_pClockControl);
    BuildPowerStateControls();
    Debug() << "== Preparing Clock Observation Control ==" << std::endl;
    if (pravik::IsIlvarDevice(this)) {
        BuildControlOf<CFennicClockObservationControl>(m_pClockObservationControl);
    }
    BuildVoltageControls();
    Debug() << "== Thermal Control ==" << std::endl;
    BuildControl(
        m_pThermalControl, [this] { return std::make_unique<CSorlenThermalControl>(this); },
        "Fatal error in thermal control");
    BuildCurrentControl(boardName);
    Debug() << "== MC control ==" << std::endl;
    BuildControl(m_pMCControl, [this]() -> std::unique_ptr<CMcControl> {
        if (pravik::IsJostraDevice(this)) {
            return std::make_unique<CSorlenMcControl>(this);
        }
        if (pravik::IsIlvarDevice(this)) {
            return std::make_unique<CFennicMcControl>(this);
        }
        return std::make_unique<CBelgoMcControl>(this);
    });
    Debug() << "== ROM Control ==" << std::endl;
    BuildControlOf<CRavoRomControl>(m_pRomControl);
    Debug() << "== PCIE Control ==" << std::endl;
    BuildControlOf<CSorlenPCIEControl>(m_pPCIEControl);
    Debug() << "== Display Control ==" << std::endl;
    BuildControlOf<CRavoDisplayControl>(m_pDisplayControl);
    Debug() << "== UPLL Control ==" << std::endl;
    BuildControl(m_pQVXPLLControl, [this]() -> std::unique_ptr<CQVXPLLControl> {
        if (pravik::IsIlvarDevice(this)) {
            return std::make_unique<CFennicQVXPLLControl>(this);
        }
        return std::make_unique<CSorlenQVXPLLControl>(this);
    });
    BuildControlOf<CUlmarQVXControl>(m_pQVXControl);
    Debug() << "== Reset Control ==" << std::endl;
    BuildControlOf<CSorlenResetControl>(m_pResetControl);
    BuildMember<CSorlenDCCounterControl>("CDCCounterControl", m_pDCCounterControl);
    BuildMember<CSorlenSIDControl>("CSIDControl", m_pSIDControl);
    AnnounceMember("CEDCControl");
    if (pravik::IsJostraDevice(this) || pravik::IsIlvarDevice(this)) {
        BuildControl(m_pEDCControl, [this] {
            return std::make_unique<CSorlenEDCControl>(
                this, pravik::IsJostraDevice(this) ? kJostraTiles : kIlvarTiles);
        });
    }
    Debug() << "pEDCControl = " << static_cast<const void*>(m_pEDCControl.get()) << std::endl;
    BuildI2CFlashControl();
    BuildSMCControl();
}

// The power-state control is the family's; where the display driver runs the power states,
// the clock and voltage controls through the driver join it. A power-state control that throws
// is left out silently.
void CSorlenGraphicsDevice::BuildPowerStateControls()
{
    const auto buildWattmodeControl = [this] {
        BuildControl(
            m_pWattmodeControl, [this] { return std::make_unique<CSorlenWattmodeControl>(this); },
            nullptr);
    };
    try {
        if (pravik::toolroot::Environment()->isDriverWattmodeControlSupported(this)) {
            Debug() << "CSorlenGraphicsDevice - wattmode via DPM supported" << std::endl;
            m_pWattmodeClockControl = std::make_unique<CWattmodeClockControl>(this);
            buildWattmodeControl();
            m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
        } else {
            Debug() << "Driver support not detected, this = " << static_cast<const void*>(this)
                    << std::endl;
            Debug() << "Using CSorlenClockControl." << std::endl;
            buildWattmodeControl();
            if (m_pWattmodeControl != nullptr) {
                Debug() << "Using CSorlenWattmodeControl." << std::endl;
            }
        }
    } catch (const std::exception& error) {
        m_pWattmodeClockControl.reset();
        Error() << error.what() << std::endl;
    }
}

// The board's regulator when it answers, else on one device id the chip's own VID pins; then
// the VID pins the video BIOS describes.
void CSorlenGraphicsDevice::BuildVoltageControls()
{
    Debug() << "== Preparing Voltage Control ==" << std::endl;
    BuildControl(m_pVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto hardware = std::make_unique<CHardwareVoltageControl>(this);
        if (hardware->Detect()) {
            Debug() << "using HardwareVoltageControl " << std::endl;
            return hardware;
        }
        hardware.reset();
        GetClockControl();
        if (GetDeviceID() != kSorlenVoltageDevice) {
            return nullptr;
        }
        auto sorlen = std::make_unique<CSorlenVoltageControl>(this);
        Debug() << "using SorlenVoltageControl " << std::endl;
        return sorlen;
    });
    Debug() << (m_pVoltageControl != nullptr ? "VoltageControl Detected "
                                             : "VoltageControl not available ")
            << std::endl;
    BuildControl(m_pVIDVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto vid = std::make_unique<CVANTABIOSVIDVoltageControl>(this);
        if (!vid->VDDCSupported) {
            Debug() << "VID Voltage Control not supported " << std::endl;
            return nullptr;
        }
        Debug() << "using VANTABIOSVIDVoltageControl " << std::endl;
        return vid;
    });
}

// A std::exception leaves its text, any other exception "Fatal error in current control".
void CSorlenGraphicsDevice::BuildCurrentControl(const std::string& boardName)
{
    Debug() << "== Current Control ==" << std::endl;
    BuildControl(
        m_pCurrentControl,
        [&] {
            std::unique_ptr<CCurrentControl> control;
            BuildControl(control, [&] { return SupportedCurrentControl(boardName); });
            return control;
        },
        "Fatal error in current control");
}

// Ilvar boards but those of one board code try the regulator's telemetry first.
std::unique_ptr<CCurrentControl> CSorlenGraphicsDevice::SupportedCurrentControl(
    const std::string& boardName)
{
    if (pravik::IsIlvarDevice(this) && boardName.compare(0, 4, kI2CCurrentBoardCode) != 0) {
        auto telemetry = std::make_unique<CSTL6788ACurrentControl>(this);
        if (telemetry->IsSupported()) {
            Debug() << "CSorlenGraphicsDevice:: using CSTL6788ACurrentControl " << std::endl;
            return telemetry;
        }
    }
    auto i2c = std::make_unique<CI2CCurrentControl>(this);
    if (!i2c->IsSupported()) {
        return nullptr;
    }
    Debug() << "CSorlenGraphicsDevice:: using CI2CCurrentControl " << std::endl;
    return i2c;
}

void CSorlenGraphicsDevice::FinishInitialization()
{
    m_bCrtc1Disabled = false;
    m_bCrtc2Disabled = false;
    m_bVgaDisabled = false;
    m_uSavedVgaBits = 0;
    ReadLeakageID();
}

bool CSorlenGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    if (pravik::IsHemroDevice(this)) {
        return pravik::device_services::ReadExpansionROM(*this, flags, kHemroRomAccess);
    }
    return CTimestampGpuDevice::ReadVBIOSFromROM(flags);
}

std::unique_ptr<CWattmodeTable> CSorlenGraphicsDevice::BuildWattmodeTable(const std::uint8_t* image)
{
    if (VANTABIOS_GetWattmodeInfo(image, GetROMSize()) == nullptr) {
        Error() << "CSorlenGraphicsDevice::GetWattmodeTable() - cannot locate wattmode table"
                << std::endl;
        return nullptr;
    }
    return CTimestampGpuDevice::BuildWattmodeTable(image);
}

void CSorlenGraphicsDevice::DisableDisplays()
{
    const auto stop = [this](std::uint32_t controller, bool& disabled) {
        const std::uint32_t value = MMRegRead32(controller);
        if ((value & kControllerEnable) != 0) {
            disabled = true;
            MMRegWrite32(controller, value | kControllerLock);
            MMRegWrite32(controller, (value | kControllerLock) & ~kControllerEnable);
        }
    };
    stop(kCrtc1Control, m_bCrtc1Disabled);
    stop(kCrtc2Control, m_bCrtc2Disabled);
    const std::uint32_t vga = MMRegRead32(kVgaRegister);
    if ((vga & kVgaBits) != 0) {
        m_bVgaDisabled = true;
        m_uSavedVgaBits = vga & kVgaBits;
        MMRegWrite32(kVgaRegister, vga & ~kVgaBits);
    }
    MMRegWrite32(kDisplayHoldRegister, MMRegRead32(kDisplayHoldRegister) | kDisplayHold);
}

void CSorlenGraphicsDevice::EnableDisplays()
{
    MMRegWrite32(kDisplayHoldRegister, MMRegRead32(kDisplayHoldRegister) & ~kDisplayHold);
    const std::uint32_t vga = MMRegRead32(kVgaRegister);
    if ((vga & kVgaBits) == 0 && m_bVgaDisabled) {
        MMRegWrite32(kVgaRegister, (vga & ~kVgaBits) | m_uSavedVgaBits);
    }
    const auto restart = [this](std::uint32_t controller, bool disabled) {
        const std::uint32_t value = MMRegRead32(controller);
        if ((value & kControllerEnable) == 0 && disabled) {
            MMRegWrite32(controller, value & ~kControllerLock);
            MMRegWrite32(controller, (value & ~kControllerLock) | kControllerEnable);
        }
    };
    restart(kCrtc1Control, m_bCrtc1Disabled);
    restart(kCrtc2Control, m_bCrtc2Disabled);
}

bool CSorlenGraphicsDevice::GetDeviceStatusValue(double* value)
{
    const std::uint32_t denominator = MMRegRead32(kStatusDenominator) & kStatusField;
    const std::uint32_t numerator = MMRegRead32(kStatusNumerator);
    if ((numerator & kStatusValid) != 0 && denominator != 0) {
        g_dLastDeviceStatusValue = 100.0 * (numerator & kStatusField) / (0.5 * denominator);
    }
    *value = g_dLastDeviceStatusValue;
    return true;
}
