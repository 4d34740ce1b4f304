// The memory controller's register access by offset, name, list and group, over the register
// table that the memory type picks.
#include "pravik/families/farvale/fv_mc_control.h"

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc_control_fields.h"

namespace {

constexpr std::uint32_t kSettleMicroseconds = 1000;

}  // namespace

void CFVMcControl::ChooseRegisterTables()
{
    m_catalogue.Use(IsGddr5() ? fv_mc::kGddr5Tables : fv_mc::kOtherTables);
    m_initList = IsGddr5() ? fv_mc::kInitList : std::span<const McInitListEntry>{};
}

bool CFVMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    return m_catalogue.ReadReg(offset, value);
}

bool CFVMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    return m_catalogue.WriteReg(offset, value);
}

// Every row matches, internal or not.
bool CFVMcControl::RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect,
                                std::uint32_t /*unused*/, char* name)
{
    return m_catalogue.RegOffToName(offset, mcdSelect, 1, name);
}

bool CFVMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    return m_catalogue.RegNameToOff(name, offset);
}

bool CFVMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                              std::uint32_t includeInternal, std::uint32_t* count)
{
    return m_catalogue.GetRegList(offsets, mcdSelects, includeInternal, count);
}

bool CFVMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                               std::uint32_t /*unused*/, std::uint32_t* values,
                               std::uint32_t* count)
{
    return m_catalogue.ReadRegList(offsets, mcdSelects, 1, values, count);
}

bool CFVMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                                const std::uint32_t* values, std::uint32_t* count)
{
    return m_catalogue.WriteRegList(offsets, mcdSelects, values, count,
                                    [this] { SettleAfterSync(); });
}

bool CFVMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                std::uint32_t* values, std::uint32_t* count)
{
    return m_catalogue.ReadRegGroup(offset, offsets, mcdSelects, includeInternal, values, count);
}

bool CFVMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                                 std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                 std::uint32_t* count)
{
    return m_catalogue.WriteRegGroup(offset, value, offsets, mcdSelects, includeInternal, count);
}

bool CFVMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t includeInternal, char* name)
{
    return m_catalogue.RegOffToGroupName(offset, static_cast<std::uint32_t>(includeInternal), name);
}

bool CFVMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                     std::uint32_t includeInternal)
{
    return m_catalogue.RegGroupNameToOff(name, offset, includeInternal);
}

// The clock sync after register writes, its message and two waits.
void CFVMcControl::SettleAfterSync()
{
    SyncMclkYclk();
    pravik::mc::Printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
    Wait(kSettleMicroseconds);
    Wait(kSettleMicroseconds);
}
