#include "pravik/families/tamsel/tamsel_graphics_device.h"

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/board/current_sensors/ads1112_current_control.h"
#include "pravik/board/current_sensors/chil8214_current_control.h"
#include "pravik/board/current_sensors/stl6788a_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/ravo_rom_control.h"
#include "pravik/families/shared/sorlen_device_services.h"
#include "pravik/families/shared/tamsel_smc_control.h"
#include "pravik/families/shared/ulmar_qvx_control.h"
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
#include "pravik/frame/base/device_registry.h"
#include "pravik/frame/base/hex_field.h"
#include "pravik/frame/base/log_streams.h"
#include "pravik/frame/base/settings.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/base/tool_root.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Tamsel, pravik::CreateFamilyDevice<CTamselGraphicsDevice>);

constexpr std::uint32_t kInitializationRegister = 420;
constexpr std::uint32_t kInitializationBit = 1u << 2;
constexpr unsigned kInitializationShift = 2;
constexpr std::uint32_t kLeakageRegister = 93;
constexpr unsigned kLeakageShift = 8;
constexpr std::uint32_t kLeakageMask = 0x3F;
constexpr std::uint32_t kRevisionRegister = 76;
constexpr std::uint32_t kOrlinMcTiles = 4;
constexpr std::uint32_t kOtherMcTiles = 2;
constexpr unsigned kRevisionShift = 28;
constexpr std::uint32_t kVIDRegister = 414;
constexpr std::uint32_t kVIDOffsetRegister = 399;
constexpr unsigned kVIDOffsetShift = 6;
constexpr std::uint32_t kVIDOffsetMask = 0x3;

// The expansion ROM is read with bit 1 of dword 1408 set.
constexpr pravik::sorlen::ExpansionROMAccess kRomAccess = {
    0, 1u << 1,
    "CTamselGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"};

constexpr std::uint32_t kEngineClockId = 2;
constexpr std::uint32_t kMemoryClockId = 4;

// Displays.
constexpr std::uint32_t kDisplayControllers[] = {7068, 7836, 16796, 17564, 18332, 19100};
constexpr std::uint32_t kControllerEnable = 0x1;
constexpr std::uint32_t kControllerLock = 1u << 24;
constexpr std::uint32_t kLineBufferRegister = 192;
constexpr std::uint32_t kLineBufferBits = 0x30000;
constexpr std::uint32_t kDisplayHoldRegister = 2091;

constexpr std::uint32_t kFallbackReferenceClock = 10000;

// The line of the board's ADS1112 current converter.
constexpr std::uint32_t kADS1112Line = 9;

// The clock calibration against the 100 MHz PCIe reference, shared by all devices.
double g_ClockCalibration = 1.0;

[[noreturn]] void ThrowNotSupported(const char* operation)
{
    throw std::runtime_error(std::string(operation) + "() not supported on Sorlen device");
}

// Runs one construction row; a std::exception leaves its what() on the Debug stream.
template <class Body>
void GuardedRow(Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    }
}

// A row whose every exception leaves the slot null and the text on the Debug stream.
template <class Control, class Make>
void GuardedRowCatchingAll(std::unique_ptr<Control>& slot, Make make, const char* text)
{
    try {
        slot = make();
    } catch (...) {
        slot.reset();
        Debug() << text << std::endl;
    }
}

// A row that builds the control; a std::exception leaves the slot null.
template <class Control, class Make>
void BuildRow(std::unique_ptr<Control>& slot, Make make)
{
    GuardedRow([&] {
        try {
            slot = make();
        } catch (...) {
            slot.reset();
            throw;
        }
    });
}

// Keeps the built candidate in the slot when it answers IsSupported, with its line.
template <class Make>
bool TakeIfSupported(std::unique_ptr<CCurrentControl>& slot, Make make, const char* line)
{
    std::unique_ptr<CCurrentControl> candidate = make();
    if (!candidate->IsSupported()) {
        return false;
    }
    slot = std::move(candidate);
    Debug() << line << std::endl;
    return true;
}

}  // namespace

CTamselGraphicsDevice::CTamselGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                             std::uint32_t registerApertureLow,
                                             std::uint32_t registerApertureHigh,
                                             std::uint32_t memoryApertureLow,
                                             std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CRavoGenerationDevice(bus, devfn, registerApertureLow, registerApertureHigh,
                            memoryApertureLow, memoryApertureHigh, ioBase)
{
    m_StatusScratchRegister = kScratchRegister;
}

CTamselGraphicsDevice::~CTamselGraphicsDevice()
{
    m_pWattmodeControl.reset();
    m_pWattmodeTable.reset();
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
    if (!DetectRegisterAperture()) {
        CToolLog::Instance()->Error
            << "register aperture not available (MM/IO mapped), device not available" << std::endl;
        return false;
    }
    IsDuomarSecondary();
    m_bULPSEnabled = pravik::toolroot::Environment()->isULPSEnabled(this);
    if (m_bULPSEnabled) {
        Debug() << "CTamselGraphicsDevice - ULPS is enabled on this device" << std::endl;
        if (!pravik::GetConfigurationFlags().allowULPSDevices) {
            return false;
        }
    }
    if (!ReadROM(kROMSourceAll, kValidateAll)) {
        CToolLog::Instance()->Error << "Cannot obtain VBIOS ROM image. Device not available."
                                    << std::endl;
        return false;
    }
    ReadReferenceClock();
    PostASICIfNeeded();
    try {
        BuildControls();
    } catch (const std::exception& error) {
        Debug() << error.what() << std::endl;
    } catch (...) {
        Debug() << "CTamselGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!"
                << std::endl;
    }
    FinishInitialization();
    return true;
}

void CTamselGraphicsDevice::ReadReferenceClock()
{
    std::uint32_t clock = 0;
    if (IsROMImageAvailable() && GetVBIOSImage() != nullptr) {
        const std::uint8_t* info = VANTABIOS_GetFirmwareInfo(GetVBIOSImage(), GetROMSize());
        if (info != nullptr) {
            clock = vbios::Word(info + vbios::kFirmwareReferenceClock);
        }
    }
    if (clock == 0) {
        CToolLog::Instance()->Error << "cannot obtain reference clock frequency. Assuming XTAL = "
                                       "100Mhz and this may be incorrect."
                                    << std::endl;
        clock = kFallbackReferenceClock;
    }
    SetReferenceClock(clock);
    Debug() << std::dec << "Reference Clock = " << clock << std::endl;
}

// The rows of the construction order whose control classes exist.
void CTamselGraphicsDevice::BuildControls()
{
    BuildI2CControl();
    BuildBacoControl();
    BuildWattmodeControl();
    Debug() << "== Preparing Clock Observation Control ==" << std::endl;
    BuildRow(m_pClockObservationControl,
             [this] { return std::make_unique<CFennicClockObservationControl>(this); });
    BuildVoltageControls();
    BuildClockControl();
    BuildDriverControls();
    BuildSMCControl();
    Debug() << "== Thermal Control ==" << std::endl;
    GuardedRowCatchingAll(
        m_pThermalControl, [this] { return std::make_unique<CTamselThermalControl>(this); },
        "Fatal error in thermal control");
    BuildCurrentControl();
    Debug() << "== MC control ==" << std::endl;
    BuildRow(m_pMCControl, [this] { return std::make_unique<COrlinMcControl>(this); });
    Debug() << "== ROM Control ==" << std::endl;
    BuildRow(m_pRomControl, [this] { return std::make_unique<CRavoRomControl>(this); });
    Debug() << "== PCIE Control ==" << std::endl;
    BuildRow(m_pPCIEControl, [this] { return std::make_unique<CSorlenPCIEControl>(this); });
    Debug() << "== Display Control ==" << std::endl;
    BuildRow(m_pDisplayControl, [this] { return std::make_unique<CTamselDisplayControl>(this); });
    Debug() << "== UPLL Control ==" << std::endl;
    BuildRow(m_pQVXPLLControl, [this] { return std::make_unique<CTamselQVXPLLControl>(this); });
    BuildRow(m_pQVXControl, [this] { return std::make_unique<CUlmarQVXControl>(this); });
    BuildRow(m_pResetControl, [this] { return std::make_unique<CTamselResetControl>(this); });
    Debug() << "CTamselGraphicsDevice:: instantiating CDCCounterControl member" << std::endl;
    BuildRow(m_pDCCounterControl,
             [this] { return std::make_unique<CTamselDCCounterControl>(this); });
    Debug() << "CTamselGraphicsDevice:: instantiating CSIDControl member" << std::endl;
    BuildRow(m_pSIDControl, [this] { return std::make_unique<CTamselSIDControl>(this); });
    Debug() << "CTamselGraphicsDevice:: instantiating CEfuseControl member" << std::endl;
    BuildRow(m_pEfuseControl, [this] { return std::make_unique<CTamselEfuseControl>(this); });
    BuildRow(m_pHWIDControl, [this] { return std::make_unique<CTamselHWIDControl>(this); });
    BuildEDCControl();
    BuildI2CFlashControl();
}

// Orlin's own EDC counters over four tiles; the Sorlen generation's over two on the other members.
void CTamselGraphicsDevice::BuildEDCControl()
{
    Debug() << "CTamselGraphicsDevice:: instantiating CEDCControl member" << std::endl;
    BuildRow(m_pEDCControl, [this]() -> std::unique_ptr<CEDCControl> {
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
    Debug() << "CTamselGraphicsDevice:: instantiating CBacoControl member" << std::endl;
    GuardedRow([&] {
        try {
            if (pravik::IsKettarDevice(this) || pravik::IsVimbleDevice(this)) {
                m_pBacoControl = std::make_unique<CKettarBacoControl>(this);
                if (!m_pBacoControl->Capable()) {
                    Debug() << "CTamselGraphicsDevice:: This board does not support BACO. Delete "
                               "BACO class."
                            << std::endl;
                    m_pBacoControl.reset();
                }
            }
        } catch (...) {
            m_pBacoControl.reset();
            throw;
        }
        Debug() << "CBacoControl = " << static_cast<const void*>(m_pBacoControl.get()) << std::endl;
    });
}

void CTamselGraphicsDevice::BuildWattmodeControl()
{
    m_pWattmodeControl.reset();
    try {
        m_pWattmodeControl = std::make_unique<CTamselWattmodeControl>(this);
    } catch (...) {
        m_pWattmodeControl.reset();
    }
    if (m_pWattmodeControl != nullptr) {
        Debug() << "Using CSorlenWattmodeControl." << std::endl;
    }
}

CWattmodeTable* CTamselGraphicsDevice::GetWattmodeTable()
{
    if (m_bWattmodeTableTried) {
        return m_pWattmodeTable.get();
    }
    m_bWattmodeTableTried = true;
    Debug() << "== Wattmode Table ==" << std::endl;
    const std::uint8_t* image = GetVBIOSImage();
    if (image == nullptr) {
        CToolLog::Instance()->Error
            << "CTamselGraphicsDevice::GetWattmodeTable() - cannot determine valid ROM image"
            << std::endl;
        return nullptr;
    }
    m_pWattmodeTable = pravik::sorlen::BuildWattmodeTable(*this, image, "CTamselGraphicsDevice");
    return m_pWattmodeTable.get();
}

// The board's voltage regulator when it answers, then the VID pins the video BIOS describes.
void CTamselGraphicsDevice::BuildVoltageControls()
{
    Debug() << "== Preparing Voltage Control ==" << std::endl;
    BuildRow(m_pVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto hardware = std::make_unique<CHardwareVoltageControl>(this);
        if (!hardware->Detect()) {
            return nullptr;
        }
        Debug() << "using HardwareVoltageControl " << std::endl;
        return hardware;
    });
    Debug() << (m_pVoltageControl != nullptr ? "VoltageControl Detected "
                                             : "VoltageControl not available ")
            << std::endl;
    BuildRow(m_pVIDVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto vid = std::make_unique<CVANTABIOSVIDVoltageControlV2>(this);
        if (!vid->VDDCSupported) {
            Debug() << "VID Voltage Control not supported " << std::endl;
            return nullptr;
        }
        Debug() << "using VANTABIOSVIDVoltageControlV2 " << std::endl;
        return vid;
    });
}

// The regulator's own telemetry where the chip has one, else the ADS1112 on line 9, else a
// regulator found on any line.
void CTamselGraphicsDevice::BuildCurrentControl()
{
    Debug() << "== Current Control ==" << std::endl;
    try {
        GuardedRow([this] {
            try {
                TryChipCurrentControls();
            } catch (...) {
                m_pCurrentControl.reset();
                throw;
            }
        });
        if (m_pCurrentControl == nullptr) {
            GuardedRow([this] {
                TakeIfSupported(
                    m_pCurrentControl,
                    [this] { return std::make_unique<CADS1112CurrentControl>(this, kADS1112Line); },
                    "CTamselGraphicsDevice:: using CADS1112CurrentControl ");
            });
        }
        if (m_pCurrentControl == nullptr &&
            !TakeIfSupported(
                m_pCurrentControl, [this] { return std::make_unique<CI2CCurrentControl>(this); },
                "CTamselGraphicsDevice:: using CI2CCurrentControl ")) {
            Debug() << "CTamselGraphicsDevice:: Current Control not supported " << std::endl;
        }
    } catch (...) {
        m_pCurrentControl.reset();
        Debug() << "Fatal error in current control" << std::endl;
    }
}

// Pashel's STL6788A telemetry or a regulator on its lines; Orlin's CHL8214.
void CTamselGraphicsDevice::TryChipCurrentControls()
{
    const auto regulatorOnLines = [this] { return std::make_unique<CI2CCurrentControl>(this); };
    if (pravik::IsPashelDevice(this) &&
        !TakeIfSupported(
            m_pCurrentControl, [this] { return std::make_unique<CSTL6788ACurrentControl>(this); },
            "CTamselGraphicsDevice:: using CSTL6788ACurrentControl ")) {
        TakeIfSupported(m_pCurrentControl, regulatorOnLines,
                        "CTamselGraphicsDevice:: using CI2CCurrentControl ");
    }
    if (pravik::IsOrlinDevice(this)) {
        TakeIfSupported(
            m_pCurrentControl, [this] { return std::make_unique<CCHIL8214CurrentControl>(this); },
            "CTamselGraphicsDevice:: using CCHIL8214CurrentControl ");
    }
}

void CTamselGraphicsDevice::BuildClockControl()
{
    try {
        m_pClockControl = std::make_unique<CTamselClockControl>(this);
    } catch (const std::exception& error) {
        m_pClockControl.reset();
        CToolLog::Instance()->Error << "Cannot instantiate ClockControl!! : " << error.what()
                                    << std::endl;
    }
}

// The clock and voltage controls through the display driver, where it runs the power states.
void CTamselGraphicsDevice::BuildDriverControls()
{
    try {
        if (!pravik::toolroot::Environment()->isDriverWattmodeControlSupported(this)) {
            Debug() << "Driver support not detected, this = " << static_cast<const void*>(this)
                    << std::endl;
            Debug() << "Using CTamselClockControl." << std::endl;
            return;
        }
        Debug() << "CTamselGraphicsDevice - wattmode via DPM supported" << std::endl;
        m_pWattmodeClockControl = std::make_unique<CWattmodeClockControl>(this);
        m_pWattmodeVoltageControl = std::make_unique<CWattmodeVoltageControl>(this);
    } catch (const std::exception& error) {
        m_pWattmodeClockControl.reset();
        CToolLog::Instance()->Error
            << "Cannot instantiate WattmodeClockControl!! : " << error.what() << std::endl;
    }
}

void CTamselGraphicsDevice::BuildSMCControl()
{
    Debug() << "CTamselGraphicsDevice:: instantiating CSMCControl member" << std::endl;
    BuildRow(m_pSMCControl, [this] {
        auto control = std::make_unique<CTamselSMCControl>(this);
        Debug() << "m_pSMCControl = " << static_cast<const void*>(control.get()) << std::endl;
        return control;
    });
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
    GuardedRow([&] { m_pI2CControl = std::make_unique<CTamselI2CControl>(this, lines, allLines); });
}

void CTamselGraphicsDevice::BuildI2CFlashControl()
{
    Debug() << "CTamselGraphicsDevice:: instantiating CGenericI2CFlashControl member" << std::endl;
    GuardedRow([&] {
        if (m_pI2CControl == nullptr) {
            Debug() << "CTamselGraphicsDevice:: error instantiating CGenericI2CFlashControl since "
                       "pI2CControl = NULL!"
                    << std::endl;
            return;
        }
        m_pI2CFlashControl = std::make_unique<CGenericI2CFlashControl>(this);
        Debug() << "m_pGenericI2CFlashControl = "
                << static_cast<const void*>(m_pI2CFlashControl.get()) << std::endl;
    });
}

void CTamselGraphicsDevice::FinishInitialization()
{
    m_DisplayState = DisplayDisableState{};
    const std::uint32_t leakage = (MMRegRead32(kLeakageRegister) >> kLeakageShift) & kLeakageMask;
    m_LeakageID = leakage;
    m_LeakageCurrentValue = static_cast<float>(leakage);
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

bool CTamselGraphicsDevice::TestRegAperture()
{
    return TestMirrorAndScratch(*this, kScratchRegister, "CTamselGraphicsDevice");
}

bool CTamselGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    return pravik::sorlen::ReadExpansionROM(*this, flags, kRomAccess, m_ROMBaseAddress);
}

bool CTamselGraphicsDevice::PostASICIfNeeded()
{
    return pravik::sorlen::PostIfNotPosted(*this, m_ROMBaseAddress);
}

void CTamselGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    if (!pravik::sorlen::WaitOnTimestamp(*this, microseconds)) {
        CToolLog::Instance()->Error
            << "CTamselGraphicsDevice::MicroSecondDelay() - GPU clock counter does not advance"
            << std::endl;
    }
}

std::uint32_t CTamselGraphicsDevice::MeasureClock(std::uint32_t clockId)
{
    const std::uint32_t scaled = pravik::sorlen::MeasureClockCounter(*this, clockId);
    // A clock 0 that counts nothing keeps the calibration it had.
    if (clockId == 0 && scaled != 0) {
        g_ClockCalibration = 100.0 / scaled;
    }
    return static_cast<std::uint32_t>(scaled * g_ClockCalibration);
}

bool CTamselGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t clockId,
                                                std::uint32_t* value)
{
    if (clockId >= kClockCount) {
        return false;
    }
    std::memcpy(name, pravik::sorlen::ClockCounterName(clockId), kClockNameSize);
    *value = MeasureClock(clockId);
    return true;
}

bool CTamselGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                                 std::uint32_t* memoryClock,
                                                 std::uint32_t /*unused*/)
{
    *engineClock = MeasureClock(kEngineClockId);
    *memoryClock = 2 * MeasureClock(kMemoryClockId);
    return true;
}

bool CTamselGraphicsDevice::IsRealTimeClockSupported()
{
    return true;
}

bool CTamselGraphicsDevice::IsLaterRavoChip()
{
    return true;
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
    const std::uint32_t revision = (MMRegRead32(kRevisionRegister) >> kRevisionShift) & 0x3;
    return revision == 3 ? 0xFFFFFFFFu : revision + 1;
}

std::uint32_t CTamselGraphicsDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    std::uint32_t adjusted = reg;
    if (reg == kVIDRegister) {
        adjusted = reg + ((MMRegRead32(kVIDOffsetRegister) >> kVIDOffsetShift) & kVIDOffsetMask);
    }
    Debug() << "CTamselGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x"
            << pravik::Hex(reg, 8) << ", adjusted offset = 0x" << pravik::Hex(adjusted, 8)
            << std::endl;
    return adjusted;
}

std::uint32_t CTamselGraphicsDevice::ReadPLLReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadPLLReg32");
}

void CTamselGraphicsDevice::WritePLLReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WritePLLReg32");
}

std::uint32_t CTamselGraphicsDevice::ReadMCReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadMCReg32");
}

void CTamselGraphicsDevice::WriteMCReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WriteMCReg32");
}
