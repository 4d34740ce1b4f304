#include "pravik/device/device.h"

#include <iomanip>
#include <sstream>

#include "pravik/base/device_access.h"
#include "pravik/base/os_factory.h"
#include "pravik/base/tool_root.h"
#include "pravik/hwaccess/environment/environment.h"

namespace {

constexpr std::uint32_t kVendorIdRegister = 0x00;
constexpr std::uint32_t kDeviceIdRegister = 0x02;
constexpr std::uint32_t kSubsystemIdRegister = 0x2E;
constexpr std::uint32_t kCapabilityPointerRegister = 0x34;
constexpr std::uint8_t kCapabilityPointerMask = 0xFC;
constexpr std::uint8_t kCapabilityIdAGP = 0x02;
constexpr std::uint8_t kCapabilityIdPCIExpress = 0x10;
// 192 bytes of capability space hold at most 48 entries; a longer walk is a cycle.
constexpr int kMaxCapabilityEntries = 48;

}  // namespace

CDevice::CDevice(std::uint8_t bus, std::uint8_t devfn, std::uint64_t registerAperture,
                 std::uint64_t memoryAperture, std::uint16_t ioBase)
    : m_BusNumber(bus),
      m_DevFn(devfn),
      m_RegisterAperture(registerAperture),
      m_MemoryAperture(memoryAperture),
      m_IOBase(ioBase)
{
    m_pDeviceAccess.reset(GetOSDepFactory()->CreateDeviceAccess(
        static_cast<std::uint32_t>(registerAperture),
        static_cast<std::uint32_t>(registerAperture >> 32), ioBase));
    m_VendorID = ReadIdentityWord(kVendorIdRegister);
    m_DeviceID = ReadIdentityWord(kDeviceIdRegister);
    m_SubsystemID = ReadIdentityWord(kSubsystemIdRegister);
    BuildDeviceIDString();
}

CDevice::~CDevice() = default;

std::uint16_t CDevice::ReadIdentityWord(std::uint32_t reg)
{
    std::uint16_t value = 0;
    if (!m_pDeviceAccess->ReadPCIConfig16(m_BusNumber, m_DevFn, reg, &value)) {
        return 0;
    }
    return value;
}

void CDevice::BuildDeviceIDString()
{
    std::ostringstream text;
    text << std::hex << std::setfill('0') << "VendorID: 0x" << std::setw(4) << m_VendorID
         << " DeviceID: 0x" << std::setw(4) << m_DeviceID << " SSID: 0x" << std::setw(4)
         << m_SubsystemID << " (" << std::setw(2) << unsigned{m_BusNumber} << ":" << std::setw(2)
         << (m_DevFn >> 3u) << "." << std::setw(1) << (m_DevFn & 7u) << ") ";
    m_DeviceIDString = text.str();
}

std::uint32_t CDevice::SetReferenceClock(std::uint32_t clock)
{
    m_ReferenceClock = clock;
    return clock;
}

std::uint64_t CDevice::GetRegisterAperture()
{
    return m_RegisterAperture;
}

std::uint64_t CDevice::GetMemoryAperture()
{
    return m_MemoryAperture;
}

std::uint16_t CDevice::GetIOBase()
{
    return m_IOBase;
}

std::uint8_t CDevice::GetBusNumber()
{
    return m_BusNumber;
}

std::uint8_t CDevice::GetDevFn()
{
    return m_DevFn;
}

std::uint16_t CDevice::GetDeviceID()
{
    return m_DeviceID;
}

std::uint16_t CDevice::GetVendorID()
{
    return m_VendorID;
}

std::uint16_t CDevice::GetSubsystemID()
{
    return m_SubsystemID;
}

std::string& CDevice::GetDeviceIDString()
{
    return m_DeviceIDString;
}

std::uint32_t& CDevice::GetDeviceIndex()
{
    return m_DeviceIndex;
}

std::uint32_t CDevice::GetLeakageID()
{
    return m_LeakageID;
}

float CDevice::GetLeakageCurrentValue()
{
    return m_LeakageCurrentValue;
}

std::uint64_t CDevice::GetChipValue64()
{
    return m_ChipValue;
}

std::vector<std::uint32_t>& CDevice::GetVDDCList()
{
    return m_VDDCList;
}

std::uint32_t CDevice::GetVDDCListSize()
{
    return static_cast<std::uint32_t>(m_VDDCList.size());
}

std::uint32_t CDevice::GetReferenceClock()
{
    return m_ReferenceClock;
}

std::uint32_t CDevice::ReadIOReg32(std::uint16_t offset)
{
    std::uint32_t value = 0;
    return Access().ReadIOReg32(offset, &value) ? value : 0;
}

std::uint16_t CDevice::ReadIOReg16(std::uint16_t offset)
{
    std::uint16_t value = 0;
    return Access().ReadIOReg16(offset, &value) ? value : 0;
}

std::uint8_t CDevice::ReadIOReg8(std::uint16_t offset)
{
    std::uint8_t value = 0;
    return Access().ReadIOReg8(offset, &value) ? value : 0;
}

bool CDevice::WriteIOReg32(std::uint16_t offset, std::uint32_t value)
{
    return Access().WriteIOReg32(offset, value);
}

bool CDevice::WriteIOReg16(std::uint16_t offset, std::uint16_t value)
{
    return Access().WriteIOReg16(offset, value);
}

bool CDevice::WriteIOReg8(std::uint16_t offset, std::uint8_t value)
{
    return Access().WriteIOReg8(offset, value);
}

std::uint32_t CDevice::ReadPCIReg32(std::uint32_t reg)
{
    std::uint32_t value = 0;
    return Access().ReadPCIConfig32(m_BusNumber, m_DevFn, reg, &value) ? value : 0;
}

std::uint16_t CDevice::ReadPCIReg16(std::uint32_t reg)
{
    std::uint16_t value = 0;
    return Access().ReadPCIConfig16(m_BusNumber, m_DevFn, reg, &value) ? value : 0;
}

std::uint8_t CDevice::ReadPCIReg8(std::uint32_t reg)
{
    std::uint8_t value = 0;
    return Access().ReadPCIConfig8(m_BusNumber, m_DevFn, reg, &value) ? value : 0;
}

bool CDevice::WritePCIReg32(std::uint32_t reg, std::uint32_t value)
{
    return Access().WritePCIConfig32(m_BusNumber, m_DevFn, reg, value);
}

bool CDevice::WritePCIReg16(std::uint32_t reg, std::uint16_t value)
{
    return Access().WritePCIConfig16(m_BusNumber, m_DevFn, reg, value);
}

bool CDevice::WritePCIReg8(std::uint32_t reg, std::uint8_t value)
{
    return Access().WritePCIConfig8(m_BusNumber, m_DevFn, reg, value);
}

std::uint32_t CDevice::ReadPCIExtReg32(std::uint32_t reg)
{
    std::uint32_t value = 0;
    return Access().ReadPCIConfigEx32(m_BusNumber, m_DevFn, reg, &value) ? value : 0;
}

bool CDevice::WritePCIExtReg32(std::uint32_t reg, std::uint32_t value)
{
    return Access().WritePCIConfigEx32(m_BusNumber, m_DevFn, reg, value);
}

// Waits at least the requested time: whole milliseconds are slept, the rest is counted on
// the environment's high-resolution counter.
void CDevice::MicroSecondDelay(std::uint32_t microseconds)
{
    pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
}

std::uint8_t CDevice::FindPCIExpressCapability()
{
    std::uint8_t pointer = ReadPCIReg8(kCapabilityPointerRegister) & kCapabilityPointerMask;
    for (int entry = 0; pointer != 0 && entry < kMaxCapabilityEntries; ++entry) {
        const std::uint8_t id = ReadPCIReg8(pointer);
        if (id == kCapabilityIdAGP || id == kCapabilityIdPCIExpress) {
            return id;
        }
        pointer = ReadPCIReg8(pointer + 1u) & kCapabilityPointerMask;
    }
    return 0;
}

void CDevice::SaveDeviceState() {}

void CDevice::RestoreDeviceState() {}

std::uint32_t CDevice::GetDeviceInitializationStatus(std::uint32_t* status)
{
    *status = m_InitializationStatus;
    return m_InitializationStatus;
}

bool CDevice::StopDisplayControllers()
{
    return true;
}

bool CDevice::RestoreDisplayControllers()
{
    return true;
}

bool CDevice::IsDeviceOperational()
{
    return true;
}
