#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/registry_hive.h"

namespace pravik::sim {

// Fills the registry from the machine file's "registry" section: {"KEY\\PATH": {"Name": value}},
// a value being {"string": text}, {"multi_string": [texts]}, {"dword": n}, {"binary": bytes} or
// {"type": n, "bytes": bytes}. Throws MachineError naming the field at fault.
void LoadRegistrySection(const nlohmann::json& section, platform::RegistryHive& registry);

// The data of a string value: the text and its terminating zero.
std::vector<std::uint8_t> RegistryStringData(std::string_view text);

}  // namespace pravik::sim
