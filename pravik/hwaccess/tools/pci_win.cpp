#include "pravik/hwaccess/tools/pci_win.h"

#include <exception>

#include "pravik/base/log_streams.h"

PCI_win::PCI_win(bool withExtendedHelper)
{
    if (!withExtendedHelper) {
        return;
    }
    Debug() << "PCI_win::PCI_win() - Building SystemAccessor." << std::endl;
    try {
        m_pSystemAccessor = std::make_unique<SystemAccessor>(BuildProcessorList());
        m_pExtHelper =
            std::make_unique<PCIExtHelper>(m_pSystemAccessor.get(), PCIExtHelper::kAutomatic);
        m_pExtHelper->SetAccessType(PCIExtHelper::kWindow, 0, 0);
    } catch (const std::exception& error) {
        Debug() << "PCI_win::PCI_win() - " << error.what() << std::endl;
        m_pExtHelper.reset();
        m_pSystemAccessor.reset();
    }
}

PCI_win::~PCI_win() = default;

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
    if (m_pExtHelper) {
        return m_pExtHelper->readDWordEx(segment, bus, device, function, reg, value);
    }
    RequestStatus status;
    return Succeeded(m_access.Driver().IoctlReadPCIEx32(segment, bus, device, function, reg, value, &status), status);
}

bool PCI_win::writeDWordEx(std::uint8_t segment, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint16_t reg, std::uint32_t value)
{
    if (m_pExtHelper) {
        return m_pExtHelper->writeDWordEx(segment, bus, device, function, reg, value);
    }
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
