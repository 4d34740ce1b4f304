#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

// The parameters of a model as its parts take them, by key, each part its own: a key read is
// taken. Values are read as json_values.h reads them; errors name the field
// ("<where>.<key>"). The model refuses a key that nothing took once it is built.
class ModelParams {
public:
    // params is an object; where names it in errors ("pci[0].bars[0].params").
    ModelParams(const nlohmann::json& params, std::string where);

    const std::string& Where() const { return m_where; }
    std::string Field(const char* key) const;

    // The value under the key, null when it is absent.
    const nlohmann::json* Take(const char* key);
    std::uint64_t Number(const char* key, std::uint64_t maximum, std::uint64_t fallback);
    // A power of two from 1 to maximum.
    std::uint64_t PowerOfTwo(const char* key, std::uint64_t maximum, std::uint64_t fallback);
    bool Bool(const char* key, bool fallback);
    double Real(const char* key, double fallback);
    // The array or object under the key, empty when it is absent.
    const nlohmann::json& Array(const char* key);
    const nlohmann::json& Object(const char* key);
    // {number: 32-bit number} under the key, keys at most keyMaximum.
    std::map<std::uint32_t, std::uint32_t> Numbers(const char* key, std::uint64_t keyMaximum);
    // [bus, device, function] under the key; none when it is absent.
    std::optional<PciLocation> Location(const char* key);

    // Throws MachineError "unknown field "<key>" in <where>" for the first key nothing took.
    void RefuseUntaken() const;

private:
    const nlohmann::json& m_params;
    std::string m_where;
    std::set<std::string> m_taken;
};

}  // namespace pravik::sim
