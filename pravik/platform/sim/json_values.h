#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/pci_bus.h"

// Values of machine descriptions: numbers are JSON integers or strings ("0x1F", "31"); byte
// strings are hexadecimal digit pairs with optional white space. Errors name the field.
namespace pravik::sim {

std::uint64_t NumberAt(const nlohmann::json& value, const std::string& where, std::uint64_t maximum);
std::uint64_t NumberOr(const nlohmann::json& object, const char* key, const std::string& where,
                       std::uint64_t maximum, std::uint64_t fallback);
// A power of two from 1 to maximum.
std::uint64_t PowerOfTwoOr(const nlohmann::json& object, const char* key, const std::string& where,
                           std::uint64_t maximum, std::uint64_t fallback);
std::vector<std::uint8_t> BytesAt(const nlohmann::json& value, const std::string& where);
bool BoolOr(const nlohmann::json& object, const char* key, const std::string& where, bool fallback);
// A physical quantity (a JSON number, integer or not).
double RealOr(const nlohmann::json& object, const char* key, const std::string& where,
              double fallback);
std::string TextOr(const nlohmann::json& object, const char* key, const std::string& where,
                   const std::string& fallback);
// The array (or absent: empty) under key.
const nlohmann::json& ArrayOr(const nlohmann::json& object, const char* key, const std::string& where);
// The object (or absent: empty) under key.
const nlohmann::json& ObjectOr(const nlohmann::json& object, const char* key, const std::string& where);
// The numbers of an object {key: value}, keys at most keyMaximum, values 32-bit.
std::map<std::uint32_t, std::uint32_t> NumberMap(const nlohmann::json& object,
                                                 const std::string& where,
                                                 std::uint64_t keyMaximum);
// The value, when it is an object; a MachineError naming where otherwise.
const nlohmann::json& ObjectAt(const nlohmann::json& value, const std::string& where);
// Throws unless the value is an object whose fields are all among the keys.
void CheckObject(const nlohmann::json& value, const std::string& where, std::initializer_list<const char*> keys);
// Throws MachineError "unknown field "<key>" in <where>".
[[noreturn]] void RefuseUnknownField(const std::string& key, const std::string& where);
// "where[index]".
std::string Indexed(const std::string& where, std::size_t index);
// A PCI location given as [bus, device, function] under key; none when the key is absent.
std::optional<PciLocation> PciLocationOr(const nlohmann::json& object, const char* key,
                                         const std::string& where);

}  // namespace pravik::sim
