#include "pravik/platform/sim/machine_loader.h"

#include <bit>
#include <set>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/acpi/acpi_section.h"
#include "pravik/platform/sim/display/display_section.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/low_level/low_level_section.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/pci_config_model.h"
#include "pravik/platform/sim/registry_section.h"
#include "pravik/platform/sim/system_section.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU8 = 0xFF;
constexpr std::uint64_t kU16 = 0xFFFF;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kU64 = ~std::uint64_t{0};

std::unique_ptr<Model> MakeModel(Machine& machine, const nlohmann::json& entry,
                                 const std::string& where, std::uint64_t size)
{
    const std::string name = TextOr(entry, "model", where, "register_file");
    std::unique_ptr<Model> model = ModelRegistry::Instance().Create(
        name, ModelSetup{machine, ObjectOr(entry, "params", where), size, where});
    model->Start();
    return model;
}

}  // namespace

void MachineLoader::Load(const nlohmann::json& description)
{
    CheckObject(
        description, "machine",
        {"name", "access_ns", "processors", "memory", "ports", "pci", "tools_driver", "mutexes",
         "registry", "acpi", "system", "os", "low_level_driver", "display_driver"});
    m_machine.Clock().SetAccessNanoseconds(NumberOr(description, "access_ns", "machine", kU32,
                                                    VirtualClock::kDefaultAccessNanoseconds));
    LoadProcessors(ObjectOr(description, "processors", "machine"));
    LoadRegions(ArrayOr(description, "memory", "machine"), "memory", m_machine.Memory(), kU64);
    LoadRegions(ArrayOr(description, "ports", "machine"), "ports", m_machine.Ports(), kU16);
    const nlohmann::json& functions = ArrayOr(description, "pci", "machine");
    for (std::size_t i = 0; i < functions.size(); ++i) {
        LoadPciFunction(functions[i], Indexed("pci", i));
    }
    LoadToolsDriver(ObjectOr(description, "tools_driver", "machine"));
    LoadMutexes(ObjectOr(description, "mutexes", "machine"));
    LoadRegistrySection(ObjectOr(description, "registry", "machine"), m_machine.Registry());
    if (description.contains("acpi")) {
        LoadAcpiSection(description["acpi"], m_machine);
    }
    m_machine.System() = LoadSystemSection(ObjectOr(description, "system", "machine"));
    LoadOsSection(ObjectOr(description, "os", "machine"), m_machine);
    LoadLowLevelDriverSection(ObjectOr(description, "low_level_driver", "machine"), m_machine);
    if (description.contains("display_driver")) {
        LoadDisplayDriverSection(description["display_driver"], m_machine.DisplayDriver());
    }
}

void MachineLoader::LoadProcessors(const nlohmann::json& section)
{
    const std::string where = "processors";
    CheckObject(
        section, where,
        {"count", "vendor", "cpuid_supported", "process_affinity", "apic_ids", "cpuid", "msrs"});
    const auto count = NumberOr(section, "count", where, Processors::kMaxCount, 1);
    if (count == 0) {
        throw MachineError(where + ".count: at least one processor");
    }
    Processors processors(static_cast<std::uint32_t>(count));
    const std::string vendor = TextOr(section, "vendor", where, "AuthenticAMD");
    if (vendor.size() > 12) {
        throw MachineError(where + ".vendor: at most 12 characters");
    }
    processors.SetVendor(vendor);
    processors.SetCpuidSupported(BoolOr(section, "cpuid_supported", where, true));
    if (section.contains("process_affinity") &&
        !processors.SetProcessAffinity(
            NumberAt(section["process_affinity"], where + ".process_affinity", kU64))) {
        throw MachineError(where + ".process_affinity: not a non-empty set of the processors");
    }
    const nlohmann::json& apicIds = ArrayOr(section, "apic_ids", where);
    if (apicIds.size() > count) {
        throw MachineError(where + ".apic_ids: more entries than processors");
    }
    for (std::size_t i = 0; i < apicIds.size(); ++i) {
        processors.SetApicId(
            static_cast<std::uint32_t>(i),
            static_cast<std::uint8_t>(NumberAt(apicIds[i], Indexed(where + ".apic_ids", i), kU8)));
    }
    for (const auto& [key, value] : ObjectOr(section, "cpuid", where).items()) {
        const std::string field = where + ".cpuid." + key;
        if (!value.is_array() || value.size() != 4) {
            throw MachineError(field + ": expected [eax, ebx, ecx, edx]");
        }
        processors.SetLeaf(static_cast<std::uint32_t>(NumberAt(key, field, kU32)),
                           {static_cast<std::uint32_t>(NumberAt(value[0], field, kU32)),
                            static_cast<std::uint32_t>(NumberAt(value[1], field, kU32)),
                            static_cast<std::uint32_t>(NumberAt(value[2], field, kU32)),
                            static_cast<std::uint32_t>(NumberAt(value[3], field, kU32))});
    }
    for (const auto& [key, value] : ObjectOr(section, "msrs", where).items()) {
        const std::string field = where + ".msrs." + key;
        processors.SetMsr(static_cast<std::uint32_t>(NumberAt(key, field, kU32)),
                          NumberAt(value, field, kU64));
    }
    m_machine.Cpus() = processors;
}

void MachineLoader::LoadRegions(const nlohmann::json& list, const char* key, AddressSpace& space,
                                std::uint64_t limit)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = Indexed(key, i);
        const nlohmann::json& entry = list[i];
        CheckObject(entry, where, {"name", "base", "size", "model", "params"});
        if (!entry.contains("base") || !entry.contains("size")) {
            throw MachineError(where + ": needs base and size");
        }
        const std::uint64_t base = NumberAt(entry["base"], where + ".base", limit);
        const std::uint64_t size =
            NumberAt(entry["size"], where + ".size", limit == kU64 ? kU64 : limit + 1);
        space.Add(TextOr(entry, "name", where, where), base, size,
                  MakeModel(m_machine, entry, where, size));
    }
}

void MachineLoader::LoadPciFunction(const nlohmann::json& entry, const std::string& where)
{
    CheckObject(entry, where,
                {"segment", "bus", "device", "function", "vendor_id", "device_id", "revision_id",
                 "class_code", "header_type", "subsystem_vendor_id", "subsystem_id", "config",
                 "config_bytes", "config_dwords", "config_read_only", "bars", "model", "params"});
    const PciLocation location{static_cast<std::uint8_t>(NumberOr(entry, "segment", where, kU8, 0)),
                               static_cast<std::uint8_t>(NumberOr(entry, "bus", where, kU8, 0)),
                               static_cast<std::uint8_t>(NumberOr(entry, "device", where, 31, 0)),
                               static_cast<std::uint8_t>(NumberOr(entry, "function", where, 7, 0))};
    PciFunction& function = m_machine.Pci().Add(location);
    if (entry.contains("config")) {
        const std::vector<std::uint8_t> bytes = BytesAt(entry["config"], where + ".config");
        if (bytes.size() > PciFunction::kConfigSize) {
            throw MachineError(where + ".config: more than 4096 bytes");
        }
        function.Load(0, bytes);
    }
    struct Field {
        const char* key;
        std::uint16_t reg;
        unsigned width;
    };
    for (const Field& field :
         {Field{"vendor_id", 0x00, 2}, Field{"device_id", 0x02, 2}, Field{"revision_id", 0x08, 1},
          Field{"class_code", 0x09, 3}, Field{"header_type", 0x0E, 1},
          Field{"subsystem_vendor_id", 0x2C, 2}, Field{"subsystem_id", 0x2E, 2}}) {
        if (entry.contains(field.key)) {
            const std::uint64_t maximum = (std::uint64_t{1} << (8 * field.width)) - 1;
            function.Write(field.reg, field.width,
                           static_cast<std::uint32_t>(
                               NumberAt(entry[field.key], where + "." + field.key, maximum)));
        }
    }
    const unsigned headerType = function.Read(0x0E, 1) & 0x7F;
    const unsigned slots = headerType == 0 ? 6 : headerType == 1 ? 2 : 0;
    LoadBars(entry, where, location.Text(), slots, function);
    for (const auto& [key, value] : ObjectOr(entry, "config_bytes", where).items()) {
        const std::string field = where + ".config_bytes." + key;
        const std::uint64_t reg = NumberAt(key, field, PciFunction::kConfigSize);
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > PciFunction::kConfigSize - reg) {
            throw MachineError(field + ": bytes run past the configuration space");
        }
        function.Load(static_cast<std::uint16_t>(reg), bytes);
    }
    for (const auto& [key, value] : ObjectOr(entry, "config_dwords", where).items()) {
        const std::string field = where + ".config_dwords." + key;
        const std::uint64_t reg = NumberAt(key, field, PciFunction::kConfigSize - 4);
        function.Write(static_cast<std::uint16_t>(reg), 4,
                       static_cast<std::uint32_t>(NumberAt(value, field, kU32)));
    }
    const nlohmann::json& readOnly = ArrayOr(entry, "config_read_only", where);
    for (std::size_t i = 0; i < readOnly.size(); ++i) {
        const std::string field = Indexed(where + ".config_read_only", i);
        const std::uint64_t reg = NumberAt(readOnly[i], field, PciFunction::kConfigSize - 4);
        if (reg % 4 != 0) {
            throw MachineError(field + ": not the offset of a dword");
        }
        function.MakeReadOnly(static_cast<std::uint16_t>(reg));
    }
    AttachFunctionModel(entry, where, location);
}

void MachineLoader::AttachFunctionModel(const nlohmann::json& entry, const std::string& where,
                                        const PciLocation& location)
{
    if (!entry.contains("model")) {
        if (entry.contains("params")) {
            throw MachineError(where + ".params: parameters without a model");
        }
        return;
    }
    AttachPciConfigModel(TextOr(entry, "model", where, ""),
                         {m_machine, ObjectOr(entry, "params", where), location, where});
}

void MachineLoader::LoadBars(const nlohmann::json& entry, const std::string& where,
                             const std::string& location, unsigned slots, PciFunction& function)
{
    const nlohmann::json& bars = ArrayOr(entry, "bars", where);
    std::set<std::uint64_t> used;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string field = Indexed(where + ".bars", i);
        const nlohmann::json& bar = bars[i];
        CheckObject(bar, field,
                    {"index", "kind", "address", "size", "prefetchable", "model", "params"});
        const std::string kind = TextOr(bar, "kind", field, "mem32");
        const bool io = kind == "io";
        const bool wide = kind == "mem64";
        if (!io && !wide && kind != "mem32") {
            throw MachineError(field + ".kind: one of \"mem32\", \"mem64\", \"io\"");
        }
        const std::uint64_t index = NumberOr(bar, "index", field, 5, 0);
        if (index + (wide ? 1 : 0) >= slots || used.count(index) != 0 ||
            (wide && used.count(index + 1) != 0)) {
            throw MachineError(field + ".index: no free base-address register " +
                               std::to_string(index));
        }
        if (!bar.contains("address") || !bar.contains("size")) {
            throw MachineError(field + ": needs address and size");
        }
        const std::uint64_t limit = io ? kU16 : wide ? kU64 : kU32;
        const std::uint64_t address = NumberAt(bar["address"], field + ".address", limit);
        const std::uint64_t size = NumberAt(bar["size"], field + ".size", limit);
        if (!std::has_single_bit(size) || size < (io ? 4u : 16u) || address % size != 0) {
            throw MachineError(
                field +
                ": the size is a power of two (at least 16, 4 for I/O) and aligns the address");
        }
        const std::uint64_t flags =
            io ? 0x1 : (wide ? 0x4 : 0x0) | (BoolOr(bar, "prefetchable", field, false) ? 0x8 : 0x0);
        const auto reg = static_cast<std::uint16_t>(0x10 + 4 * index);
        function.Write(reg, 4, static_cast<std::uint32_t>(address | flags));
        used.insert(index);
        if (wide) {
            function.Write(static_cast<std::uint16_t>(reg + 4), 4,
                           static_cast<std::uint32_t>(address >> 32));
            used.insert(index + 1);
        }
        const std::string name = "pci " + location + " bar " + std::to_string(index);
        (io ? m_machine.Ports() : m_machine.Memory())
            .Add(name, address, size, MakeModel(m_machine, bar, field, size));
    }
}

void MachineLoader::LoadToolsDriver(const nlohmann::json& section)
{
    const std::string where = "tools_driver";
    CheckObject(section, where, {"present", "open_error", "faults"});
    SimToolsDriver& driver = m_machine.ToolsDriver();
    driver.SetPresent(BoolOr(section, "present", where, true));
    driver.SetOpenError(
        static_cast<std::uint32_t>(NumberOr(section, "open_error", where, kU32, 0)));
    const nlohmann::json& faults = ArrayOr(section, "faults", where);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const std::string field = Indexed(where + ".faults", i);
        const nlohmann::json& entry = faults[i];
        CheckObject(entry, field,
                    {"code", "skip", "count", "ioctl_error", "status", "chunk_length"});
        ToolsFault fault;
        fault.code = static_cast<std::uint32_t>(NumberOr(entry, "code", field, kU32, 0));
        fault.skip = static_cast<std::uint32_t>(NumberOr(entry, "skip", field, kU32, 0));
        fault.count = static_cast<std::uint32_t>(NumberOr(entry, "count", field, kU32, 0));
        const int kinds = (entry.contains("ioctl_error") ? 1 : 0) +
                          (entry.contains("status") ? 1 : 0) +
                          (entry.contains("chunk_length") ? 1 : 0);
        if (kinds != 1) {
            throw MachineError(field + ": exactly one of ioctl_error, status, chunk_length");
        }
        if (entry.contains("ioctl_error")) {
            fault.kind = ToolsFault::Kind::FailCall;
            fault.value = static_cast<std::uint32_t>(
                NumberAt(entry["ioctl_error"], field + ".ioctl_error", kU32));
            if (fault.value == 0) {
                throw MachineError(field + ".ioctl_error: an error is not 0");
            }
        } else if (entry.contains("status")) {
            fault.kind = ToolsFault::Kind::DriverStatus;
            fault.value =
                static_cast<std::uint32_t>(NumberAt(entry["status"], field + ".status", kU16));
        } else {
            fault.kind = ToolsFault::Kind::ChunkLength;
            fault.value = static_cast<std::uint32_t>(
                NumberAt(entry["chunk_length"], field + ".chunk_length", kU16));
        }
        driver.Faults().Add(fault);
    }
}

void MachineLoader::LoadMutexes(const nlohmann::json& section)
{
    CheckObject(section, "mutexes", {"refuse"});
    for (const auto& [name, error] : ObjectOr(section, "refuse", "mutexes").items()) {
        const std::string field = "mutexes.refuse." + name;
        const auto code = static_cast<std::uint32_t>(NumberAt(error, field, kU32));
        if (code == 0) {
            throw MachineError(field + ": an error is not 0");
        }
        m_machine.MutexRefusals()[name] = code;
    }
}

}  // namespace pravik::sim
