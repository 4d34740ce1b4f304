#include "pravik/platform/sim/acpi/acpi_section.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "pravik/platform/acpi_namespace.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/acpi/acpi_table_builder.h"
#include "pravik/platform/sim/acpi/rom_image_method.h"
#include "pravik/platform/sim/ecam_model.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/register_file_model.h"
#include "pravik/platform/sim/registry_section.h"
#include "pravik/platform/sim/vbios/vbios_image_description.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kBiosAreaBase = 0xE0000;
constexpr std::uint64_t kBiosAreaLength = 0x20000;
constexpr std::uint64_t kDefaultRootPointer = 0xF0000;
constexpr std::uint64_t kDefaultTables = 0x7FFE0000;
constexpr std::uint64_t kMaxTablesBase = 0xFFFFFFFFFFF00000;
constexpr std::uint64_t kMaxImageSize = 0x1000000;
constexpr const char* kDefaultMethodPath = "\\_SB_.PCI0.GFX0.QXNM";
constexpr const char* kAdapterKey = "HARDWARE\\DESCRIPTION\\System\\MultifunctionAdapter";
constexpr const char* kStartupEntryPoints[] = {"AcpiInitializeSubsystem", "AcpiInitializeTables", "AcpiLoadTables",
                                               "AcpiEnableSubsystem", "AcpiInitializeObjects"};

struct PlacedBytes {
    std::uint64_t address = 0;
    std::vector<std::uint8_t> bytes;
};

// Tables one after the other from a base, each on a 16-byte boundary.
class TableLayout {
public:
    explicit TableLayout(std::uint64_t base) : m_base(base), m_next(base) {}

    std::uint64_t Place(std::vector<std::uint8_t> table)
    {
        const std::uint64_t address = m_next;
        m_next = (m_next + table.size() + 15) & ~std::uint64_t{15};
        m_placed.push_back({address, std::move(table)});
        return address;
    }
    std::uint64_t Base() const { return m_base; }
    std::uint64_t Size() const { return (m_next - m_base + 0xFFF) & ~std::uint64_t{0xFFF}; }
    const std::vector<PlacedBytes>& Placed() const { return m_placed; }

private:
    std::uint64_t m_base;
    std::uint64_t m_next;
    std::vector<PlacedBytes> m_placed;
};

void AddMemory(Machine& machine, const std::string& name, std::uint64_t base, std::uint64_t size,
               const std::vector<PlacedBytes>& contents)
{
    const nlohmann::json noParams = nlohmann::json::object();
    auto model = std::make_unique<RegisterFileModel>(ModelSetup{machine, noParams, size, name});
    for (const PlacedBytes& placed : contents) {
        model->WriteBytes(placed.address - base, placed.bytes);
    }
    machine.Memory().Add(name, base, size, std::move(model));
}

std::vector<McfgAllocation> LoadAllocations(const nlohmann::json& list, const std::string& where)
{
    std::vector<McfgAllocation> allocations;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Indexed(where, i);
        CheckObject(list[i], field, {"base", "segment", "start_bus", "end_bus"});
        if (!list[i].contains("base")) {
            throw MachineError(field + ": needs base");
        }
        allocations.push_back({NumberAt(list[i]["base"], field + ".base", kMaxTablesBase),
                               static_cast<std::uint16_t>(NumberOr(list[i], "segment", field, 0xFF, 0)),
                               static_cast<std::uint8_t>(NumberOr(list[i], "start_bus", field, 0xFF, 0)),
                               static_cast<std::uint8_t>(NumberOr(list[i], "end_bus", field, 0xFF, 0xFF))});
    }
    return allocations;
}

// The configuration window of each allocation, over the buses from its start to its end bus.
void AddEcamWindows(Machine& machine, const std::vector<McfgAllocation>& allocations)
{
    for (std::size_t i = 0; i < allocations.size(); ++i) {
        const McfgAllocation& allocation = allocations[i];
        if (allocation.endBus < allocation.startBus) {
            continue;
        }
        const std::string name = Indexed("acpi.mcfg", i) + " ecam";
        const nlohmann::json params = {{"segment", allocation.segment}, {"first_bus", allocation.startBus}};
        const std::uint64_t size = std::uint64_t{allocation.endBus - allocation.startBus + 1u} << 20;
        machine.Memory().Add(name, allocation.base + (std::uint64_t{allocation.startBus} << 20), size,
                             std::make_unique<EcamModel>(ModelSetup{machine, params, size, name}));
    }
}

// What the operating system records of the firmware's root tables: adapter 0 is the PCI BIOS,
// adapter 1 the ACPI BIOS with the RSDT address at bytes 32-35 and the XSDT's at 36-39.
void AddAdapterKeys(platform::RegistryHive& registry, std::uint64_t rsdt, std::uint64_t xsdt)
{
    if (xsdt > kU32) {
        throw MachineError("acpi.registry: the adapter key holds 32-bit addresses");
    }
    const std::string adapters = kAdapterKey;
    registry.Create(adapters + "\\0").SetValue("Identifier", {platform::kRegistryString, RegistryStringData("PCI")});
    platform::RegistryNode& acpiBios = registry.Create(adapters + "\\1");
    acpiBios.SetValue("Identifier", {platform::kRegistryString, RegistryStringData("ACPI BIOS")});
    platform::RegistryValue configuration{platform::kRegistryFullResourceDescriptor, std::vector<std::uint8_t>(40)};
    platform::Put32(configuration.data, 32, static_cast<std::uint32_t>(rsdt));
    platform::Put32(configuration.data, 36, static_cast<std::uint32_t>(xsdt));
    acpiBios.SetValue("Configuration Data", std::move(configuration));
}

std::vector<std::uint8_t> RomImageOf(const nlohmann::json& entry, const std::string& where)
{
    if (entry.contains("vbios") && entry.contains("bytes")) {
        throw MachineError(where + ": vbios or bytes, not both");
    }
    std::vector<std::uint8_t> image;
    if (entry.contains("vbios")) {
        try {
            image = BuildVbiosImage(entry["vbios"]);
        } catch (const std::exception& error) {
            throw MachineError(where + ".vbios: " + error.what());
        }
    } else if (entry.contains("bytes")) {
        image = BytesAt(entry["bytes"], where + ".bytes");
    }
    if (entry.contains("size")) {
        image.resize(NumberAt(entry["size"], where + ".size", kMaxImageSize),
                     static_cast<std::uint8_t>(NumberOr(entry, "fill", where, 0xFF, 0xFF)));
    }
    return image;
}

std::vector<VfctImage> LoadVfctImages(const nlohmann::json& list, const std::string& where)
{
    std::vector<VfctImage> images;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Indexed(where, i);
        const nlohmann::json& entry = list[i];
        CheckObject(entry, field,
                    {"bus", "device", "function", "vendor_id", "device_id", "vbios", "bytes",
                     "size", "fill", "length"});
        VfctImage image;
        image.bus = static_cast<std::uint32_t>(NumberOr(entry, "bus", field, 0xFF, 0));
        image.device = static_cast<std::uint32_t>(NumberOr(entry, "device", field, 31, 0));
        image.function = static_cast<std::uint32_t>(NumberOr(entry, "function", field, 7, 0));
        image.vendorId = static_cast<std::uint16_t>(NumberOr(entry, "vendor_id", field, 0xFFFF, 0));
        image.deviceId = static_cast<std::uint16_t>(NumberOr(entry, "device_id", field, 0xFFFF, 0));
        image.image = RomImageOf(entry, field);
        if (entry.contains("length")) {
            image.declaredLength =
                static_cast<std::uint32_t>(NumberAt(entry["length"], field + ".length", kU32));
        }
        images.push_back(std::move(image));
    }
    return images;
}

void AddRomMethod(const nlohmann::json& entry, const std::string& where, Machine& machine)
{
    CheckObject(entry, where, {"path", "vbios", "bytes", "size", "fill", "fail_from", "empty_at", "chunk_length"});
    RomImageBehaviour behaviour;
    behaviour.image = RomImageOf(entry, where);
    if (entry.contains("fail_from")) {
        behaviour.failFrom = NumberAt(entry["fail_from"], where + ".fail_from", kU32);
    }
    const nlohmann::json& emptyAt = ArrayOr(entry, "empty_at", where);
    for (std::size_t i = 0; i < emptyAt.size(); ++i) {
        behaviour.emptyAt.insert(NumberAt(emptyAt[i], Indexed(where + ".empty_at", i), kU32));
    }
    if (entry.contains("chunk_length")) {
        behaviour.chunkLength = static_cast<std::uint32_t>(NumberAt(entry["chunk_length"], where + ".chunk_length",
                                                                    kMaxImageSize));
    }
    const std::string path = TextOr(entry, "path", where, kDefaultMethodPath);
    if (!platform::AcpiNamespace().AddMethod({path, {}})) {
        throw MachineError(where + ".path: not a path of four-character names such as " + kDefaultMethodPath);
    }
    auto method = std::make_shared<RomImageMethod>(path, std::move(behaviour), machine.GetTrace());
    machine.Acpi().AddMethod(
        {path, [method](const AcpiObjectList& arguments, AcpiBuffer* result) { return (*method)(arguments, result); }});
}

void LoadFailures(const nlohmann::json& section, SimAcpi& acpi)
{
    for (const auto& [entryPoint, status] : section.items()) {
        const std::string field = "acpi.fail." + entryPoint;
        if (std::find(std::begin(kStartupEntryPoints), std::end(kStartupEntryPoints), entryPoint) ==
            std::end(kStartupEntryPoints)) {
            throw MachineError(field + ": not a start-up entry point of the kit");
        }
        const auto code = static_cast<AcpiStatus>(NumberAt(status, field, kU32));
        if (code == kAcpiOk) {
            throw MachineError(field + ": a failure is not 0");
        }
        acpi.InjectStatus(entryPoint, code);
    }
}

// The root pointer in the BIOS area; one at its very end runs past 1 MB.
void AddRootPointer(const nlohmann::json& section, Machine& machine, std::uint32_t rsdt, std::uint64_t xsdt)
{
    const std::uint64_t address = NumberOr(section, "root_pointer", "acpi", kBiosAreaBase + kBiosAreaLength - 16,
                                           kDefaultRootPointer);
    if (address < kBiosAreaBase || address % 16 != 0) {
        throw MachineError("acpi.root_pointer: on a 16-byte boundary of 0xE0000-0xFFFFF");
    }
    const auto revision = static_cast<std::uint8_t>(NumberOr(section, "revision", "acpi", 0xFF, 2));
    std::vector<std::uint8_t> pointer = BuildRootPointer(revision, rsdt, xsdt);
    const std::uint64_t size = std::max(kBiosAreaLength, address + pointer.size() - kBiosAreaBase);
    AddMemory(machine, "acpi bios area", kBiosAreaBase, size, {{address, std::move(pointer)}});
}

}  // namespace

void LoadAcpiSection(const nlohmann::json& section, Machine& machine)
{
    const std::string where = "acpi";
    CheckObject(section, where,
                {"root_pointer", "revision", "rsdt", "xsdt", "tables", "facp", "mcfg", "vfct",
                 "registry", "qxnm", "fail"});
    TableLayout layout(NumberOr(section, "tables", where, kMaxTablesBase, kDefaultTables));
    std::vector<std::uint64_t> listed;
    if (BoolOr(section, "facp", where, true)) {
        listed.push_back(layout.Place(BuildFacp()));
    }
    const std::vector<McfgAllocation> allocations = LoadAllocations(ArrayOr(section, "mcfg", where), where + ".mcfg");
    if (!allocations.empty()) {
        listed.push_back(layout.Place(BuildMcfg(allocations)));
    }
    if (section.contains("vfct")) {
        listed.push_back(layout.Place(
            BuildVfct(LoadVfctImages(ArrayOr(section, "vfct", where), where + ".vfct"))));
    }
    std::uint64_t rsdt = 0;
    if (BoolOr(section, "rsdt", where, true)) {
        rsdt = layout.Place(BuildRootTable(false, listed));
        if (rsdt + layout.Placed().back().bytes.size() > kU32) {
            throw MachineError("acpi.tables: the RSDT and its tables lie below 4 GB");
        }
    }
    const std::uint64_t xsdt = BoolOr(section, "xsdt", where, true) ? layout.Place(BuildRootTable(true, listed)) : 0;
    AddMemory(machine, "acpi tables", layout.Base(), layout.Size(), layout.Placed());
    if (!section.contains("root_pointer") || !section["root_pointer"].is_null()) {
        AddRootPointer(section, machine, static_cast<std::uint32_t>(rsdt), xsdt);
    }
    if (BoolOr(section, "registry", where, false)) {
        AddAdapterKeys(machine.Registry(), rsdt, xsdt);
    }
    AddEcamWindows(machine, allocations);
    const nlohmann::json& methods = ArrayOr(section, "qxnm", where);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        AddRomMethod(methods[i], Indexed(where + ".qxnm", i), machine);
    }
    LoadFailures(ObjectOr(section, "fail", where), machine.Acpi());
}

}  // namespace pravik::sim
