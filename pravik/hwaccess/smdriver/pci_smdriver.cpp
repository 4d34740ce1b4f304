#include "pravik/hwaccess/smdriver/pci_smdriver.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"

namespace {

constexpr std::uint16_t kLegacySpaceSize = 256;

// The function number is not masked.
std::uint8_t DevFn(std::uint8_t device, std::uint8_t function)
{
    return static_cast<std::uint8_t>(((device << 3) & 0xFF) | function);
}

template <typename T>
using ConfigRead = bool (CSMDriverServices::*)(std::uint8_t, std::uint8_t, std::uint8_t, T*, char*);
template <typename T>
using ConfigWrite = bool (CSMDriverServices::*)(std::uint8_t, std::uint8_t, std::uint8_t, T, char*);

template <typename T>
constexpr ConfigRead<T> ReadRequest()
{
    if constexpr (sizeof(T) == 1) {
        return &CSMDriverServices::ReadPCI8;
    } else if constexpr (sizeof(T) == 2) {
        return &CSMDriverServices::ReadPCI16;
    } else {
        return &CSMDriverServices::ReadPCI32;
    }
}

template <typename T>
constexpr ConfigWrite<T> WriteRequest()
{
    if constexpr (sizeof(T) == 1) {
        return &CSMDriverServices::WritePCI8;
    } else if constexpr (sizeof(T) == 2) {
        return &CSMDriverServices::WritePCI16;
    } else {
        return &CSMDriverServices::WritePCI32;
    }
}

template <typename T>
bool Read(CSMDriverServices* services, std::uint8_t bus, std::uint8_t device, std::uint8_t function,
          std::uint8_t reg, T* value)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return (services->*ReadRequest<T>())(bus, DevFn(device, function), reg, value, failure);
}

template <typename T>
bool Write(CSMDriverServices* services, std::uint8_t bus, std::uint8_t device,
           std::uint8_t function, std::uint8_t reg, T value)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return (services->*WriteRequest<T>())(bus, DevFn(device, function), reg, value, failure);
}

}  // namespace

PCI_smdriver::PCI_smdriver(CSMDriverServices* services) : m_pServices(services) {}

bool PCI_smdriver::readByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint8_t reg, std::uint8_t* value)
{
    return Read(m_pServices, bus, device, function, reg, value);
}

bool PCI_smdriver::writeByte(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint8_t reg, std::uint8_t value)
{
    return Write(m_pServices, bus, device, function, reg, value);
}

bool PCI_smdriver::readWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint8_t reg, std::uint16_t* value)
{
    return Read(m_pServices, bus, device, function, reg, value);
}

bool PCI_smdriver::writeWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint8_t reg, std::uint16_t value)
{
    return Write(m_pServices, bus, device, function, reg, value);
}

bool PCI_smdriver::readDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                             std::uint8_t reg, std::uint32_t* value)
{
    return Read(m_pServices, bus, device, function, reg, value);
}

bool PCI_smdriver::writeDWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                              std::uint8_t reg, std::uint32_t value)
{
    return Write(m_pServices, bus, device, function, reg, value);
}

template <typename T>
bool PCI_smdriver::ReadExtended(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                std::uint16_t reg, T* value)
{
    if (reg >= kLegacySpaceSize) {
        *value = static_cast<T>(~T{0});
        return false;
    }
    return Read(m_pServices, bus, device, function, static_cast<std::uint8_t>(reg), value);
}

template <typename T>
bool PCI_smdriver::WriteExtended(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                 std::uint16_t reg, T value)
{
    return reg < kLegacySpaceSize &&
           Write(m_pServices, bus, device, function, static_cast<std::uint8_t>(reg), value);
}

bool PCI_smdriver::readByteEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                              std::uint8_t function, std::uint16_t reg, std::uint8_t* value)
{
    return ReadExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::writeByteEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                               std::uint8_t function, std::uint16_t reg, std::uint8_t value)
{
    return WriteExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::readWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                              std::uint8_t function, std::uint16_t reg, std::uint16_t* value)
{
    return ReadExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::writeWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                               std::uint8_t function, std::uint16_t reg, std::uint16_t value)
{
    return WriteExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::readDWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                               std::uint8_t function, std::uint16_t reg, std::uint32_t* value)
{
    return ReadExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::writeDWordEx(std::uint8_t, std::uint8_t bus, std::uint8_t device,
                                std::uint8_t function, std::uint16_t reg, std::uint32_t value)
{
    return WriteExtended(bus, device, function, reg, value);
}

bool PCI_smdriver::isDevicePresent(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
{
    std::uint8_t value = 0;
    return readByte(bus, device, function, 0, &value);
}

bool PCI_smdriver::isExtendedSpacePresent(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t)
{
    return false;
}
