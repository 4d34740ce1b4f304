// The golden file: features over capture items and what their expressions compare.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/capture/capture_text.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr std::uint32_t kMinHeaderTokens = 3;
// What may stand right after a registry name in a golden expression.
constexpr const char* kRegistryNameEnds = " \t;=!";

int DigitValue(char c)
{
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The number of the digits in the base; nothing when it exceeds 32 bits.
std::optional<std::uint32_t> Number(std::string_view digits, std::uint64_t base)
{
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * base + static_cast<std::uint64_t>(DigitValue(c));
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

// A reference value: the hexadecimal digits from "0x" on, or a token of decimal digits only.
std::optional<std::uint32_t> ReferenceValue(const std::string& token)
{
    const std::size_t hex = token.find("0x");
    if (hex != std::string::npos) {
        const std::string_view digits = std::string_view(token).substr(hex + 2);
        const auto end = std::find_if(digits.begin(), digits.end(),
                                      [](unsigned char c) { return std::isxdigit(c) == 0; });
        return Number(digits.substr(0, static_cast<std::size_t>(end - digits.begin())), 16);
    }
    const bool decimal =
        !token.empty() && std::all_of(token.begin(), token.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
    return decimal ? Number(token, 10) : std::nullopt;
}

// Where the comparison of an ENABLED expression starts looking: after the item's name for a
// GPU-information or registry item, after the first token for a register.
std::size_t ComparisonStart(const FeatureItemDef& item)
{
    return item.id == kRegisterItem ? 1 : 3;
}

}  // namespace

bool CRegCaptureControl::RegCaptureOpenGoldenFile(const std::string& fileName, std::string& error)
{
    CaptureTextReader reader;
    if (!reader.Open(fileName, nullptr)) {
        error = "Cannot open file : " + fileName;
        return false;
    }
    bool result = true;
    bool expectingHeader = true;
    CRegCaptureFeature* current = nullptr;
    std::string errorLines;
    const auto recordError = [&](const std::string& text) {
        errorLines += "Error at line : " + std::to_string(reader.LineNumber()) + ", " + text + "\n";
        error = errorLines;
        result = false;
    };
    std::string line;
    CaptureTextReader::Result next = CaptureTextReader::Result::kLine;
    while ((next = reader.Next(line)) == CaptureTextReader::Result::kLine) {
        TrimWhitespace(line);
        Debug() << "RegCaptureOpenGoldenFile() - line at : " << std::dec << reader.LineNumber()
                << ", expression : \"" << line << "\"" << std::endl;
        const std::vector<std::string> tokens = SplitCaptureLine(line);
        if (tokens.empty()) {
            expectingHeader = true;
            current = nullptr;
        } else if (tokens[0] == ";") {
            continue;
        } else if (expectingHeader) {
            current = AddFeature(line);
            expectingHeader = current == nullptr;
            if (current == nullptr) {
                Error() << "CRegCaptureControl::RegCaptureOpenGoldenFile - could not add new "
                           "feature entry based "
                           "on current string : "
                        << line << std::endl;
                recordError("\"" + line + "\"");
            }
        } else if (!AddExpression(current, line)) {
            Error() << "CRegCaptureControl::RegCaptureOpenGoldenFile - Feature expression "
                       "couldn't be added : "
                    << line << std::endl;
            recordError("\"" + line + "\"");
        }
    }
    if (next == CaptureTextReader::Result::kError) {
        recordError(reader.ErrorText());
    }
    m_goldenLoaded = result;
    m_zrgFileName = fileName;
    return result;
}

std::uint32_t CRegCaptureControl::ParseFeatureType(const std::string& text)
{
    if (text == "ENABLED") {
        return kFeatureEnabled;
    }
    if (text == "AVERAGE") {
        return kFeatureAverage;
    }
    return text == "VALUE" ? kFeatureValue : kFeatureUnknown;
}

std::string CRegCaptureControl::GetExpressionLeftSide(const std::string& text)
{
    std::size_t at = text.find("==");
    if (at == std::string::npos) {
        at = text.find("!=");
    }
    return text.substr(0, at);
}

CRegCaptureFeature* CRegCaptureControl::AddFeature(const std::string& header)
{
    auto error = Error();
    const std::vector<std::string> tokens = SplitQuotedFields(header, " \r\n");
    if (tokens.size() < kMinHeaderTokens) {
        error << "CRegCaptureControl::AddFeature() - not enough tokens detected = " << std::dec
              << tokens.size() << std::endl;
        return nullptr;
    }
    if (tokens[1] != ":") {
        error << "CRegCaptureControl::AddFeature() - unexpected token \"" << tokens[1]
              << "\" instead of \":\"" << std::endl;
        return nullptr;
    }
    const std::uint32_t type = ParseFeatureType(tokens[2]);
    if (type == kFeatureUnknown) {
        error << "CRegCaptureControl::AddFeature() - feature type not recognized : " << tokens[2]
              << std::endl;
        return nullptr;
    }
    m_features.push_back(std::make_unique<CRegCaptureFeature>(tokens[0], type, m_dpmLevelCount));
    return m_features.back().get();
}

bool CRegCaptureControl::AddExpression(CRegCaptureFeature* feature, const std::string& line)
{
    const std::vector<std::string> tokens = SplitGoldenExpression(line);
    if (tokens.empty() || feature == nullptr) {
        return false;
    }
    auto item = std::make_unique<FeatureItemDef>();
    if (tokens[0] == "GPUINFO" || tokens[0] == "REGISTRY") {
        if (!AddNamedItem(tokens, line, *item)) {
            return false;
        }
    } else if (!AddRegisterExpression(*item, line)) {
        Error() << "CRegCaptureControl::AddExpression - failed to add register expression : "
                << line << std::endl;
        return false;
    }
    Debug() << "Adding Item Def : id = " << std::dec << item->id << ", name = " << item->name
            << std::endl;
    m_goldenItems.push_back(std::move(item));
    FeatureItemDef* added = m_goldenItems.back().get();
    if (feature->Type() != kFeatureEnabled) {
        feature->AddExpression(FeatureExpression{added, kOperatorNone, 0, false});
        return true;
    }
    return AddComparison(feature, added, tokens, line);
}

bool CRegCaptureControl::AddNamedItem(const std::vector<std::string>& tokens,
                                      const std::string& line, FeatureItemDef& item)
{
    if (tokens.size() < 3 || tokens[1] != ":") {
        return false;
    }
    item.name = tokens[2];
    if (tokens[0] == "GPUINFO") {
        const std::optional<std::uint32_t> id = GPUInfoIdOf(item.name);
        item.id = id.value_or(0);
        return id.has_value();
    }
    item.id = kRegistryItem;
    if (IsNameCutShort(line, item.name, kRegistryNameEnds)) {
        Error() << "CRegCaptureControl::AddExpression() - registry name " << item.name
                << " is followed by a character that a name cannot hold" << std::endl;
        return false;
    }
    const std::optional<std::uint32_t> id = m_registryMap.IdOf(item.name);
    if (!id) {
        Error() << "cannot find registry entry for : " << item.name << std::endl;
        return false;
    }
    item.space = *id;
    Debug() << "Registry Name : " << item.name << ", ID = " << std::dec << *id << std::endl;
    return true;
}

bool CRegCaptureControl::AddComparison(CRegCaptureFeature* feature, FeatureItemDef* item,
                                       const std::vector<std::string>& tokens,
                                       const std::string& line)
{
    auto error = Error();
    for (std::size_t at = ComparisonStart(*item); at < tokens.size(); ++at) {
        std::uint32_t op = kOperatorNone;
        std::size_t valueAt = at + 1;
        if (tokens[at] == "!" && valueAt < tokens.size() && tokens[valueAt] == "=") {
            op = kOperatorNotEqual;
            ++valueAt;
        } else if (tokens[at] == "=") {
            op = kOperatorEqual;
            valueAt += valueAt < tokens.size() && tokens[valueAt] == "=" ? 1 : 0;
        } else {
            continue;
        }
        if (valueAt >= tokens.size()) {
            error << "CRegCaptureControl::AddExpression() - expression appears to be missing "
                     "reference value : "
                  << line << std::endl;
            return false;
        }
        const std::optional<std::uint32_t> value = ReferenceValue(tokens[valueAt]);
        if (!value) {
            error << "CRegCaptureControl::AddExpression() - value specified is neither hex nor "
                     "decimal : "
                  << tokens[valueAt] << std::endl;
            return false;
        }
        feature->AddExpression(FeatureExpression{item, op, *value, false});
        return true;
    }
    return false;
}

bool CRegCaptureControl::AddRegisterExpression(FeatureItemDef& item, const std::string& line)
{
    if (!PrepareEvaluator()) {
        Error() << "CRegCaptureControl::AddRegisterExpression - Fatal error : "
                   "m_pRegExpEval not available"
                << std::endl;
        return false;
    }
    const std::string left = GetExpressionLeftSide(line);
    std::uint32_t space = 0;
    std::uint32_t offset = 0;
    std::uint32_t fieldStart = 0;
    std::uint32_t fieldEnd = 0;
    if (!m_RegExpEval->access->RetrieveRegisterDetails(left, &space, &offset, &fieldStart,
                                                       &fieldEnd)) {
        Error() << "Failed to retrieve register details about \"" << left << "\"" << std::endl;
        return false;
    }
    item = FeatureItemDef{kRegisterItem, space, offset, fieldStart, fieldEnd, left, 0, false};
    Debug() << "CRegCaptureControl::AddRegisterExpression() - added new register entry, regspace = "
            << std::hex << space << ", offset = 0x" << offset << std::dec << std::endl;
    return true;
}
