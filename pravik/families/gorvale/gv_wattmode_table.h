#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/device/wattmode_table.h"

// The power-state table of the Gorvale chips: the variable state-array layout (format 6 or
// later, content 1): each state a level count, a non-clock index and a clock-info index per
// level; clock-info records of the array's entry size, non-clock records 24 bytes apart. A table
// whose state, clock-info or non-clock records do not all lie inside it is refused at import.
// Mode 0's clocks and voltages come from the firmware information where its revision gives
// them.
class CGVWattmodeTable : public CWattmodeTable {
public:
    using CWattmodeTable::CWattmodeTable;

    std::uint8_t* FindNonClockInfo(std::uint32_t mode) override;
    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;
    bool IsFormatSupported(std::uint8_t format, std::uint8_t content) override;
    void ParseStates() override;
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

protected:
    bool CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                          std::string* problem) override;

private:
    struct LevelField;
    // The field of the level's clock-info record, or mode 0's firmware value where the field
    // has one and the firmware's revision gives it.
    std::uint32_t LevelValue(const LevelField& field, std::uint32_t mode, std::uint32_t level);
    std::uint32_t ClockInfoOffset(std::uint32_t index) const;
    std::uint32_t NonClockOffset(std::uint32_t index) const;
    struct LevelText;
    LevelText LevelValues(std::uint32_t mode, std::uint32_t level);
    std::string ModeText(std::uint32_t mode, const std::uint8_t* state,
                         const std::uint8_t* nonClock, std::uint32_t detail);
};
