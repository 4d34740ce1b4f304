#pragma once

#include <cstddef>
#include <cstdint>

#include "pravik/platform/acpi_types.h"

// The operating-system services the ACPI interpreter kit calls. The kit declares them; the
// library's ACPI OS layer (pravik/hwaccess/acpi) defines them. Physical addresses are 32-bit;
// a mapped address is read with the helpers of pravik/platform/mapped_memory.h.

AcpiStatus AcpiOsInitialize();
std::uint32_t AcpiOsGetRootPointer();
// The root-table address recorded in the registry, 0 when none; *entrySize is 8 (XSDT) or 4
// (RSDT) when an address is returned.
std::uint32_t AcpiOsGetRegistryRootTable(std::uint32_t* entrySize);
std::uint64_t AcpiOsGetTimer();
void AcpiOsPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void* AcpiOsAllocate(std::size_t size);
void AcpiOsFree(void* memory);
AcpiStatus AcpiOsCreateSemaphore(std::uint32_t maxUnits, std::uint32_t initialUnits, AcpiHandle* handle);
// The mapped address, 0 when the range cannot be mapped.
std::uint64_t AcpiOsMapMemory(std::uint32_t physical, std::uint32_t length);
void AcpiOsUnmapMemory(std::uint64_t mapped, std::uint32_t length);
AcpiStatus AcpiOsReadPciConfiguration(const AcpiPciId* id, std::uint32_t reg, std::uint32_t* value,
                                      std::uint32_t width);
AcpiStatus AcpiOsWritePciConfiguration(const AcpiPciId* id, std::uint32_t reg, std::uint64_t value,
                                       std::uint32_t width);
AcpiStatus AcpiOsReadMemory(std::uint32_t address, std::uint32_t* value, std::uint32_t width);
AcpiStatus AcpiOsWriteMemory(std::uint32_t address, std::uint32_t value, std::uint32_t width);
