#include "pravik/families/shared/device/timestamp_gpu_device.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/device/register_bits.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

constexpr std::uint32_t kEngineClockId = 2;
constexpr std::uint32_t kMemoryClockId = 4;

// The leakage id in bits 13:8.
constexpr std::uint32_t kLeakageRegister = 93;
// The offset of VID register 414 in bits 7:6.
constexpr std::uint32_t kVIDRegister = 414;
constexpr std::uint32_t kVIDOffsetRegister = 399;

// 100 MHz, in 10 kHz units.
constexpr CGraphicsDevice::ReferenceClockDefault kReferenceClockDefault = {10000, "100Mhz", ""};

[[noreturn]] void ThrowNotSupported(const char* operation)
{
    throw std::runtime_error(std::string(operation) + "() not supported on Sorlen device");
}

}  // namespace

CTimestampGpuDevice::CTimestampGpuDevice(const TimestampGpuDeviceLayout& layout, std::uint8_t bus,
                                         std::uint8_t devfn, std::uint32_t registerApertureLow,
                                         std::uint32_t registerApertureHigh,
                                         std::uint32_t memoryApertureLow,
                                         std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CDiscreteGpuDevice(layout.device, bus, devfn, registerApertureLow, registerApertureHigh,
                         memoryApertureLow, memoryApertureHigh, ioBase),
      m_layout(layout)
{
}

bool CTimestampGpuDevice::OpenDevice(bool ulpsAllowed)
{
    if (!DetectRegisterAperture()) {
        Error() << "register aperture not available (MM/IO mapped), device not available"
                << std::endl;
        return false;
    }
    IsDuomarSecondary();
    m_bULPSEnabled = pravik::toolroot::Environment()->isULPSEnabled(this);
    if (m_bULPSEnabled) {
        Debug() << m_layout.ulpsLine << std::endl;
        if (!ulpsAllowed) {
            return false;
        }
    }
    if (!ReadROM(kROMSourceAll, kValidateAll)) {
        Error() << "Cannot obtain VBIOS ROM image. Device not available." << std::endl;
        return false;
    }
    return true;
}

void CTimestampGpuDevice::ReadReferenceClock(std::uint32_t clockWithoutTable)
{
    TakeReferenceClock(ReferenceClockOfImage().value_or(clockWithoutTable), kReferenceClockDefault);
}

std::uint32_t CTimestampGpuDevice::ReadLeakageID()
{
    m_LeakageID = Bits(MMRegRead32(kLeakageRegister), 13, 8);
    return m_LeakageID;
}

void CTimestampGpuDevice::AnnounceMember(const char* member)
{
    Debug() << ClassName() << ":: instantiating " << member << " member" << std::endl;
}

std::unique_ptr<CVoltageControl> CTimestampGpuDevice::DetectedHardwareVoltageControl()
{
    auto hardware = std::make_unique<CHardwareVoltageControl>(this);
    if (!hardware->Detect()) {
        return nullptr;
    }
    Debug() << "using HardwareVoltageControl " << std::endl;
    return hardware;
}

std::unique_ptr<CVoltageControl> CTimestampGpuDevice::SupportedVIDVoltageControl()
{
    auto vid = std::make_unique<CVANTABIOSVIDVoltageControlV2>(this);
    if (!vid->VDDCSupported) {
        Debug() << "VID Voltage Control not supported " << std::endl;
        return nullptr;
    }
    Debug() << "using VANTABIOSVIDVoltageControlV2 " << std::endl;
    return vid;
}

void CTimestampGpuDevice::BuildSMCControl()
{
    BuildMember<CTamselSMCControl>("CSMCControl", m_pSMCControl);
    Debug() << "m_pSMCControl = " << static_cast<const void*>(m_pSMCControl.get()) << std::endl;
}

void CTimestampGpuDevice::BuildI2CFlashControl()
{
    AnnounceMember("CGenericI2CFlashControl");
    if (m_pI2CControl == nullptr) {
        Debug() << ClassName()
                << ":: error instantiating CGenericI2CFlashControl since pI2CControl = NULL!"
                << std::endl;
        return;
    }
    BuildControlOf<CGenericI2CFlashControl>(m_pI2CFlashControl);
    Debug() << "m_pGenericI2CFlashControl = " << static_cast<const void*>(m_pI2CFlashControl.get())
            << std::endl;
}

bool CTimestampGpuDevice::ReadVBIOSFromROM(std::uint32_t flags)
{
    return pravik::device_services::ReadExpansionROM(*this, flags, m_layout.romAccess);
}

bool CTimestampGpuDevice::PostASICIfNeeded()
{
    return pravik::device_services::PostIfNotPosted(*this);
}

// A timestamp that stands still is logged by the first wait it stops; the waits after it (a
// poll of thousands) give up at the first reading that has not moved, without a line, until
// one runs its time again.
void CTimestampGpuDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    const bool waited = pravik::device_services::WaitOnTimestamp(
        *this, microseconds, m_delayStalled ? 1 : pravik::device_services::kStalledTimestampReads);
    if (!waited && !m_delayStalled) {
        Error() << m_layout.stalledDelayText << std::endl;
    }
    m_delayStalled = !waited;
}

std::unique_ptr<CWattmodeTable> CTimestampGpuDevice::BuildWattmodeTable(const std::uint8_t* image)
{
    return pravik::device_services::BuildWattmodeTable(*this, image, ClassName(),
                                                       m_layout.wattmodeTableName);
}

std::uint32_t CTimestampGpuDevice::MeasureClock(std::uint32_t clockId)
{
    return pravik::device_services::MeasureClockCounter(*this, clockId);
}

bool CTimestampGpuDevice::GetClockFromCounter(char* name, std::uint32_t clockId,
                                              std::uint32_t* value)
{
    if (clockId >= kClockCount) {
        return false;
    }
    std::memcpy(name, pravik::device_services::ClockCounterName(clockId), kClockNameSize);
    *value = MeasureClock(clockId);
    return true;
}

bool CTimestampGpuDevice::GetRealTimeClockInfo(std::uint32_t* engineClock,
                                               std::uint32_t* memoryClock, std::uint32_t /*unused*/)
{
    *engineClock = MeasureClock(kEngineClockId);
    *memoryClock = 2 * MeasureClock(kMemoryClockId);
    return true;
}

bool CTimestampGpuDevice::IsLaterRavoChip()
{
    return true;
}

std::uint32_t CTimestampGpuDevice::GetAdjustedVIDRegOffset(std::uint32_t reg)
{
    std::uint32_t adjusted = reg;
    if (reg == kVIDRegister) {
        adjusted = reg + Bits(MMRegRead32(kVIDOffsetRegister), 7, 6);
    }
    Debug() << ClassName() << "::GetAdjustedVIDRegOffset : org offset = 0x" << pravik::Hex(reg, 8)
            << ", adjusted offset = 0x" << pravik::Hex(adjusted, 8) << std::endl;
    return adjusted;
}

std::uint32_t CTimestampGpuDevice::ReadPLLReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadPLLReg32");
}

void CTimestampGpuDevice::WritePLLReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WritePLLReg32");
}

std::uint32_t CTimestampGpuDevice::ReadMCReg32(std::uint32_t /*reg*/)
{
    ThrowNotSupported("ReadMCReg32");
}

void CTimestampGpuDevice::WriteMCReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    ThrowNotSupported("WriteMCReg32");
}
