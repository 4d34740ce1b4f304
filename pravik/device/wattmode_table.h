#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CVoltageControl;
namespace wattmode {
struct OverrideClockBlock;
class OverrideScanner;
}

// One level of one state of the power-state table.
struct WattmodeStateEntry {
    std::uint8_t BootState = 0;
    std::uint8_t ULVState = 0;
    std::uint16_t Classification = 0;
    std::uint16_t StateIndex = 0;
    std::uint16_t DPMState = 0;
    std::uint16_t ClockArrayIndex = 0;
    std::uint32_t ClockInfoEntryOffset = 0;
};

// The device's copy of the video BIOS power-state table (data table 15) and the parsed list of
// its states; the device owns it like its controls. Every edit changes the copy only; callers
// hand the copy on (GetTableData, GetTableSize) to the power-state manager or the display
// driver. A table is imported only when every record, index and sub-table its header names lies
// inside its structure size, so the operations read and write inside the copy. Mode and level
// come as u32 and are held as 16-bit values. The order of the virtual operations is fixed:
// family tables replace them for their own layouts. Log lines begin with GetClassName.
class CWattmodeTable {
public:
    // image: the device's video BIOS image buffer (kVBIOSImageBufferSize bytes) or null; not
    // read until Initialize. voltageControl resolves leakage voltage ids; not owned.
    explicit CWattmodeTable(const std::uint8_t* image);
    CWattmodeTable(const std::uint8_t* image, CVoltageControl* voltageControl);
    CWattmodeTable(const CWattmodeTable& other);
    CWattmodeTable& operator=(const CWattmodeTable&) = delete;

    // The state's non-clock record, null for a mode past the states or without a copy.
    virtual std::uint8_t* FindNonClockInfo(std::uint32_t mode);
    // The clock record of the level of the state, null when the state has no such level.
    virtual std::uint8_t* FindStateById(std::uint32_t mode, std::uint32_t level);
    virtual ~CWattmodeTable();
    // A copy that owns its own table; null when it cannot be allocated.
    virtual std::unique_ptr<CWattmodeTable> Clone();
    virtual const char* GetClassName();
    // Imports the video BIOS image's table.
    virtual bool Initialize();
    virtual bool IsFormatSupported(std::uint8_t format, std::uint8_t content);
    virtual void ParseStates();
    // Replaces the copy with the table's structure-size bytes, which the caller guarantees are
    // readable; a refused table leaves the copy as it was.
    virtual bool ImportWattmodeTable(const std::uint8_t* table);
    // The same for a table handed over in length bytes (by the display driver): refused when
    // its header or structure size is more than those bytes.
    bool ImportWattmodeTableBounded(const std::uint8_t* table, std::uint32_t length);
    // The copy into buffer when *size holds it; *size becomes the table size.
    virtual bool ExportWattmodeTable(std::uint8_t* buffer, std::uint32_t* size);

    // The boot state's clock record (its last level).
    virtual std::uint32_t GetClockInfoEngineClock();
    virtual std::uint32_t GetClockInfoMemoryClock();
    virtual std::uint32_t GetClockInfoVDDC();
    virtual std::uint32_t GetClockInfoVDDCI();
    virtual std::uint32_t GetVCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetVCLK(std::uint32_t mode);
    virtual std::uint32_t GetDCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetDCLK(std::uint32_t mode);
    virtual bool SetEngineClockAll(std::uint32_t clock);
    virtual bool SetMemoryClockAll(std::uint32_t clock);
    virtual bool SetVDDCAll(std::uint16_t vddc);
    virtual bool SetVDDCIAll(std::uint16_t vddci);
    virtual bool SetDCLKAll(std::uint32_t /*clock*/) { return true; }
    virtual bool SetVCLKAll(std::uint32_t /*clock*/) { return true; }
    virtual bool SetSAMCLKAll(std::uint32_t /*clock*/) { return true; }
    virtual bool SetACLKAll(std::uint32_t /*clock*/) { return true; }
    virtual bool SetECLKAll(std::uint32_t /*clock*/) { return true; }
    virtual bool SetSpareClockAll1(std::uint32_t /*clock*/) { return true; }
    virtual bool SetSpareClockAll2(std::uint32_t /*clock*/) { return true; }
    virtual std::uint32_t GetEngineClock(std::uint32_t mode, std::uint32_t level);
    virtual std::uint32_t GetMemoryClock(std::uint32_t mode, std::uint32_t level);
    virtual std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level);
    virtual std::uint32_t GetVDDCI(std::uint32_t mode, std::uint32_t level);
    virtual std::uint32_t GetPCIEGen(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetPCIELane(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetECLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetEVCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetACPCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual std::uint32_t GetSAMUCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0; }
    virtual double GetVDDCInVolts(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0.0; }
    // The level's north-bridge voltage in volts; the APU families' tables give one.
    virtual double GetVDDNB(std::uint32_t /*mode*/, std::uint32_t /*level*/) { return 0.0; }
    // Whether every VDDC (ReadOverrideFile) or VDDCI (ReadOverrideFile2) of the text override
    // file's clock blocks is one the table uses or a leakage id; null path: the default file.
    virtual bool ReadOverrideFile(const char* path);
    virtual bool ReadOverrideFile2(const char* path);
    virtual bool SetEngineClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock);
    virtual bool SetMemoryClock(std::uint32_t mode, std::uint32_t level, std::uint32_t clock);
    virtual bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc);
    virtual bool SetVDDCI(std::uint32_t mode, std::uint32_t level, std::uint16_t vddci);
    virtual bool SetVCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/, std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual bool SetVCLK(std::uint32_t mode, std::uint32_t clock);
    virtual bool SetDCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/, std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual bool SetDCLK(std::uint32_t mode, std::uint32_t clock);
    virtual bool SetECLK(std::uint32_t /*mode*/, std::uint32_t /*level*/, std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual bool SetEVCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/, std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual bool SetACPCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/, std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual bool SetSAMUCLK(std::uint32_t /*mode*/, std::uint32_t /*level*/,
                            std::uint32_t /*clock*/)
    {
        return false;
    }
    virtual std::uint32_t GetMaxVDDC(bool includeBoot);
    virtual std::uint32_t GetMaxVDDCI(bool includeBoot);
    virtual std::uint32_t GetMaxMemoryClock(bool includeBoot);
    virtual bool GetMaxPCIEGen(std::uint32_t /*mode*/, std::uint8_t* /*gen*/) { return false; }
    virtual bool SetPCIEGen(std::uint32_t /*mode*/, std::uint32_t /*value*/) { return true; }
    virtual bool SetPCIEGenAll(std::uint32_t /*value*/) { return true; }
    virtual bool SetPCIELane(std::uint32_t /*mode*/, std::uint32_t /*value*/) { return true; }
    virtual bool SetPCIELaneAll(std::uint32_t /*value*/) { return true; }
    virtual bool SetFlagInAllClockInfo(std::uint32_t flag, bool set);
    virtual bool GetFlagSetInAnyClockInfo(std::uint32_t flag, bool* found);
    // The mode's text: detail 0 the summary line, 1 the state lines, 3 the first level, any
    // other the full text; cut to size - 1 characters and a terminating zero.
    virtual bool QueryWMMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                             std::uint32_t detail);
    // The first mode the keyword (BOOT, PERF, PERFINT, PERFDUAL, BAT, BAL, QVX, 3D) names.
    virtual bool GetWMModeFromName(const char* name, std::uint32_t* mode);
    // Adds the VDDCs (VDDCIs) of the non-boot levels that list lacks; the list's size.
    virtual std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list);
    virtual std::uint32_t GetVDDCIList(std::vector<std::uint32_t>& list);
    virtual std::uint32_t GetNumWMModes();
    virtual std::uint32_t GetBootWMMode();
    // The memory clocks of the VDDC-on-memory-clock dependency table.
    virtual std::uint32_t GetMclkList(std::vector<std::uint32_t>& list);
    // Whether the mode may be selected for normal operation (no boot, thermal, ACPI or ULV).
    virtual bool IsOperationalWMMode(std::uint32_t mode);
    virtual std::uint8_t* GetTableData();
    virtual std::uint32_t GetTableSize();
    virtual bool IsTableValid();
    // Copies the firmware information's default clocks and boot-up VDDC into the boot levels.
    virtual bool PatchBootState();
    // 1 for 12-byte non-clock records, 2 for 24-byte ones, 0 otherwise.
    virtual std::uint32_t GetNonClockInfoVer();
    // The state entry of the mode in a table of the variable state-array layout, within that
    // table's structure size.
    virtual const std::uint8_t* FindStateEntry(std::uint32_t mode, const std::uint8_t* table);
    // The text override file: written from the copy, read back into it (null path: the
    // default file, "wmtable.txt").
    virtual bool DumpWMTableForOverride(const char* path);
    virtual bool OverrideWMTable(const char* path);
    // The copy as raw bytes, and a raw file imported as the table.
    virtual bool DumpWMTableToBinFile(const char* path);
    virtual bool OverrideWMTableFromBinFile(const char* path, std::uint32_t reserved);
    // Adds a state whose non-clock record and clock records (16 bytes apart, levels of them)
    // the caller gives, and imports the grown table.
    virtual bool AppendState(const std::uint8_t* nonClock, const std::uint8_t* clockInfos,
                             std::uint32_t levels);
    virtual bool QueryModeOption(std::uint32_t /*option*/) { return false; }
    virtual bool GetNumDPMStates(std::uint32_t mode, std::uint16_t* count);
    virtual bool GetTDPLimit(std::uint32_t* limit);

protected:
    // Clone of a family's table class: a copy of the table, null when it cannot be allocated.
    template <class Table>
    static std::unique_ptr<CWattmodeTable> CloneOf(const Table& table)
    {
        try {
            return std::make_unique<Table>(table);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    // Whether every record, index and sub-table of the table lies inside its size; otherwise
    // *problem says what does not. Family tables of other layouts replace it with ParseStates.
    virtual bool CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                                  std::string* problem);
    // The format check of a layout from minFormat on, content revision 1, with its lines.
    bool FormatFrom(std::uint8_t format, std::uint8_t content, std::uint8_t minFormat);
    // The parts every layout has: the header's size, and the sub-tables it names (after a
    // passed CheckHeader).
    static bool CheckHeader(const std::uint8_t* table, std::uint32_t size, std::string* problem);
    static bool CheckHeaderSubTables(const std::uint8_t* table, std::uint32_t size,
                                     std::string* problem);

    // The firmware information's boot values, when its revision qualifies for boot patching.
    struct FirmwareBootValues {
        std::uint32_t engineClock = 0;
        std::uint32_t memoryClock = 0;
        std::uint32_t vddc = 0;
    };
    bool FirmwareBootValuesQualify(FirmwareBootValues* values) const;
    // The boot values PatchBootState stores, with its Debug lines: false when the image has no
    // firmware information or one of a revision without them.
    bool BootPatchValues(FirmwareBootValues* values);
    // The voltage control's volts of a GNB voltage code; 0.0 without a voltage control or for a
    // code it does not convert.
    double GNBVoltageOfCode(std::uint32_t code);
    // Whether a record of the copy at the offset lies inside it.
    bool ClockRecordInside(std::uint32_t offset) const;
    std::uint16_t HeaderWord(std::uint32_t offset) const;
    std::uint8_t HeaderByte(std::uint32_t offset) const;
    // "<class name>" + text, on the stream.
    std::ostream& Line(std::ostream& stream, const char* text);
    // Records level j of a state with its clock record (boot and ULV marks, Debug lines); the
    // state's index is logged under indexLabel.
    void AddLevelEntry(const WattmodeStateEntry& entry, const char* indexLabel);
    // Whether a non-ULV level shares its clock record with a ULV state; the first such level is
    // logged as the operation's refusal.
    bool ClockRecordCrossReferenced(const char* operation);

    // The variable state-array layout (format 6 and later): the header, then every state's
    // record, its non-clock record and its clock-info records (the arrays' strides apart) inside
    // the table, then the header's sub-tables.
    bool CheckVariableLayout(const std::uint8_t* table, std::uint32_t size, std::string* problem);
    // Whether that layout's non-clock records lie the array's entry size apart (at least 12
    // bytes), or kVariableNonClockStride whatever the size byte says.
    virtual bool NonClockStrideFromHeader() const { return true; }
    std::uint32_t VariableNonClockStride() const;
    // Where records of that layout lie in the copy.
    std::uint32_t VariableClockInfoOffset(std::uint32_t index) const;
    std::uint32_t VariableNonClockOffset(std::uint32_t index) const;
    // ParseStates of that layout, the states' levels logged as "entry.WMStateIndex".
    void ParseVariableStates();
    // FindNonClockInfo of that layout: null, with an Error line, for a mode past the states.
    std::uint8_t* FindVariableNonClockInfo(std::uint32_t mode);

    std::unique_ptr<std::uint8_t[]> m_pTable;
    std::uint32_t m_tableSize = 0;
    const std::uint8_t* m_pImage;
    CVoltageControl* m_pVoltageControl;
    std::uint16_t m_bootClockInfoOffset = 0;
    bool m_bTableValid = false;
    std::uint32_t m_numWMModes = 0;
    std::uint32_t m_formatRevision = 0;
    std::uint32_t m_contentRevision = 0;
    std::uint32_t m_bootWMMode = 0;
    std::uint32_t m_maxNonClockIndex = 0;
    std::vector<WattmodeStateEntry> m_entries;
    const char* m_overrideFileName = "wmtable.txt";
    std::uint32_t m_ulvClockMask = 0;

    // The text override file of the copy.
    virtual std::string OverrideText();
    // The first entry of each clock record a level uses, by record index.
    std::vector<const WattmodeStateEntry*> FirstEntryOfEachRecord() const;
    // A record's block header and its clock and VDDC lines.
    static std::string OverrideBlockHead(std::uint32_t index, const std::uint8_t* record);
    // "Flags = 0x%08x" and the line's end.
    static std::string OverrideFlagsLine(std::uint32_t flags);
    // A block's clocks (24 bits), voltages and flags into the record.
    static void StoreOverrideBlock(std::uint8_t* record, const wattmode::OverrideClockBlock& block,
                                   bool withVddci);
    // The override file's mode section of the variable layout: each mode's levels and their
    // clock-info indices.
    std::string OverrideModeText();
    // The labels of the VDDC index and TDP limit lines of an APU clock record's block.
    struct ApuRecordLabels {
        const char* vddcIndex;
        const char* tdpLimit;
    };
    // The blocks of the APU clock records in use (engine clock, VDDC index byte 3, TDP limit
    // word 4), each after its "[CLOCK ARRAY n]" title and followed by an empty line.
    std::string ApuClockArrayText(const ApuRecordLabels& labels) const;
    // Reads past that section by the table's own modes and levels, whatever the lines say.
    void SkipOverrideModes(wattmode::OverrideScanner& scanner);
    // The text of the file an override applies (a link at the path refused); none, with the
    // Error line for a file that cannot be read, and none without a table.
    std::optional<std::string> OverrideFileText(const std::string& file);
    // The file at path (or the table's override file) read, the opening Debug line, then apply
    // over its text with the file's name for its lines; false when the file does not read.
    bool ApplyOverrideFile(
        const char* path,
        const std::function<bool(wattmode::OverrideScanner&, const std::string&)>& apply);
    // The store into the record of every level that is neither boot nor ULV, after the opening
    // Debug line; false, nothing stored, while a ULV record is shared (the refusal names
    // SetEngineClockAll).
    bool SetInOrdinaryClockRecords(const char* operation, const char* valueText,
                                   std::uint32_t value,
                                   const std::function<void(std::uint8_t*)>& store);
    // The level's clock-info record; null where the layout finds none.
    virtual std::uint8_t* LevelClockRecord(const WattmodeStateEntry& entry);

private:
    // The clock blocks of a text override file; false with an Error line naming the line that
    // cannot be read.
    bool ReadOverrideBlocks(const char* caller, const std::string& file, const std::string& text,
                            std::vector<wattmode::OverrideClockBlock>* blocks);
    bool CheckOverrideVoltages(const char* caller, const char* path, bool vddci);
    // Stores the value into every level's clock record through store, unless a non-ULV level
    // shares its record with a ULV state.
    bool SetInEveryClockRecord(const char* operation, const char* valueText, std::uint32_t value,
                               const std::function<void(std::uint8_t*)>& store);
    // Adds the u16 at field of every non-boot level's record that the list lacks.
    std::uint32_t ListVoltages(const char* operation, const char* name, std::uint32_t field,
                               std::vector<std::uint32_t>& list);
    struct LevelText;
    LevelText LevelValues(std::uint32_t mode, std::uint32_t level, bool boot);
    std::string ModeText(std::uint32_t mode, std::uint32_t detail);
};

// The whole table as text: header, body, thermal controller and every mode's full text.
std::ostream& LogTable(std::ostream& stream, CWattmodeTable& table);
