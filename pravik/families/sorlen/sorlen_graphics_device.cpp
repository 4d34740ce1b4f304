#include "pravik/families/sorlen/sorlen_graphics_device.h"

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/ravo_display_control.h"
#include "pravik/families/shared/ravo_rom_control.h"
#include "pravik/families/shared/sorlen_device_services.h"
#include "pravik/families/shared/sorlen_voltage_control.h"
#include "pravik/families/shared/sorlen_wattmode_control.h"
#include "pravik/families/shared/tamsel_smc_control.h"
#include "pravik/families/shared/ulmar_i2c_control.h"
#include "pravik/families/shared/ulmar_qvx_control.h"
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
#include "pravik/frame/base/device_registry.h"
#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/settings.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/base/tool_root.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Sorlen, pravik::CreateFamilyDevice<CSorlenGraphicsDevice>);

constexpr std::uint32_t kLeakageRegister = 93;
constexpr unsigned kLeakageShift = 8;
constexpr std::uint32_t kLeakageMask = 0x3F;
constexpr std::uint32_t kVIDRegister = 414;
constexpr std::uint32_t kVIDOffsetRegister = 399;
constexpr unsigned kVIDOffsetShift = 6;
constexpr std::uint32_t kVIDOffsetMask = 0x3;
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
constexpr pravik::sorlen::ExpansionROMAccess kRomAccess = {0, kRomControlEnable, kRomReadFailure};
constexpr pravik::sorlen::ExpansionROMAccess kHemroRomAccess = {
    kHemroRomControlClear, kHemroRomControlSet, kRomReadFailure};

constexpr std::uint32_t kEngineClockId = 2;
constexpr std::uint32_t kMemoryClockId = 4;

// Displays.
constexpr std::uint32_t kCrtc1Control = 6176;
constexpr std::uint32_t kCrtc2Control = 6688;
constexpr std::uint32_t kControllerEnable = 0x1;
constexpr std::uint32_t kControllerLock = 1u << 24;
constexpr std::uint32_t kVgaRegister = 192;
constexpr std::uint32_t kVgaBits = 0x30000;
constexpr std::uint32_t kDisplayHoldRegister = 2416;
constexpr std::uint32_t kDisplayHold = 0x1;

constexpr std::uint32_t kFallbackReferenceClock = 10000;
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

[[noreturn]] void ThrowNotSupported(const char* operation)
{
    throw std::runtime_error(std::string(operation) + "() not supported on Sorlen device");
}

// One step of the construction order: a std::exception leaves the slot empty and its what()
// on the Debug stream.
template <class Control, class Make>
void BuildStep(std::unique_ptr<Control>& slot, Make make)
{
    try {
        slot = make();
    } catch (const std::exception& error) {
        slot.reset();
        Debug() << error.what() << std::endl;
    }
}

}  // namespace

CSorlenGraphicsDevice::CSorlenGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CRavoGenerationDevice(bus, devfn, registerApertureLow, registerApertureHigh,
                            memoryApertureLow, memoryApertureHigh, ioBase)
{
    m_StatusScratchRegister = kScratchRegister;
}

CSorlenGraphicsDevice::~CSorlenGraphicsDevice()
{
    m_pWattmodeControl.reset();
    m_pWattmodeTable.reset();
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
    if (!DetectRegisterAperture()) {
        CToolLog::Instance()->Error
            << "register aperture not available (MM/IO mapped), device not available" << std::endl;
        return false;
    }
    IsDuomarSecondary();
    m_bULPSEnabled = pravik::toolroot::Environment()->isULPSEnabled(this);
    if (m_bULPSEnabled) {
        Debug() << "CTamselGraphicsDevice - ULPS is enabled on this device" << std::endl;
        return false;
    }
    if (!ReadROM(kROMSourceAll, kValidateAll)) {
        CToolLog::Instance()->Error << "Cannot obtain VBIOS ROM image. Device not available."
                                    << std::endl;
        return false;
    }
    ReadReferenceClock();
    PostASICIfNeeded();
    std::string boardName;
    std::string asicType;
    if (CBoardIDControl* boardId = GetBoardIDControl()) {
        boardName = boardId->GetBoardName();
        asicType = boardId->GetASICType();
    }
    ChooseI2CLines(asicType);
    try {
        BuildControls(boardName);
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    } catch (...) {
        Debug() << "CRavoGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!"
                << std::endl;
    }
    FinishInitialization();
    return true;
}

void CSorlenGraphicsDevice::ReadReferenceClock()
{
    if (IsROMImageAvailable() && GetVBIOSImage() != nullptr) {
        const std::uint8_t* info = VANTABIOS_GetFirmwareInfo(GetVBIOSImage(), GetROMSize());
        if (info != nullptr) {
            SetReferenceClock(vbios::Word(info + vbios::kFirmwareReferenceClock));
        }
    }
    if (GetReferenceClock() == 0) {
        CToolLog::Instance()->Error << "cannot obtain reference clock frequency. Assuming XTAL = "
                                       "100Mhz and this may be incorrect."
                                    << std::endl;
        SetReferenceClock(kFallbackReferenceClock);
    }
    Debug() << std::dec << "Reference Clock = " << GetReferenceClock() << std::endl;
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
    BuildStep(m_pI2CControl,
              [this] { return std::make_unique<CUlmarI2CControl>(this, m_CandidateLines); });
    Debug() << "== Preparing Clock Control ==" << std::endl;
    BuildStep(m_pClockControl, [this] { return std::make_unique<CSorlenClockControl>(this); });
    BuildPowerStateControls();
    Debug() << "== Preparing Clock Observation Control ==" << std::endl;
    if (pravik::IsIlvarDevice(this)) {
        BuildStep(m_pClockObservationControl,
                  [this] { return std::make_unique<CFennicClockObservationControl>(this); });
    }
    BuildVoltageControls();
    Debug() << "== Thermal Control ==" << std::endl;
    try {
        m_pThermalControl = std::make_unique<CSorlenThermalControl>(this);
    } catch (...) {
        m_pThermalControl.reset();
        Debug() << "Fatal error in thermal control" << std::endl;
    }
    BuildCurrentControl(boardName);
    Debug() << "== MC control ==" << std::endl;
    BuildStep(m_pMCControl, [this]() -> std::unique_ptr<CMcControl> {
        if (pravik::IsJostraDevice(this)) {
            return std::make_unique<CSorlenMcControl>(this);
        }
        if (pravik::IsIlvarDevice(this)) {
            return std::make_unique<CFennicMcControl>(this);
        }
        return std::make_unique<CBelgoMcControl>(this);
    });
    Debug() << "== ROM Control ==" << std::endl;
    BuildStep(m_pRomControl, [this] { return std::make_unique<CRavoRomControl>(this); });
    Debug() << "== PCIE Control ==" << std::endl;
    BuildStep(m_pPCIEControl, [this] { return std::make_unique<CSorlenPCIEControl>(this); });
    Debug() << "== Display Control ==" << std::endl;
    BuildStep(m_pDisplayControl, [this] { return std::make_unique<CRavoDisplayControl>(this); });
    Debug() << "== UPLL Control ==" << std::endl;
    BuildStep(m_pQVXPLLControl, [this]() -> std::unique_ptr<CQVXPLLControl> {
        if (pravik::IsIlvarDevice(this)) {
            return std::make_unique<CFennicQVXPLLControl>(this);
        }
        return std::make_unique<CSorlenQVXPLLControl>(this);
    });
    BuildStep(m_pQVXControl, [this] { return std::make_unique<CUlmarQVXControl>(this); });
    Debug() << "== Reset Control ==" << std::endl;
    BuildStep(m_pResetControl, [this] { return std::make_unique<CSorlenResetControl>(this); });
    Debug() << "CSorlenGraphicsDevice:: instantiating CDCCounterControl member" << std::endl;
    BuildStep(m_pDCCounterControl,
              [this] { return std::make_unique<CSorlenDCCounterControl>(this); });
    Debug() << "CSorlenGraphicsDevice:: instantiating CSIDControl member" << std::endl;
    BuildStep(m_pSIDControl, [this] { return std::make_unique<CSorlenSIDControl>(this); });
    Debug() << "CSorlenGraphicsDevice:: instantiating CEDCControl member" << std::endl;
    if (pravik::IsJostraDevice(this) || pravik::IsIlvarDevice(this)) {
        BuildStep(m_pEDCControl, [this] {
            return std::make_unique<CSorlenEDCControl>(
                this, pravik::IsJostraDevice(this) ? kJostraTiles : kIlvarTiles);
        });
    }
    Debug() << "pEDCControl = " << static_cast<const void*>(m_pEDCControl.get()) << std::endl;
    BuildI2CFlashControl();
    BuildSMCControl();
}

// The power-state control is the family's; where the display driver runs the power states,
// the clock and voltage controls through the driver join it.
void CSorlenGraphicsDevice::BuildPowerStateControls()
{
    const auto buildWattmodeControl = [this] {
        try {
            m_pWattmodeControl = std::make_unique<CSorlenWattmodeControl>(this);
        } catch (...) {
            m_pWattmodeControl.reset();
        }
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
        CToolLog::Instance()->Error << error.what() << std::endl;
    }
}

void CSorlenGraphicsDevice::BuildVoltageControls()
{
    Debug() << "== Preparing Voltage Control ==" << std::endl;
    try {
        auto hardware = std::make_unique<CHardwareVoltageControl>(this);
        if (hardware->Detect()) {
            m_pVoltageControl = std::move(hardware);
            Debug() << "using HardwareVoltageControl " << std::endl;
        } else {
            hardware.reset();
            GetClockControl();
            if (GetDeviceID() == kSorlenVoltageDevice) {
                m_pVoltageControl = std::make_unique<CSorlenVoltageControl>(this);
                Debug() << "using SorlenVoltageControl " << std::endl;
            }
        }
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    }
    Debug() << (m_pVoltageControl != nullptr ? "VoltageControl Detected "
                                             : "VoltageControl not available ")
            << std::endl;

    try {
        auto vid = std::make_unique<CVANTABIOSVIDVoltageControl>(this);
        if (vid->VDDCSupported) {
            m_pVIDVoltageControl = std::move(vid);
            Debug() << "using VANTABIOSVIDVoltageControl " << std::endl;
        } else {
            Debug() << "VID Voltage Control not supported " << std::endl;
        }
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    }
}

// Ilvar boards but those of one board code try the regulator's telemetry first.
void CSorlenGraphicsDevice::BuildCurrentControl(const std::string& boardName)
{
    Debug() << "== Current Control ==" << std::endl;
    try {
        if (pravik::IsIlvarDevice(this) && boardName.compare(0, 4, kI2CCurrentBoardCode) != 0) {
            auto telemetry = std::make_unique<CSTL6788ACurrentControl>(this);
            if (telemetry->IsSupported()) {
                m_pCurrentControl = std::move(telemetry);
                Debug() << "CSorlenGraphicsDevice:: using CSTL6788ACurrentControl " << std::endl;
                return;
            }
        }
        auto i2c = std::make_unique<CI2CCurrentControl>(this);
        if (i2c->IsSupported()) {
            m_pCurrentControl = std::move(i2c);
            Debug() << "CSorlenGraphicsDevice:: using CI2CCurrentControl " << std::endl;
        }
    } catch (const std::exception& error) {
        m_pCurrentControl.reset();
        Debug() << error.what() << std::endl;
    } catch (...) {
        m_pCurrentControl.reset();
        Debug() << "Fatal error in current control" << std::endl;
    }
}

void CSorlenGraphicsDevice::BuildI2CFlashControl()
{
    Debug() << "CSorlenGraphicsDevice:: instantiating CGenericI2CFlashControl member" << std::endl;
    if (m_pI2CControl == nullptr) {
        Debug() << "CSorlenGraphicsDevice:: error instantiating CGenericI2CFlashControl since "
                   "pI2CControl = NULL!"
                << std::endl;
        return;
    }
    BuildStep(m_pI2CFlashControl,
              [this] { return std::make_unique<CGenericI2CFlashControl>(this); });
    Debug() << "m_pGenericI2CFlashControl = " << static_cast<const void*>(m_pI2CFlashControl.get())
            << std::endl;
}

void CSorlenGraphicsDevice::BuildSMCControl()
{
    Debug() << "CSorlenGraphicsDevice:: instantiating CSMCControl member" << std::endl;
    BuildStep(m_pSMCControl, [this] { return std::make_unique<CTamselSMCControl>(this); });
    Debug() << "m_pSMCControl = " << static_cast<const void*>(m_pSMCControl.get()) << std::endl;
}

void CSorlenGraphicsDevice::FinishInitialization()
{
    m_bCrtc1Disabled = false;
    m_bCrtc2Disabled = false;
    m_bVgaDisabled = false;
    m_uSavedVgaBits = 0;
    const std::uint32_t leakage = (MMRegRead32(kLeakageRegister) >> kLeakageShift) & kLeakageMask;
    m_LeakageID = leakage;
}

bool CSorlenGraphicsDevice::TestRegAperture()
{
    // The scratch register holds the power-state mode and the initialisation mark: it gets its
    // value back also when a pattern fails.
    return TestMirrorAndScratch(*this, kScratchRegister, "CSorlenGraphicsDevice", true);
}

bool CSorlenGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    return pravik::sorlen::ReadExpansionROM(
        *this, flags, pravik::IsHemroDevice(this) ? kHemroRomAccess : kRomAccess, m_ROMBaseAddress);
}

bool CSorlenGraphicsDevice::PostASICIfNeeded()
{
    return pravik::sorlen::PostIfNotPosted(*this, m_ROMBaseAddress);
}

CWattmodeTable* CSorlenGraphicsDevice::GetWattmodeTable()
{
    if (m_bWattmodeTableBuilt) {
        return m_pWattmodeTable.get();
    }
    m_bWattmodeTableBuilt = true;
    Debug() << "== Wattmode Table ==" << std::endl;
    std::ostream& error = CToolLog::Instance()->Error;
    const std::uint8_t* image = GetVBIOSImage();
    if (image == nullptr) {
        error << "CSorlenGraphicsDevice::GetWattmodeTable() - cannot determine valid ROM image"
              << std::endl;
        return nullptr;
    }
    if (VANTABIOS_GetWattmodeInfo(image, GetROMSize()) == nullptr) {
        error << "CSorlenGraphicsDevice::GetWattmodeTable() - cannot locate wattmode table"
              << std::endl;
        return nullptr;
    }
    m_pWattmodeTable = pravik::sorlen::BuildWattmodeTable(*this, image, "CSorlenGraphicsDevice");
    return m_pWattmodeTable.get();
}

void CSorlenGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    if (!pravik::sorlen::WaitOnTimestamp(*this, microseconds)) {
        CToolLog::Instance()->Error
            << "CSorlenGraphicsDevice::MicroSecondDelay() - GPU timestamp does not advance"
            << std::endl;
    }
}

bool CSorlenGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t clockId,
                                                std::uint32_t* value)
{
    if (clockId >= kClockCount) {
        return false;
    }
    std::memcpy(name, pravik::sorlen::ClockCounterName(clockId), kClockNameSize);
    *value = pravik::sorlen::MeasureClockCounter(*this, clockId);
    return true;
}

bool CSorlenGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* memoryClock,
                                                 std::uint32_t /*unused*/)
{
    *engineClock = pravik::sorlen::MeasureClockCounter(*this, kEngineClockId);
    *memoryClock = 2 * pravik::sorlen::MeasureClockCounter(*this, kMemoryClockId);
    return true;
}

bool CSorlenGraphicsDevice::IsRealTimeClockSupported()
{
    return true;
}

bool CSorlenGraphicsDevice::IsLaterRavoChip()
{
    return true;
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

std::uint32_t CSorlenGraphicsDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    std::uint32_t adjusted = reg;
    if (reg == kVIDRegister) {
        adjusted = reg + ((MMRegRead32(kVIDOffsetRegister) >> kVIDOffsetShift) & kVIDOffsetMask);
    }
    Debug() << "CSorlenGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x"
            << pravik::Hex(reg, 8) << ", adjusted offset = 0x" << pravik::Hex(adjusted, 8)
            << std::endl;
    return adjusted;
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

std::uint32_t CSorlenGraphicsDevice::ReadPLLReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadPLLReg32");
}

void CSorlenGraphicsDevice::WritePLLReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WritePLLReg32");
}

std::uint32_t CSorlenGraphicsDevice::ReadMCReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadMCReg32");
}

void CSorlenGraphicsDevice::WriteMCReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WriteMCReg32");
}
