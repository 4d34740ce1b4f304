#include "pravik/hwaccess/hw_service_functions.h"

#include <cstring>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/io.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/msr.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/mapped_memory.h"

namespace {

template <typename T>
using ConfigRead = bool (PCI::*)(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, T*);
template <typename T>
using ConfigWrite = bool (PCI::*)(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, T);

PCI& ConfigAccess()
{
    return *CHWService::Instance()->m_pPCIConfigSpaceAccess;
}

// A failed read stores all ones, as an absent function reads on the bus.
template <typename T>
bool ReadConfig(ConfigRead<T> read, std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, T* value)
{
    const bool ok = (ConfigAccess().*read)(bus, devfn >> 3, devfn & 7, static_cast<std::uint8_t>(reg), value);
    if (!ok) {
        *value = static_cast<T>(~T{0});
    }
    return ok;
}

template <typename T>
bool WriteConfig(ConfigWrite<T> write, std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, T value)
{
    return (ConfigAccess().*write)(bus, devfn >> 3, devfn & 7, static_cast<std::uint8_t>(reg), value);
}

void CopyElements(std::uint64_t address, std::uint8_t* out, std::uint32_t count, std::uint8_t accessSize)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t at = address + std::uint64_t{i} * accessSize;
        std::uint8_t* target = out + std::size_t{i} * accessSize;
        if (accessSize == 4) {
            const std::uint32_t value = pravik::platform::Read32(at);
            std::memcpy(target, &value, sizeof value);
        } else if (accessSize == 2) {
            const std::uint16_t value = pravik::platform::Read16(at);
            std::memcpy(target, &value, sizeof value);
        } else {
            *target = pravik::platform::Read8(at);
        }
    }
}

struct SouthbridgeProbe {
    bool revision40 = false;
    bool found780B = false;
};

SouthbridgeProbe RunSouthbridgeProbe()
{
    SouthbridgeProbe probe;
    for (unsigned devfn = 0; devfn < 256; ++devfn) {
        std::uint32_t id = 0;
        ReadPCIConfig32(0, static_cast<std::uint8_t>(devfn), 0, &id);
        if (id == 0x43721002) {
            break;
        }
        if (id == 0x43851002) {
            std::uint8_t revision = 0;
            ReadPCIConfig8(0, static_cast<std::uint8_t>(devfn), 8, &revision);
            probe.revision40 = revision >= 0x40;
            break;
        }
        if (id == 0x780B1022) {
            probe.found780B = true;
            break;
        }
    }
    return probe;
}

const SouthbridgeProbe& Southbridge()
{
    static const SouthbridgeProbe probe = RunSouthbridgeProbe();
    return probe;
}

}  // namespace

bool ReadPCIConfig8(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint8_t* value)
{
    return ReadConfig(&PCI::readByte, bus, devfn, reg, value);
}

bool ReadPCIConfig16(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint16_t* value)
{
    return ReadConfig(&PCI::readWord, bus, devfn, reg, value);
}

bool ReadPCIConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t* value)
{
    return ReadConfig(&PCI::readDWord, bus, devfn, reg, value);
}

bool WritePCIConfig8(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint8_t value)
{
    return WriteConfig(&PCI::writeByte, bus, devfn, reg, value);
}

bool WritePCIConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t value)
{
    return WriteConfig(&PCI::writeDWord, bus, devfn, reg, value);
}

bool ReadPCIConfigEx32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t* value)
{
    const bool ok = ConfigAccess().readDWordEx(0, bus, devfn >> 3, devfn & 7, static_cast<std::uint16_t>(reg), value);
    if (!ok) {
        *value = 0xFFFFFFFF;
    }
    return ok;
}

bool WritePCIConfigEx32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t value)
{
    return ConfigAccess().writeDWordEx(0, bus, devfn >> 3, devfn & 7, static_cast<std::uint16_t>(reg), value);
}

std::uint8_t ReadIOPort8(std::uint16_t port)
{
    std::uint8_t value = 0;
    CHWService::Instance()->m_pIOAccess->readByte(port, &value, false);
    return value;
}

std::uint32_t ReadIOPort32(std::uint16_t port)
{
    std::uint32_t value = 0;
    CHWService::Instance()->m_pIOAccess->readDWord(port, &value, false);
    return value;
}

bool WriteIOPort8(std::uint16_t port, std::uint8_t value)
{
    return CHWService::Instance()->m_pIOAccess->writeByte(port, value, false);
}

bool MMReadData(std::uint32_t addrLo, std::uint32_t addrHi, std::uint8_t dataSize, std::uint8_t* out,
                std::uint8_t accessSize)
{
    const std::uint32_t count = accessSize == 0 ? 0 : dataSize / accessSize;
    if (count == 0) {
        return false;
    }
    MMIO& mapped = *CHWService::Instance()->m_pMemoryMappedIO;
    std::uint64_t address = 0;
    std::uint64_t handle = 0;
    const std::uint32_t status = mapped.map(addrLo, addrHi, dataSize < 4 ? 4 : dataSize, &address, &handle, 0);
    Debug() << "MMReadData, address = 0x" << std::hex << ((std::uint64_t{addrHi} << 32) | addrLo)
            << std::dec << ", data_size = " << unsigned{dataSize}
            << ", access_size = " << unsigned{accessSize} << ", status = " << status << std::endl;
    if (address == 0) {
        return false;
    }
    const bool supported = accessSize == 4 || accessSize == 2 || accessSize == 1;
    if (supported) {
        CopyElements(address, out, count, accessSize);
    }
    mapped.unmap(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 32),
                 static_cast<std::uint32_t>(handle), static_cast<std::uint32_t>(handle >> 32));
    return supported;
}

bool ReadMSR(std::uint32_t msr, std::uint32_t record[4], std::uint32_t processor, bool useMask)
{
    MSR& registers = *CHWService::Instance()->m_pMSR;
    ProcessorRecord cpu;
    cpu.index = processor;
    registers.setCPU(&cpu);
    return registers.read(msr, &record[1], &record[0], useMask ? record[2] : 0, useMask ? record[3] : 0, false);
}

bool IsSouthbridgeRev40()
{
    return Southbridge().revision40;
}

bool IsSouthbridge780B()
{
    return Southbridge().found780B;
}
