#include "pravik/families/shared/mc/mc_register_catalogue.h"

#include <cstring>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"

namespace {

const char* const kGddr5Groups[] = {
    "unknown group",
    "MC_IO_DEBUG_UP_1-x",
    "MC_IO_DEBUG_UP_9-x",
    "MC_SEQ_BYTE_REMAP_D0-x",
    "MC_SEQ_BYTE_REMAP_D1-x",
    "MC_SEC_BIT_REMAP_Bx_D0",
    "MC_SEC_BIT_REMAP_Bx_D1",
    "MC_IO_DEBUG_DQx_RXEQ_D0",
    "MC_IO_DEBUG_DQx_TXEQ_D0",
    "MC_IO_DEBUG_EDCx_RXEQ_D1",
    "MC_IO_DEBUG_EDCx_TXEQ_D0",
};

const char* const kOtherGroups[] = {
    "unknown group",
    "MC_IO_DEBUG_DQBxx_TXPHASE_D0",
    "MC_IO_DEBUG_DQBxx_TXPHASE_D1",
    "MC_IO_DEBUG_EDC_RXPHASE_Dx",
    "MC_IO_DEBUG_DQBxx_RXPHASE_D0",
    "MC_IO_DEBUG_DQBxx_RXPHASE_D1",
    "MC_IO_DEBUG_EDC_TXPHASE_Dx",
    "MC_IO_DEBUG_DBI_TXPHASE_Dx",
};

bool Visible(const McRegisterEntry& row, std::uint32_t includeInternal)
{
    return includeInternal != 0 || row.internal == 0;
}

bool IsRegister(const McRegisterEntry& row)
{
    return pravik::mc::SameName(row.space, "MMREG");
}

void CopyText(char* target, const char* text)
{
    std::memcpy(target, text, std::strlen(text) + 1);
}

bool ListArguments(const void* offsets, const void* mcdSelects, const void* values,
                   const std::uint32_t* count)
{
    return count != nullptr &&
           (*count == 0 || (offsets != nullptr && mcdSelects != nullptr && values != nullptr));
}

}  // namespace

namespace pravik::mc {

const std::span<const char* const> kGddr5GroupNames = kGddr5Groups;
const std::span<const char* const> kOtherGroupNames = kOtherGroups;

}  // namespace pravik::mc

CMcRegisterCatalogue::CMcRegisterCatalogue(CGraphicsDevice* device, const CMcdSelection& selection,
                                           bool caseBlindNames)
    : m_device(device), m_selection(selection), m_caseBlindNames(caseBlindNames)
{
}

bool CMcRegisterCatalogue::SameName(const char* first, const char* second) const
{
    return m_caseBlindNames ? pravik::mc::SameName(first, second) : std::strcmp(first, second) == 0;
}

void CMcRegisterCatalogue::SelectRow(const McRegisterEntry& row) const
{
    if (m_rowSelect) {
        m_rowSelect(row.mcdSelect);
    } else {
        m_selection.Select(pravik::mc::McdOfSelector(row.mcdSelect));
    }
}

const McRegisterEntry* CMcRegisterCatalogue::FindRow(std::uint32_t offset,
                                                     std::uint32_t includeInternal) const
{
    for (const McRegisterEntry& row : m_tables.rows) {
        if (row.offset == offset && Visible(row, includeInternal)) {
            return &row;
        }
    }
    return nullptr;
}

const McRegisterEntry* CMcRegisterCatalogue::FindRow(std::uint32_t offset, std::uint32_t mcdSelect,
                                                     std::uint32_t includeInternal) const
{
    for (const McRegisterEntry& row : m_tables.rows) {
        if (row.offset == offset && row.mcdSelect == mcdSelect && Visible(row, includeInternal)) {
            return &row;
        }
    }
    return nullptr;
}

std::uint32_t CMcRegisterCatalogue::ReadRow(const McRegisterEntry& row) const
{
    return IsRegister(row) ? m_device->MMRegRead32(row.offset >> 2)
                           : pravik::mc::ReadIoDebug(m_device, row.offset);
}

std::vector<McListedRegister> CMcRegisterCatalogue::ReadInitList(
    std::span<const McInitListEntry> list, McUnmatchedInitEntry unmatched) const
{
    std::vector<McListedRegister> listed;
    for (const McInitListEntry& entry : list) {
        const std::size_t before = listed.size();
        for (const McRegisterEntry& row : m_tables.rows) {
            if (SameName(row.name, entry.name)) {
                listed.push_back({entry.name, entry.category, ReadRow(row)});
            }
        }
        if (unmatched == McUnmatchedInitEntry::kListed && listed.size() == before) {
            listed.push_back({entry.name, entry.category, 0, false});
        }
    }
    return listed;
}

void CMcRegisterCatalogue::WriteRow(const McRegisterEntry& row, std::uint32_t value) const
{
    if (IsRegister(row)) {
        m_device->MMRegWrite32(row.offset >> 2, value);
    } else {
        pravik::mc::WriteIoDebug(m_device, row.offset, value);
    }
}

bool CMcRegisterCatalogue::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    const McRegisterEntry* row = FindRow(offset, 1);
    const std::uint32_t read = row != nullptr && !IsRegister(*row)
                                   ? pravik::mc::ReadIoDebug(m_device, offset)
                                   : m_device->MMRegRead32(offset >> 2);
    pravik::mc::Put(value, read);
    return true;
}

bool CMcRegisterCatalogue::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    const McRegisterEntry* row = FindRow(offset, 1);
    if (row != nullptr && !IsRegister(*row)) {
        pravik::mc::WriteIoDebug(m_device, offset, value);
    } else {
        m_device->MMRegWrite32(offset >> 2, value);
    }
    return true;
}

bool CMcRegisterCatalogue::RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect,
                                        std::uint32_t includeInternal, char* name) const
{
    const McRegisterEntry* row = FindRow(offset, mcdSelect, includeInternal);
    if (row == nullptr || name == nullptr) {
        return false;
    }
    CopyText(name, row->name);
    return true;
}

bool CMcRegisterCatalogue::RegNameToOff(const char* name, std::uint32_t* offset) const
{
    if (name == nullptr || offset == nullptr) {
        return false;
    }
    for (const McRegisterEntry& row : m_tables.rows) {
        if (SameName(row.name, name)) {
            *offset = row.offset;
            return true;
        }
    }
    return false;
}

bool CMcRegisterCatalogue::GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                      std::uint32_t includeInternal, std::uint32_t* count) const
{
    if (offsets == nullptr || mcdSelects == nullptr || count == nullptr) {
        return false;
    }
    std::uint32_t copied = 0;
    for (std::uint32_t i = 0; i < m_tables.rows.size() && i < *count; ++i) {
        const McRegisterEntry& row = m_tables.rows[i];
        if (Visible(row, includeInternal)) {
            offsets[copied] = row.offset;
            mcdSelects[copied] = row.mcdSelect;
            ++copied;
        }
    }
    *count = copied;
    return true;
}

bool CMcRegisterCatalogue::ReadRegList(const std::uint32_t* offsets,
                                       const std::uint32_t* mcdSelects,
                                       std::uint32_t includeInternal, std::uint32_t* values,
                                       std::uint32_t* count)
{
    if (!ListArguments(offsets, mcdSelects, values, count)) {
        return false;
    }
    const CMcdSelectionScope callerSelection(m_selection);
    std::uint32_t i = 0;
    for (; i < *count; ++i) {
        const McRegisterEntry* row = FindRow(offsets[i], mcdSelects[i], includeInternal);
        if (row == nullptr) {
            break;
        }
        SelectRow(*row);
        values[i] = ReadRow(*row);
    }
    const bool all = i == *count;
    *count = i;
    return all;
}

bool CMcRegisterCatalogue::WriteRegList(const std::uint32_t* offsets,
                                        const std::uint32_t* mcdSelects,
                                        const std::uint32_t* values, std::uint32_t* count,
                                        const std::function<void()>& afterWrites)
{
    if (!ListArguments(offsets, mcdSelects, values, count)) {
        return false;
    }
    const CMcdSelectionScope callerSelection(m_selection);
    std::uint32_t i = 0;
    for (; i < *count; ++i) {
        const McRegisterEntry* row = FindRow(offsets[i], mcdSelects[i], 1);
        if (row == nullptr) {
            break;
        }
        SelectRow(*row);
        WriteRow(*row, values[i]);
        ReadRow(*row);
    }
    const bool all = i == *count;
    *count = i;
    if (i != 0) {
        afterWrites();
    }
    return all;
}

template <class Access>
bool CMcRegisterCatalogue::AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                          std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                          std::uint32_t* count, Access access)
{
    if (count == nullptr) {
        return false;
    }
    if (*count == 0) {
        return true;
    }
    if (offsets == nullptr || mcdSelects == nullptr) {
        return false;
    }
    const CMcdSelectionScope callerSelection(m_selection);
    const McRegisterEntry* first = FindRow(offset, includeInternal);
    if (first == nullptr) {
        *count = 0;
        return false;
    }
    std::uint32_t taken = 0;
    const auto take = [&](const McRegisterEntry& row) {
        offsets[taken] = row.offset;
        mcdSelects[taken] = row.mcdSelect;
        SelectRow(row);
        access(row, taken);
        ++taken;
    };
    if (first->group == 0) {
        take(*first);
    } else {
        for (std::uint32_t i = 0; i < m_tables.rows.size() && taken < *count; ++i) {
            const McRegisterEntry& row = m_tables.rows[i];
            if (row.group == first->group && Visible(row, includeInternal)) {
                take(row);
            }
        }
    }
    *count = taken;
    return true;
}

bool CMcRegisterCatalogue::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                        std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                        std::uint32_t* values, std::uint32_t* count)
{
    if (values == nullptr) {
        return false;
    }
    return AccessRegGroup(
        offset, offsets, mcdSelects, includeInternal, count,
        [&](const McRegisterEntry& row, std::uint32_t slot) { values[slot] = ReadRow(row); });
}

bool CMcRegisterCatalogue::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                         std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                         std::uint32_t includeInternal, std::uint32_t* count)
{
    return AccessRegGroup(offset, offsets, mcdSelects, includeInternal, count,
                          [&](const McRegisterEntry& row, std::uint32_t) {
                              WriteRow(row, value);
                              ReadRow(row);
                          });
}

bool CMcRegisterCatalogue::RegOffToGroupName(std::uint32_t offset, std::uint32_t includeInternal,
                                             char* name) const
{
    const McRegisterEntry* row = FindRow(offset, includeInternal);
    if (row == nullptr || row->group == 0 || row->group >= m_tables.groups.size() ||
        name == nullptr) {
        return false;
    }
    CopyText(name, m_tables.groups[row->group]);
    return true;
}

bool CMcRegisterCatalogue::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                             std::uint32_t includeInternal) const
{
    const std::size_t groups = m_tables.groups.size();
    if (groups < 2 || name == nullptr || offset == nullptr) {
        return false;
    }
    std::uint32_t group = 1;
    while (group < groups && !SameName(m_tables.groups[group], name)) {
        ++group;
    }
    for (const McRegisterEntry& row : m_tables.rows) {
        if (group < groups && row.group == group && Visible(row, includeInternal)) {
            *offset = row.offset;
            return true;
        }
    }
    return false;
}
