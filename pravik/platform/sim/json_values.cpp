/*
 * Reads typed values out of parsed JSON and throws a MachineError naming the field when a value
 * does not fit. The functions ending in Or return a fallback for a missing key only; a key that is
 * present with the wrong type, null included, is an error. Integers all go through NumberAt(),
 * which also takes them as text. CheckObject() belongs before the lookups: it refuses misspelled
 * keys, which would otherwise silently leave the fallback in place.
 */
#include "pravik/platform/sim/json_values.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <set>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& reason)
{
    throw MachineError(where + ": " + reason);
}

// Takes decimal text or hexadecimal with a 0x prefix: "0x1F" gives 31, while "010" is decimal and
// gives 10. Signs and spaces are refused, since from_chars skips neither for an unsigned value.
std::uint64_t ParseNumberText(const std::string& text, const std::string& where)
{
    std::string_view digits = text;
    int base = 10;
    // A bare "0x" is too short for the prefix, so it is parsed as decimal, stops at the x and is
    // refused below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The end check refuses trailing text such as "12k", and the error check refuses values beyond
    // 64 bits instead of wrapping them.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        Fail(where, "not a number: \"" + text + "\"");
    }
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

std::uint64_t NumberAt(const nlohmann::json& value, const std::string& where, std::uint64_t maximum)
{
    std::uint64_t number = 0;
    // Must come before the is_number_integer() test, which is true for unsigned values as well;
    // the next branch thus sees signed values only.
    if (value.is_number_unsigned()) {
        number = value.get<std::uint64_t>();
    } else if (value.is_number_integer()) {
        if (value.get<std::int64_t>() < 0) {
            Fail(where, "negative number");
        }
        number = value.get<std::uint64_t>();
    } else if (value.is_string()) {
        number = ParseNumberText(value.get<std::string>(), where);
    } else if (value.is_number_float()) {
        // Even a whole value such as 1.0 is refused here, since the JSON library stores it as a
        // float.
        Fail(where, "expected an integer, not " + value.dump());
    } else {
        Fail(where, "expected a number");
    }
    if (number > maximum) {
        Fail(where, "value " + std::to_string(number) + " above " + std::to_string(maximum));
    }
    return number;
}

// The maximum applies to a value found in the object; the fallback is returned unchecked.
std::uint64_t NumberOr(const nlohmann::json& object, const char* key, const std::string& where,
                       std::uint64_t maximum, std::uint64_t fallback)
{
    const auto found = object.find(key);
    return found == object.end() ? fallback : NumberAt(*found, where + "." + key, maximum);
}

std::uint64_t PowerOfTwoOr(const nlohmann::json& object, const char* key, const std::string& where,
                           std::uint64_t maximum, std::uint64_t fallback)
{
    const std::uint64_t number = NumberOr(object, key, where, maximum, fallback);
    // The fallback is checked here too. Zero fails, as it has no bit set.
    if (!std::has_single_bit(number)) {
        Fail(where + "." + key, "value " + std::to_string(number) + " is no power of two");
    }
    return number;
}

// Pairs digits across white space, so "1A2B", "1a 2b" and "1 A2 B" all give 0x1A, 0x2B. Text
// without digits gives an empty vector.
std::vector<std::uint8_t> BytesAt(const nlohmann::json& value, const std::string& where)
{
    if (!value.is_string()) {
        Fail(where, "expected a string of hexadecimal bytes");
    }
    std::vector<std::uint8_t> bytes;
    // Holds the first digit of a pair, or -1 between pairs. For "1A" it becomes 1, then 1 * 16 +
    // 10 = 26 is stored and it returns to -1.
    int high = -1;
    for (const char c : value.get<std::string>()) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            Fail(where, std::string("not a hexadecimal digit: '") + c + "'");
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    // A first digit is still waiting for its partner.
    if (high >= 0) {
        Fail(where, "odd number of hexadecimal digits");
    }
    return bytes;
}

bool BoolOr(const nlohmann::json& object, const char* key, const std::string& where, bool fallback)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_boolean()) {
        Fail(where + "." + key, "expected true or false");
    }
    return found->get<bool>();
}

double RealOr(const nlohmann::json& object, const char* key, const std::string& where,
              double fallback)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    // Integers pass as well: 1 is read as 1.0.
    if (!found->is_number()) {
        Fail(where + "." + key, "expected a number");
    }
    return found->get<double>();
}

std::string TextOr(const nlohmann::json& object, const char* key, const std::string& where,
                   const std::string& fallback)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_string()) {
        Fail(where + "." + key, "expected a string");
    }
    return found->get<std::string>();
}

namespace {

// The type of the empty value is the type demanded of the member. The result refers into the
// object or to that empty value, so both must outlive its use.
const nlohmann::json& MemberOr(const nlohmann::json& object, const char* key, const std::string& where,
                               const nlohmann::json& empty, const char* expected)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return empty;
    }
    if (found->type() != empty.type()) {
        Fail(where + "." + key, expected);
    }
    return *found;
}

}  // namespace

const nlohmann::json& ArrayOr(const nlohmann::json& object, const char* key, const std::string& where)
{
    // Static, because callers may be handed a reference to it that has to stay valid after the
    // return.
    static const nlohmann::json empty = nlohmann::json::array();
    return MemberOr(object, key, where, empty, "expected an array");
}

const nlohmann::json& ObjectOr(const nlohmann::json& object, const char* key, const std::string& where)
{
    static const nlohmann::json empty = nlohmann::json::object();
    return MemberOr(object, key, where, empty, "expected an object");
}

// Keys are JSON strings, so NumberAt() parses them as text, and "0x10" and "16" name the same
// entry; the one visited later replaces the other. The key maximum must fit 32 bits, since keys
// are narrowed after the check.
std::map<std::uint32_t, std::uint32_t> NumberMap(const nlohmann::json& object,
                                                 const std::string& where, std::uint64_t keyMaximum)
{
    std::map<std::uint32_t, std::uint32_t> numbers;
    for (const auto& [key, value] : object.items()) {
        const std::string field = where + "." + key;
        numbers[static_cast<std::uint32_t>(NumberAt(key, field, keyMaximum))] =
            static_cast<std::uint32_t>(NumberAt(value, field, 0xFFFFFFFF));
    }
    return numbers;
}

const nlohmann::json& ObjectAt(const nlohmann::json& value, const std::string& where)
{
    if (!value.is_object()) {
        throw MachineError(where + ": expected an object");
    }
    return value;
}

// Checks names only. That a required key is present, and that values have the right type, is left
// to the caller.
void CheckObject(const nlohmann::json& value, const std::string& where, std::initializer_list<const char*> keys)
{
    ObjectAt(value, where);
    const std::set<std::string> allowed(keys.begin(), keys.end());
    for (const auto& item : value.items()) {
        if (allowed.count(item.key()) == 0) {
            RefuseUnknownField(item.key(), where);
        }
    }
}

void RefuseUnknownField(const std::string& key, const std::string& where)
{
    throw MachineError("unknown field \"" + key + "\" in " + where);
}

std::string Indexed(const std::string& where, std::size_t index)
{
    return where + "[" + std::to_string(index) + "]";
}

// A missing key and an empty array both mean no location; any other length than three is an error.
// The limits match PCI's 8-bit bus, 5-bit device and 3-bit function numbers, so [0, 31, 7] passes
// and [0, 32, 0] fails with the index of the bad element in the message.
std::optional<PciLocation> PciLocationOr(const nlohmann::json& object, const char* key,
                                         const std::string& where)
{
    const nlohmann::json& triple = ArrayOr(object, key, where);
    const std::string field = where + "." + key;
    if (triple.empty()) {
        return std::nullopt;
    }
    if (triple.size() != 3) {
        throw MachineError(field + ": a location is [bus, device, function]");
    }
    return PciLocation{0, static_cast<std::uint8_t>(NumberAt(triple[0], Indexed(field, 0), 0xFF)),
                       static_cast<std::uint8_t>(NumberAt(triple[1], Indexed(field, 1), 31)),
                       static_cast<std::uint8_t>(NumberAt(triple[2], Indexed(field, 2), 7))};
}

}  // namespace pravik::sim
