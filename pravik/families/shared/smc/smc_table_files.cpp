#include "pravik/families/shared/smc/smc_table_files.h"

#include <cctype>
#include <iomanip>
#include <sstream>

#include "pravik/base/byte_swap.h"

namespace smc_tables {

namespace {

constexpr std::size_t kHexDigits = 8;

// The number of hexadecimal digits at the start of text and their value.
std::size_t HexDigits(std::string_view text, std::uint64_t* value)
{
    std::size_t count = 0;
    *value = 0;
    while (count < text.size() && std::isxdigit(static_cast<unsigned char>(text[count])) != 0 &&
           count <= kHexDigits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[count])));
        *value = (*value << 4) | static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++count;
    }
    return count;
}

bool StartsWithPrefix(std::string_view text)
{
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool IsCacSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r';
}

bool Refuse(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

// The whole piece is one hexadecimal number of 32 bits, "0x" before it or not.
bool CacValue(std::string_view piece, std::uint32_t* value)
{
    if (StartsWithPrefix(piece)) {
        piece.remove_prefix(2);
    }
    std::uint64_t read = 0;
    const std::size_t digits = HexDigits(piece, &read);
    *value = static_cast<std::uint32_t>(read);
    return digits > 0 && digits == piece.size() && digits <= kHexDigits;
}

}  // namespace

std::string Hex(std::uint32_t value, int digits, bool upper)
{
    std::ostringstream out;
    out << std::hex << (upper ? std::uppercase : std::nouppercase) << std::setfill('0')
        << std::setw(digits) << value;
    return out.str();
}

namespace {

std::string Upper(std::uint32_t value, int digits)
{
    return "0x" + Hex(value, digits, true);
}

std::string Lower(std::uint32_t value, int digits)
{
    return "0x" + Hex(value, digits, false);
}

// The table's bytes in address order, each word byte-reversed first.
std::vector<std::uint8_t> SwappedBytes(const Dpm2Table& words)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words) {
        const std::uint32_t swapped = ByteSwap32(word);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(swapped >> shift));
        }
    }
    return bytes;
}

std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

void StateBlock(std::ostream& out, const char* name, const std::vector<std::uint8_t>& bytes,
                std::size_t offset)
{
    static const char* const kColumns[] = {
        "Level",          "MaxPS",       "TgtAct",       "MaxPS_StepInc", "MaxPS_StepDec",
        "PSSamplingTime", "NearTDPDec",  "AboveSafeInc", "BelowSafeInc",  "PSDeltaLimit",
        "PSDeltaWin",     "Reserved[0]", "Reserved[1]",  "Reserved[2]",   "Reserved[3]",
        "Reserved[4]",    "Reserved[5]"};
    constexpr int kWidth = 15;
    constexpr std::size_t kLevels = 4;
    constexpr std::size_t kLevelBytes = 16;
    out << name << "\n";
    for (const char* column : kColumns) {
        out << std::setw(kWidth) << column;
    }
    out << "\n" << std::hex;
    for (std::size_t level = 0; level < kLevels; ++level) {
        out << std::setw(kWidth) << level;
        for (std::size_t i = 0; i < kLevelBytes; ++i) {
            out << std::setw(kWidth) << unsigned{bytes[offset + kLevelBytes * level + i]};
        }
        out << "\n";
    }
}

}  // namespace

bool ReadCacTableText(std::string_view text, std::vector<std::uint32_t>* values, std::string* error)
{
    std::vector<std::uint32_t> read;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        const std::string where = "line " + std::to_string(number);
        if (line.size() > kLongestCacLine) {
            return Refuse(error, where + " is longer than " + std::to_string(kLongestCacLine) +
                                     " characters");
        }
        while (!line.empty()) {
            if (IsCacSeparator(line.front())) {
                line.remove_prefix(1);
                continue;
            }
            std::size_t end = 0;
            while (end < line.size() && !IsCacSeparator(line[end])) {
                ++end;
            }
            std::uint32_t value = 0;
            if (!CacValue(line.substr(0, end), &value)) {
                return Refuse(error, where + ": \"" + std::string(line.substr(0, end)) +
                                         "\" is no hexadecimal value of 32 bits");
            }
            if (read.size() == kCacWords) {
                return Refuse(error, "more than " + std::to_string(kCacWords) + " values");
            }
            read.push_back(value);
            line.remove_prefix(end);
        }
    }
    *values = std::move(read);
    return true;
}

bool ReadDpm2TableText(std::string_view text, std::vector<std::uint32_t>* values,
                       std::string* error)
{
    std::vector<std::uint32_t> read;
    std::size_t pieceNumber = 0;
    while (!text.empty()) {
        ++pieceNumber;
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::string where = "piece " + std::to_string(pieceNumber);
        if (piece.size() > kLongestDpm2Piece) {
            return Refuse(error, where + " is longer than " + std::to_string(kLongestDpm2Piece) +
                                     " characters");
        }
        const std::size_t prefix = piece.find("0x");
        if (prefix == std::string_view::npos) {
            continue;
        }
        std::uint64_t value = 0;
        const std::size_t digits = HexDigits(piece.substr(prefix + 2), &value);
        if (digits == 0 || digits > kHexDigits) {
            return Refuse(error, where + ": no hexadecimal value of 32 bits after 0x");
        }
        if (read.size() == kDpm2Words) {
            return Refuse(error, "more than " + std::to_string(kDpm2Words) + " values");
        }
        read.push_back(static_cast<std::uint32_t>(value));
    }
    *values = std::move(read);
    return true;
}

std::string CacRawDump(std::span<const std::uint32_t> words)
{
    std::string text;
    for (const std::uint32_t word : words) {
        text += Upper(word, 8) + "\n";
    }
    return text;
}

std::string CacDump(const CacTable& raw)
{
    constexpr std::size_t kFeatureWords = 8;
    constexpr std::size_t kTpp = 8;
    constexpr std::size_t kCacValue = 9;
    constexpr std::size_t kLeakageTable = 10;
    constexpr std::size_t kLeakageEntries = 23;
    constexpr std::size_t kPowerConstant = 56;
    CacTable w{};
    for (std::size_t i = 0; i < kCacWords; ++i) {
        w[i] = ByteSwap32(raw[i]);
    }
    std::string text = "cac_dc_feature = {";
    for (std::size_t i = 0; i < kFeatureWords; ++i) {
        text += Upper(w[i], 8) + ", ";
    }
    text += "}\ntpp = {" + Upper(w[kTpp], 8) + ", }\n";
    text += "cacValue = {" + Upper(w[kCacValue], 8) + ", }\n";
    text += "SMC_LKGE_LUT_ENTRY\n";
    const auto half = [](std::uint32_t word, unsigned shift) {
        return static_cast<std::uint32_t>(ByteSwap16(static_cast<std::uint16_t>(word >> shift)));
    };
    for (std::size_t entry = 0; entry < kLeakageEntries; ++entry) {
        const std::uint32_t first = w[kLeakageTable + 2 * entry];
        const std::uint32_t second = w[kLeakageTable + 2 * entry + 1];
        text += Upper(half(first, 0), 4) + ", " + Upper(half(first, 16), 4) + ", " +
                Upper(half(second, 0), 4) + "\n";
    }
    return text + "pwr_const = " + Upper(w[kPowerConstant], 8) + "\n";
}

std::string Dpm2RawDump(const Dpm2Table& words)
{
    std::string text;
    for (const std::uint32_t word : words) {
        text += Lower(word, 8) + "\n";
    }
    return text;
}

std::string Dpm2Dump(const Dpm2Table& words)
{
    const std::vector<std::uint8_t> bytes = SwappedBytes(words);
    std::ostringstream out;
    const char* const dwords[] = {"dpm2Flags", "TDPLimit", "NearTDPLimit", "SafePowerLimit"};
    for (std::size_t i = 0; i < std::size(dwords); ++i) {
        out << dwords[i] << " = " << Lower(Dword(bytes, 4 * i), 8) << "\n";
    }
    const char* const skips[] = {"CurrPSkip", "CurrPSkipGearlift", "CurrPSkipTDP", "CurrPSkipOCP",
                                 "TDPexceeded"};
    for (std::size_t i = 0; i < std::size(skips); ++i) {
        out << skips[i] << " = " << Lower(bytes[16 + i], 2) << "\n";
    }
    for (std::size_t i = 0; i < 3; ++i) {
        out << "Padding[" << i << "] = " << Lower(bytes[21 + i], 2) << "\n";
    }
    for (std::size_t i = 0; i < 3; ++i) {
        out << "Reserved[" << i << "] = " << Lower(Dword(bytes, 24 + 4 * i), 8) << "\n";
    }
    StateBlock(out, "initialState", bytes, 28);
    StateBlock(out, "ACPIState", bytes, 92);
    StateBlock(out, "driverState", bytes, 156);
    return out.str();
}

std::string SmcRamDumpLine(std::uint32_t offset, std::uint32_t word)
{
    return "offset = " + Upper(offset, 4) + ", data = " + Upper(word, 8) +
           ", swap = " + Upper(ByteSwap32(word), 8) + "\n";
}

}  // namespace smc_tables
