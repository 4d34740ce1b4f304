#include "pravik/base/registry_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::string_view kSeparators = " ,;:=\t\n";
constexpr std::size_t kMaxReportedLines = 16;

bool outputEnabled[2] = {false, false};

// Warning lines about one input file; after a few lines further ones are only counted.
class InputReport {
public:
    explicit InputReport(const std::string& file) : m_fileName(file) {}

    ~InputReport()
    {
        if (m_reported > kMaxReportedLines) {
            Line() << (m_reported - kMaxReportedLines) << " further malformed lines not reported"
                   << std::endl;
        }
    }

    InputReport(const InputReport&) = delete;
    InputReport& operator=(const InputReport&) = delete;

    void LineProblem(std::size_t lineNumber, const char* problem)
    {
        if (++m_reported <= kMaxReportedLines) {
            Line() << "line " << std::dec << lineNumber << ": " << problem << std::endl;
        }
    }

    void TooLarge()
    {
        Line() << "larger than " << std::dec << CRegistryStore::kMaxInputBytes
               << " bytes, the rest is not read" << std::endl;
    }

private:
    std::ostream& Line()
    {
        return Warning() << "CRegistryStore::ReadEntries() - " << m_fileName << " ";
    }

    const std::string& m_fileName;
    std::size_t m_reported = 0;
};

std::vector<std::string_view> SplitTokens(std::string_view line, std::size_t wanted)
{
    std::vector<std::string_view> tokens;
    std::size_t start = line.find_first_not_of(kSeparators);
    while (start != std::string_view::npos && tokens.size() < wanted) {
        const std::size_t end = line.find_first_of(kSeparators, start);
        tokens.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return tokens;
}

bool IsHexToken(std::string_view token)
{
    return token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
}

constexpr int kNoDigit = 99;

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : kNoDigit;
}

struct Digits {
    std::uint32_t value = 0;
    bool any = false;
    bool overflow = false;
};

// The digits of base at the start of text, up to the first character that is none.
Digits ReadDigits(std::string_view text, int base)
{
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    Digits digits;
    std::uint64_t value = 0;
    for (std::size_t pos = 0; pos < text.size() && DigitValue(text[pos]) < base; ++pos) {
        digits.any = true;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitValue(text[pos]));
        if (value > kLargest) {
            digits.overflow = true;
            value = kLargest;
        }
    }
    digits.value = static_cast<std::uint32_t>(value);
    return digits;
}

// The C library's 32-bit unsigned long conversion of a value token: hexadecimal after "0x",
// else decimal after optional white space and a sign (a minus negates modulo 2^32); a number
// too large gives the largest value. hasDigits tells whether any digit was found.
std::uint32_t ConvertValue(std::string_view token, bool* hasDigits)
{
    if (IsHexToken(token)) {
        const bool prefixUsed = token.size() > 2 && DigitValue(token[2]) < 16;
        const Digits digits = ReadDigits(prefixUsed ? token.substr(2) : token, 16);
        *hasDigits = digits.any;
        return digits.overflow ? std::numeric_limits<std::uint32_t>::max() : digits.value;
    }
    std::size_t pos = 0;
    while (pos < token.size() && std::isspace(static_cast<unsigned char>(token[pos])) != 0) {
        ++pos;
    }
    const bool negative = pos < token.size() && token[pos] == '-';
    if (pos < token.size() && (token[pos] == '-' || token[pos] == '+')) {
        ++pos;
    }
    const Digits digits = ReadDigits(token.substr(pos), 10);
    *hasDigits = digits.any;
    if (digits.overflow) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return negative ? 0u - digits.value : digits.value;
}

// Up to limit bytes of the stream, read in chunks so a small file costs little.
std::string ReadAtMost(std::istream& input, std::size_t limit)
{
    std::string text;
    char chunk[4096];
    while (text.size() < limit && input) {
        const std::size_t wanted = std::min(sizeof chunk, limit - text.size());
        input.read(chunk, static_cast<std::streamsize>(wanted));
        text.append(chunk, static_cast<std::size_t>(input.gcount()));
    }
    return text;
}

struct ParsedLine {
    std::string name;
    std::uint32_t value = 0;
};

// One input line without its line end: the first token is the name, the second the value;
// a line with fewer than two tokens gives nothing.
std::optional<ParsedLine> ParseLine(std::string_view line, std::size_t lineNumber, InputReport& report)
{
    const std::vector<std::string_view> tokens = SplitTokens(line, 2);
    if (tokens.size() < 2) {
        if (!tokens.empty()) {
            report.LineProblem(lineNumber, "has no value and is ignored");
        }
        return std::nullopt;
    }
    bool hasDigits = false;
    ParsedLine parsed{std::string(tokens[0]), ConvertValue(tokens[1], &hasDigits)};
    if (!hasDigits) {
        report.LineProblem(lineNumber, "value is no number, 0 is stored");
    }
    return parsed;
}

std::string CutFileName(const char* fileName)
{
    return std::string(fileName).substr(0, CRegistryStore::kMaxFileNameLength);
}

std::size_t OutputIndex(std::uint32_t kind)
{
    return kind == CRegistryStore::kKindPowerState ? 0 : 1;
}

std::string FormatValue(std::uint32_t kind, std::uint32_t value)
{
    char text[16];
    if (kind == CRegistryStore::kKindPowerState) {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    } else {
        std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    }
    return text;
}

// Up to limit bytes of the file; nothing for a file that cannot be read.
std::string ReadFileStart(const std::string& fileName, std::size_t limit)
{
    pravik::platform::InputFile file;
    std::string text;
    if (file.Open(fileName, pravik::platform::kNoSizeLimit, nullptr)) {
        text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), limit)));
        text.resize(file.Read(text));
    }
    return text;
}

}  // namespace

CRegistryStore::CRegistryStore(std::uint32_t storeKind, const char* inputFileName)
    : m_kind(storeKind), m_fileName(CutFileName(inputFileName))
{
    if (pravik::platform::IsRegularFile(m_fileName)) {
        ReadText(ReadFileStart(m_fileName, kMaxInputBytes + 1));
    }
}

CRegistryStore::~CRegistryStore()
{
    DumpToFile();
}

void CRegistryStore::ReadEntries(std::istream& input)
{
    ReadText(ReadAtMost(input, kMaxInputBytes + 1));
}

void CRegistryStore::ReadText(std::string text)
{
    InputReport report(m_fileName);
    if (text.size() > kMaxInputBytes) {
        report.TooLarge();
        text.resize(kMaxInputBytes);
    }
    std::size_t start = 0;
    for (std::size_t lineNumber = 1; start < text.size(); ++lineNumber) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            report.LineProblem(lineNumber, "has no line end and is not used");
            break;
        }
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::optional<ParsedLine> parsed = ParseLine(line, lineNumber, report)) {
            m_entries[parsed->name] = RegistryEntry{parsed->value, false, 0};
        }
        start = end + 1;
    }
}

bool CRegistryStore::ReadValue(const char* name, std::uint32_t* value, std::uint32_t defaultValue)
{
    try {
        const auto [position, added] =
            m_entries.try_emplace(name, RegistryEntry{defaultValue, false, 0});
        const RegistryEntry& entry = position->second;
        *value = entry.hasOverride ? entry.overrideValue : entry.value;
        return true;
    } catch (...) {
        return false;
    }
}

bool CRegistryStore::WriteValue(const char* name, std::uint32_t value)
{
    try {
        m_entries[name].value = value;
        return true;
    } catch (...) {
        return false;
    }
}

bool CRegistryStore::SetOverride(const char* name, std::uint32_t value)
{
    try {
        const auto position = m_entries.find(name);
        if (position != m_entries.end()) {
            position->second.hasOverride = true;
            position->second.overrideValue = value;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void CRegistryStore::SetOutputFile(const char* outputFileName)
{
    m_fileName = CutFileName(outputFileName);
}

void CRegistryStore::WriteEntries(std::ostream& output) const
{
    for (const auto& [name, entry] : m_entries) {
        output << name << " = " << FormatValue(m_kind, entry.value) << '\n';
    }
}

void CRegistryStore::DumpToFile() const
{
    if (!IsRegistryOutputEnabled(m_kind)) {
        return;
    }
    std::ostringstream output;
    WriteEntries(output);
    pravik::platform::WriteWholeFile(m_fileName, output.str(), nullptr);
}

namespace {

struct RegistryStores {
    CRegistryStore powerState{CRegistryStore::kKindPowerState, "wmreg.dat"};
    CRegistryStore asicInit{CRegistryStore::kKindAsicInit, "nexilreg.dat"};
};

}  // namespace

CRegistryStore* GetRegistryStore(int which)
{
    static RegistryStores stores;
    return which == 0 ? &stores.powerState : &stores.asicInit;
}

void EnableRegistryOutput(std::uint32_t kind)
{
    outputEnabled[OutputIndex(kind)] = true;
}

bool IsRegistryOutputEnabled(std::uint32_t kind)
{
    return outputEnabled[OutputIndex(kind)];
}
