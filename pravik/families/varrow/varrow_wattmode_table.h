#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "pravik/families/gorvale/gv_wattmode_table.h"

// The power-state table of the Varrow chips: the Gorvale state, clock-info and non-clock arrays,
// with 9-byte clock-info records (engine and memory clocks, PCIe generation and lane count) and
// the voltages kept in the dependency tables, found by the level's clocks.
class CVarrowWattmodeTable : public CGVWattmodeTable {
public:
    // Clock-info record fields past the two clocks.
    static constexpr std::uint32_t kPCIEGeneration = 6;
    static constexpr std::uint32_t kPCIELanes = 7;  // u16
    // A dependency record: its 24-bit clock, then its u16 voltage.
    static constexpr std::uint32_t kRecordClock = 0;
    static constexpr std::uint32_t kRecordVoltage = 3;

    using CGVWattmodeTable::CGVWattmodeTable;

    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;
    // The dependency records are found again on every import; a refused table leaves none.
    bool ImportWattmodeTable(const std::uint8_t* table) override;
    void ParseStates() override;
    std::uint32_t GetClockInfoVDDCI() override;
    // The voltage of the first dependency record that carries the level's engine (VDDC) or
    // memory (VDDCI) clock; 0 for none.
    std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetVDDCI(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetPCIEGen(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetPCIELane(std::uint32_t mode, std::uint32_t level) override;
    bool GetMaxPCIEGen(std::uint32_t mode, std::uint8_t* gen) override;
    // The firmware's default clocks into every boot level (its voltages stay in the
    // dependency tables).
    bool PatchBootState() override;
    // The level's clock, and the first dependency record that carried the old clock.
    bool SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    // The voltage of the first dependency record of the level's clocks.
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    bool SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci) override;
    // The ordinary levels' clocks and every record of the clock's dependency tables.
    bool SetEngineClockAll(std::uint32_t clock) override;
    bool SetMemoryClockAll(std::uint32_t clock) override;
    // Every record of the voltage's dependency tables, after the ULV repair.
    bool SetVDDCAll(std::uint16_t vddc) override;
    bool SetVDDCIAll(std::uint16_t vddci) override;
    // The distinct VDDCs of the engine-clock dependency table not yet in the list; its size.
    std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list) override;
    std::uint32_t GetVDDCIList(std::vector<std::uint32_t>& list) override;
    // Copies each dependency record the vectors name into its table position, in vector order.
    void WriteBackDependencyTables();
    // The text dump and override files are of the Gorvale record layout: not supported on the
    // 9-byte records (a Warning line, false).
    bool DumpWMTableForOverride(const char* path) override;
    bool ReadOverrideFile(const char* path) override;
    bool ReadOverrideFile2(const char* path) override;
    bool OverrideWMTable(const char* path) override;

protected:
    std::uint32_t PCIEGenByte() const override { return kPCIEGeneration; }

private:
    // A Warning line, false.
    bool NotSupported(const char* line);
    // Pointers to the 5-byte records (24-bit clock, u16 voltage) of one dependency table.
    using Records = std::vector<std::uint8_t*>;
    Records DependencyRecords(std::uint32_t headerField);
    // The first record of the clock, null for none.
    static std::uint8_t* RecordOfClock(const Records& records, std::uint32_t clock);
    static std::uint32_t VoltageOfClock(const Records& records, std::uint32_t clock);
    std::uint32_t LevelClock(std::uint32_t mode, std::uint32_t level, std::uint32_t field);
    // The clock (kRecordClock) or voltage of every record.
    static void StoreInAll(const Records& records, std::uint32_t field, std::uint32_t value);
    // After a level write that succeeded (set): the first record of the old clock in each
    // table takes the new clock, and the records are written back.
    bool CarryClock(bool set, std::uint32_t old, std::uint32_t clock,
                    std::initializer_list<const Records*> tables);
    // The ULV repair, with the refusal's Error line.
    bool FixCrossReference(const char* operation);
    // The records' voltages not yet in the list, with the operation's Debug lines; its size.
    std::uint32_t AppendVoltages(const Records& records, const char* operation, const char* label,
                                 std::vector<std::uint32_t>& list);
    // The value, after the operation's Debug line of mode, level and value.
    std::uint32_t Logged(const char* operation, std::uint32_t mode, std::uint32_t level,
                         std::uint32_t value);
    bool SetDependencyVoltage(const char* operation, std::uint32_t mode, std::uint32_t level,
                              std::uint16_t voltage,
                              const std::vector<std::pair<Records*, std::uint32_t>>& tables);

    Records m_vddcSclkTable;
    Records m_vddciMclkTable;
    Records m_vddcMclkTable;
    Records m_mvddMclkTable;
};
