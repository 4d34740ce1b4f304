#include "pravik/hwaccess/tools/pci_win.h"

PCI_win::PCI_win() = default;

bool PCI_win::readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                       std::uint8_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCI8(bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint8_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCI8(bus, device, function, reg, value, &status), status);
}

bool PCI_win::readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                       std::uint16_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCI16(bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint16_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCI16(bus, device, function, reg, value, &status), status);
}

bool PCI_win::readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                        std::uint32_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCI32(bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function, std::uint8_t reg,
                         std::uint32_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCI32(bus, device, function, reg, value, &status), status);
}

bool PCI_win::readByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                         std::uint16_t reg, std::uint8_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCIEx8(segment, bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeByteEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint8_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCIEx8(segment, bus, device, function, reg, value, &status), status);
}

bool PCI_win::readWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                         std::uint16_t reg, std::uint16_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCIEx16(segment, bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint16_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCIEx16(segment, bus, device, function, reg, value, &status),
                     status);
}

bool PCI_win::readDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                          std::uint16_t reg, std::uint32_t* value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCIEx32(segment, bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint32_t value)
{
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlWritePCIEx32(segment, bus, device, function, reg, value, &status),
                     status);
}

bool PCI_win::isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
{
    std::uint32_t value = 0;
    return readDWord(bus, device, function, 0, &value);
}

bool PCI_win::isExtendedSpacePresent(std::uint8_t segment, std::uint8_t bus, std::uint8_t device,
                                     std::uint8_t function)
{
    std::uint32_t value = 0;
    return readDWordEx(segment, bus, device, function, 0, &value);
}
