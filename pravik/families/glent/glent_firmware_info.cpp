#include "pravik/families/glent/glent_firmware_info.h"

#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"

std::optional<std::uint32_t> GlentReferenceClockOfImage(const std::uint8_t* image,
                                                        std::uint32_t size)
{
    constexpr std::uint32_t kFieldEnd = vbios::kFirmwareReferenceClock + sizeof(std::uint16_t);
    const std::uint8_t* info = VANTABIOS_GetFirmwareInfo(image, size);
    if (info == nullptr || vbios::Word(info) < kFieldEnd) {
        return std::nullopt;
    }
    return VANTABIOS_GetFirmwareInfoField(image, size, vbios::kFirmwareReferenceClock,
                                          sizeof(std::uint16_t));
}
