#include "pravik/device/acpi_rom_source.h"

std::uint32_t GetACPIRomImageCount()
{
    return 0;
}

std::uint32_t ReadACPIRomImage(std::uint8_t* /*buffer*/, std::uint32_t /*size*/,
                               std::uint32_t /*index*/)
{
    return 0;
}
