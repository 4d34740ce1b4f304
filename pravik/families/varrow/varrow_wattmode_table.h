#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/wattmode_override_text.h"
#include "pravik/device/wattmode_table_rebuild.h"
#include "pravik/families/gorvale/gv_wattmode_table.h"

// The power-state table of the Varrow chips: the Gorvale state, clock-info and non-clock arrays,
// with 9-byte clock-info records (engine and memory clocks, PCIe generation and lane count) and
// the voltages kept in the dependency tables, found by the level's clocks. The multimedia clocks
// lie in the extended header's blocks (QVN and QVX clock pairs named by voltage limits, SAMU and
// ACP clocks by voltage), found by the level's VDDC; a table whose blocks do not lie inside it
// is refused at import.
class CVarrowWattmodeTable : public CGVWattmodeTable {
public:
    // Clock-info record fields past the two clocks.
    static constexpr std::uint32_t kPCIEGeneration = 6;
    static constexpr std::uint32_t kPCIELanes = 7;  // u16
    // A dependency record: its 24-bit clock, then its u16 voltage.
    static constexpr std::uint32_t kRecordClock = 0;
    static constexpr std::uint32_t kRecordVoltage = 3;
    // Block records: a QVN or QVX clock pair (two 24-bit clocks), a limit (u16 voltage, u8 index
    // of a clock pair), a SAMU or ACP clock (u16 voltage, 24-bit clock).
    static constexpr std::uint32_t kClockPairSize = 6;
    static constexpr std::uint32_t kSecondClock = 3;
    static constexpr std::uint32_t kLimitSize = 3;
    static constexpr std::uint32_t kLimitIndex = 2;
    static constexpr std::uint32_t kMMClockSize = 5;
    static constexpr std::uint32_t kMMClock = 2;
    // The blocks' offsets in the extended header.
    static constexpr std::uint32_t kQvnBlock = 0x0A;
    static constexpr std::uint32_t kQvxBlock = 0x0C;
    static constexpr std::uint32_t kSamuBlock = 0x0E;
    static constexpr std::uint32_t kAcpBlock = 0x12;
    static constexpr std::uint32_t kLoadtrimBlock = 0x14;
    // The Loadtrim block: seven u16 values behind its revision byte, no count.
    static constexpr std::uint32_t kLoadtrimLength = 14;

    using CGVWattmodeTable::CGVWattmodeTable;
    using CGVWattmodeTable::GetDCLK;
    using CGVWattmodeTable::GetVCLK;
    using CGVWattmodeTable::SetDCLK;
    using CGVWattmodeTable::SetVCLK;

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
    // The voltage of the first dependency record of the level's clocks; SetVDDC also that of
    // the first limit, SAMU and ACP record of the level's old VDDC.
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    bool SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci) override;
    // Every record of the voltage's dependency tables (SetVDDCAll: and of the blocks), after
    // the ULV repair.
    bool SetVDDCAll(std::uint16_t vddc) override;
    bool SetVDDCIAll(std::uint16_t vddci) override;
    // The multimedia clocks of the level's VDDC: the QVX pair (VCLK, DCLK) or the QVN pair
    // (EVCLK, ECLK) its first limit names, the first ACP or SAMU clock; 0 for none.
    std::uint32_t GetVCLK(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetDCLK(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetEVCLK(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetECLK(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetACPCLK(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetSAMUCLK(std::uint32_t mode, std::uint32_t level) override;
    // The same clocks written; SetECLK writes both clocks of the QVN pair.
    bool SetVCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetDCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetECLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetEVCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetACPCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    bool SetSAMUCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock) override;
    // Every QVX pair's VCLK or DCLK, both clocks of every QVN pair, every SAMU or ACP clock.
    bool SetDCLKAll(std::uint32_t clock) override;
    bool SetVCLKAll(std::uint32_t clock) override;
    bool SetECLKAll(std::uint32_t clock) override;
    bool SetSAMCLKAll(std::uint32_t clock) override;
    bool SetACLKAll(std::uint32_t clock) override;
    // The u16 lane count of every level of the mode, or of every level outside the ULV state,
    // after the ULV repair.
    bool SetPCIELane(std::uint32_t mode, std::uint32_t lanes) override;
    bool SetPCIELaneAll(std::uint32_t lanes) override;
    // The table re-imported with one clock-info record that every level uses (the last
    // engine- and memory-clock dependency records' clocks, the highest PCIe generation up to 3
    // and lane count), each dependency, limit, SAMU and ACP table cut to its last record; true
    // at once when none holds more than one.
    bool CollapseToSingleLevel();
    // The distinct VDDCs of the engine-clock dependency table not yet in the list; its size.
    std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list) override;
    std::uint32_t GetVDDCIList(std::vector<std::uint32_t>& list) override;
    // Copies each dependency record the vectors name into its table position, in vector order.
    void WriteBackDependencyTables();
    // Column texts of the dependency tables, in volts and MHz or as stored, cut to size - 1
    // characters and terminated: a row per distinct VDDC in ascending order with the clocks its
    // first record in each table gives; a row per distinct VDDCI with its first memory clock.
    virtual bool QueryVDDCDependencyTable(char* buffer, std::uint32_t size, bool inVoltsAndMHz);
    virtual bool QueryVDDCIDependencyTable(char* buffer, std::uint32_t size, bool inVoltsAndMHz);
    // Whether the file opens and a table is loaded.
    bool ReadOverrideFile(const char* path) override;
    bool ReadOverrideFile2(const char* path) override;
    // Applied only when the whole file reads, every index and row names a record of its table
    // and the dependency tables hold one record per voltage in ascending order (the shape in
    // which the text's rows are the records); then the dependency records are written back.
    bool OverrideWMTable(const char* path) override;

protected:
    // The record arrays a layout has: the memory-clock dependency tables, and QVN's state table
    // behind its limits.
    struct RecordLayout {
        bool memoryDependencies = true;
        bool qvnStates = true;
    };
    virtual RecordLayout ArrayLayout() const { return {}; }
    // A copy of a family's table class without records: they point into this table.
    template <class Table>
    static std::unique_ptr<CWattmodeTable> CloneWithoutRecords(const Table& table)
    {
        std::unique_ptr<CWattmodeTable> copy = CloneOf(table);
        if (copy != nullptr) {
            static_cast<CVarrowWattmodeTable&>(*copy).ClearRecords();
        }
        return copy;
    }
    // The voltage into every dependency record of the engine and memory clocks and every limit,
    // SAMU and ACP record, then the records written back.
    void StoreVddcInRecords(std::uint16_t vddc);
    // The dependency text's QVN, QVX, SAMU and ACP columns of the voltage, in MHz or as stored; a
    // missing record leaves its columns out, or with placeholders writes "-" in each.
    void MultimediaColumns(std::ostream& row, std::uint32_t vddc, bool inUnits, bool placeholders);
    std::uint32_t PCIEGenByte() const override { return kPCIEGeneration; }
    // A level's new clock into the first dependency record that carried its old clock; the
    // ordinary levels' clock into every record of the clock's dependency tables. Then the
    // records are written back.
    void FollowLevelClock(std::uint32_t field, std::uint32_t old, std::uint32_t clock) override;
    void FollowOrdinaryClocks(std::uint32_t field, std::uint32_t clock) override;
    // The value, after the operation's Debug line of mode, level and value.
    std::uint32_t Logged(const char* operation, std::uint32_t mode, std::uint32_t level,
                         std::uint32_t value);
    // The 24-bit clock at the field of the level's clock-info record; 0 for none.
    std::uint32_t LevelClock(std::uint32_t mode, std::uint32_t level, std::uint32_t field);
    // Pointers to the records of one dependency table or block array, in table order.
    using Records = std::vector<std::uint8_t*>;
    // The first record whose u16 at its start is the voltage, null for none.
    static std::uint8_t* RecordOfVoltage(const Records& records, std::uint32_t voltage);
    Records m_vddcSclkTable;
    Records m_vddciMclkTable;
    Records m_vddcMclkTable;
    Records m_mvddMclkTable;
    Records m_qvnClockInfo;
    Records m_qvnLimitTable;
    Records m_qvxClockInfo;
    Records m_qvxLimitTable;
    Records m_samuClockArray;
    Records m_acpClockArray;

    // The mode texts with the PCIe lane counts and the multimedia clocks of each level; the
    // last mode's full text ends with both dependency texts in volts and MHz.
    std::string ModeText(std::uint32_t mode, const std::uint8_t* state,
                         const std::uint8_t* nonClock, std::uint32_t detail) override;
    // The mode section, the clock blocks of the records in use, the plain dependency texts,
    // then both clocks of every QVN pair and every QVX pair.
    std::string OverrideText() override;
    bool CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                          std::string* problem) override;
    // The QVN, QVX, SAMU, ACP and Loadtrim blocks; false when the extended header names another.
    bool MovableExtendedBlocks(const std::uint8_t* table,
                               std::vector<wattmode::ExtendedBlock>* blocks) override;

private:
    struct LevelText;
    LevelText LevelValues(std::uint32_t mode, std::uint32_t level);
    std::string LevelDetail(std::uint32_t mode, std::uint32_t level, std::uint32_t index,
                            const LevelText& values);
    std::string VddcRow(std::uint32_t vddc, bool inUnits);
    std::string VddcDependencyText(bool inUnits);
    std::string VddciDependencyText(bool inUnits);
    struct OverrideFile;
    // The file after the mode section; false when a line does not read, a loop meets the end
    // of the text before its title, or a number does not fit its field or names no record.
    bool ReadOverrideTail(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadClockBlocks(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadDependencyRows(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadClockPairs(wattmode::OverrideScanner& scanner, OverrideFile* file);
    // Whether the text's rows are the records: each dependency table and block array of the
    // VDDC rows empty or one record per VDDC, ascending; the VDDCI records ascending.
    bool RowsAreRecords() const;
    void ApplyClockBlocks(const OverrideFile& file);
    void ApplyDependencyRows(const OverrideFile& file);
    // A record array of the table: its vector, the table offset of its count byte (0 for an
    // absent one) and its record size.
    struct RecordArray {
        Records* records;
        std::uint32_t countByte;
        std::uint32_t recordSize;
    };
    // The ten arrays, found in a checked table (none in null): the dependency tables, then the
    // blocks'.
    std::vector<RecordArray> RecordArrays(const std::uint8_t* table);
    // The arrays where the last parse found them: edits that land on the bytes that gave them
    // their places do not move them.
    std::vector<RecordArray> ParsedArrays();
    void ClearRecords();
    // The first dependency record of the voltage, null for none.
    static const std::uint8_t* DependencyRecordOfVoltage(const Records& records,
                                                         std::uint32_t voltage);
    // The clock pair that the first limit of the voltage names, null for none.
    static std::uint8_t* PairOfVoltage(const Records& limits, const Records& pairs,
                                       std::uint32_t voltage);
    std::uint32_t MMClock(const char* operation, std::uint32_t mode, std::uint32_t level,
                          const std::uint8_t* record, std::uint32_t field);
    // The clock into the record's fields, with the operation's Debug line; null: the Error line
    // of the block's missing info, false.
    bool StoreMMClock(const char* operation, const char* block, std::uint32_t mode,
                      std::uint32_t level, std::uint32_t clock, std::uint8_t* record,
                      std::initializer_list<std::uint32_t> fields);
    // The clock into the fields of every record, a Debug line for each.
    bool StoreMMClockAll(const char* opening, const Records& records, std::uint32_t clock,
                         std::initializer_list<std::uint32_t> fields);
    // The collapse's cuts, in a copy of the table whose arrays are those given.
    void CollapseRecordArrays(std::uint8_t* table, const std::vector<RecordArray>& arrays);
    void CollapseClockInfos(std::uint8_t* table);
    // The first record of the clock, null for none.
    static std::uint8_t* RecordOfClock(const Records& records, std::uint32_t clock);
    static std::uint32_t VoltageOfClock(const Records& records, std::uint32_t clock);
    // The clock (kRecordClock) or voltage of every record.
    static void StoreInAll(const Records& records, std::uint32_t field, std::uint32_t value);
    // The dependency tables of a clock-info field: the engine clock's VDDC table, the memory
    // clock's VDDCI, VDDC and MVDD tables.
    std::vector<const Records*> ClockTables(std::uint32_t field) const;
    // The ULV repair, with the refusal's Error line.
    bool FixCrossReference(const char* operation);
    // The records' voltages not yet in the list, with the operation's Debug lines; its size.
    std::uint32_t AppendVoltages(const Records& records, const char* operation, const char* label,
                                 std::vector<std::uint32_t>& list);
    bool SetDependencyVoltage(const char* operation, std::uint32_t mode, std::uint32_t level,
                              std::uint16_t voltage,
                              const std::vector<std::pair<Records*, std::uint32_t>>& tables);

    static constexpr std::size_t kRecordArrays = 10;
    std::array<std::uint32_t, kRecordArrays> m_countBytes{};
};
