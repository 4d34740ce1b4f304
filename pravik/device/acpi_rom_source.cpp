#include "pravik/device/acpi_rom_source.h"

#include "pravik/hwaccess/acpi/acpi_rom_method.h"

std::uint32_t GetACPIRomImageCount()
{
    return static_cast<std::uint32_t>(CACPIRomMethod::Instance()->GetImageCount());
}

std::uint32_t ReadACPIRomImage(std::uint8_t* buffer, std::uint32_t size, std::uint32_t index)
{
    if (index > 0xFFFF) {
        return 0;
    }
    return CACPIRomMethod::Instance()->ReadMethodQXNM(buffer, size, static_cast<std::uint16_t>(index));
}
