#include "pravik/families/shared/engines/graphics_engine_reset_control.h"

#include <cstring>
#include <vector>

#include "pravik/device/graphics_device.h"

namespace {

void CopyName(const char* text, char* name)
{
    std::memcpy(name, text, std::strlen(text) + 1);
}

}  // namespace

CGraphicsEngineResetControl::CGraphicsEngineResetControl(CGraphicsDevice* device,
                                                         const GraphicsEngineResetLayout& layout)
    : CResetControl(device), m_layout(layout)
{
}

std::uint32_t CGraphicsEngineResetControl::BranchPulse(std::uint32_t branchMask) const
{
    std::uint32_t pulse = 0;
    for (std::size_t branch = 0; branch < m_layout.branches.size(); ++branch) {
        if ((branchMask & (1u << branch)) != 0) {
            pulse |= 1u << m_layout.branches[branch].bit;
        }
    }
    return pulse;
}

void CGraphicsEngineResetControl::PulseSoftReset(std::uint32_t pulse)
{
    m_pDevice->MMRegWrite32(m_layout.softReset, pulse);
    m_pDevice->MMRegRead32(m_layout.softReset);
    m_pDevice->MMRegWrite32(m_layout.softReset, 0);
}

bool CGraphicsEngineResetControl::ResetKeeping(std::uint32_t type, std::uint32_t branchMask,
                                               std::uint32_t pulse, std::uint32_t sparedOnAll,
                                               std::uint32_t kept)
{
    if (type != kGraphicsEngine) {
        return false;
    }
    const std::uint32_t value = m_pDevice->MMRegRead32(kept);
    PulseSoftReset(branchMask == kAllBranches ? pulse & ~sparedOnAll : pulse);
    m_pDevice->MMRegWrite32(kept, value);
    return true;
}

bool CGraphicsEngineResetControl::ResetDevice(std::uint32_t type, std::uint32_t branchMask)
{
    if (type != kGraphicsEngine) {
        return false;
    }
    PulseSoftReset(BranchPulse(branchMask));
    return true;
}

std::uint32_t CGraphicsEngineResetControl::GetControlBranchCount(std::uint32_t type)
{
    return type == kGraphicsEngine ? static_cast<std::uint32_t>(m_layout.branches.size()) : 0;
}

bool CGraphicsEngineResetControl::GetControlBranchName(std::uint32_t type, std::uint32_t branch,
                                                       char* name)
{
    if (branch >= GetControlBranchCount(type)) {
        return false;
    }
    CopyName(m_layout.branches[branch].name, name);
    return true;
}

std::uint32_t CGraphicsEngineResetControl::GetStatusCount(std::uint32_t type)
{
    return type == kGraphicsEngine ? static_cast<std::uint32_t>(m_layout.statuses.size()) : 0;
}

bool CGraphicsEngineResetControl::GetStatusName(std::uint32_t type, std::uint32_t index, char* name)
{
    if (index >= GetStatusCount(type) || m_layout.statuses[index].name == nullptr) {
        return false;
    }
    CopyName(m_layout.statuses[index].name, name);
    return true;
}

bool CGraphicsEngineResetControl::GetStatus(std::uint32_t type, std::uint32_t index,
                                            std::uint32_t* value)
{
    if (type != kGraphicsEngine) {
        return false;
    }
    std::vector<std::uint32_t> status;
    for (const std::uint32_t reg : m_layout.statusRegisters) {
        status.push_back(m_pDevice->MMRegRead32(reg));
    }
    if (index >= m_layout.statuses.size() || m_layout.statuses[index].name == nullptr) {
        return false;
    }
    const GraphicsEngineResetLayout::Status& item = m_layout.statuses[index];
    *value = (status[item.source] >> item.lowBit) & ((1u << item.bits) - 1);
    return true;
}
