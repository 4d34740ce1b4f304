#include "pravik/device/controls/gnb_dpm_file.h"

#include <charconv>
#include <exception>
#include <optional>
#include <ostream>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/platform/files.h"

namespace pravik::gnbdpm {

namespace {

constexpr const char* kRule = ";========================================================";
constexpr const char* kSignatureKey = "SIG";
constexpr const char* kSignature = "GNBLCLKDPM00";
constexpr std::string_view kSeparators = ", =";
constexpr std::size_t kRecordFields = 3;

std::ostream& LoadError(const FileLayout& layout)
{
    return Error() << layout.className << "::LoadConfiguration() - ";
}

// The lines of the text, without their CR LF or LF; a last line without a line break counts.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = line.find_first_not_of(kSeparators);
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kSeparators, start);
        fields.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return fields;
}

bool IsComment(std::string_view line)
{
    return !line.empty() && line.front() == ';';
}

// The leading decimal digits of the field; none when it does not start with one or the number
// does not fit 32 bits.
std::optional<std::uint32_t> LeadingNumber(std::string_view field)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end == field.data()) {
        return std::nullopt;
    }
    return value;
}

const FileKey* FindKey(const FileLayout& layout, std::string_view name)
{
    for (const FileKey& key : layout.keys) {
        if (name == key.name) {
            return &key;
        }
    }
    return nullptr;
}

void ApplyRecord(CGNBDPMControl& control, const FileLayout& layout, std::string_view line,
                 const std::vector<std::string_view>& fields)
{
    const std::optional<std::uint32_t> index = LeadingNumber(fields[1]);
    const std::optional<std::uint32_t> value = LeadingNumber(fields[2]);
    if (!index || !value) {
        LoadError(layout) << "unexpected line : " << line << std::endl;
        return;
    }
    const FileKey* key = FindKey(layout, fields[0]);
    if (key == nullptr || !(control.*key->set)(*index, *value)) {
        LoadError(layout) << "field name may not be recognized : " << fields[0] << std::endl;
    }
}

// False when the line ends the load: a signature of another format.
bool ApplyLine(CGNBDPMControl& control, const FileLayout& layout, std::string_view line)
{
    if (IsComment(line)) {
        return true;
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < 2) {
        return true;
    }
    if (fields[0] == kSignatureKey) {
        if (fields[1] != kSignature) {
            LoadError(layout) << "config file signature incorrect, got = " << fields[1]
                              << std::endl;
            return false;
        }
        return true;
    }
    if (fields.size() != kRecordFields) {
        LoadError(layout) << "unexpected line : " << line << std::endl;
        return true;
    }
    try {
        ApplyRecord(control, layout, line, fields);
    } catch (const std::exception& error) {
        LoadError(layout) << "unexpected error : " << error.what() << std::endl;
    }
    return true;
}

}  // namespace

std::string SaveText(CGNBDPMControl& control, const FileLayout& layout)
{
    std::string text;
    const auto line = [&text, &layout](std::string_view content) {
        text.append(content);
        text.append(layout.lineEnd);
    };
    line(kRule);
    line(layout.title);
    line(kRule);
    line(std::string(kSignatureKey) + "=" + kSignature);
    for (const FileKey& key : layout.keys) {
        if (key.groupComment != nullptr) {
            line(key.groupComment);
        }
        for (std::uint32_t index = 0; index < key.count; ++index) {
            std::uint32_t value = 0;
            const bool got = (control.*key.get)(index, &value);
            line(std::string(key.name) + "," + std::to_string(index) + "," +
                 (got ? std::to_string(value) : "####"));
        }
    }
    return text;
}

bool SaveFile(CGNBDPMControl& control, const FileLayout& layout, const std::string& path)
{
    platform::OutputFile file;
    std::string error;
    if (!file.Open(path, &error)) {
        Error() << layout.className << "::SaveConfiguration() - fail to create file : " << path
                << std::endl;
        return false;
    }
    file.Write(SaveText(control, layout));
    file.Close();
    return true;
}

bool LoadFile(CGNBDPMControl& control, const FileLayout& layout, const std::string& path)
{
    std::string text;
    std::string error;
    if (!platform::ReadWholeFileRefusingLinks(path, kLargestFile, &text, &error)) {
        LoadError(layout) << "fail to load file : " << path << std::endl;
        return false;
    }
    return LoadText(control, layout, text);
}

bool LoadText(CGNBDPMControl& control, const FileLayout& layout, std::string_view text)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t number = 0; number < lines.size(); ++number) {
        if (lines[number].size() > kLongestLine) {
            LoadError(layout) << "line " << std::dec << number + 1 << " longer than "
                              << kLongestLine << " characters, the reading ends" << std::endl;
            return true;
        }
        if (!ApplyLine(control, layout, lines[number])) {
            return false;
        }
    }
    return true;
}

}  // namespace pravik::gnbdpm
