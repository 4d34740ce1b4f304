// The operating-system services of the ACPI interpreter kit, over the hardware service.

#include <cstdlib>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/acpi/acpi_bios_registry.h"
#include "pravik/hwaccess/acpi/hwio.h"
#include "pravik/platform/acpi_os_services.h"
#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/clock.h"
#include "pravik/platform/mapped_memory.h"

namespace {

constexpr std::uint32_t kMaxMapLength = 0x8000000;
constexpr std::uint64_t kTimerUnitsPerSecond = 10000000;

std::uint64_t g_timerFrequency = 0;

// What a semaphore handle of the kit points to; the kit runs on one thread, so semaphores count
// nothing.
char g_semaphore = 0;

bool ValidMemoryWidth(std::uint32_t width)
{
    return width == 8 || width == 16 || width == 32;
}

}  // namespace

AcpiStatus AcpiOsInitialize()
{
    g_timerFrequency = pravik::platform::PerformanceFrequency();
    return kAcpiOk;
}

// Searches the 16-byte boundaries of 0xE0000-0xFFFFF for the root pointer's signature.
std::uint32_t AcpiOsGetRootPointer()
{
    Debug() << "AcpiOsMapMemory" << std::endl;
    std::uint64_t mapped = 0;
    if (!HwioMapMemory(pravik::platform::kBiosAreaBase, 0, pravik::platform::kBiosAreaLength, &mapped)) {
        return 0;
    }
    std::vector<std::uint8_t> area(pravik::platform::kBiosAreaLength);
    pravik::platform::CopyFromMapped(area.data(), mapped, area.size());
    const auto found = pravik::platform::FindRootPointerSignature(area);
    Debug() << "AcpiOsUnmapMemory" << std::endl;
    HwioUnmapMemory(mapped);
    return found ? pravik::platform::kBiosAreaBase + static_cast<std::uint32_t>(*found) : 0;
}

std::uint32_t AcpiOsGetRegistryRootTable(std::uint32_t* entrySize)
{
    const std::optional<AcpiBiosRootTables> tables = ReadAcpiBiosRootTables();
    if (!tables) {
        return 0;
    }
    *entrySize = tables->xsdt != 0 ? 8 : 4;
    return tables->xsdt != 0 ? tables->xsdt : tables->rsdt;
}

// 100-ns units; the counter is split so that the product cannot overflow.
std::uint64_t AcpiOsGetTimer()
{
    if (g_timerFrequency == 0) {
        return std::uint64_t{pravik::platform::TickCount()} * 10000;
    }
    const std::uint64_t counter = pravik::platform::PerformanceCounter();
    return counter / g_timerFrequency * kTimerUnitsPerSecond +
           counter % g_timerFrequency * kTimerUnitsPerSecond / g_timerFrequency;
}

void AcpiOsPrintf(const char*, ...) {}

void* AcpiOsAllocate(std::size_t size)
{
    return std::malloc(size);
}

void AcpiOsFree(void* memory)
{
    std::free(memory);
}

AcpiStatus AcpiOsCreateSemaphore(std::uint32_t maxUnits, std::uint32_t initialUnits, AcpiHandle* handle)
{
    const std::uint32_t maximum = maxUnits == 0xFFFFFFFF ? 255 : maxUnits;
    if (initialUnits > maximum || handle == nullptr) {
        return kAcpiBadParameter;
    }
    *handle = &g_semaphore;
    return kAcpiOk;
}

std::uint64_t AcpiOsMapMemory(std::uint32_t physical, std::uint32_t length)
{
    Debug() << "AcpiOsMapMemory" << std::endl;
    if (length > kMaxMapLength) {
        Error() << "AcpiOsMapMemory - invalid length of " << std::hex << length << std::dec
                << " requested" << std::endl;
        return 0;
    }
    std::uint64_t mapped = 0;
    HwioMapMemory(physical, 0, length, &mapped);
    return mapped;
}

void AcpiOsUnmapMemory(std::uint64_t mapped, std::uint32_t)
{
    Debug() << "AcpiOsUnmapMemory" << std::endl;
    HwioUnmapMemory(mapped);
}

AcpiStatus AcpiOsReadPciConfiguration(const AcpiPciId* id, std::uint32_t reg, std::uint32_t* value,
                                      std::uint32_t width)
{
    Debug() << "AcpiOsReadPciConfiguration : Register = 0x" << std::hex << reg
            << ", Width = " << width << std::dec << std::endl;
    if (id == nullptr || value == nullptr) {
        return kAcpiBadParameter;
    }
    const auto bus = static_cast<std::uint8_t>(id->bus);
    const auto device = static_cast<std::uint8_t>(id->device);
    const auto function = static_cast<std::uint8_t>(id->function);
    const auto offset = static_cast<std::uint16_t>(reg);
    switch (width) {
    case 8:
        *value = HwioPciRead8(bus, device, function, offset);
        break;
    case 16:
        *value = HwioPciRead16(bus, device, function, offset);
        break;
    default:
        *value = HwioPciRead32(bus, device, function, offset);
        break;
    }
    return kAcpiOk;
}

// Configuration writes that firmware asks for are logged and dropped.
AcpiStatus AcpiOsWritePciConfiguration(const AcpiPciId*, std::uint32_t reg, std::uint64_t value, std::uint32_t)
{
    Debug() << "AcpiOsWritePciConfiguration : Register = 0x" << std::hex << reg << ", Value = 0x"
            << value << std::dec << std::endl;
    return kAcpiOk;
}

// Reads exactly the width asked for, zero-extended.
AcpiStatus AcpiOsReadMemory(std::uint32_t address, std::uint32_t* value, std::uint32_t width)
{
    Debug() << "AcpiOsReadMemory" << std::endl;
    if (!ValidMemoryWidth(width) || value == nullptr) {
        return kAcpiBadParameter;
    }
    *value = width == 8 ? HwioMemRead8(address, 0) : width == 16 ? HwioMemRead16(address, 0) : HwioMemRead32(address, 0);
    return kAcpiOk;
}

AcpiStatus AcpiOsWriteMemory(std::uint32_t address, std::uint32_t value, std::uint32_t width)
{
    Debug() << "AcpiOsWriteMemory" << std::endl;
    if (!ValidMemoryWidth(width)) {
        return kAcpiBadParameter;
    }
    if (width == 8) {
        HwioMemWrite8(address, 0, static_cast<std::uint8_t>(value));
    } else if (width == 16) {
        HwioMemWrite16(address, 0, static_cast<std::uint16_t>(value));
    } else {
        HwioMemWrite32(address, 0, value);
    }
    return kAcpiOk;
}
