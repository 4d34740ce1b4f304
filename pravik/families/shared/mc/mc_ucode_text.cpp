/*
 * Reads microcode tables out of source-like text: named sizes, each a decimal number on its line,
 * and brace-enclosed arrays of "0x" values. ParseMcUcodeText first reads the sizes, then passes
 * them as item counts to the array readers, which all search the same text through one Reader.
 * Failures become prefixed lines in the result's error list, but a line there does not by itself
 * mean failure, since the threshold and the configuration may be missing. The caller's set is
 * replaced only after everything has been read.
 */
#include "pravik/families/shared/mc/mc_ucode_text.h"

#include <cctype>
#include <optional>

namespace {

constexpr std::size_t kHexDigits = 8;
// Longer than any count a file of at most the reader's size can fill.
constexpr std::size_t kDecimalDigits = 9;

// The carriage return counts as blank, so Decimal accepts lines that end in "\r\n".
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Only for characters that IsHexDigit accepts: '7' gives 7, 'b' and 'B' give 11.
std::uint32_t HexDigitValue(char c)
{
    return static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) != 0
                                          ? c - '0'
                                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Keeps a view of the text and a pointer to the result, so both must outlive it; the prefix is
// copied.
class Reader {
public:
    Reader(std::string_view text, std::string_view errorPrefix, McUcodeTextResult* result)
        : m_text(text), m_errorPrefix(errorPrefix), m_result(result)
    {
    }

    void Error(const std::string& text) { m_result->errors.push_back(m_errorPrefix + text); }

    // Finds the first occurrence, even inside a longer word. Decimal refuses a token that runs on,
    // as it wants a blank right after it.
    std::optional<std::size_t> Find(std::string_view token, std::size_t from = 0) const
    {
        const std::size_t at = m_text.find(token, from);
        return at == std::string_view::npos ? std::nullopt : std::optional(at);
    }

    // The decimal number after the token, alone on the rest of its line. Nothing with an
    // error line when it is no such number.
    std::optional<std::uint32_t> Decimal(std::size_t token, std::string_view name)
    {
        std::size_t at = token + name.size();
        if (at >= m_text.size() || !IsBlank(m_text[at])) {
            Error(std::string(name) + " is not followed by a number.");
            return std::nullopt;
        }
        while (at < m_text.size() && IsBlank(m_text[at])) {
            ++at;
        }
        std::uint32_t value = 0;
        std::size_t digits = 0;
        // The value may wrap on a long run of digits, but the digit count refuses such a run
        // afterwards. Nine digits reach at most 999999999, which fits 32 bits. In "0x10" the loop
        // stops at the 'x', and the number is refused as not alone on its line.
        for (; at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])) != 0;
             ++at, ++digits) {
            value = value * 10 + static_cast<std::uint32_t>(m_text[at] - '0');
        }
        while (at < m_text.size() && IsBlank(m_text[at])) {
            ++at;
        }
        if (digits == 0 || digits > kDecimalDigits || (at < m_text.size() && m_text[at] != '\n')) {
            Error(std::string(name) + " is not followed by a number alone on its line.");
            return std::nullopt;
        }
        return value;
    }

    // count items of width values from the array after the token, within its braces.
    std::optional<std::vector<std::uint32_t>> Array(std::size_t token, std::string_view name,
                                                    std::size_t count)
    {
        // The array runs from the first opening brace after the token to the first closing one, so
        // nested braces would end it early.
        const std::optional<std::size_t> open = Find("{", token);
        const std::optional<std::size_t> close = open ? Find("}", *open) : std::nullopt;
        if (!close) {
            Error(std::string(name) + " has no braces.");
            return std::nullopt;
        }
        const std::string_view inside = m_text.substr(*open + 1, *close - *open - 1);
        std::vector<std::uint32_t> values;
        std::size_t at = 0;
        // Grows item by item and reserves nothing from count, which comes from the text. Items
        // beyond count are ignored; too few are an error. A count of 0 still needs the braces and
        // gives an empty list.
        while (values.size() < count) {
            if (!values.empty()) {
                at = inside.find(',', at);
                if (at == std::string_view::npos) {
                    break;
                }
            }
            at = inside.find("0x", at);
            if (at == std::string_view::npos) {
                break;
            }
            at += 2;
            std::size_t digits = 0;
            std::uint32_t value = 0;
            for (; at < inside.size() && IsHexDigit(inside[at]); ++at, ++digits) {
                value = (value << 4) | HexDigitValue(inside[at]);
            }
            // Digits past the eighth have shifted the upper ones out of value, so the item is
            // refused here. Its number in the message counts from 0.
            if (digits == 0 || digits > kHexDigits) {
                Error(std::string(name) + " item " + std::to_string(values.size()) +
                      " is no value of 32 bits.");
                return std::nullopt;
            }
            values.push_back(value);
        }
        if (values.size() < count) {
            Error(std::string(name) + " holds " + std::to_string(values.size()) + " of " +
                  std::to_string(count) + " items.");
            return std::nullopt;
        }
        return values;
    }

private:
    std::string_view m_text;
    std::string m_errorPrefix;
    McUcodeTextResult* m_result;
};

// The size the token declares: nothing when the token is missing (with the missing line) or
// its number does not read (refused).
struct Size {
    bool found = false;
    std::optional<std::uint32_t> value;
};

// Three outcomes: token missing, found with a bad number, found with a value. The caller needs the
// first two apart, because an optional size may be missing but not malformed.
Size ReadSize(Reader& reader, std::string_view token, const char* missing)
{
    const std::optional<std::size_t> at = reader.Find(token);
    if (!at) {
        reader.Error(missing);
        return {};
    }
    return {true, reader.Decimal(*at, token)};
}

bool ReadPairs(Reader& reader, std::uint32_t count, McUcodeSet* set)
{
    const std::optional<std::size_t> at = reader.Find("aMC_REG_IODEBUG");
    if (!at) {
        reader.Error("unable to parse io_debug_array.");
        return false;
    }
    const auto values = reader.Array(*at, "aMC_REG_IODEBUG", 2 * std::size_t{count});
    if (!values) {
        return false;
    }
    // Array returned exactly twice count values, so i + 1 stays in range: four values a, b, c, d
    // become {a, b} and {c, d}.
    for (std::size_t i = 0; i < values->size(); i += 2) {
        set->ioDebugPairs.push_back({(*values)[i], (*values)[i + 1]});
    }
    return true;
}

bool ReadWords(Reader& reader, std::uint32_t count, McUcodeSet* set)
{
    const std::optional<std::size_t> at = reader.Find("aMC_ME_UCODE");
    if (!at) {
        reader.Error("unable to parse ucode_array.");
        return false;
    }
    // Not const, so that the words can be moved into the set instead of copied.
    auto values = reader.Array(*at, "aMC_ME_UCODE", count);
    if (!values) {
        return false;
    }
    set->words = std::move(*values);
    return true;
}

// A missing configuration array leaves the set without entries.
bool ReadConfigEntries(Reader& reader, std::uint32_t count, McUcodeSet* set)
{
    const std::optional<std::size_t> at = reader.Find("aMC_CONFIG_ARRAY");
    if (!at) {
        reader.Error("unable to parse cfg_array.");
        return true;
    }
    // A missing MC_CONFIG_SIZE arrives here as count 0: the array then only needs its braces and
    // adds no entries.
    const auto values = reader.Array(*at, "aMC_CONFIG_ARRAY", 4 * std::size_t{count});
    if (!values) {
        return false;
    }
    for (std::size_t i = 0; i < values->size(); i += 4) {
        set->configEntries.push_back(
            {(*values)[i], (*values)[i + 1], (*values)[i + 2], (*values)[i + 3]});
    }
    return true;
}

}  // namespace

McUcodeTextResult ParseMcUcodeText(std::string_view text, std::string_view errorPrefix,
                                   McUcodeSet* set)
{
    McUcodeTextResult result;
    Reader reader(text, errorPrefix, &result);
    // Filled in place of *set, so a failure halfway leaves the caller's set untouched.
    McUcodeSet read;
    // Only the presence of this token counts; no number is read after it.
    if (!reader.Find("MC_ME_VERSION")) {
        reader.Error("MC_ME_VERSION not found.");
        return result;
    }
    // The four sizes are read before any of them is judged, so one call reports every bad size.
    const Size threshold = ReadSize(reader, "DPM_THRESHOLD", "DPM_THRESHOLD not found.");
    const Size configs = ReadSize(reader, "MC_CONFIG_SIZE", "unable to parse cfg_array.");
    const Size pairs = ReadSize(reader, "MC_REG_IODEBUG_SIZE", "unable to parse io_debug_array.");
    const Size words = ReadSize(reader, "MC_ME_UCODE_SIZE", "unable to parse ucode_array.");
    const auto refused = [](const Size& size) { return size.found && !size.value; };
    // The threshold and the configuration size may be missing and then count as 0, but not
    // malformed. The pair and word counts must be there with a value.
    if (refused(threshold) || refused(configs) || !pairs.value || !words.value) {
        return result;
    }
    // A count of zero ends the parse without ok and adds no error line of its own.
    if (*pairs.value == 0 || *words.value == 0) {
        return result;
    }
    read.threshold = threshold.value.value_or(0);
    if (!ReadPairs(reader, *pairs.value, &read) || !ReadWords(reader, *words.value, &read) ||
        !ReadConfigEntries(reader, configs.value.value_or(0), &read)) {
        return result;
    }
    *set = std::move(read);
    result.ok = true;
    return result;
}
