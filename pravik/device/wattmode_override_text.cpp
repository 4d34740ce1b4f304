#include "pravik/device/wattmode_override_text.h"

#include <array>
#include <cctype>
#include <optional>

#include "pravik/platform/files.h"

namespace wattmode {

namespace {

constexpr std::uint64_t kClockLimit = 0xFFFFFF;
constexpr std::uint64_t kVoltageLimit = 0xFFFF;
constexpr std::uint64_t kFlagsLimit = 0xFFFFFFFF;
constexpr std::size_t kQuotedLength = 60;

enum Field : std::size_t { kEngine, kMemory, kVddci, kVddc, kFlags, kFieldCount };

struct FieldForm {
    std::array<const char*, 2> words;  // the second null for a one-word name
    const char* name;
    std::uint64_t limit;
    bool hexadecimal;
};

// VDDCI before VDDC, which would take its first four letters.
constexpr std::array<FieldForm, kFieldCount> kFields = {{
    {{"engine", "clock"}, "Engine Clock", kClockLimit, false},
    {{"memory", "clock"}, "Memory Clock", kClockLimit, false},
    {{"vddci", nullptr}, "VDDCI", kVoltageLimit, false},
    {{"vddc", nullptr}, "VDDC", kVoltageLimit, false},
    {{"flags", nullptr}, "Flags", kFlagsLimit, true},
}};

// Reads one line from its start; every step skips the spaces before what it reads.
class Cursor {
public:
    explicit Cursor(std::string_view line) : m_line(line) {}

    bool Char(char expected)
    {
        SkipSpaces();
        if (m_at < m_line.size() && m_line[m_at] == expected) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool Word(const char* word)
    {
        SkipSpaces();
        std::size_t at = m_at;
        for (const char* letter = word; *letter != 0; ++letter, ++at) {
            if (at >= m_line.size() ||
                std::tolower(static_cast<unsigned char>(m_line[at])) != *letter) {
                return false;
            }
        }
        m_at = at;
        return true;
    }

    // Digits of the base (a 0x or 0X first for hexadecimal, if present); nothing when there are
    // none or the number passes the limit.
    std::optional<std::uint64_t> Number(bool hexadecimal, std::uint64_t limit, bool* tooLarge)
    {
        SkipSpaces();
        if (hexadecimal && m_at + 1 < m_line.size() && m_line[m_at] == '0' &&
            (m_line[m_at + 1] == 'x' || m_line[m_at + 1] == 'X')) {
            m_at += 2;
        }
        const std::size_t first = m_at;
        std::uint64_t value = 0;
        for (; m_at < m_line.size(); ++m_at) {
            const int digit = DigitValue(m_line[m_at], hexadecimal);
            if (digit < 0) {
                break;
            }
            value = value * (hexadecimal ? 16 : 10) + static_cast<std::uint64_t>(digit);
            if (value > limit) {
                *tooLarge = true;
                return std::nullopt;
            }
        }
        return m_at > first ? std::optional(value) : std::nullopt;
    }

    bool AnyNumber()
    {
        bool tooLarge = false;
        return Number(false, kFlagsLimit, &tooLarge).has_value();
    }

    bool End()
    {
        SkipSpaces();
        return m_at == m_line.size();
    }

private:
    static int DigitValue(char c, bool hexadecimal)
    {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        const int lower = std::tolower(static_cast<unsigned char>(c));
        return hexadecimal && lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    }

    void SkipSpaces()
    {
        while (m_at < m_line.size() && std::isspace(static_cast<unsigned char>(m_line[m_at]))) {
            ++m_at;
        }
    }

    std::string_view m_line;
    std::size_t m_at = 0;
};

bool IsBlank(std::string_view line)
{
    return Cursor(line).End();
}

// "[mode 3]" and "Clock Info Offset [0] = 2".
bool IsModeLine(std::string_view line)
{
    Cursor header(line);
    if (header.Char('[') && header.Word("mode") && header.AnyNumber() && header.Char(']') &&
        header.End()) {
        return true;
    }
    Cursor offset(line);
    return offset.Word("clock") && offset.Word("info") && offset.Word("offset") &&
           offset.Char('[') && offset.AnyNumber() && offset.Char(']') && offset.Char('=') &&
           offset.AnyNumber() && offset.End();
}

bool IsBlockHeader(std::string_view line)
{
    Cursor cursor(line);
    return cursor.Char('[') && cursor.Word("clock") && cursor.Word("array") && cursor.AnyNumber() &&
           cursor.Char(']') && cursor.End();
}

// The field whose name begins the line, with the cursor after the name.
std::optional<Field> FieldName(Cursor& cursor, std::string_view line)
{
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        Cursor attempt(line);
        const FieldForm& form = kFields[field];
        if (attempt.Word(form.words[0]) &&
            (form.words[1] == nullptr || attempt.Word(form.words[1])) && attempt.Char('=')) {
            cursor = attempt;
            return static_cast<Field>(field);
        }
    }
    return std::nullopt;
}

class BlockReader {
public:
    BlockReader(bool withVddci, std::vector<OverrideClockBlock>* blocks, std::string* problem)
        : m_withVddci(withVddci), m_blocks(blocks), m_problem(problem)
    {
    }

    bool Line(std::string_view line, int number)
    {
        if (IsBlank(line)) {
            return true;
        }
        if (IsModeLine(line)) {
            return m_blocks->empty() && !m_open
                       ? true
                       : Fail(number, "a mode line after the clock blocks");
        }
        if (IsBlockHeader(line)) {
            return Close() && Open(number);
        }
        Cursor cursor(line);
        const std::optional<Field> field = FieldName(cursor, line);
        if (!field) {
            return Fail(number, "cannot be read: \"" + std::string(line.substr(0, kQuotedLength)) +
                                    (line.size() > kQuotedLength ? "...\"" : "\""));
        }
        return Value(*field, cursor, number);
    }

    bool Close()
    {
        if (!m_open) {
            return true;
        }
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            if (!m_seen[field] && (field != kVddci || m_withVddci)) {
                return Fail(m_header,
                            std::string("the clock block has no ") + kFields[field].name + " line");
            }
        }
        m_blocks->push_back({m_values[kEngine], m_values[kMemory], m_values[kVddc],
                             m_values[kVddci], m_values[kFlags]});
        m_open = false;
        return true;
    }

private:
    bool Open(int number)
    {
        m_open = true;
        m_header = number;
        m_seen = {};
        m_values = {};
        return true;
    }

    bool Value(Field field, Cursor& cursor, int number)
    {
        const FieldForm& form = kFields[field];
        if (!m_open) {
            return Fail(number, std::string(form.name) + " outside a clock block");
        }
        if (field == kVddci && !m_withVddci) {
            return Fail(number, "VDDCI in a table of format revision 4");
        }
        if (m_seen[field]) {
            return Fail(number, std::string(form.name) + " twice in a clock block");
        }
        bool tooLarge = false;
        const std::optional<std::uint64_t> value =
            cursor.Number(form.hexadecimal, form.limit, &tooLarge);
        if (tooLarge) {
            return Fail(number, std::string(form.name) + " does not fit its field");
        }
        if (!value || !cursor.End()) {
            return Fail(number,
                        std::string(form.name) + (form.hexadecimal ? " is no hexadecimal number"
                                                                   : " is no decimal number"));
        }
        m_seen[field] = true;
        m_values[field] = static_cast<std::uint32_t>(*value);
        return true;
    }

    bool Fail(int number, const std::string& what)
    {
        *m_problem = "line " + std::to_string(number) + ": " + what;
        return false;
    }

    bool m_withVddci;
    std::vector<OverrideClockBlock>* m_blocks;
    std::string* m_problem;
    bool m_open = false;
    int m_header = 0;
    std::array<bool, kFieldCount> m_seen{};
    std::array<std::uint32_t, kFieldCount> m_values{};
};

}  // namespace

bool ParseOverrideText(std::string_view text, bool withVddci,
                       std::vector<OverrideClockBlock>* blocks, std::string* problem)
{
    blocks->clear();
    BlockReader reader(withVddci, blocks, problem);
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!reader.Line(line, number)) {
            return false;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
    }
    return reader.Close();
}

namespace {

constexpr std::size_t kMostWordLength = 255;
// A text override file longer than this is no file of a table.
constexpr std::uint64_t kTextFileLimit = 0x100000;

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

unsigned DigitOf(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0
               ? static_cast<unsigned>(c - '0')
               : static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

}  // namespace

std::optional<std::string> ReadOverrideTextFile(const std::string& file)
{
    std::string text;
    std::string error;
    if (!pravik::platform::ReadWholeFileRefusingLinks(file, kTextFileLimit, &text, &error)) {
        return std::nullopt;
    }
    return text;
}

bool OverrideScanner::Words(unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        if (Word().empty()) {
            return false;
        }
    }
    return true;
}

std::string_view OverrideScanner::Word()
{
    SkipSpace();
    const std::size_t start = m_at;
    while (m_at < m_text.size() && !IsSpace(m_text[m_at])) {
        ++m_at;
    }
    m_spoiled = m_spoiled || m_at - start > kMostWordLength;
    return std::string_view(m_text).substr(start, m_at - start);
}

std::optional<std::uint32_t> OverrideScanner::Number(int base)
{
    SkipSpace();
    if (base == 16 && m_text.compare(m_at, 2, "0x") == 0) {
        m_at += 2;
    }
    std::uint64_t value = 0;
    const std::size_t start = m_at;
    while (m_at < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_at])) &&
           (base == 16 || std::isdigit(static_cast<unsigned char>(m_text[m_at])))) {
        value = value * static_cast<unsigned>(base) + DigitOf(m_text[m_at++]);
        m_spoiled = m_spoiled || value > 0xFFFFFFFFu;
    }
    if (m_at == start) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool OverrideScanner::Skip(std::string_view word)
{
    SkipSpace();
    const std::size_t end = m_at + word.size();
    if (m_text.compare(m_at, word.size(), word) != 0 ||
        (end < m_text.size() && !IsSpace(m_text[end]))) {
        return false;
    }
    m_at = end;
    return true;
}

std::optional<std::uint32_t> OverrideScanner::Line(unsigned words, int base)
{
    return Words(words) ? Number(base) : std::nullopt;
}

bool OverrideScanner::AtEnd()
{
    SkipSpace();
    return m_at == m_text.size();
}

void OverrideScanner::SkipSpace()
{
    while (m_at < m_text.size() && IsSpace(m_text[m_at])) {
        ++m_at;
    }
}

}  // namespace wattmode
