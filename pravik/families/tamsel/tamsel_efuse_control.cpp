/*
 * Reads fuse fields through an index and data register pair, and checks registers or fuses against
 * the expected values in a text file, printing a coloured report. Both file checks get their
 * numbered lines from ReadCheckLines and their values from Number. The register check parses the
 * whole file before it touches the device; the fuse check parses, reads and compares one line at a
 * time. m_style selects the variations in file format and report that a derived control may ask
 * for.
 */
#include "pravik/families/tamsel/tamsel_efuse_control.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <limits>
#include <variant>

#include "pravik/device/graphics_device.h"
#include "pravik/platform/files.h"

namespace {

constexpr std::uint32_t kFuseIndex = 64;
constexpr std::uint32_t kFuseData = 65;
constexpr std::uint32_t kFirstFuseIndex = 512;
constexpr std::uint32_t kBitsPerWord = 32;
constexpr std::uint32_t kMaximumFieldBits = 64;
constexpr std::uint64_t kMaximumFileSize = 16 * 1024 * 1024;
constexpr int kEscape = 27;
constexpr std::uint32_t kU32 = 0xFFFFFFFF;
constexpr std::uint64_t kU64 = std::numeric_limits<std::uint64_t>::max();
// A dword index whose byte offset fits 32 bits.
constexpr std::uint32_t kMaximumRegisterIndex = kU32 >> 2;

// Register checks: the six fields of a line.
enum RegisterField { kAccess, kRegisterA, kValueB, kRegisterC, kMask, kExpected, kRegisterFields };
constexpr std::uint32_t kReadRegister = 0;
constexpr std::uint32_t kWriteThenRead = 1;
// Fuse checks: the fields of a line up to the second expected value.
enum FuseField { kName, kFirstBit, kLastBit, kFirstExpected, kSecondExpected, kFuseFields };
// Expected values of lines that are counted but not read.
constexpr const char* kUncheckedFuses[] = {"FT", "WS"};

// Both switches are off: a line without fields is skipped instead of ending the file, and a fuse
// line may carry two expected values, of which the caller's option picks one.
constexpr CTamselEfuseControl::CheckStyle kTamselStyle = {"", false, false};

// Text of the file as it is echoed in the report, without control characters.
std::string Printable(std::string text)
{
    // The lambda takes unsigned char because iscntrl is undefined for negative values. An escape
    // sequence in the file is echoed with '?' for its escape character and so cannot act on the
    // terminal.
    std::replace_if(
        text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c) != 0; }, '?');
    return text;
}

std::string Trimmed(const std::string& text)
{
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    // The backward search stops at begin, so text of blanks alone gives an empty range and an
    // empty string.
    const auto end =
        std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isBlank).base();
    return std::string(begin, end);
}

void PrintMismatch(int line, std::uint64_t value, std::uint64_t expected)
{
    // The escape sequences switch the terminal to bold red (1;31) for the label and back to normal
    // (0) after it.
    std::printf(
        "%c[%d;%dmERROR(line#%4d)%c[%dm: Read value[0x%llX] does NOT match the expected "
        "value[0x%llX]\n",
        kEscape, 1, 31, line, kEscape, 0, static_cast<unsigned long long>(value),
        static_cast<unsigned long long>(expected));
}

void PrintInvalidFormat(int line, const std::string& text, const char* advice)
{
    std::printf("%c[%d;%dmERROR(line#%4d)%c[%dm: Invalid Format(\"%s\") is detected%s\n", kEscape,
                1, 31, line, kEscape, 0, Printable(text).c_str(), advice);
}

void PrintTotal(int mismatches)
{
    std::printf("TOTAL OF %c[%d;%dm%d%c[%dm INCORRECT MATCHES.\n", kEscape, 1, 31, mismatches,
                kEscape, 0);
}

void PrintLinesTotal(int mismatches, int lines)
{
    std::printf("%c[%d;%dm%d%c[%dm INCORRECT MATCH(ES) OUT OF TOTAL %d LINES.\n", kEscape, 1, 31,
                mismatches, kEscape, 0, lines);
}

void PrintFileNotFound()
{
    std::printf("%c[%d;%dmERROR%c[%dm: The File is NOT Found!\n", kEscape, 1, 31, kEscape, 0);
}

// Lines at '\n', a '\r' before it dropped.
std::vector<std::string> TextLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // A last line without '\n' runs to the end of the text. A final '\n' adds no empty line,
        // as start then equals the size and the loop ends.
        end = end == std::string::npos ? content.size() : end;
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsComment(const CTamselEfuseControl::Line& line)
{
    // Needs at least one field, which ReadCheckLines ensures. The first field must be exactly "#"
    // apart from blanks, so "#note" does not make a comment.
    return Trimmed(line.fields.front()) == "#";
}

bool IsUncheckedFuse(const std::string& field)
{
    const std::string text = Trimmed(field);
    return std::find(std::begin(kUncheckedFuses), std::end(kUncheckedFuses), text) !=
           std::end(kUncheckedFuses);
}

std::uint64_t RegisterFieldMaximum(std::size_t field)
{
    // Register indexes stop at 0x3FFFFFFF, whose byte offset is 0xFFFFFFFC; values, masks and the
    // access code may use all 32 bits.
    return field == kRegisterA || field == kRegisterC ? kMaximumRegisterIndex : kU32;
}

}  // namespace

CTamselEfuseControl::CTamselEfuseControl(CGraphicsDevice* device)
    : CTamselEfuseControl(device, kTamselStyle)
{
}

CTamselEfuseControl::CTamselEfuseControl(CGraphicsDevice* device, const CheckStyle& style)
    : m_pDevice(device), m_style(style)
{
}

std::uint32_t CTamselEfuseControl::ReadFuseWord(std::uint32_t word)
{
    // The index write selects what the data register returns, so nothing else may write the index
    // between the two accesses. Word 2 is selected with 514.
    m_pDevice->MMRegWrite32(kFuseIndex, kFirstFuseIndex + word);
    return m_pDevice->MMRegRead32(kFuseData);
}

bool CTamselEfuseControl::ReadEfuseByIndex(std::uint32_t firstBit, std::uint32_t lastBit,
                                           std::uint64_t* value)
{
    // A last fuse of 0 stands for a single fuse: (5, 0) reads fuse 5 alone.
    if (lastBit == 0) {
        lastBit = firstBit;
    }
    // The order test comes first because the unsigned difference would wrap. A difference of 63 is
    // the largest allowed, which fills the 64-bit result.
    if (lastBit < firstBit || lastBit - firstBit >= kMaximumFieldBits) {
        return false;
    }
    std::uint64_t result = 0;
    unsigned taken = 0;
    // Takes the wanted part of each word and stacks the parts from bit 0 up. Fuses 30 to 65 give
    // two bits of word 0 at bit 0, all of word 1 at bit 2 and two bits of word 2 at bit 34, 36 in
    // all.
    for (std::uint32_t word = firstBit / kBitsPerWord; word <= lastBit / kBitsPerWord; ++word) {
        const std::uint32_t fuses = ReadFuseWord(word);
        const unsigned low = word == firstBit / kBitsPerWord ? firstBit % kBitsPerWord : 0;
        const unsigned high =
            word == lastBit / kBitsPerWord ? lastBit % kBitsPerWord : kBitsPerWord - 1;
        const unsigned bits = high - low + 1;
        // The mask is built in 64 bits because a whole word needs a shift by 32, which a 32-bit 1
        // could not take.
        const std::uint64_t field =
            (std::uint64_t{fuses} >> low) & ((std::uint64_t{1} << bits) - 1);
        result |= field << taken;
        taken += bits;
    }
    *value = result;
    return true;
}

std::optional<std::vector<CTamselEfuseControl::Line>> CTamselEfuseControl::ReadCheckLines(
    const char* fileName)
{
    std::string content;
    std::string error;
    // Null is tested before the read, and every failure to read gets the same message.
    if (fileName == nullptr ||
        !pravik::platform::ReadWholeFile(fileName, kMaximumFileSize, &content, &error)) {
        PrintFileNotFound();
        return std::nullopt;
    }
    std::vector<Line> lines;
    int number = 0;
    for (const std::string& text : TextLines(content)) {
        Line line{0, {}};
        SplitEfuseLine(text, line.fields);
        if (line.fields.empty() && m_style.emptyLineEnds) {
            break;
        }
        if (!line.fields.empty()) {
            // Counts only the lines kept, comments included, so a line without fields does not
            // advance the number shown in the reports.
            line.number = ++number;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The field's number: blanks around it and, in hexadecimal, a "0x" before it are allowed.
std::optional<std::uint64_t> CTamselEfuseControl::Number(std::string field, std::uint8_t radix,
                                                         std::uint64_t maximum)
{
    field = Trimmed(field);
    // Needs a character after the prefix, so a bare "0x" is not stripped to nothing.
    if (radix == 16 && field.size() > 2 && field[0] == '0' &&
        (field[1] == 'x' || field[1] == 'X')) {
        field.erase(0, 2);
    }
    if (!IsValidNumber(field, radix) || field.empty()) {
        return std::nullopt;
    }
    // Chosen so that the digits always fit 64 bits and stoull cannot throw for range: 64 binary,
    // 16 hexadecimal, or 19 decimal, as 9999999999999999999 is still below 2^64.
    const std::uint64_t digitsAllowed = radix == 2 ? 64 : radix == 10 ? 19 : 16;
    // Leading zeros do not count: "0012" has two significant digits. For "000" the search finds
    // nothing, min caps it at the size, and zero digits remain.
    const std::size_t significant =
        field.size() - std::min(field.find_first_not_of('0'), field.size());
    if (significant > digitsAllowed) {
        return std::nullopt;
    }
    const std::uint64_t number = std::stoull(field, nullptr, radix);
    return number <= maximum ? std::optional<std::uint64_t>(number) : std::nullopt;
}

// Converts every line before the caller runs any check, so a malformed line refuses the file
// before the first register is written. Fields beyond the sixth are ignored.
std::optional<std::vector<CTamselEfuseControl::RegisterCheck>>
CTamselEfuseControl::ParseRegisterChecks(const std::vector<Line>& lines)
{
    std::vector<RegisterCheck> checks;
    for (const Line& line : lines) {
        if (IsComment(line)) {
            continue;
        }
        if (line.fields.size() < kRegisterFields) {
            PrintInvalidFormat(line.number, line.fields.back(), m_style.invalidFormatAdvice);
            return std::nullopt;
        }
        std::uint32_t values[kRegisterFields];
        for (std::size_t field = kAccess; field < kRegisterFields; ++field) {
            const std::optional<std::uint64_t> number =
                Number(line.fields[field], field == kAccess ? 10 : 16, RegisterFieldMaximum(field));
            // A zero mask is refused because its trailing-zero count is 32, and ReadEfuseByFile
            // shifts a 32-bit value by that count.
            if (!number || (field == kMask && *number == 0)) {
                PrintInvalidFormat(line.number, line.fields[field], m_style.invalidFormatAdvice);
                return std::nullopt;
            }
            values[field] = static_cast<std::uint32_t>(*number);
        }
        checks.push_back({line.number, values[kAccess], values[kRegisterA], values[kValueB],
                          values[kRegisterC], values[kMask], values[kExpected]});
    }
    return checks;
}

std::uint32_t CTamselEfuseControl::ReadCheckedRegister(const RegisterCheck& check)
{
    switch (check.access) {
    case kReadRegister:
        return m_pDevice->MMRegRead32(check.registerA);
    case kWriteThenRead:
        // The write to A must come first, since the check is on what C shows afterwards. The two
        // may be the same register.
        m_pDevice->MMRegWrite32(check.registerA, check.valueB);
        return m_pDevice->MMRegRead32(check.registerC);
    default:
        // An unknown access code touches no register and compares as 0.
        return 0;
    }
}

bool CTamselEfuseControl::ReadEfuseByFile(const char* fileName, bool stopAtFirstMismatch)
{
    const std::optional<std::vector<Line>> lines = ReadCheckLines(fileName);
    if (!lines) {
        return false;
    }
    const std::optional<std::vector<RegisterCheck>> checks = ParseRegisterChecks(*lines);
    if (!checks) {
        return false;
    }
    int mismatches = 0;
    for (const RegisterCheck& check : *checks) {
        // The expected value is written as a number starting at bit 0, so the masked bits are
        // moved down to match. Mask 0xFF00 on 0x1234ABCD leaves 0xAB00, which becomes 0xAB.
        const unsigned shift = static_cast<unsigned>(std::countr_zero(check.mask));
        const std::uint32_t value = (ReadCheckedRegister(check) & check.mask) >> shift;
        if (value != check.expected) {
            PrintMismatch(check.line, value, check.expected);
            ++mismatches;
            if (stopAtFirstMismatch) {
                return false;
            }
        }
    }
    // With stopAtFirstMismatch no total is printed, whether or not all checks match.
    if (!stopAtFirstMismatch) {
        PrintTotal(mismatches);
    }
    return mismatches == 0;
}

// The fuses a line names read, with the value it expects, or the field that fails its check.
std::variant<CTamselEfuseControl::FuseCheck, std::size_t> CTamselEfuseControl::ReadFuseLine(
    const Line& line, std::size_t expectedField)
{
    // The caller prints the field at the returned position, so it must exist: a short line names
    // its last one. Passing this test also guarantees the two fuse numbers, which stand before
    // either expected value.
    if (line.fields.size() <= expectedField) {
        return line.fields.size() - 1;
    }
    if (HasStrayField(line)) {
        return std::size_t{kSecondExpected};
    }
    const std::optional<std::uint64_t> first = Number(line.fields[kFirstBit], 10, kU32);
    if (!first) {
        return std::size_t{kFirstBit};
    }
    const std::optional<std::uint64_t> last = Number(line.fields[kLastBit], 10, kU32);
    if (!last) {
        return std::size_t{kLastBit};
    }
    // Comes after the fuse numbers are parsed, so a bad number still refuses the line. The equal
    // pair then counts as a match without any fuse being read.
    if (m_style.singleExpected && IsUncheckedFuse(line.fields[expectedField])) {
        return FuseCheck{0, 0};
    }
    // Written in binary with the first fuse rightmost: "1010" expects 0xA, with the second and
    // fourth fuses set.
    const std::optional<std::uint64_t> expected = Number(line.fields[expectedField], 2, kU64);
    if (!expected) {
        return expectedField;
    }
    std::uint64_t value = 0;
    // Fails only for a reversed range or one of more than 64 fuses, so the last fuse is named as
    // the bad field.
    if (!ReadEfuseByIndex(static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last),
                          &value)) {
        return std::size_t{kLastBit};
    }
    return FuseCheck{value, *expected};
}

bool CTamselEfuseControl::HasStrayField(const Line& line) const
{
    return m_style.singleExpected && line.fields.size() > kSecondExpected &&
           !Trimmed(line.fields[kSecondExpected]).empty();
}

bool CTamselEfuseControl::ReadEfuseByIndexFile(const char* fileName, bool stopAtFirstMismatch,
                                               std::uint32_t option)
{
    const std::optional<std::vector<Line>> lines = ReadCheckLines(fileName);
    if (!lines) {
        return false;
    }
    // With a single expected value the option has no effect, as the first value is always used.
    const std::size_t expectedField =
        option != 0 || m_style.singleExpected ? kFirstExpected : kSecondExpected;
    bool result = true;
    int mismatches = 0;
    for (const Line& line : *lines) {
        if (IsComment(line)) {
            continue;
        }
        const auto parsed = ReadFuseLine(line, expectedField);
        // The variant holds a field position when the line was refused and a FuseCheck otherwise.
        if (const std::size_t* bad = std::get_if<std::size_t>(&parsed)) {
            PrintInvalidFormat(line.number, line.fields[*bad], m_style.invalidFormatAdvice);
            // The single-value style stops here without a total; the other leaves the loop, so the
            // mismatches found so far are still summed up below.
            if (m_style.singleExpected) {
                return false;
            }
            result = false;
            break;
        }
        const FuseCheck& check = std::get<FuseCheck>(parsed);
        if (check.value != check.expected) {
            PrintMismatch(line.number, check.value, check.expected);
            ++mismatches;
            result = false;
            if (stopAtFirstMismatch) {
                return false;
            }
        }
    }
    if (!stopAtFirstMismatch) {
        if (m_style.singleExpected) {
            // The number of lines includes the comment lines, since ReadCheckLines keeps them.
            PrintLinesTotal(mismatches, static_cast<int>(lines->size()));
        } else {
            PrintTotal(mismatches);
        }
    }
    return result;
}
