#include "pravik/families/mekko/mekko_graphics_device.h"

#include <memory>
#include <ostream>

#include "pravik/base/device_access.h"
#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/device/controls/vantabios_voltage_control.h"
#include "pravik/device/family_start.h"
#include "pravik/families/mekko/mekko_i2c_control.h"

namespace {

const bool kRegistered = pravik::RegisterRootBuiltFactory(
    pravik::RootBuiltDevice::Mekko, pravik::CreateFamilyDevice<CMekkoGraphicsDevice>);

constexpr std::uint32_t kPCIEIndex = 12;
constexpr std::uint32_t kPCIEData = 13;
constexpr std::uint32_t kPLLIndex = 2;
constexpr std::uint32_t kPLLData = 3;
constexpr std::uint32_t kPLLIndexBits = 0xFF;
constexpr std::uint32_t kPLLWrite = 0x80;
constexpr std::uint32_t kMCIndex = 28;
constexpr std::uint32_t kMCData = 29;
constexpr std::uint32_t kMCIndexBits = 0xFFFF;
constexpr std::uint32_t kMCSelect = 0xFF0000;
constexpr std::uint32_t kGUIStatus = 912;
constexpr std::uint32_t kGUIBusy = 1u << 31;
constexpr std::uint32_t kFallbackReferenceClock = 2700;

// The expansion ROM's clock, switched on in PLL registers 0/1 while the ROM is read.
constexpr std::uint32_t kRomClockEnable = 0x02000000;

}  // namespace

CMekkoGraphicsDevice::CMekkoGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                           std::uint32_t registerApertureLow,
                                           std::uint32_t registerApertureHigh,
                                           std::uint32_t memoryApertureLow,
                                           std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                      memoryApertureHigh, ioBase)
{
}

bool CMekkoGraphicsDevice::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    CInitializationLogScope logScope("CMekkoGraphicsDevice() : ");
    if (!InitializeDevice()) {
        return false;
    }
    m_bInitialized = true;
    return true;
}

bool CMekkoGraphicsDevice::InitializeDevice()
{
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    if (!ReadROM(kROMSourceAll, kValidateAll)) {
        Error() << "cannot obtain VBIOS ROM image. Device not available." << std::endl;
        return false;
    }
    TakeReferenceClock(ReferenceClockOfImage().value_or(0), {kFallbackReferenceClock, "27Mhz", ""});
    m_pI2CControl = std::make_unique<CMekkoI2CControl>(this);
    m_pClockControl = std::make_unique<CVANTABIOSClockControl>(this);
    m_pVoltageControl = std::make_unique<CVANTABIOSVoltageControl>(this);
    m_DisplayPause.Clear();
    return true;
}

bool CMekkoGraphicsDevice::PostASICIfNeeded()
{
    return false;
}

bool CMekkoGraphicsDevice::TestRegAperture()
{
    return true;
}

bool CMekkoGraphicsDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    const std::uint16_t command = ReadPCIReg16(kPCICommandRegister);
    WritePCIReg16(kPCICommandRegister, command | kPCICommandDecodeBits);
    const std::uint32_t romBar = ReadPCIReg32(kPCIROMBarRegister);
    const std::uint32_t pll0 = ReadPLLReg32(0);
    const std::uint32_t pll1 = ReadPLLReg32(1);
    WritePLLReg32(1, 1);
    WritePLLReg32(0, pll0 | kRomClockEnable);
    const bool result = ReadVBIOSThroughROMBar(
        flags, "CSorlenGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!");
    WritePLLReg32(1, pll1);
    WritePLLReg32(0, pll0);
    WritePCIReg32(kPCIROMBarRegister, romBar);
    WritePCIReg16(kPCICommandRegister, command);
    Debug() << "CMekkoGraphicsDevice::ReadVBIOSFromROM() - done" << std::endl;
    return result;
}

void CMekkoGraphicsDevice::DisableDisplays()
{
    m_DisplayPause.Stop(*this);
}

void CMekkoGraphicsDevice::EnableDisplays()
{
    m_DisplayPause.Restart(*this);
}

bool CMekkoGraphicsDevice::IsGUIIdle()
{
    return (Reg(kGUIStatus) & kGUIBusy) == 0;
}

bool CMekkoGraphicsDevice::CheckMCIdle()
{
    return true;
}

std::uint32_t CMekkoGraphicsDevice::ReadPCIEReg32(std::uint32_t index)
{
    SetReg(kPCIEIndex, index);
    return Reg(kPCIEData);
}

void CMekkoGraphicsDevice::WritePCIEReg32(std::uint32_t index, std::uint32_t value)
{
    SetReg(kPCIEIndex, index);
    SetReg(kPCIEData, value);
}

std::uint32_t CMekkoGraphicsDevice::ReadPLLReg32(std::uint32_t index)
{
    SetReg(kPLLIndex, index & kPLLIndexBits);
    const std::uint32_t value = Reg(kPLLData);
    SetReg(kPLLIndex, 0);
    return value;
}

void CMekkoGraphicsDevice::WritePLLReg32(std::uint32_t index, std::uint32_t value)
{
    SetReg(kPLLIndex, (index & kPLLIndexBits) | kPLLWrite);
    SetReg(kPLLData, value);
    SetReg(kPLLIndex, 0);
}

std::uint32_t CMekkoGraphicsDevice::ReadMCReg32(std::uint32_t index)
{
    SetReg(kMCIndex, (index & kMCIndexBits) | kMCSelect);
    return Reg(kMCData);
}

void CMekkoGraphicsDevice::WriteMCReg32(std::uint32_t index, std::uint32_t value)
{
    SetReg(kMCIndex, (index & kMCIndexBits) | kMCSelect);
    SetReg(kMCData, value);
}
