#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "pravik/families/shared/mc/mc_field_control.h"
#include "pravik/families/shared/mc/mc_register_catalogue.h"
#include "pravik/families/shared/mc/mcd_selection.h"

// How a family's register catalogue matches: names without regard to case, and whether
// RegOffToName and ReadRegList filter rows by their flag argument (else every row matches).
struct McCatalogueRules {
    bool caseBlindNames;
    bool flagFiltersNamedRows;
};

// The memory-controller control of the GPUs with four MCDs behind MC_CONFIG (and the tile
// select where the chip has it) and a register catalogue: the MCD selection, the eleven
// register-access operations over the family's tables (ChooseTables), the ASIC DLL reset and the
// wait for an idle controller. owner names the family's class in log lines.
class CTiledMcControl : public CMcFieldControl {
public:
    CTiledMcControl(CGraphicsDevice* device, const McLayout& layout, const char* owner,
                    bool tileSelect, const McCatalogueRules& rules);
    CTiledMcControl(const CTiledMcControl& other);

    bool ReadReg(std::uint32_t offset, std::uint32_t* value) final;
    bool WriteReg(std::uint32_t offset, std::uint32_t value) final;
    bool RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect, std::uint32_t flag,
                      char* name) final;
    bool RegNameToOff(const char* name, std::uint32_t* offset) final;
    bool GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                    std::uint32_t includeInternal, std::uint32_t* count) final;
    bool ReadRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                     std::uint32_t flag, std::uint32_t* values, std::uint32_t* count) final;
    // AfterRegisterListWrite follows the writes, when there were any.
    bool WriteRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                      const std::uint32_t* values, std::uint32_t* count) final;
    bool ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets, std::uint32_t* mcdSelects,
                      std::uint32_t includeInternal, std::uint32_t* values,
                      std::uint32_t* count) final;
    bool WriteRegGroup(std::uint32_t offset, std::uint32_t value, std::uint32_t* offsets,
                       std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                       std::uint32_t* count) final;
    bool RegOffToGroupName(std::uint32_t offset, std::int32_t includeInternal, char* name) final;
    bool RegGroupNameToOff(const char* name, std::uint32_t* offset,
                           std::uint32_t includeInternal) final;
    // MR0 as the sequencer holds it now (MC_SEQ_MISC1) replayed through the mode-register
    // command (0xA31) with MC_SEQ_DRAM bit 12 cleared, the DLL-reset bit 8 only in the second
    // of its five commands.
    bool ResetAsicDll() override;
    // A dword of video memory at the byte offset offsetHigh:offsetLow (the frame-buffer window);
    // the write answers 0.
    std::uint32_t ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    std::uint32_t WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                   std::uint32_t value) override;

    const McRegisterTables& RegisterTables() const { return m_catalogue.Tables(); }
    std::vector<McListedRegister> ReadInitList(std::span<const McInitListEntry> list,
                                               McUnmatchedInitEntry unmatched) const
    {
        return m_catalogue.ReadInitList(list, unmatched);
    }
    const CMcdSelection& Selection() const { return m_selection; }
    // Waits until the memory controller is idle (no busy flag set); false after the bound,
    // with an Error line naming the operation.
    bool WaitForMcIdle(const char* operation) const;

protected:
    void ChooseTables(const McRegisterTables& tables) { m_catalogue.Use(tables); }
    void SelectRowsWith(CMcRegisterCatalogue::RowSelect select)
    {
        m_catalogue.UseRowSelect(std::move(select));
    }
    virtual void AfterRegisterListWrite() = 0;
    // A DDR memory's DLL reset: its mode register 0 issued with the DLL-reset bit, between two
    // waits.
    void ResetDdrMemoryDll(std::uint32_t modeRegister0, const std::function<void()>& wait);

    CMcdSelection m_selection;

private:
    std::uint32_t RowFilter(std::uint32_t flag) const;

    const char* m_owner;
    McCatalogueRules m_rules;
    CMcRegisterCatalogue m_catalogue;
};
