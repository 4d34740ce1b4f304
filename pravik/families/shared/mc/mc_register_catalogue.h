#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/shared/mc/mcd_selection.h"

class CGraphicsDevice;

// One row of a memory controller's register catalogue: a register ("MMREG", offset in bytes)
// or an IO-debug word ("MCIODEBUGIND", offset the word's index), the MCD selection that reaches
// it (0xF all, 0x000-0x300 one MCD), its group (0 none) and whether it is internal (listed and
// matched only when the caller asks for every row).
struct McRegisterEntry {
    std::uint32_t offset;
    std::uint32_t mcdSelect;
    std::uint32_t group;
    const char* name;
    const char* space;
    std::uint32_t internal;
};

// One row of a GDDR5 init register list: a register name of the register table (without its
// MCD suffix) and its category, "INIT" or the MCD it is taken from ("MCDW" to "MCDZ", "MCD0"
// to "MCD5").
struct McInitListEntry {
    const char* name;
    const char* category;
};

// A register of the GDDR5 init list with the value it read; found false for a name the
// register table does not hold.
struct McListedRegister {
    std::string name;
    std::string tag;
    std::uint32_t value = 0;
    bool found = true;
};

// Whether an init-list entry that names no row of the tables is left out or listed as not
// found.
enum class McUnmatchedInitEntry { kLeftOut, kListed };

// A family's rows for one kind of memory and the names of their groups (0 "unknown group").
struct McRegisterTables {
    std::span<const McRegisterEntry> rows;
    std::span<const char* const> groups;
};

namespace pravik::mc {

// The group names of the register tables for GDDR5 memory and for the other memory types, as
// the families with four MCDs name them (group 0 "unknown group").
extern const std::span<const char* const> kGddr5GroupNames;
extern const std::span<const char* const> kOtherGroupNames;

}  // namespace pravik::mc

// Register access by byte offset, name, list and group over a family's tables. Rows are
// searched in table order, the first match winning. The list and group operations select each
// row's MCD and give the caller's selection back at their end; ReadReg and WriteReg touch no
// selection (an offset without a row is a register by its byte offset).
class CMcRegisterCatalogue {
public:
    // With caseBlindNames, register and group names match without regard to case.
    CMcRegisterCatalogue(CGraphicsDevice* device, const CMcdSelection& selection,
                         bool caseBlindNames);

    void Use(const McRegisterTables& tables) { m_tables = tables; }
    // How the list and group operations program a row's selector before they reach it; none:
    // the MCD the selector names, through the selection.
    using RowSelect = std::function<void(std::uint32_t selector)>;
    void UseRowSelect(RowSelect select) { m_rowSelect = std::move(select); }
    const McRegisterTables& Tables() const { return m_tables; }

    bool ReadReg(std::uint32_t offset, std::uint32_t* value);
    bool WriteReg(std::uint32_t offset, std::uint32_t value);
    bool RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect, std::uint32_t includeInternal,
                      char* name) const;
    bool RegNameToOff(const char* name, std::uint32_t* offset) const;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                    std::uint32_t includeInternal, std::uint32_t* count) const;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                     std::uint32_t includeInternal, std::uint32_t* values, std::uint32_t* count);
    // afterWrites runs once, before the selection is given back, when a pair was written.
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                      const std::uint32_t* values, std::uint32_t* count,
                      const std::function<void()>& afterWrites);
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* mcdSelects,
                      std::uint32_t includeInternal, std::uint32_t* values, std::uint32_t* count);
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                       std::uint32_t* count);
    bool RegOffToGroupName(std::uint32_t offset, std::uint32_t includeInternal, char* name) const;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset,
                           std::uint32_t includeInternal) const;

    // The first row with the offset (and the MCD selection) that the filter lets through.
    const McRegisterEntry* FindRow(std::uint32_t offset, std::uint32_t includeInternal) const;
    const McRegisterEntry* FindRow(std::uint32_t offset, std::uint32_t mcdSelect,
                                   std::uint32_t includeInternal) const;
    std::uint32_t ReadRow(const McRegisterEntry& row) const;
    // The registers of an init list in list order, each row its entry names read in the
    // selection in force (a name several rows carry is listed once per row).
    std::vector<McListedRegister> ReadInitList(std::span<const McInitListEntry> list,
                                               McUnmatchedInitEntry unmatched) const;
    void WriteRow(const McRegisterEntry& row, std::uint32_t value) const;

private:
    bool SameName(const char* first, const char* second) const;
    void SelectRow(const McRegisterEntry& row) const;
    template <class Access>
    bool AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* mcdSelects,
                        std::uint32_t includeInternal, std::uint32_t* count, Access access);

    CGraphicsDevice* m_device;
    CMcdSelection m_selection;
    bool m_caseBlindNames;
    McRegisterTables m_tables;
    RowSelect m_rowSelect;
};
