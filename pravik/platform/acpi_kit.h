#pragma once

#include <cstdint>
#include <span>

#include "pravik/platform/acpi_types.h"

// The stand-in for the ACPI interpreter kit: the start-up sequence, the firmware's tables and a
// namespace of native control methods (no byte-code interpreter). The table start-up takes the
// root pointer from AcpiOsGetRootPointer, else the root table from AcpiOsGetRegistryRootTable,
// and reads through AcpiOsMapMemory; where neither names a root table it takes the tables the
// platform offers (pravik/platform/acpi_tables.h). The namespace holds the back end's methods.
// Entry points called out of order return kAcpiNotReady.

struct AcpiTableDesc;

AcpiStatus AcpiInitializeSubsystem();
// Keeps at most maxTables tables; the kit does not take an initial table array.
AcpiStatus AcpiInitializeTables(AcpiTableDesc* initialTables, std::uint32_t maxTables, bool allowResize);
// Needs a FACP among the tables.
AcpiStatus AcpiLoadTables();
AcpiStatus AcpiEnableSubsystem(std::uint32_t flags);
AcpiStatus AcpiInitializeObjects(std::uint32_t flags);

// The handle that names the namespace root.
AcpiHandle AcpiRootObject();
// Visits the nodes below start depth-first, each once: descending before a node's children,
// ascending after them, for nodes of the type (kAcpiTypeAny: all) down to maxDepth levels. A
// callback status other than kAcpiOk ends the walk with that status.
AcpiStatus AcpiWalkNamespace(std::uint32_t type, AcpiHandle start, std::uint32_t maxDepth,
                             AcpiWalkCallback descending, AcpiWalkCallback ascending, void* context,
                             void** returnValue);
// The node's full path ("\_SB_.PCI0.QXNM") or its own four-character name, zero-terminated.
AcpiStatus AcpiGetName(AcpiHandle object, std::uint32_t nameType, AcpiBuffer* name);
// Runs the method at the path (absolute, or relative to object) with the arguments. The result
// object goes to the start of the caller's block, its data right after it; result->length
// becomes the bytes used. A null result discards it.
AcpiStatus AcpiEvaluateObject(AcpiHandle object, const char* pathname, const AcpiObjectList* arguments,
                              AcpiBuffer* result);

// For native methods: stores a buffer object with the bytes as the result; kAcpiBufferOverflow
// (with result->length the size needed) when the caller's block is too small.
AcpiStatus AcpiStoreBufferResult(std::span<const std::uint8_t> bytes, AcpiBuffer* result);
