#include "pravik/device/controls/power_management_control.h"

#include <stdexcept>
#include <utility>

CPowerManagementControl::CField::CField(CRegister* owner, std::string name, std::uint32_t kind,
                                        std::uint32_t firstBit, std::uint32_t lastBit)
    : m_name(std::move(name)),
      m_kind(kind),
      m_firstBit(firstBit),
      m_lastBit(lastBit),
      m_pOwner(owner)
{
}

CPowerManagementControl::CRegister::CRegister(CGraphicsDevice* device, std::string name)
    : m_name(std::move(name)), m_pDevice(device)
{
}

CPowerManagementControl::CRegister::~CRegister() = default;

CPowerManagementControl::CField* CPowerManagementControl::CRegister::GetField(
    std::uint32_t index)
{
    if (index >= m_fields.size()) {
        throw std::runtime_error(
            "CPowerManagementControl::CRegister::GetField() - Index to field larger than number of "
            "fields available.");
    }
    return m_fields[index].get();
}

void CPowerManagementControl::CRegister::AddField(std::unique_ptr<CField> field)
{
    m_fields.push_back(std::move(field));
}

CPowerManagementControl::CRegister* CPowerManagementControl::GetRegister(std::uint32_t index)
{
    return index < m_registers.size() ? m_registers[index].get() : nullptr;
}
