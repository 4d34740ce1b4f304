#include "pravik/device/controls/hwid_control.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kImageSize = CDevice::kVBIOSImageSize;
constexpr std::uint32_t kPartNumberPointer = 0x6E;
constexpr std::uint32_t kPartNumberPresent = 0x2F;
constexpr std::uint32_t kDefaultPartNumber = 0x80;
constexpr std::uint32_t kPCIDataPointer = 0x18;
// The 16-bit pointer cannot lead a copy of the PCI data out of the image buffer.
static_assert(0xFFFF + CHWIDControl::kRomPCIDataSize <= kImageSize);

// The part number's offset in the image, or empty when the image has none.
std::optional<std::uint32_t> PartNumberOffset(const std::uint8_t* image)
{
    const std::uint8_t pointer = image[kPartNumberPointer];
    if (pointer == 0) {
        return kDefaultPartNumber;
    }
    if (image[kPartNumberPresent] == 0) {
        return std::nullopt;
    }
    return pointer;
}

}  // namespace

bool CHWIDControl::CopyWholeText(const std::string& text, char* buffer, std::uint32_t size)
{
    if (text.size() >= size) {
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool CHWIDControl::GetBiosPN(char* buffer, std::uint32_t size)
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        return true;
    }
    const std::optional<std::uint32_t> offset = PartNumberOffset(image);
    if (!offset) {
        return true;
    }
    const auto* begin = image + *offset;
    const auto* end = std::find(begin, image + kImageSize, std::uint8_t{0});
    if (end == image + kImageSize) {
        Error() << "CHWIDControl::GetBiosPN() - part number at 0x" << pravik::Hex(*offset, 4)
                << " runs past the end of the image" << std::endl;
        return false;
    }
    const auto length = static_cast<std::uint32_t>(end - begin);
    if (size >= length) {
        std::transform(begin, end, buffer,
                       [](std::uint8_t c) { return static_cast<char>(std::tolower(c)); });
    }
    return true;
}

bool CHWIDControl::GetROMInfo(char* buffer, std::uint32_t size, std::uint16_t* vendorId,
                              std::uint16_t* deviceId)
{
    const std::uint8_t* image = m_pDevice->GetVBIOSImage();
    if (image == nullptr) {
        return true;
    }
    const std::uint32_t offset = image[kPCIDataPointer] | (image[kPCIDataPointer + 1] << 8);
    std::copy_n(image + offset, kRomPCIDataSize, m_RomPCIData.begin());
    *vendorId = static_cast<std::uint16_t>(m_RomPCIData[4] | (m_RomPCIData[5] << 8));
    *deviceId = static_cast<std::uint16_t>(m_RomPCIData[6] | (m_RomPCIData[7] << 8));
    const std::uint32_t copied = std::min(size, kRomPCIDataSize);
    const auto* text = m_RomPCIData.data();
    const auto* textEnd = std::find(text, text + copied, std::uint8_t{0});
    std::fill(std::copy(text, textEnd, buffer), buffer + copied, '\0');
    return true;
}

bool CHWIDControl::GetHWConfigRegister(std::uint32_t* /*value*/)
{
    return false;
}

bool CHWIDControl::GetLeakageID(std::uint32_t* id)
{
    *id = m_pDevice->GetLeakageID();
    return *id != 0;
}

bool CHWIDControl::GetLeakageCurrentValue(float* value)
{
    *value = m_pDevice->GetLeakageCurrentValue();
    return *value != 0.0f;
}

bool CHWIDControl::GetLeakageIDValue(float* /*value*/)
{
    return false;
}
