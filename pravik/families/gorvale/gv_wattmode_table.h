#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/shared/power/variable_layout_wattmode_table.h"

namespace wattmode {
class GrownTable;
class OverrideScanner;
struct ExtendedBlock;
}  // namespace wattmode

// The power-state table of the Gorvale chips: the variable state-array layout (format 6 or
// later, content 1): each state a level count, a non-clock index and a clock-info index per
// level; clock-info records of the array's entry size, non-clock records 24 bytes apart. A table
// whose state, clock-info or non-clock records do not all lie inside it is refused at import.
// Mode 0's clocks and voltages come from the firmware information where its revision gives
// them.
class CGVWattmodeTable : public CVariableLayoutWattmodeTable {
public:
    // The clock-info and non-clock arrays: a count byte and an entry-size byte before the
    // records; non-clock records 24 bytes apart; a clock-info record's PCIe generation byte.
    static constexpr std::uint32_t kArrayHeader = wattmode::kVariableArrayHeader;
    static constexpr std::uint32_t kNonClockRecordSize = wattmode::kVariableNonClockStride;
    static constexpr std::uint32_t kPCIEGen = 10;

    using CVariableLayoutWattmodeTable::CVariableLayoutWattmodeTable;

    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;
    std::uint32_t GetClockInfoVDDCI() override;
    // Each with a Debug line of the mode, level and value; 0 for a level the mode lacks.
    std::uint32_t GetEngineClock(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetMemoryClock(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetVDDCI(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetPCIEGen(std::uint32_t mode, std::uint32_t level) override;
    // The highest PCIe generation code of the mode's levels, 0 for none; always true.
    bool GetMaxPCIEGen(std::uint32_t mode, std::uint8_t* gen) override;
    // Firmware information of format 2 from content 2 on: its default clocks and boot voltages
    // into every boot level.
    bool PatchBootState() override;
    bool GetNumDPMStates(std::uint32_t mode, std::uint16_t* count) override;
    // The mode's text (a missing mode: a Warning line, false, the buffer untouched).
    bool QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                     std::uint32_t detail) override;

    // One level's field, with a Debug line (an Error line for a level the mode lacks; none
    // for SetVDDCI). A record other levels share changes for them too.
    bool SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    bool SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci) override;
    // Every ordinary level (neither boot nor ULV), after the ULV state got records of its own
    // where it shared one.
    bool SetEngineClockAll(std::uint32_t clock) override;
    bool SetMemoryClockAll(std::uint32_t clock) override;
    bool SetVDDCAll(std::uint16_t vddc) override;
    bool SetVDDCIAll(std::uint16_t vddci) override;
    // Every level of the mode, boot and ULV included; every level but the ULV ones.
    bool SetPCIEGen(std::uint32_t mode, std::uint32_t gen) override;
    bool SetPCIEGenAll(std::uint32_t gen) override;
    // Not supported: a Warning line, false.
    bool SetFlagInAllClockInfo(std::uint32_t flag, bool set) override;
    bool GetFlagSetInAnyClockInfo(std::uint32_t flag, bool* found) override;
    // True when no level outside the ULV state uses a ULV record (bit index mod 32 of the
    // mask), after giving the ULV state copies of its records where one did.
    bool GetCrossReferencedMode();
    // The table rebuilt with a copy of each of the mode's records at the end of the clock-info
    // array, the mode's levels pointing at them.
    bool DuplicateClockInfos(std::uint32_t mode);
    bool AppendState(const std::uint8_t* nonClock, const std::uint8_t* clockInfos,
                     std::uint32_t levels) override;

    bool ReadOverrideFile(const char* path) override;
    bool ReadOverrideFile2(const char* path) override;
    // Applied only when the whole file reads and every index names a record of the array.
    bool OverrideWMTable(const char* path) override;

protected:
    // The non-clock records lie 24 bytes apart whatever the array's entry size says.
    bool NonClockStrideFromHeader() const override { return false; }
    // Where a clock-info record holds its PCIe generation.
    virtual std::uint32_t PCIEGenByte() const { return kPCIEGen; }
    // The extended header's blocks a rebuild moves along; false when it names one the layout
    // cannot move or one that passes the table (the Gorvale layout moves those at 10 and 12).
    virtual bool MovableExtendedBlocks(const std::uint8_t* table,
                                       std::vector<wattmode::ExtendedBlock>* blocks);
    // The firmware information of at least size bytes for the boot patch (format 2 from
    // content 2 on), after its Debug lines; null, with the refusal's line, otherwise.
    const std::uint8_t* BootPatchFirmware(std::uint32_t size);
    // Mode 0's VDDC or VDDCI from the firmware information where its revision gives it, with
    // the boot-patching Debug lines; false, nothing logged, otherwise.
    bool FirmwareVoltage(std::uint32_t mode, bool vddci, std::uint32_t* value);
    // The opening line, the repair, then the field of every entry the filter passes.
    bool SetInEntries(const char* operation, const std::string& opening,
                      const std::function<bool(const WattmodeStateEntry&)>& filter,
                      const std::function<void(std::uint8_t*)>& store);
    // The text override file of the Gorvale layout: the mode section's clock-info indices,
    // then one block per record in use (clocks, voltages, PCIe generation, flags).
    std::string OverrideText() override;
    // The mode's text at the detail, from its state entry and non-clock record.
    virtual std::string ModeText(std::uint32_t mode, const std::uint8_t* state,
                                 const std::uint8_t* nonClock, std::uint32_t detail);
    // The clock-info index the override file gives a level.
    struct OverrideLevelIndex {
        std::uint32_t mode;
        std::uint32_t level;
        std::uint32_t index;
    };
    // The override file's mode section: every level's index, in the table's mode and level
    // order; false when a line does not read or an index names no record of the array.
    bool ReadOverrideIndices(wattmode::OverrideScanner& scanner,
                             std::vector<OverrideLevelIndex>* indices);
    // Each level whose index changed points at the record of its new index.
    void ApplyOverrideIndices(const std::vector<OverrideLevelIndex>& indices);
    // After one level's clock (the record's field, kEngineClock or kMemoryClock) went from old
    // to clock, and after the ordinary levels' clocks became clock: what else of the table
    // follows the clock; nothing in the Gorvale layout.
    virtual void FollowLevelClock(std::uint32_t /*field*/, std::uint32_t /*old*/,
                                  std::uint32_t /*clock*/)
    {
    }
    virtual void FollowOrdinaryClocks(std::uint32_t /*field*/, std::uint32_t /*clock*/) {}

private:
    struct Rebuild;
    // The table rebuilt into a new copy with the additions; the import's result.
    bool RebuildTable(Rebuild& additions);
    // Whether every count and index of the rebuilt table fits its byte, with a Debug line.
    bool RebuildFits(Rebuild& additions);
    // Each array of the new table behind what grown holds; its offset.
    std::uint32_t GrowStateArray(wattmode::GrownTable& grown, const Rebuild& additions);
    std::uint32_t GrowClockArray(wattmode::GrownTable& grown, const Rebuild& additions);
    std::uint32_t GrowNonClockArray(wattmode::GrownTable& grown, const Rebuild& additions);
    // The first level outside a ULV state whose record's bit is in the ULV mask; null for none.
    const WattmodeStateEntry* CrossReferencedEntry() const;
    bool SetLevelField(const char* operation, std::uint32_t mode, std::uint32_t level,
                       std::uint32_t value, const std::function<void(std::uint8_t*)>& store);
    // The clock into the level's or the ordinary levels' records, then what follows it.
    bool SetLevelClock(const char* operation, std::uint32_t mode, std::uint32_t level,
                       std::uint32_t field, std::uint32_t clock);
    bool SetOrdinaryClocks(const char* operation, std::uint32_t field, std::uint32_t clock);
    bool SetInOrdinaryLevels(const char* operation, const char* valueText, std::uint32_t value,
                             const std::function<void(std::uint8_t*)>& store);
    bool CheckGorvaleVoltages(const char* path, bool vddci);
    struct OverrideFile;
    // The file's indices and blocks; false when a line does not read, an index names no record
    // of the array or a word is too long.
    bool ReadWholeOverride(const std::string& text, OverrideFile* file);
    void ApplyOverrideBlocks(const OverrideFile& file);
    struct LevelField;
    // The field of the level's clock-info record, or mode 0's firmware value where the field
    // has one and the firmware's revision gives it.
    std::uint32_t LevelValue(const LevelField& field, std::uint32_t mode, std::uint32_t level);
    bool FirmwareValue(const LevelField& field, std::uint32_t mode, std::uint32_t* value);
    static const LevelField& VoltageField(bool vddci);
    struct LevelText;
    LevelText LevelValues(std::uint32_t mode, std::uint32_t level);
};
