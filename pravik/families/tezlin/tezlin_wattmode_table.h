#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_wattmode_table.h"

namespace wattmode {
class OverrideScanner;
}

// The video BIOS power-state table of the Tezlin APU: the Varrow table's variable layout, whose
// clock-info records hold a 24-bit engine clock, a VDDC index (the VDDNB code) and a TDP limit,
// with one dependency table (VDDC index on engine clock) and the extended header's QVN (clock
// pairs and limits only), QVX, SAMU and ACP blocks, found by the level's VDDC index. There is no
// memory clock, VDDCI, PCIe setting or clock-info flag: their reads give 0 and their edits
// change nothing. A table whose records, indexes or blocks do not lie inside it is refused at
// import.
class CTezlinWattmodeTable : public CVarrowWattmodeTable {
public:
    // Clock-info record: the engine clock at 0, then these.
    static constexpr std::uint32_t kVddcIndex = 3;
    static constexpr std::uint32_t kTdpLimit = 4;  // u16
    static constexpr std::uint32_t kClockInfoFields = 6;

    using CVarrowWattmodeTable::CVarrowWattmodeTable;

    // A copy without record views until it is imported again.
    std::unique_ptr<CWattmodeTable> Clone() override;
    const char* GetClassName() override;
    // The boot state's last level.
    std::uint32_t GetClockInfoVDDC() override;
    // Each with a Debug line of the mode, level and value; 0 for a level the mode lacks.
    std::uint32_t GetEngineClock(std::uint32_t mode, std::uint32_t level) override;
    std::uint32_t GetVDDC(std::uint32_t mode, std::uint32_t level) override;
    // The voltage control's volts of the level's VDDC index; 0.0 without one.
    double GetVDDNB(std::uint32_t mode, std::uint32_t level) override;
    // The level's VDDC index, the first engine-clock dependency record of its engine clock and
    // the first limit, SAMU and ACP record of its old index.
    bool SetVDDC(std::uint32_t mode, std::uint32_t level, std::uint16_t vddc) override;
    // The ordinary levels' VDDC index and every dependency, limit, SAMU and ACP voltage, after
    // the ULV repair.
    bool SetVDDCAll(std::uint16_t vddc) override;
    // What the APU has not: fixed answers, nothing changed.
    std::uint32_t GetClockInfoMemoryClock() override { return 0; }
    std::uint32_t GetClockInfoVDDCI() override { return 0; }
    std::uint32_t GetMemoryClock(std::uint32_t /*mode*/, std::uint32_t /*level*/) override
    {
        return 0;
    }
    std::uint32_t GetVDDCI(std::uint32_t /*mode*/, std::uint32_t /*level*/) override { return 0; }
    bool SetMemoryClock(std::uint32_t, std::uint32_t, std::uint32_t) override { return true; }
    bool SetVDDCI(std::uint32_t, std::uint32_t, std::uint16_t) override { return true; }
    bool SetMemoryClockAll(std::uint32_t) override { return true; }
    bool SetVDDCIAll(std::uint16_t) override { return true; }
    bool GetMaxPCIEGen(std::uint32_t, std::uint8_t*) override { return true; }
    bool SetPCIEGen(std::uint32_t, std::uint32_t) override { return true; }
    bool SetPCIEGenAll(std::uint32_t) override { return true; }
    bool SetPCIELane(std::uint32_t, std::uint32_t) override { return true; }
    bool SetPCIELaneAll(std::uint32_t) override { return true; }
    bool AppendState(const std::uint8_t*, const std::uint8_t*, std::uint32_t) override
    {
        return false;
    }
    // The smallest VDDC index (the highest voltage) of the levels, boot ones when asked;
    // 0xFFFFFFFF for none.
    std::uint32_t GetMaxVDDC(bool includeBoot) override;
    // The distinct VDDC indexes of the non-boot levels (GetVDDCListAll: of every level) that the
    // list lacks; its size.
    std::uint32_t GetVDDCList(std::vector<std::uint32_t>& list) override;
    std::uint32_t GetVDDCListAll(std::vector<std::uint32_t>& list);
    std::uint32_t GetVDDCIList(std::vector<std::uint32_t>& /*list*/) override { return 0; }
    // The firmware information's boot engine clock and VDDC code into every boot level.
    bool PatchBootState() override;

    // A row per VDDC index of the levels in ascending order with the QVN, QVX, SAMU and ACP
    // values of its first records, a "-" for a missing one; cut to size - 1 characters and
    // terminated.
    bool QueryVDDCDependencyTable(char* buffer, std::uint32_t size, bool inVoltsAndMHz) override;
    bool QueryVDDCIDependencyTable(char*, std::uint32_t, bool) override { return true; }
    // Whether the file reads as OverrideWMTable reads it and every clock block's VDDC index is
    // one a non-boot level uses or the one its record holds.
    bool ReadOverrideFile(const char* path) override;
    bool ReadOverrideFile2(const char*) override { return true; }
    // Applied only when every line read holds numbers that fit their fields and every index
    // names a record; a file that ends early applies what it holds. The VDDC rows go to the
    // first records of their voltage; then the dependency records are written back.
    bool OverrideWMTable(const char* path) override;

protected:
    RecordLayout ArrayLayout() const override { return {false, false}; }
    // The Varrow checks, records of at least kClockInfoFields bytes, the whole clock-info array
    // inside and every state's indexes below their array's count.
    bool CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                          std::string* problem) override;
    // The summary, the state lines with volts, or the full text with each level's multimedia
    // clocks; the last mode's full text ends with the dependency text in volts and MHz.
    std::string ModeText(std::uint32_t mode, const std::uint8_t* state,
                         const std::uint8_t* nonClock, std::uint32_t detail) override;
    // The mode section, a block per clock-info record in use (engine clock, VDDC index, TDP
    // limit), the dependency text as stored, then the QVN and QVX clocks.
    std::string OverrideText() override;

private:
    std::uint32_t ListVddcIndexes(const char* operation, bool withBoot,
                                  std::vector<std::uint32_t>& list);
    std::string VddcDependencyText(bool inUnits);
    std::string LevelDetail(std::uint32_t mode, std::uint32_t level, std::uint32_t index);
    struct OverrideFile;
    bool ReadClockRecords(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadVddcRows(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadQvnClocks(wattmode::OverrideScanner& scanner, OverrideFile* file);
    bool ReadQvxClocks(wattmode::OverrideScanner& scanner, OverrideFile* file);
    void ApplyClockRecords(const OverrideFile& file);
    void ApplyVddcRows(const OverrideFile& file);
    void ApplyClockPairs(const OverrideFile& file);
};
