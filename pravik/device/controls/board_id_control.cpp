#include "pravik/device/controls/board_id_control.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "pravik/base/log_streams.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

namespace {

constexpr std::size_t kFileNameLength = 12;
constexpr std::size_t kBoardNameLength = 6;
constexpr std::size_t kASICTypeLength = 15;
constexpr std::size_t kProductNameLength = 255;
constexpr std::size_t kBIOSVersionLength = 65;
constexpr std::uint32_t kVersionSearchPositions = 21;
constexpr char kVersionMark[] = "VER";

std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Characters first to first + count - 1 (0-based) of the text, as far as it has them.
std::string Slice(const std::string& text, std::size_t first, std::size_t count)
{
    return first < text.size() ? text.substr(first, count) : std::string();
}

bool IsBoardLetter(char c)
{
    return c == 'B' || c == 'C' || c == 'b' || c == 'c';
}

// The string block: offsets wrap at 64 KB, so every read stays in the first 64 KB of the image.
class StringBlock {
public:
    static constexpr std::uint32_t kSpan = 0x10000;

    explicit StringBlock(const std::uint8_t* image) : m_pImage(image) {}

    std::uint8_t At(std::uint32_t offset) const { return m_pImage[offset % kSpan]; }

    // The offset after count zero-terminated strings from offset; none when a string has no
    // terminator anywhere in the block.
    std::optional<std::uint32_t> Skip(std::uint32_t offset, int count) const
    {
        for (int string = 0; string < count; ++string) {
            std::uint32_t steps = 0;
            while (At(offset) != 0 && steps < kSpan) {
                ++offset;
                ++steps;
            }
            if (steps == kSpan) {
                return std::nullopt;
            }
            ++offset;
        }
        return offset % kSpan;
    }

    // Characters from offset up to a zero byte, at most limit of them.
    std::string Copy(std::uint32_t offset, std::size_t limit) const
    {
        std::string text;
        for (std::uint8_t c = At(offset); c != 0 && text.size() < limit; c = At(++offset)) {
            text += static_cast<char>(c);
        }
        return text;
    }

    // The product name: up to a zero byte or a CR LF that ends the string; the first blank of
    // two is dropped.
    std::string CopyProductName(std::uint32_t offset) const
    {
        std::string text;
        for (std::uint32_t steps = 0; steps < kSpan && text.size() < kProductNameLength;
             ++steps, ++offset) {
            const std::uint8_t c = At(offset);
            if (c == 0 || (c == '\r' && At(offset + 1) == '\n' && At(offset + 2) == 0)) {
                break;
            }
            if (c == ' ' && At(offset + 1) == ' ') {
                continue;
            }
            text += static_cast<char>(c);
        }
        return text;
    }

    // Where the version text starts: after "VER" when it begins at one of the first positions.
    std::uint32_t VersionStart(std::uint32_t offset) const
    {
        for (std::uint32_t position = 0; position < kVersionSearchPositions; ++position) {
            const std::uint32_t at = offset + position;
            if (At(at) == kVersionMark[0] && At(at + 1) == kVersionMark[1] &&
                At(at + 2) == kVersionMark[2]) {
                return at + 3;
            }
        }
        return offset;
    }

private:
    const std::uint8_t* m_pImage;
};

std::uint32_t LeadingNumber(const std::string& text)
{
    std::uint32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

CBoardIDControl::CBoardIDControl(const std::uint8_t* image, const std::string* overrideText)
    : m_pImage(image), m_pOverrideText(overrideText)
{
    if (m_pImage == nullptr) {
        Error() << "CBoardIDControl::CBoardIDControl() - no VBIOS image" << std::endl;
        return;
    }
    if (const char* partNumber = VANTABIOS_GetBIOSPartNumber(m_pImage)) {
        m_BIOSFileName = Upper(std::string(partNumber).substr(0, kFileNameLength));
    }
    ReadStrings();

    const bool overridden = m_pOverrideText != nullptr && !m_pOverrideText->empty();
    if (overridden) {
        m_BoardName = Upper(m_pOverrideText->substr(0, kBoardNameLength));
    } else if (!m_BIOSFileName.empty() && IsBoardLetter(m_BIOSFileName[0])) {
        m_BoardName = Slice(m_BIOSFileName, 0, kBoardNameLength);
    } else if (m_ASICType == "ORLIN" || m_ASICType == "PRX ORLIN") {
        const bool second = m_BIOSFileName.size() > 1 && (m_BIOSFileName[1] == 'C' ||
                                                          m_BIOSFileName[1] == 'c');
        m_BoardName = Slice(m_BIOSFileName, second ? 1 : 2, kBoardNameLength);
    } else {
        m_BoardName = Slice(m_BIOSFileName, 2, kBoardNameLength);
    }
    m_BoardNumber = LeadingNumber(Slice(m_BoardName, 1, 3));

    Debug() << "CBoardIDControl::CBoardIDControl() - BIOS Filename = " << m_BIOSFileName
            << std::endl;
    Debug() << "CBoardIDControl::CBoardIDControl() - Board name = " << m_BoardName << std::endl;
    Debug() << "CBoardIDControl::CBoardIDControl() - Board number = " << std::dec << m_BoardNumber
            << std::endl;
    Debug() << "CBoardIDControl::CBoardIDControl() - ASIC type = " << m_ASICType << std::endl;
}

// ASIC type, product name and version from the string block that the word at 0x6E points
// into; fields stay empty from a string without a terminator on.
void CBoardIDControl::ReadStrings()
{
    const StringBlock block(m_pImage);
    const std::uint16_t pointer = vbios::Word(m_pImage + vbios::kStringPointerField);
    Debug() << "CBoardIDControl::CBoardIDControl() - value @ offset 0x6E = " << std::dec << pointer
            << std::endl;
    const std::optional<std::uint32_t> asicType =
        pointer == 0 ? std::optional<std::uint32_t>(vbios::kDefaultAsicTypeOffset)
                     : block.Skip(pointer, 1);
    const std::optional<std::uint32_t> product = asicType ? block.Skip(*asicType, 3) : asicType;
    const std::optional<std::uint32_t> version = product ? block.Skip(*product, 3) : product;
    if (!version) {
        Error() << "CBoardIDControl::CBoardIDControl() - string block without "
                   "terminating zero byte"
                << std::endl;
    }
    if (asicType) {
        m_ASICType = block.Copy(*asicType, kASICTypeLength);
    }
    if (product) {
        m_ProductName = block.CopyProductName(*product + 2);
    }
    if (version) {
        m_BIOSVersion = block.Copy(block.VersionStart(*version), kBIOSVersionLength);
    }
}

bool CBoardIDControl::IsValid()
{
    return !m_BoardName.empty() && (m_BoardName[0] == 'B' || m_BoardName[0] == 'C');
}

std::string CBoardIDControl::GetBoardName()
{
    return m_BoardName;
}

std::string CBoardIDControl::GetASICType()
{
    return m_ASICType;
}

std::string CBoardIDControl::GetProductName()
{
    return m_ProductName;
}

std::string CBoardIDControl::GetBIOSVersion()
{
    return m_BIOSVersion;
}
