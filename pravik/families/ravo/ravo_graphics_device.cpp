#include "pravik/families/ravo/ravo_graphics_device.h"

#include <cstring>
#include <exception>
#include <iomanip>
#include <memory>
#include <ostream>
#include <vector>

#include "pravik/base/device_access.h"
#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/board/current_sensors/ads1112_current_control.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/board/i2c_thermal_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/vantabios_voltage_control.h"
#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/ravo/cendo_sid_control.h"
#include "pravik/families/ravo/dulmo_sid_control.h"
#include "pravik/families/ravo/fasko_sid_control.h"
#include "pravik/families/ravo/lorvik_clock_control.h"
#include "pravik/families/ravo/ravo_clock_control.h"
#include "pravik/families/ravo/ravo_i2c_control.h"
#include "pravik/families/ravo/ravo_mc_control.h"
#include "pravik/families/ravo/ravo_wattmode_control.h"
#include "pravik/families/ravo/ulmar_clock_control.h"
#include "pravik/families/ravo/ulmar_voltage_control.h"
#include "pravik/families/ravo/ulmar_wattmode_control.h"
#include "pravik/families/ravo/vip_control_ravo.h"
#include "pravik/families/ravo/wattmode_table_lorvik.h"
#include "pravik/families/shared/clocks/gated_handshake_upll_control.h"
#include "pravik/families/shared/device/spi_ddc_rom_control.h"
#include "pravik/families/shared/display/dc_underflow_counter_control.h"
#include "pravik/families/shared/display/display_status_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/shared/i2c/pullup_tested_i2c_control.h"
#include "pravik/families/shared/pcie/pcie_fixed_counter_link_control.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/clock.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::Ravo, pravik::CreateFamilyDevice<CRavoGraphicsDevice>);

constexpr std::uint32_t kSpllControl = 384;
constexpr std::uint32_t kSpllStatus = 386;
constexpr std::uint32_t kNotPostedBit = 1u << 25;
constexpr std::uint32_t kChipValueLow = 77;
constexpr std::uint32_t kChipValueHigh = 78;
constexpr std::uint32_t kChipValueHighBits = 0x3FFFF;
constexpr std::uint32_t kInitRegister = 8014;
constexpr std::uint32_t kInitBit = 1u << 2;
constexpr std::uint32_t kFinishRegister = 491;
constexpr std::uint32_t kFinishBit = 1u << 4;
constexpr std::uint32_t kFallbackReferenceClock = 2700;
constexpr std::uint32_t kLorvikCounterReference = 1250;
constexpr std::uint8_t kLorvikROMSources = 14;
constexpr std::uint8_t kROMSources = 15;
constexpr std::uint32_t kADS1112Line = 4;
constexpr std::uint16_t kWithoutLine8 = 0x95C4;
constexpr std::uint32_t kPowerManagement = 390;
constexpr std::uint32_t kDpmEnabled = 1u << 0;

// The expansion ROM's switches while it is read.
constexpr std::uint32_t kGpioEnable = 452;
constexpr std::uint32_t kGpioRomBit = 1u << 10;
constexpr std::uint32_t kRomControlRegister = 1408;
constexpr std::uint32_t kRomControlEnable = 1u << 1;

// The chip's timer: a write of 1 to the latch register copies it into the two halves.
constexpr std::uint32_t kTimerLow = 4046;
constexpr std::uint32_t kTimerHigh = 4047;
constexpr std::uint32_t kTimerLatch = 4048;

// Frequency counter.
constexpr std::uint32_t kCounterSelect = 487;
constexpr std::uint32_t kCounterStart = 0xFF50;
constexpr std::uint32_t kCounterRun = 0x7F50;
constexpr unsigned kCountShift = 17;
constexpr std::uint32_t kCounterDivisor = 127;
const char* const kCounterNames[CRavoGraphicsDevice::kCounterCount] = {
    "PCIE reference clock (BCLK)", "   SPLL output (clock root)", "        Leaf SCLK (from CG)",
    "  Leaf from toplevel H tree", "               MPLL1 output", "     Crystal clock (XTALIN)",
    "                  TEST SCLK", "Display PLL output (PIXCLK)", "               MPLL2 output",
    "             VCLK (QVX PLL)", "             DCLK (QVX PLL)",
};
constexpr std::uint32_t kEngineCounter = 2;
constexpr std::uint32_t kMemoryCounter = 4;
constexpr std::uint32_t kLorvikMemoryCounter = 8;

// Displays.
constexpr std::uint32_t kDisplayHoldRegister = 2051;
constexpr std::uint32_t kDisplayHoldBit = 0x1;

constexpr DiscreteGpuDeviceLayout kRavoLayout = {
    "CRavoGraphicsDevice", CRavoGraphicsDevice::kScratchRegister, false, "== Wattmode Table =="};

// 27 MHz, in 10 kHz units.
constexpr CGraphicsDevice::ReferenceClockDefault kReferenceClockDefault = {
    kFallbackReferenceClock, "27Mhz", "CRavoGraphicsDevice:: "};

void LogNotAvailable(const char* operation)
{
    Error() << "CRavoGraphicsDevice::" << operation << "() called !!" << std::endl;
}

}  // namespace

CRavoGraphicsDevice::CRavoGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                         std::uint32_t registerApertureLow,
                                         std::uint32_t registerApertureHigh,
                                         std::uint32_t memoryApertureLow,
                                         std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CDiscreteGpuDevice(kRavoLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                         memoryApertureLow, memoryApertureHigh, ioBase)
{
}

CRavoGraphicsDevice::~CRavoGraphicsDevice()
{
    if (m_bSaved8014) {
        MMRegWrite32(kInitRegister, m_Saved8014);
    }
    if (m_bSaved491) {
        MMRegWrite32(kFinishRegister, m_Saved491);
    }
}

bool CRavoGraphicsDevice::IsLorvikPart()
{
    return pravik::IsLorvikDevice(this) || pravik::IsLorvikAltDevice(this);
}

bool CRavoGraphicsDevice::MapRegisters()
{
    if (IsLorvikPart()) {
        Info() << "Lorvik/Marvo IGP device detected, skipping register aperture detection test"
               << std::endl;
        if (!MapMMRegAperture()) {
            Error() << "Memory mapped register aperture not available, device not available"
                    << std::endl;
            return false;
        }
        return true;
    }
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    return true;
}

bool CRavoGraphicsDevice::Initialize()
{
    if (!MapRegisters()) {
        return false;
    }
    m_Saved8014 = MMRegRead32(kInitRegister);
    m_bSaved8014 = true;
    MMRegWrite32(kInitRegister, m_Saved8014 & ~kInitBit);
    IsDuomarSecondary();
    CInitializationLogScope logScope("CRavoGraphicsDevice() : ");
    if (!ReadROM(IsLorvikPart() ? kLorvikROMSources : kROMSources, kValidateAll)) {
        Error() << "Cannot obtain VBIOS ROM image. Device not available." << std::endl;
        return false;
    }
    TakeReferenceClock(ReferenceClockOfImage().value_or(0), kReferenceClockDefault);
    PostASICIfNeeded();
    m_ChipValue = (std::uint64_t{MMRegRead32(kChipValueHigh) & kChipValueHighBits} << 32) |
                  MMRegRead32(kChipValueLow);
    RunConstructionOrder(
        [this] { BuildControls(); },
        "CRavoGraphicsDevice:: FATAL ERROR OCCURRED during initialization of device!");
    m_DisplayPause.Clear();
    Debug() << "ASICSerialID = 0x" << pravik::Hex(m_ChipValue, 16) << std::endl;
    m_Saved491 = MMRegRead32(kFinishRegister);
    m_bSaved491 = true;
    if ((m_Saved491 & kFinishBit) == 0) {
        MMRegWrite32(kFinishRegister, m_Saved491 | kFinishBit);
    }
    m_bInitialized = true;
    return true;
}

// The construction order; a row whose control class is not in the library yet builds nothing.
void CRavoGraphicsDevice::BuildControls()
{
    if (pravik::IsHalvoDevice(this)) {
        BuildControlOf<CRavoI2CControl>(m_pI2CControl);
    } else {
        BuildControl(m_pI2CControl,
                     [this] { return std::make_unique<CUlmarI2CControl>(this, UlmarI2CLines()); });
    }
    BuildClockControls();
    BuildVoltageControl();
    BuildVIDVoltageControl();
    Debug() << "Thermal Control" << std::endl;
    BuildControlOf<CI2CThermalControl>(m_pThermalControl);
    BuildCurrentControl();
    Debug() << "MC Control" << std::endl;
    BuildControlOf<CRavoMcControl>(m_pMCControl);
    Debug() << "ROM Control" << std::endl;
    BuildControlOf<CRavoRomControl>(m_pRomControl);
    Debug() << "PCIE control" << std::endl;
    if (pravik::IsHalvoDevice(this)) {
        BuildControlOf<CPCIEControlRavo>(m_pPCIEControl);
    } else if (!IsLorvikPart()) {
        BuildControlOf<CPCIEControlUlmar>(m_pPCIEControl);
    }
    BuildControlOf<CRavoDisplayControl>(m_pDisplayControl);
    Debug() << "UPLL Control" << std::endl;
    if (!pravik::IsHalvoDevice(this)) {
        BuildControl(m_pQVXPLLControl, [this]() -> std::unique_ptr<CQVXPLLControl> {
            if (IsLorvikPart()) {
                return std::make_unique<CLorvikQVXPLLControl>(this);
            }
            return std::make_unique<CUlmarQVXPLLControl>(this);
        });
        BuildControlOf<CUlmarQVXControl>(m_pQVXControl);
    }
    Debug() << "UPLL_CONTROL = " << std::dec
            << reinterpret_cast<std::uintptr_t>(m_pQVXControl.get()) << std::endl;
    Debug() << "CRavoGraphicsDevice:: instantiating CVIPControl member" << std::endl;
    BuildControlOf<CVIPControlRavo>(m_pVIPControl);
    Debug() << "CRavoGraphicsDevice:: instantiating CDCCounterControl member" << std::endl;
    BuildControlOf<CRavoDCCounterControl>(m_pDCCounterControl);
    BuildSIDControl();
}

// Line 8 is missing on one board; line 4 only on the chips with a DC engine line.
std::vector<std::uint32_t> CRavoGraphicsDevice::UlmarI2CLines()
{
    std::vector<std::uint32_t> lines = {1, 2, 3};
    if (GetDeviceID() != kWithoutLine8) {
        lines.push_back(8);
    }
    if (pravik::IsDulmoDevice(this) || pravik::IsBriskoDevice(this) ||
        pravik::IsFaskoDevice(this) || pravik::IsCendoDevice(this) || pravik::IsEmrikDevice(this)) {
        lines.push_back(4);
    }
    return lines;
}

void CRavoGraphicsDevice::BuildClockControls()
{
    Debug() << "Clock Control" << std::endl;
    m_pWattmodeControl.reset();
    if (!pravik::IsHalvoDevice(this)) {
        BuildUlmarClockControls();
        return;
    }
    Debug() << "CRavoGraphicsDevice:: Ravo Device Detected." << std::endl;
    Debug() << "CRavoGraphicsDevice:: Driver support not detected, this = "
            << static_cast<const void*>(this) << std::endl;
    BuildControlOf<CRavoClockControl>(m_pClockControl);
    if (m_pClockControl == nullptr) {
        return;
    }
    // A power-state control that throws is left out silently.
    BuildControl(
        m_pWattmodeControl, [this] { return std::make_unique<CRavoWattmodeControl>(this); },
        nullptr);
}

void CRavoGraphicsDevice::BuildUlmarClockControls()
{
    const bool dpm = (MMRegRead32(kPowerManagement) & kDpmEnabled) != 0;
    BuildControl(m_pClockControl, [this, dpm]() -> std::unique_ptr<CClockControl> {
        std::unique_ptr<CClockControl> hardware;
        if (IsLorvikPart()) {
            Debug() << "CRavoGraphicsDevice::CRavoGraphicsDevice - pHWClockControl = new "
                       "CLorvikClockControl"
                    << std::endl;
            hardware = std::make_unique<CLorvikClockControl>(this);
        } else {
            Debug() << "CRavoGraphicsDevice::CRavoGraphicsDevice - pHWClockControl = new "
                       "CUlmarClockControl"
                    << std::endl;
            hardware = std::make_unique<CUlmarClockControl>(this);
        }
        if (dpm && pravik::toolroot::Environment()->isDriverWattmodeControlSupported(this)) {
            Debug() << "CRavoGraphicsDevice::CRavoGraphicsDevice - wattmode via dpm supported"
                    << std::endl;
            return std::make_unique<CWattmodeClockControl>(this);
        }
        Debug() << "CRavoGraphicsDevice:: Driver support not detected, this = "
                << static_cast<const void*>(this) << std::endl;
        Debug() << "CRavoGraphicsDevice:: Using CUlmarClockControl." << std::endl;
        return hardware;
    });
    if (m_pClockControl == nullptr) {
        return;
    }
    BuildControlOf<CUlmarWattmodeControl>(m_pWattmodeControl);
    if (m_pWattmodeControl != nullptr) {
        Debug() << "CRavoGraphicsDevice:: Using CUlmarWattmodeControl." << std::endl;
    }
}

void CRavoGraphicsDevice::BuildVoltageControl()
{
    Debug() << "Voltage Control" << std::endl;
    BuildControl(m_pVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto hardware = std::make_unique<CHardwareVoltageControl>(this);
        if (hardware->Detect()) {
            Debug() << "CRavoGraphicsDevice:: using HardwareVoltageControl " << std::endl;
            return hardware;
        }
        if (dynamic_cast<CWattmodeClockControl*>(GetClockControl()) != nullptr) {
            hardware.reset();
            Debug() << "CRavoGraphicsDevice:: using WattmodeVoltageControl " << std::endl;
            return std::make_unique<CWattmodeVoltageControl>(this);
        }
        std::unique_ptr<CVoltageControl> chip;
        if (pravik::IsHalvoDevice(this)) {
            hardware.reset();
            chip = std::make_unique<CVANTABIOSVoltageControl>(this);
            Debug() << "CRavoGraphicsDevice:: using VANTABIOSVoltageControl " << std::endl;
        } else if (pravik::IsFaskoDevice(this)) {
            hardware.reset();
            chip = std::make_unique<CUlmarVoltageControl>(this);
            Debug() << "CRavoGraphicsDevice:: using UlmarVoltageControl " << std::endl;
        }
        return chip;
    });
    Debug() << (m_pVoltageControl != nullptr
                    ? "CRavoGraphicsDevice:: VoltageControl Detected "
                    : "CRavoGraphicsDevice:: VoltageControl not available ")
            << std::endl;
}

// Usable when the image describes a VDDC on GPIO VID pins.
void CRavoGraphicsDevice::BuildVIDVoltageControl()
{
    BuildControl(m_pVIDVoltageControl, [this]() -> std::unique_ptr<CVoltageControl> {
        auto control = std::make_unique<CVANTABIOSVIDVoltageControl>(this);
        if (!control->VDDCSupported) {
            Debug() << "CRavoGraphicsDevice:: VID Voltage Control not supported " << std::endl;
            return nullptr;
        }
        Debug() << "CRavoGraphicsDevice:: using VANTABIOSVIDVoltageControl " << std::endl;
        return control;
    });
}

void CRavoGraphicsDevice::BuildCurrentControl()
{
    Debug() << "Current Control" << std::endl;
    if (pravik::IsFaskoDevice(this) && !pravik::IsFaskoAltDevice(this)) {
        Debug() << "CRavoGraphicsDevice:: Quabb detected in non-Duomar configuration " << std::endl;
        BuildControl(m_pCurrentControl, [this] {
            return std::make_unique<CADS1112CurrentControl>(this, kADS1112Line);
        });
        Debug() << "CRavoGraphicsDevice:: using CADS1112CurrentControl " << std::endl;
        return;
    }
    Debug() << "CRavoGraphicsDevice:: non-Quabb or duomar configuration " << std::endl;
    BuildControlOf<CI2CCurrentControl>(m_pCurrentControl);
    Debug() << "CRavoGraphicsDevice:: using CI2CCurrentControl " << std::endl;
}

void CRavoGraphicsDevice::BuildSIDControl()
{
    Debug() << "CRavoGraphicsDevice:: instantiating CSIDControl member" << std::endl;
    BuildControl(m_pSIDControl, [this]() -> std::unique_ptr<CSIDControl> {
        if (pravik::IsCendoDevice(this) || pravik::IsEmrikDevice(this)) {
            return std::make_unique<CCendoSIDControl>(this);
        }
        if (pravik::IsFaskoDevice(this)) {
            return std::make_unique<CFaskoSIDControl>(this);
        }
        if (pravik::IsBriskoDevice(this) || pravik::IsDulmoDevice(this)) {
            return std::make_unique<CDulmoSIDControl>(this);
        }
        return std::make_unique<CSIDControl>(this);
    });
}

bool CRavoGraphicsDevice::PostASICIfNeeded()
{
    const std::uint32_t control = MMRegRead32(kSpllControl);
    MMRegRead32(kSpllStatus);
    if ((control & kNotPostedBit) == 0) {
        return true;
    }
    Debug() << "Device not initialized.. calling VANTABIOS command tables" << std::endl;
    Debug() << "ROMBaseAddress = 0x" << std::hex << m_ROMBaseAddress << std::endl;
    return PostVBIOS();
}

std::uint64_t CRavoGraphicsDevice::ReadTimer()
{
    MMRegWrite32(kTimerLatch, 1);
    return (std::uint64_t{MMRegRead32(kTimerHigh)} << 32) + MMRegRead32(kTimerLow);
}

void CRavoGraphicsDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    const std::uint64_t start = ReadTimer();
    const std::uint64_t target = start + std::uint64_t{GetReferenceClock() / 100} * microseconds;
    if (target <= start) {
        return;
    }
    pravik::platform::Delay(microseconds);
    while (ReadTimer() < target) {
    }
}

bool CRavoGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    WritePCIReg16(kPCICommandRegister, ReadPCIReg16(kPCICommandRegister) | kPCICommandDecodeBits);
    const std::uint32_t gpioEnable = MMRegRead32(kGpioEnable);
    const std::uint32_t romBar = ReadPCIReg32(kPCIROMBarRegister);
    const std::uint32_t romControl = MMRegRead32(kRomControlRegister);
    MMRegWrite32(kRomControlRegister, romControl | kRomControlEnable);
    MMRegWrite32(kGpioEnable, gpioEnable | kGpioRomBit);
    const bool result = ReadVBIOSThroughROMBar(
        flags, "CRavoGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!");
    MMRegWrite32(kGpioEnable, gpioEnable);
    MMRegWrite32(kRomControlRegister, romControl);
    WritePCIReg32(kPCIROMBarRegister, romBar);
    Debug() << "CRavoGraphicsDevice::ReadVBIOSFromROM() - completed with status = " << result
            << std::endl;
    return result;
}

void CRavoGraphicsDevice::DisableDisplays()
{
    m_DisplayPause.Stop(*this);
    MMRegWrite32(kDisplayHoldRegister, MMRegRead32(kDisplayHoldRegister) | kDisplayHoldBit);
}

void CRavoGraphicsDevice::EnableDisplays()
{
    MMRegWrite32(kDisplayHoldRegister, MMRegRead32(kDisplayHoldRegister) & ~kDisplayHoldBit);
    m_DisplayPause.Restart(*this);
}

std::uint32_t CRavoGraphicsDevice::MeasureClock(std::uint32_t counter)
{
    const std::uint32_t reference = IsLorvikPart() ? kLorvikCounterReference : GetReferenceClock();
    MMRegWrite32(kCounterSelect, counter | kCounterStart);
    MMRegRead32(kCounterSelect);
    MMRegWrite32(kCounterSelect, counter | kCounterRun);
    std::uint32_t previous = MMRegRead32(kCounterSelect) >> kCountShift;
    std::uint32_t count = MMRegRead32(kCounterSelect) >> kCountShift;
    const std::uint64_t maxExtraReads = std::uint64_t{reference} * 10000 - 1;
    for (std::uint64_t reads = 0; count != previous && reads < maxExtraReads; ++reads) {
        previous = count;
        count = MMRegRead32(kCounterSelect) >> kCountShift;
    }
    return static_cast<std::uint32_t>(std::uint64_t{reference / 100} * count / kCounterDivisor);
}

bool CRavoGraphicsDevice::GetClockFromCounter(char* name, std::uint32_t counterId,
                                              std::uint32_t* clock)
{
    if (counterId >= kCounterCount) {
        return false;
    }
    std::memcpy(name, kCounterNames[counterId], kCounterNameSize);
    *clock = MeasureClock(counterId);
    return true;
}

bool CRavoGraphicsDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                               std::uint32_t* memoryClock, std::uint32_t /*unused*/)
{
    *engineClock = MeasureClock(kEngineCounter);
    *memoryClock =
        IsLorvikPart() ? MeasureClock(kLorvikMemoryCounter) : 2 * MeasureClock(kMemoryCounter);
    return true;
}

std::unique_ptr<CWattmodeTable> CRavoGraphicsDevice::BuildWattmodeTable(const std::uint8_t* image)
{
    Debug() << "CRavoGraphicsDevice::GetWattmodeTable() - building wattmode table" << std::endl;
    try {
        std::unique_ptr<CWattmodeTable> table =
            IsLorvikPart() ? std::make_unique<CWattmodeTableLorvik>(image)
                           : std::make_unique<CWattmodeTable>(image, GetVIDVoltageControl());
        if (!table->Initialize()) {
            Error() << "CRavoGraphicsDevice::GetWattmodeTable() - failed to initialize instance "
                       "of wattmode table"
                    << std::endl;
            return nullptr;
        }
        table->GetVDDCList(GetVDDCList());
        return table;
    } catch (const std::exception&) {
        GetVDDCList().clear();
        Error() << "CRavoGraphicsDevice::GetWattmodeTable() - failed to  construct wattmode table"
                << std::endl;
        return nullptr;
    }
}

bool CRavoGraphicsDevice::IsLaterRavoChip()
{
    const std::uint16_t id = GetDeviceID();
    const auto in = [id](std::uint16_t first, std::uint16_t last) {
        return id >= first && id <= last;
    };
    return in(0x9500, 0x951F) || in(0x95C0, 0x95DF) || in(0x9590, 0x959F) || in(0x9610, 0x9617) ||
           in(0x9710, 0x9717);
}

bool CRavoGraphicsDevice::IsIntegratedGPU()
{
    return IsLorvikPart();
}

std::uint32_t CRavoGraphicsDevice::ReadPLLReg32(std::uint32_t /*reg*/)
{
    LogNotAvailable("ReadPLLReg32");
    return 0;
}

void CRavoGraphicsDevice::WritePLLReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    LogNotAvailable("WritePLLReg32");
}

std::uint32_t CRavoGraphicsDevice::ReadMCReg32(std::uint32_t /*reg*/)
{
    LogNotAvailable("ReadMCReg32");
    return 0;
}

void CRavoGraphicsDevice::WriteMCReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    LogNotAvailable("WriteMCReg32");
}
