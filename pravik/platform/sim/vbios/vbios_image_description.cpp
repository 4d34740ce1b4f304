#include "pravik/platform/sim/vbios/vbios_image_description.h"

#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/vbios/assembler_text.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"

namespace pravik::sim {

namespace {

// A data table's header: its u16 size and the format and content revisions.
constexpr std::uint16_t kTableHeaderBytes = 4;

std::uint32_t Number(const nlohmann::json& value, const std::string& name, unsigned bits)
{
    std::uint64_t number = 0;
    if (value.is_number_unsigned()) {
        number = value.get<std::uint64_t>();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (!IsAsmNumber(text)) {
            throw std::invalid_argument(name + ": not a number");
        }
        try {
            number = ParseAsmNumber(text, 0);
        } catch (const AssemblerError&) {
            throw std::invalid_argument(name + ": not a number");
        }
    } else if (value.is_number_float()) {
        throw std::invalid_argument(name + ": not an integer");
    } else {
        throw std::invalid_argument(name + ": not a number");
    }
    if (bits < 64 && number >> bits != 0) {
        throw std::invalid_argument(name + ": does not fit in " + std::to_string(bits) + " bits");
    }
    return static_cast<std::uint32_t>(number);
}

template <typename T>
T Member(const nlohmann::json& object, const char* name, T fallback)
{
    const auto found = object.find(name);
    return found == object.end() ? fallback
                                 : static_cast<T>(Number(*found, name, 8 * sizeof(T)));
}

std::string Text(const nlohmann::json& value, const std::string& name)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (!value.is_array()) {
        throw std::invalid_argument(name + ": not a text");
    }
    std::string text;
    for (const nlohmann::json& line : value) {
        if (!line.is_string()) {
            throw std::invalid_argument(name + ": not a line of text");
        }
        text += line.get<std::string>() + "\n";
    }
    return text;
}

// Throws unless the object's members are all among the keys; name says which object it is.
void CheckMembers(const nlohmann::json& object, const std::string& name,
                  std::initializer_list<const char*> keys)
{
    if (!object.is_object()) {
        throw std::invalid_argument(name + ": not an object");
    }
    const std::set<std::string> known(keys.begin(), keys.end());
    for (const auto& item : object.items()) {
        if (known.count(item.key()) == 0) {
            throw std::invalid_argument("unknown field \"" + item.key() + "\" in " + name);
        }
    }
}

// The object of tables under name, or null when the description has none: anything else there,
// null too, is refused rather than taken as no tables.
const nlohmann::json* TablesOf(const nlohmann::json& description, const char* name)
{
    const auto found = description.find(name);
    if (found == description.end()) {
        return nullptr;
    }
    if (!found->is_object()) {
        throw std::invalid_argument(std::string(name) + ": not an object");
    }
    return &*found;
}

std::uint8_t TableIndex(const std::string& key)
{
    return static_cast<std::uint8_t>(Number(nlohmann::json(key), "table " + key, 8));
}

void DescribeHeader(VbiosImageBuilder& builder, const nlohmann::json& description)
{
    builder.SetSizeBlocks(
        Member(description, "sizeBlocks", VbiosImageBuilder::kDefaultSizeBlocks));
    builder.SetPciIds(Member(description, "vendorId", VbiosImageBuilder::kDefaultVendorId),
                      Member(description, "deviceId", VbiosImageBuilder::kDefaultDeviceId));
    builder.SetBusDevFnCode(
        Member(description, "busDevFn", VbiosImageBuilder::kDefaultBusDevFnCode));
    if (const auto revision = description.find("romHeaderRevision"); revision != description.end()) {
        if (!revision->is_array() || revision->size() != 2) {
            throw std::invalid_argument("romHeaderRevision: [format, content]");
        }
        builder.SetRomHeaderRevision(static_cast<std::uint8_t>(Number((*revision)[0], "format", 8)),
                                     static_cast<std::uint8_t>(Number((*revision)[1], "content", 8)));
    }
    if (const auto signature = description.find("romHeaderSignature");
        signature != description.end()) {
        builder.SetRomHeaderSignature(Text(*signature, "romHeaderSignature"));
    }
    if (const auto isr = description.find("isr"); isr != description.end()) {
        if (!isr->is_array() || isr->size() != 2) {
            throw std::invalid_argument("isr: [first, second]");
        }
        builder.SetIsrRecord(Number((*isr)[0], "isr", 32), Number((*isr)[1], "isr", 32));
    }
}

void DescribeFirmwareAndStrings(VbiosImageBuilder& builder, const nlohmann::json& description)
{
    if (const auto info = description.find("firmwareInfo"); info != description.end()) {
        CheckMembers(
            *info, "firmwareInfo",
            {"formatRevision", "contentRevision", "defaultEngineClock", "defaultMemoryClock",
             "gpuPllOutput", "maxEnginePllOutput", "maxMemoryPllOutput", "minEnginePllOutput",
             "minMemoryPllOutput", "referenceClock", "bootUpVddc", "size"});
        VbiosFirmwareInfo firmware;
        firmware.formatRevision = Member(*info, "formatRevision", firmware.formatRevision);
        firmware.contentRevision = Member(*info, "contentRevision", firmware.contentRevision);
        firmware.defaultEngineClock = Member(*info, "defaultEngineClock", firmware.defaultEngineClock);
        firmware.defaultMemoryClock = Member(*info, "defaultMemoryClock", firmware.defaultMemoryClock);
        firmware.gpuPllOutput = Member(*info, "gpuPllOutput", firmware.gpuPllOutput);
        firmware.maxEnginePllOutput =
            Member(*info, "maxEnginePllOutput", firmware.maxEnginePllOutput);
        firmware.maxMemoryPllOutput =
            Member(*info, "maxMemoryPllOutput", firmware.maxMemoryPllOutput);
        firmware.minEnginePllOutput =
            Member(*info, "minEnginePllOutput", firmware.minEnginePllOutput);
        firmware.minMemoryPllOutput =
            Member(*info, "minMemoryPllOutput", firmware.minMemoryPllOutput);
        firmware.referenceClock = Member(*info, "referenceClock", firmware.referenceClock);
        firmware.bootUpVddc = Member(*info, "bootUpVddc", firmware.bootUpVddc);
        firmware.tableSize = Member(*info, "size", firmware.tableSize);
        if (firmware.tableSize < kTableHeaderBytes) {
            throw std::invalid_argument("firmwareInfo: size below the 4-byte table header");
        }
        builder.SetFirmwareInfo(firmware);
    }
    if (const auto clocks = description.find("clockTables"); clocks != description.end()) {
        CheckMembers(*clocks, "clockTables",
                     {"engineRequest", "engineReached", "memoryRequest", "memoryReached",
                      "memoryClockFormat", "memoryClockContent"});
        VbiosClockTables tables;
        tables.engineRequest = Member(*clocks, "engineRequest", tables.engineRequest);
        tables.engineReached = Member(*clocks, "engineReached", tables.engineReached);
        tables.memoryRequest = Member(*clocks, "memoryRequest", tables.memoryRequest);
        tables.memoryReached = Member(*clocks, "memoryReached", tables.memoryReached);
        tables.memoryClockFormat = Member(*clocks, "memoryClockFormat", tables.memoryClockFormat);
        tables.memoryClockContent =
            Member(*clocks, "memoryClockContent", tables.memoryClockContent);
        builder.SetClockTables(tables);
    }
    if (const auto voltage = description.find("setVoltageTable"); voltage != description.end()) {
        CheckMembers(*voltage, "setVoltageTable", {"levelRegister", "maxVddc", "voltageIdLevels"});
        VbiosSetVoltageTable table;
        table.levelRegister = Member(*voltage, "levelRegister", table.levelRegister);
        table.maxVddc = Member(*voltage, "maxVddc", table.maxVddc);
        if (const nlohmann::json* levels = TablesOf(*voltage, "voltageIdLevels")) {
            for (const auto& [id, level] : levels->items()) {
                table.voltageIdLevels[static_cast<std::uint16_t>(
                    Number(nlohmann::json(id), "voltage id", 16))] =
                    static_cast<std::uint16_t>(Number(level, "voltage id level", 16));
            }
        }
        builder.SetCommandTableSource(VbiosImageBuilder::kSetVoltageTable,
                                      SetVoltageTableSource(table));
    }
    if (const auto texts = description.find("strings"); texts != description.end()) {
        CheckMembers(*texts, "strings", {"partNumber", "asicType", "productName", "biosVersion"});
        VbiosStrings strings;
        for (auto [name, field] : {std::pair{"partNumber", &strings.partNumber},
                                   std::pair{"asicType", &strings.asicType},
                                   std::pair{"productName", &strings.productName},
                                   std::pair{"biosVersion", &strings.biosVersion}}) {
            if (const auto found = texts->find(name); found != texts->end()) {
                *field = Text(*found, name);
            }
        }
        builder.SetStrings(strings);
    }
}

void DescribeTables(VbiosImageBuilder& builder, const nlohmann::json& description)
{
    if (const nlohmann::json* tables = TablesOf(description, "commandTables")) {
        for (const auto& [key, source] : tables->items()) {
            builder.SetCommandTableSource(TableIndex(key), Text(source, "command table " + key));
        }
    }
    if (const auto programs = description.find("indirectIo"); programs != description.end()) {
        builder.SetIndirectIoSource(Text(*programs, "indirectIo"));
    }
    if (const nlohmann::json* tables = TablesOf(description, "dataTables")) {
        for (const auto& [key, bytes] : tables->items()) {
            if (!bytes.is_array()) {
                throw std::invalid_argument("data table " + key + ": not an array of bytes");
            }
            std::vector<std::uint8_t> table;
            for (const nlohmann::json& byte : bytes) {
                table.push_back(static_cast<std::uint8_t>(Number(byte, "data table " + key, 8)));
            }
            builder.SetDataTable(TableIndex(key), std::move(table));
        }
    }
}

}  // namespace

std::vector<std::uint8_t> BuildVbiosImage(const nlohmann::json& description)
{
    if (!description.is_object()) {
        throw std::invalid_argument("a video BIOS description is an object");
    }
    CheckMembers(description, "the description",
                 {"sizeBlocks", "vendorId", "deviceId", "busDevFn", "romHeaderRevision",
                  "romHeaderSignature", "isr", "firmwareInfo", "clockTables", "setVoltageTable",
                  "strings", "commandTables", "indirectIo", "dataTables"});
    VbiosImageBuilder builder;
    DescribeHeader(builder, description);
    DescribeFirmwareAndStrings(builder, description);
    DescribeTables(builder, description);
    return builder.Build();
}

}  // namespace pravik::sim
