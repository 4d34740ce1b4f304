#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pravik/device/wattmode_table.h"

// The power-state table of Lorvik integrated parts: the base table read and edited in the
// integrated-GPU layout of the clock-info entries (two 24-bit engine clocks at bytes 0 and 3, the
// 24-bit memory clock at 6, the VDDC at 10). A state entry whose clock-info entry does not lie
// inside the table is left out with an Error line. The memory clock belongs to the platform: its
// setters refuse. There is no text dump or override for this layout.
class CWattmodeTableLorvik : public CWattmodeTable {
public:
    using CWattmodeTable::CWattmodeTable;

    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;
    // Of the boot state's clock-info entry: the second engine clock, the memory clock, the VDDC.
    std::uint32_t GetClockInfoEngineClock() override;
    std::uint32_t GetClockInfoMemoryClock() override;
    std::uint32_t GetClockInfoVDDC() override;
    // The second engine clock or the VDDC of every entry that is neither boot nor ULV state;
    // nothing when a DPM state's entries are shared with a ULV state.
    bool SetEngineClockAll(std::uint32_t clock) override;
    bool SetMemoryClockAll(std::uint32_t clock) override;
    bool SetVDDCAll(std::uint16_t vddc) override;
    // The first engine clock, the memory clock and the VDDC of the level of the mode (its last
    // matching entry), 0 for none.
    std::uint32_t GetEngineClock(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetMemoryClock(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level) override;
    // Both engine clocks, or the VDDC, of every matching entry; false when none matches.
    bool SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    std::uint32_t GetMaxVDDC(bool includeBoot) override;
    bool SetFlagInAllClockInfo(std::uint32_t flag, bool set) override;
    bool GetFlagSetInAnyClockInfo(std::uint32_t flag, bool* found) override;
    // Adds each entry's VDDC that the list lacks; the list's size.
    std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list) override;
    std::uint32_t GetVDDCIList(std::vector<std::uint32_t>& list) override;
    bool DumpWMTableForOverride(const char* path) override;
    bool OverrideWMTable(const char* path) override;

protected:
    // Null, with an Error line, when the entry does not lie inside the table.
    std::uint8_t* LevelClockRecord(const WattmodeStateEntry& entry) override;

private:
    std::uint8_t* BootClockInfo();
    // A field of the boot state's clock-info entry, 0 without one.
    std::uint32_t BootField(std::uint32_t offset, std::uint32_t (*read)(const std::uint8_t*));
    // Calls visit with the clock-info entry of every entry of the level of the mode, after
    // a Debug line of text; false when none matches.
    bool ForEachMatch(std::uint32_t mode, std::uint32_t level, const char* text,
                      const std::function<void(std::uint8_t*)>& visit);
};
