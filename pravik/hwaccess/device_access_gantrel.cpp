#include "pravik/hwaccess/device_access_gantrel.h"

#include <algorithm>

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/io.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/pci.h"

namespace {

constexpr bool kNoPin = false;
constexpr std::uint32_t kPhysicalReadChunk = 32768;
// Registers above this offset are only reached through the extended operations.
constexpr std::uint32_t kLastLegacyRegister = 0xFF;
constexpr std::uint32_t kLastExtendedRegister = 0xFFF;

std::uint32_t High(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value >> 32);
}

std::uint32_t Low(std::uint64_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::uint8_t DeviceOf(std::uint8_t devfn)
{
    return devfn >> 3;
}

std::uint8_t FunctionOf(std::uint8_t devfn)
{
    return devfn & 7;
}

PCI& ConfigSpace()
{
    return *CHWService::Instance()->m_pPCIConfigSpaceAccess;
}

IO& Ports()
{
    return *CHWService::Instance()->m_pIOAccess;
}

MMIO& MappedIO()
{
    return *CHWService::Instance()->m_pMemoryMappedIO;
}

}  // namespace

CDeviceAccessGantrel::CDeviceAccessGantrel(std::uint32_t registerApertureLow,
                                           std::uint32_t registerApertureHigh,
                                           std::uint16_t ioBase)
    : m_RegisterAperture((std::uint64_t{registerApertureHigh} << 32) | registerApertureLow),
      m_IOBase(ioBase)
{
}

std::uint16_t CDeviceAccessGantrel::Port(std::uint16_t offset) const
{
    return static_cast<std::uint16_t>(m_IOBase + offset);
}

bool CDeviceAccessGantrel::ReadMMReg32(std::uint32_t offset, std::uint32_t* value)
{
    const std::uint64_t address = m_RegisterAperture + offset;
    return MappedIO().readDWord(High(address), Low(address), value, kNoPin);
}

bool CDeviceAccessGantrel::WriteMMReg32(std::uint32_t offset, std::uint32_t value)
{
    const std::uint64_t address = m_RegisterAperture + offset;
    return MappedIO().writeDWord(High(address), Low(address), value, kNoPin);
}

bool CDeviceAccessGantrel::ReadIOReg32(std::uint16_t offset, std::uint32_t* value)
{
    return Ports().readDWord(Port(offset), value, kNoPin);
}

bool CDeviceAccessGantrel::ReadIOReg16(std::uint16_t offset, std::uint16_t* value)
{
    return Ports().readWord(Port(offset), value, kNoPin);
}

bool CDeviceAccessGantrel::ReadIOReg8(std::uint16_t offset, std::uint8_t* value)
{
    return Ports().readByte(Port(offset), value, kNoPin);
}

bool CDeviceAccessGantrel::WriteIOReg32(std::uint16_t offset, std::uint32_t value)
{
    return Ports().writeDWord(Port(offset), value, kNoPin);
}

bool CDeviceAccessGantrel::WriteIOReg16(std::uint16_t offset, std::uint16_t value)
{
    return Ports().writeWord(Port(offset), value, kNoPin);
}

bool CDeviceAccessGantrel::WriteIOReg8(std::uint16_t offset, std::uint8_t value)
{
    return Ports().writeByte(Port(offset), value, kNoPin);
}

// The legacy operations reach the first 256 bytes; a register beyond them is refused rather
// than cut to a byte, which would reach another register.
bool CDeviceAccessGantrel::ReadPCIConfig32(std::uint32_t bus, std::uint8_t devfn,
                                           std::uint32_t reg, std::uint32_t* value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().readDWord(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                   FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::ReadPCIConfig16(std::uint32_t bus, std::uint8_t devfn,
                                           std::uint32_t reg, std::uint16_t* value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().readWord(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                  FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::ReadPCIConfig8(std::uint32_t bus, std::uint8_t devfn,
                                          std::uint32_t reg, std::uint8_t* value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().readByte(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                  FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::WritePCIConfig32(std::uint32_t bus, std::uint8_t devfn,
                                            std::uint32_t reg, std::uint32_t value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().writeDWord(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                    FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::WritePCIConfig16(std::uint32_t bus, std::uint8_t devfn,
                                            std::uint32_t reg, std::uint16_t value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().writeWord(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                   FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::WritePCIConfig8(std::uint32_t bus, std::uint8_t devfn,
                                           std::uint32_t reg, std::uint8_t value)
{
    return reg <= kLastLegacyRegister &&
           ConfigSpace().writeByte(static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                   FunctionOf(devfn), static_cast<std::uint8_t>(reg), value);
}

bool CDeviceAccessGantrel::ReadPCIConfigEx32(std::uint32_t bus, std::uint8_t devfn,
                                             std::uint32_t reg, std::uint32_t* value)
{
    return reg <= kLastExtendedRegister &&
           ConfigSpace().readDWordEx(0, static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                     FunctionOf(devfn), static_cast<std::uint16_t>(reg), value);
}

bool CDeviceAccessGantrel::WritePCIConfigEx32(std::uint32_t bus, std::uint8_t devfn,
                                              std::uint32_t reg, std::uint32_t value)
{
    return reg <= kLastExtendedRegister &&
           ConfigSpace().writeDWordEx(0, static_cast<std::uint8_t>(bus), DeviceOf(devfn),
                                      FunctionOf(devfn), static_cast<std::uint16_t>(reg), value);
}

bool CDeviceAccessGantrel::ReadPhysicalMemory(std::uint32_t addressLow, std::uint32_t addressHigh,
                                              std::uint32_t length, std::uint8_t* buffer,
                                              std::uint32_t /*flag*/)
{
    std::uint64_t address = (std::uint64_t{addressHigh} << 32) | addressLow;
    while (length > 0) {
        const std::uint32_t chunk = std::min(length, kPhysicalReadChunk);
        if (!CHWService::Instance()->m_pMemoryAccess->read(High(address), Low(address), buffer,
                                                           chunk, kNoPin)) {
            return false;
        }
        address += chunk;
        buffer += chunk;
        length -= chunk;
    }
    return true;
}

std::uint32_t CDeviceAccessGantrel::MapPhysicalMemory(std::uint32_t addressLow,
                                                      std::uint32_t addressHigh,
                                                      std::uint32_t size, std::uint64_t* mapped)
{
    std::uint64_t address = 0;
    std::uint64_t token = 0;
    // Judged by the address: the low-level driver's object reports success as 1.
    MappedIO().map(addressLow, addressHigh, size, &address, &token, 0);
    if (address == 0) {
        return 0;
    }
    const std::uint32_t handle = ++m_MappingCounter;
    m_Mappings.push_back(PhysicalMapping{handle, address, token});
    *mapped = address;
    return handle;
}

bool CDeviceAccessGantrel::UnmapPhysicalMemory(std::uint32_t handle)
{
    const auto mapping = std::find_if(m_Mappings.begin(), m_Mappings.end(),
                                      [handle](const PhysicalMapping& m) { return m.handle == handle; });
    if (mapping == m_Mappings.end()) {
        return false;
    }
    MappedIO().unmap(Low(mapping->address), High(mapping->address), Low(mapping->token),
                     High(mapping->token));
    m_Mappings.erase(mapping);
    return true;
}
