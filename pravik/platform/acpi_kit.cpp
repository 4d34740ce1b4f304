#include "pravik/platform/acpi_kit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/acpi_namespace.h"
#include "pravik/platform/acpi_os_services.h"
#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/acpi_tables.h"
#include "pravik/platform/backend.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/problems.h"

namespace {

using pravik::platform::AcpiNamespace;
using pravik::platform::AcpiTable;
using pravik::platform::RootTableLocation;

enum class Stage { Off, Subsystem, Tables, Loaded, Enabled, Ready };

struct KitState {
    Stage stage = Stage::Off;
    std::vector<AcpiTable> tables;
    AcpiNamespace names;
};

KitState& Kit()
{
    static KitState kit;
    return kit;
}

// Moves the kit from one start-up stage to the next, unless the back end injects a failure.
template <typename Step>
AcpiStatus Advance(const char* entryPoint, Stage from, Stage to, Step step)
{
    KitState& kit = Kit();
    if (kit.stage != from) {
        return kAcpiNotReady;
    }
    AcpiStatus status = pravik::platform::ActiveBackend().Acpi().InjectedStatus(entryPoint);
    if (status == kAcpiOk) {
        status = step(kit);
    }
    if (status == kAcpiOk) {
        kit.stage = to;
    }
    return status;
}

bool Loaded()
{
    return Kit().stage >= Stage::Loaded;
}

// Physical memory as the OS layer maps it; addresses and lengths are 32-bit there.
bool ReadThroughOsLayer(std::uint64_t address, std::span<std::uint8_t> out)
{
    if (address > 0xFFFFFFFFu || out.size() > 0xFFFFFFFFu || out.size() > 0x100000000u - address) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(out.size());
    const std::uint64_t mapped = AcpiOsMapMemory(static_cast<std::uint32_t>(address), length);
    if (mapped == 0) {
        return false;
    }
    pravik::platform::CopyFromMapped(out.data(), mapped, out.size());
    AcpiOsUnmapMemory(mapped, length);
    return true;
}

// The root table that the BIOS area's root pointer names, else the one the registry records.
std::optional<RootTableLocation> FirmwareRootTable()
{
    if (const std::uint32_t rootPointer = AcpiOsGetRootPointer(); rootPointer != 0) {
        std::array<std::uint8_t, pravik::platform::kRootPointerLength> bytes{};
        if (ReadThroughOsLayer(rootPointer, bytes)) {
            if (const auto root = pravik::platform::RootTableOf(bytes)) {
                return root;
            }
        }
    }
    std::uint32_t entrySize = 0;
    if (const std::uint32_t address = AcpiOsGetRegistryRootTable(&entrySize); address != 0) {
        return RootTableLocation{address, entrySize};
    }
    return std::nullopt;
}

AcpiStatus ReadFirmwareTables(std::uint32_t maxTables, std::vector<AcpiTable>* tables)
{
    const std::optional<RootTableLocation> root = FirmwareRootTable();
    if (!root) {
        *tables = pravik::platform::ReadAcpiTables();
        tables->resize(std::min<std::size_t>(tables->size(), maxTables));
        return tables->empty() ? kAcpiNotFound : kAcpiOk;
    }
    std::vector<std::string> problems;
    const bool usable = pravik::platform::AcpiTableReader(ReadThroughOsLayer)
                            .ReadListedTables(*root, maxTables, tables, &problems);
    for (const std::string& problem : problems) {
        pravik::platform::ReportProblem("AcpiInitializeTables() - " + problem);
    }
    return usable ? kAcpiOk : kAcpiBadTable;
}

AcpiStatus LoadNamespace(KitState& kit)
{
    const bool hasFacp = std::any_of(kit.tables.begin(), kit.tables.end(),
                                     [](const AcpiTable& table) { return table.signature == "FACP"; });
    if (!hasFacp) {
        return kAcpiNoAcpiTables;
    }
    for (const AcpiMethodDefinition& definition : pravik::platform::ActiveBackend().Acpi().Methods()) {
        if (!kit.names.AddMethod(definition)) {
            pravik::platform::ReportProblem("AcpiLoadTables() - method " + definition.path +
                                            " has no valid path name");
        }
    }
    return kAcpiOk;
}

// Makes the caller's block ready for the bytes needed, allocating it on request.
AcpiStatus ReserveBlock(AcpiBuffer* out, std::size_t needed)
{
    if (out->length == kAcpiAllocateBuffer) {
        out->pointer = AcpiOsAllocate(needed);
        if (out->pointer == nullptr) {
            return kAcpiNoMemory;
        }
    } else if (out->length < needed || out->pointer == nullptr) {
        out->length = needed;
        return kAcpiBufferOverflow;
    }
    out->length = needed;
    return kAcpiOk;
}

// The text with its terminating zero.
AcpiStatus StoreText(const std::string& text, AcpiBuffer* out)
{
    const AcpiStatus status = ReserveBlock(out, text.size() + 1);
    if (status == kAcpiOk) {
        std::memcpy(out->pointer, text.c_str(), text.size() + 1);
    }
    return status;
}

}  // namespace

AcpiStatus AcpiInitializeSubsystem()
{
    return Advance("AcpiInitializeSubsystem", Stage::Off, Stage::Subsystem,
                   [](KitState&) { return AcpiOsInitialize(); });
}

AcpiStatus AcpiInitializeTables(AcpiTableDesc* initialTables, std::uint32_t maxTables, bool)
{
    if (initialTables != nullptr || maxTables == 0) {
        return kAcpiBadParameter;
    }
    return Advance("AcpiInitializeTables", Stage::Subsystem, Stage::Tables,
                   [maxTables](KitState& kit) { return ReadFirmwareTables(maxTables, &kit.tables); });
}

AcpiStatus AcpiLoadTables()
{
    return Advance("AcpiLoadTables", Stage::Tables, Stage::Loaded, LoadNamespace);
}

AcpiStatus AcpiEnableSubsystem(std::uint32_t)
{
    return Advance("AcpiEnableSubsystem", Stage::Loaded, Stage::Enabled, [](KitState&) { return kAcpiOk; });
}

AcpiStatus AcpiInitializeObjects(std::uint32_t)
{
    return Advance("AcpiInitializeObjects", Stage::Enabled, Stage::Ready, [](KitState&) { return kAcpiOk; });
}

AcpiHandle AcpiRootObject()
{
    return &Kit().names.Root();
}

AcpiStatus AcpiWalkNamespace(std::uint32_t type, AcpiHandle start, std::uint32_t maxDepth,
                             AcpiWalkCallback descending, AcpiWalkCallback ascending, void* context,
                             void** returnValue)
{
    if (!Loaded()) {
        return kAcpiNotReady;
    }
    AcpiNamespace::Node* node = Kit().names.NodeOf(start);
    if (node == nullptr) {
        return kAcpiBadParameter;
    }
    return Kit().names.Walk(*node, type, maxDepth, descending, ascending, context, returnValue);
}

AcpiStatus AcpiGetName(AcpiHandle object, std::uint32_t nameType, AcpiBuffer* name)
{
    const AcpiNamespace::Node* node = Kit().names.NodeOf(object);
    if (node == nullptr || name == nullptr || (nameType != kAcpiFullPathname && nameType != kAcpiSingleName)) {
        return kAcpiBadParameter;
    }
    return StoreText(nameType == kAcpiFullPathname ? AcpiNamespace::FullPath(*node)
                                                   : std::string(node->name.begin(), node->name.end()),
                     name);
}

AcpiStatus AcpiEvaluateObject(AcpiHandle object, const char* pathname, const AcpiObjectList* arguments,
                              AcpiBuffer* result)
{
    if (!Loaded()) {
        return kAcpiNotReady;
    }
    AcpiNamespace& names = Kit().names;
    AcpiNamespace::Node* scope = object == nullptr ? nullptr : names.NodeOf(object);
    const AcpiNamespace::Node* node = pathname == nullptr ? scope : names.Find(scope, pathname);
    if (node == nullptr) {
        return kAcpiNotFound;
    }
    if (node->type != kAcpiTypeMethod) {
        return kAcpiError;
    }
    const AcpiObjectList noArguments;
    AcpiBuffer discarded{kAcpiAllocateBuffer, nullptr};
    const AcpiStatus status =
        node->method(arguments != nullptr ? *arguments : noArguments, result != nullptr ? result : &discarded);
    AcpiOsFree(discarded.pointer);
    return status;
}

AcpiStatus AcpiStoreBufferResult(std::span<const std::uint8_t> bytes, AcpiBuffer* result)
{
    if (result == nullptr || bytes.size() > 0xFFFFFFFFu - sizeof(AcpiObject)) {
        return kAcpiBadParameter;
    }
    const AcpiStatus status = ReserveBlock(result, sizeof(AcpiObject) + bytes.size());
    if (status != kAcpiOk) {
        return status;
    }
    auto* block = static_cast<std::uint8_t*>(result->pointer);
    AcpiObject object;
    object.type = kAcpiTypeBuffer;
    object.length = static_cast<std::uint32_t>(bytes.size());
    object.pointer = block + sizeof(AcpiObject);
    std::memcpy(block, &object, sizeof object);
    std::copy(bytes.begin(), bytes.end(), block + sizeof(AcpiObject));
    return kAcpiOk;
}
