#include "pravik/regdb/regrw_cfg.h"

#include "pravik/device/device.h"

CREGRW_CFG::CREGRW_CFG(CDevice* device) : CREGRW(kConfiguration, ""), m_pDevice(device)
{
}

bool CREGRW_CFG::Read(std::uint32_t offset, std::uint32_t* value)
{
    *value = m_pDevice->ReadPCIReg32(offset);
    return true;
}

bool CREGRW_CFG::Write(std::uint32_t offset, std::uint32_t value)
{
    m_pDevice->WritePCIReg32(offset, value);
    return true;
}
