#include "pravik/regdb/regrw_mm.h"

#include "pravik/device/graphics_device.h"

CREGRW_MM::CREGRW_MM(CGraphicsDevice* device) : CREGRW(kMemoryMapped, ""), m_pDevice(device)
{
}

bool CREGRW_MM::Read(std::uint32_t offset, std::uint32_t* value)
{
    *value = m_pDevice->MMRegRead32(offset >> 2);
    return true;
}

bool CREGRW_MM::Write(std::uint32_t offset, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(offset >> 2, value);
    return true;
}
