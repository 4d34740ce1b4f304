#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/families/shared/power/variable_layout_wattmode_table.h"

// The video BIOS power-state table of the Glent, Hobrin and Calvik APUs: the variable
// state-array layout (format 6 or later, content 1), both arrays' records at their entry sizes,
// whose clock-info records hold a 24-bit engine clock (10 kHz) and a byte with the GNB voltage
// level (0-3, the "VDDNB VID"). There is
// no memory clock and no VDDCI: their reads give 0 and their edits are refused. The table-wide
// edits leave the boot and ULV levels alone and refuse to change a record that a ULV level
// shares with another level. A table whose records do not lie inside it is refused at import.
class CGlentWattmodeTable : public CVariableLayoutWattmodeTable {
public:
    static constexpr std::uint32_t kVddcIndex = 3;
    static constexpr std::uint32_t kRecordTdpLimit = 4;  // u16
    static constexpr std::uint32_t kVddcLevels = 4;

    using CVariableLayoutWattmodeTable::CVariableLayoutWattmodeTable;

    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;

    // The boot state's last level.
    std::uint32_t GetClockInfoVDDC() override;
    std::uint32_t GetClockInfoMemoryClock() override { return 0; }
    std::uint32_t GetClockInfoVDDCI() override { return 0; }

    // Each with a Debug line of the mode and level; 0 or false for a level the mode lacks.
    std::uint32_t GetEngineClock(std::uint32_t mode, std::uint32_t level) override;
    // The level's VDDC index; 0 for an index of 4 or more.
    std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetMemoryClock(std::uint32_t /*mode*/, std::uint32_t /*level*/) override
    {
        return 0;
    }
    std::uint32_t GetVDDCI(std::uint32_t /*mode*/, std::uint32_t /*level*/) override { return 0; }
    // Bits 23:0 of the clock.
    bool SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    // The low byte, without a range check.
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    bool SetMemoryClock(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    bool SetVDDCI(std::uint32_t, std::uint32_t, std::uint16_t) override { return false; }
    // The voltage control's GNB level of the level's VDDC index; 0.0 without a voltage control.
    double GetVDDNB(std::uint32_t mode, std::uint32_t level) override;

    bool SetEngineClockAll(std::uint32_t clock) override;
    bool SetVDDCAll(std::uint16_t vddc) override;
    bool SetMemoryClockAll(std::uint32_t) override { return false; }
    bool SetVDDCIAll(std::uint16_t) override { return false; }
    std::uint32_t GetMaxVDDCI(bool) override { return 0; }
    // Not supported: a Warning line, false.
    bool SetFlagInAllClockInfo(std::uint32_t flag, bool set) override;
    bool GetFlagSetInAnyClockInfo(std::uint32_t flag, bool* found) override;
    bool ReadOverrideFile(const char*) override { return false; }
    bool ReadOverrideFile2(const char*) override { return false; }
    // The clock blocks of the text override file into the records of the indices their headers
    // name: engine clock (24 bits), VDDC index (8) and TDP limit (16). The mode section is read
    // past and changes nothing. A file with a block that does not read changes nothing.
    bool OverrideWMTable(const char* path) override;

    // The VDDC indices of the non-boot levels that the list lacks; the list's size.
    std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list) override;
    std::uint32_t GetVDDCIList(std::vector<std::uint32_t>&) override { return 0; }
    // The firmware information's default engine clock into every boot level.
    bool PatchBootState() override;
    bool GetNumDPMStates(std::uint32_t mode, std::uint16_t* count) override;
    // Kind 0 the summary line, 1 the state lines, any other the detail text; cut to size - 1
    // characters and a terminating zero (a size of 0 writes nothing).
    bool QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                     std::uint32_t kind) override;

    // 1 for 12-byte non-clock records, 2 for 24-byte ones (the non-clock array's entry size).
    std::uint32_t GetNonClockInfoVer() override;

protected:
    // The mode section, then one block per record in use: engine clock, VDDC index, TDP limit.
    std::string OverrideText() override;

private:
    struct OverrideBlock;
    // "[CLOCK ARRAY i]" and its three value lines, block after block to the end of the text;
    // false when a header has no index, a value line does not read or a word is too long.
    static bool ReadClockBlocks(wattmode::OverrideScanner& scanner,
                                std::vector<OverrideBlock>* blocks);
    // The block's values into every level's record of its index, a Debug line each; a Warning
    // line when no level uses the index.
    void ApplyOverrideBlock(const OverrideBlock& block);
    // The level's clock-info record, after the operation's Debug line.
    std::uint8_t* LevelRecord(const char* operation, std::uint32_t mode, std::uint32_t level);
    // Every level of the state entry has its clock-info record inside the table.
    bool LevelRecordsInside(const std::uint8_t* state) const;
    std::string ModeText(std::uint32_t mode, const std::uint8_t* state,
                         const std::uint8_t* nonClock, std::uint32_t kind);
};
