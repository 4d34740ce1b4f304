#include "pravik/platform/sim/registry_section.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

platform::RegistryValue MultiStringValue(const nlohmann::json& texts, const std::string& where)
{
    if (!texts.is_array()) {
        throw MachineError(where + ": expected an array of strings");
    }
    platform::RegistryValue value{platform::kRegistryMultiString, {}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].is_string()) {
            throw MachineError(Indexed(where, i) + ": expected a string");
        }
        const std::vector<std::uint8_t> text = RegistryStringData(texts[i].get<std::string>());
        value.data.insert(value.data.end(), text.begin(), text.end());
    }
    value.data.push_back(0);
    return value;
}

platform::RegistryValue ValueAt(const nlohmann::json& entry, const std::string& where)
{
    CheckObject(entry, where, {"string", "multi_string", "dword", "binary", "type", "bytes"});
    if (entry.size() == 2 && entry.contains("type") && entry.contains("bytes")) {
        return {static_cast<std::uint32_t>(NumberAt(entry["type"], where + ".type", 0xFFFFFFFF)),
                BytesAt(entry["bytes"], where + ".bytes")};
    }
    if (entry.size() != 1 || entry.contains("type") || entry.contains("bytes")) {
        throw MachineError(where + ": one of string, multi_string, dword, binary, or type with bytes");
    }
    if (entry.contains("string")) {
        return {platform::kRegistryString, RegistryStringData(TextOr(entry, "string", where, ""))};
    }
    if (entry.contains("multi_string")) {
        return MultiStringValue(entry["multi_string"], where + ".multi_string");
    }
    if (entry.contains("dword")) {
        platform::RegistryValue value{platform::kRegistryDword, std::vector<std::uint8_t>(4)};
        platform::Put32(value.data, 0, static_cast<std::uint32_t>(NumberAt(entry["dword"], where + ".dword", 0xFFFFFFFF)));
        return value;
    }
    return {platform::kRegistryBinary, BytesAt(entry["binary"], where + ".binary")};
}

}  // namespace

std::vector<std::uint8_t> RegistryStringData(std::string_view text)
{
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

void LoadRegistrySection(const nlohmann::json& section, platform::RegistryHive& registry)
{
    if (!section.is_object()) {
        throw MachineError("registry: expected an object");
    }
    for (const auto& [path, values] : section.items()) {
        const std::string where = "registry." + path;
        if (!values.is_object()) {
            throw MachineError(where + ": expected an object of values");
        }
        platform::RegistryNode& key = registry.Create(path);
        for (const auto& [name, entry] : values.items()) {
            key.SetValue(name, ValueAt(entry, where + "." + name));
        }
    }
}

}  // namespace pravik::sim
