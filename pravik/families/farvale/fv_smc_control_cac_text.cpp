#include "pravik/families/farvale/fv_smc_control_cac_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fv_cac {

namespace {

constexpr std::string_view kKeyDelimiters = " =\t\r\n";
constexpr std::string_view kTableDelimiters = " \t,\r\n";
constexpr std::string_view kBitDelimiters = " =:@[]\t\r\n";
constexpr std::uint32_t kHighestBit = 31;

// The tokens of a text split at any of the delimiters, empty tokens dropped.
std::vector<std::string_view> Tokens(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string_view> tokens;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end - start));
        start = end == std::string_view::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return tokens;
}

// The lines of the text cut into pieces of at most kLongestLine characters.
std::vector<std::string_view> Pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        do {
            pieces.push_back(line.substr(0, kLongestLine));
            line.remove_prefix(std::min(line.size(), kLongestLine));
        } while (!line.empty());
    }
    return pieces;
}

bool IsComment(std::string_view token)
{
    return !token.empty() && token.front() == '#';
}

std::uint32_t DigitValue(char c)
{
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= '0' && lower <= '9') {
        return static_cast<std::uint32_t>(lower - '0');
    }
    return lower >= 'a' && lower <= 'z' ? static_cast<std::uint32_t>(lower - 'a' + 10) : 99;
}

// A decimal bit number 0 to 31.
bool BitNumber(std::string_view text, std::uint32_t* bit)
{
    constexpr std::size_t kLongest = 9;
    if (text.empty() || text.size() > kLongest ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    *bit = 0;
    for (const char c : text) {
        *bit = *bit * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return *bit <= kHighestBit;
}

void ApplyMasterValue(std::string_view key, std::string_view value, CacSettings* s)
{
    const char first = value.front();
    const auto is = [key](std::string_view name) { return key.starts_with(name); };
    if (is("CAC_HW_CONFIG_FILE")) {
        s->hwConfigFile = value;
    } else if (is("CAC_HW_MAPPING_FILE")) {
        s->hwMappingFile = value;
    } else if (is("CAC_FW_CONFIG_FILE")) {
        s->fwConfigFile = value;
    } else if (is("CAC_OVERRIDE_FILE")) {
        s->overrideFile = value;
    } else if (is("CAC_OVERRIDE_MAPPING_FILE")) {
        s->overrideMappingFile = value;
    } else if (is("CAC_TDP_CLAMPING")) {
        s->tdpClampOn = first == '1';
        s->tdpClampOff = first == '0';
    } else if (is("CAC_OPTION_GPIO_DEBUG")) {
        s->gpioDebug = first != '0';
    } else if (is("CAC_OPTION_COLLECTION_MODE")) {
        s->collectionMode =
            first >= '1' && first <= '3' ? static_cast<std::uint8_t>(first - '0') : 0;
    } else if (is("CAC_OPTION_OVERRIDE")) {
        s->overrideOn = first == '1';
        s->overrideClear = first == '0';
    } else if (is("CAC_OPTION_IGNORE_INVALID_ENTRIES")) {
        s->ignoreInvalidEntries = first != '0';
    }
}

// The first line from the start on that heads a block named key, or mapping.size().
std::size_t BlockHead(const std::vector<std::string>& mapping, std::string_view key)
{
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        const std::string& line = mapping[i];
        if (!line.empty() && std::isspace(static_cast<unsigned char>(line[0])) == 0 &&
            line[0] != '#' && FirstToken(line) == key) {
            return i;
        }
    }
    return mapping.size();
}

bool EndsBlock(const std::string& line)
{
    return line.empty() || std::isalpha(static_cast<unsigned char>(line[0])) != 0;
}

// The expression of a register line: the field [high:low] of the value or the whole value;
// false for bit numbers outside 0 <= low <= high <= 31. No expression for a line without a
// register name.
bool RegisterExpression(std::string_view line, std::uint32_t value,
                        std::vector<std::string>* expressions)
{
    const std::string_view name = FirstToken(line);
    if (name.empty() || IsComment(name)) {
        return true;
    }
    const std::vector<std::string_view> tokens = Tokens(line, kBitDelimiters);
    std::uint32_t field = value;
    if (tokens.size() >= 3 && !IsComment(tokens[1]) && !IsComment(tokens[2])) {
        std::uint32_t high = 0;
        std::uint32_t low = 0;
        if (!BitNumber(tokens[1], &high) || !BitNumber(tokens[2], &low) || low > high) {
            return false;
        }
        const std::uint64_t mask = (std::uint64_t{1} << (high + 1)) - (std::uint64_t{1} << low);
        field = static_cast<std::uint32_t>((value & mask) >> low);
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", field);
    expressions->push_back(std::string(name) + " = " + text);
    return true;
}

}  // namespace

std::string_view FirstToken(std::string_view line, std::string_view* rest)
{
    const std::size_t start = line.find_first_not_of(kKeyDelimiters);
    if (start == std::string_view::npos) {
        if (rest != nullptr) {
            *rest = {};
        }
        return {};
    }
    const std::size_t end = std::min(line.find_first_of(kKeyDelimiters, start), line.size());
    if (rest != nullptr) {
        *rest = line.substr(end);
    }
    return line.substr(start, end - start);
}

bool ParseNumber(std::string_view text, std::uint32_t* value)
{
    std::uint32_t base = 10;
    if (text.size() >= 3 && text[0] == '0') {
        const int prefix = std::tolower(static_cast<unsigned char>(text[1]));
        base = prefix == 'b' ? 2 : prefix == 'd' ? 10 : prefix == 'x' ? 16 : 0;
        if (base != 0) {
            text.remove_prefix(2);
        } else {
            base = 10;
        }
    }
    std::uint32_t number = 0;
    for (const char c : text) {
        if (c == '_') {
            continue;
        }
        const std::uint32_t digit = DigitValue(c);
        if (digit >= base) {
            *value = 0;
            return false;
        }
        number = number * base + digit;
    }
    *value = number;
    return true;
}

void ApplyMasterText(std::string_view text, CacSettings* settings)
{
    for (const std::string_view piece : Pieces(text)) {
        const std::vector<std::string_view> tokens = Tokens(piece, kKeyDelimiters);
        if (tokens.size() < 2 || IsComment(tokens[0]) || IsComment(tokens[1])) {
            continue;
        }
        ApplyMasterValue(tokens[0], tokens[1], settings);
    }
}

bool ReadFirmwareTable(std::string_view text, std::vector<TableEntry>* entries,
                       std::string* badToken)
{
    std::vector<TableEntry> read;
    for (const std::string_view piece : Pieces(text)) {
        bool skipping = false;
        for (const std::string_view token : Tokens(piece, kTableDelimiters)) {
            if (IsComment(token)) {
                break;
            }
            if (skipping) {
                read.push_back({0, true});
                continue;
            }
            if (token.starts_with("!SKIP")) {
                skipping = true;
                continue;
            }
            std::uint32_t value = 0;
            if (!ParseNumber(token, &value)) {
                *badToken = token;
                return false;
            }
            read.push_back({value, false});
        }
    }
    *entries = std::move(read);
    return true;
}

bool SplitLines(std::string_view text, std::vector<std::string>* lines)
{
    std::vector<std::string> read;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.size() > kLongestLine) {
            return false;
        }
        read.emplace_back(line);
    }
    *lines = std::move(read);
    return true;
}

LineKind SplitConfigLine(const std::vector<std::string>& mapping, std::string_view line,
                         std::vector<std::string>* expressions)
{
    const std::vector<std::string_view> tokens = Tokens(line, kKeyDelimiters);
    if (tokens.empty()) {
        return LineKind::kEmpty;
    }
    if (IsComment(tokens[0])) {
        return LineKind::kComment;
    }
    std::uint32_t value = 0;
    if (tokens.size() < 2 || !ParseNumber(tokens[1], &value)) {
        return LineKind::kBadLine;
    }
    std::vector<std::string> built;
    for (std::size_t i = BlockHead(mapping, tokens[0]) + 1;
         i < mapping.size() && !EndsBlock(mapping[i]); ++i) {
        if (!RegisterExpression(mapping[i], value, &built)) {
            return LineKind::kBadLine;
        }
    }
    if (built.empty()) {
        return LineKind::kBadLine;
    }
    expressions->insert(expressions->end(), built.begin(), built.end());
    return LineKind::kExpressions;
}

std::vector<std::string> MappedRegisters(const std::vector<std::string>& mapping)
{
    std::vector<std::string> registers;
    for (const std::string& line : mapping) {
        if (line.empty() || std::isspace(static_cast<unsigned char>(line[0])) == 0) {
            continue;
        }
        const std::string_view name = FirstToken(line);
        if (!name.empty() && !IsComment(name)) {
            registers.emplace_back(name);
        }
    }
    return registers;
}

}  // namespace fv_cac
