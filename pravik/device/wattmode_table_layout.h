#pragma once

#include <cstdint>
#include <vector>

// Where things are in a video BIOS power-state table (byte offsets from its start,
// little-endian; every offset the table holds is from its start too).
namespace wattmode {

// Header.
inline constexpr std::uint32_t kStructureSize = 0;  // u16
inline constexpr std::uint32_t kFormatRevision = 2;
inline constexpr std::uint32_t kContentRevision = 3;
inline constexpr std::uint32_t kDataRevision = 4;
inline constexpr std::uint32_t kNumStates = 5;
inline constexpr std::uint32_t kStateEntrySize = 6;
inline constexpr std::uint32_t kClockInfoSize = 7;
inline constexpr std::uint32_t kNonClockSize = 8;
inline constexpr std::uint32_t kStateArrayOffset = 9;  // u16 each
inline constexpr std::uint32_t kClockArrayOffset = 11;
inline constexpr std::uint32_t kNonClockArrayOffset = 13;
inline constexpr std::uint32_t kHeaderSize = 19;    // u16
inline constexpr std::uint32_t kPlatformCaps = 21;  // u32
inline constexpr std::uint32_t kThermalType = 25;
inline constexpr std::uint32_t kThermalI2CLine = 26;
inline constexpr std::uint32_t kThermalI2CAddress = 27;
inline constexpr std::uint32_t kThermalFlags = 32;
inline constexpr std::uint32_t kBootClockInfoOffset = 33;  // u16 each
inline constexpr std::uint32_t kBootNonClockOffset = 35;
inline constexpr std::uint32_t kMinHeaderSize = 37;
// From a header of 40 bytes: the custom thermal policies, 3 bytes each.
inline constexpr std::uint32_t kPolicyHeaderSize = 40;
inline constexpr std::uint32_t kPolicyCount = 37;
inline constexpr std::uint32_t kPolicyOffset = 38;
inline constexpr std::uint32_t kPolicyEntrySize = 3;
// From 46: the fan table (14 bytes) and the extended header (its own u16 size first).
inline constexpr std::uint32_t kFanHeaderSize = 46;
inline constexpr std::uint32_t kFanTableOffset = 42;
inline constexpr std::uint32_t kFanTableSize = 14;
inline constexpr std::uint32_t kExtendedHeaderOffset = 44;
// The extended header's u16 offsets of its blocks, at 10 to 20 for a header of 12 to 22 bytes.
inline constexpr std::uint32_t kFirstExtendedBlock = 10;
// From 66: tables of a count byte and entries: three clock-voltage dependencies (5 bytes),
// the maximum clocks and voltages on DC (10), the phase-shedding limits (8) and the
// MVDD-on-memory-clock dependency (5).
inline constexpr std::uint32_t kDependencyHeaderSize = 66;
inline constexpr std::uint32_t kVddcOnEngineClockOffset = 54;
inline constexpr std::uint32_t kVddciOnMemoryClockOffset = 56;
inline constexpr std::uint32_t kVddcOnMemoryClockOffset = 58;
inline constexpr std::uint32_t kMaxOnDCOffset = 60;
inline constexpr std::uint32_t kPhaseSheddingOffset = 62;
inline constexpr std::uint32_t kMvddOnMemoryClockOffset = 64;
inline constexpr std::uint32_t kDependencyEntrySize = 5;
inline constexpr std::uint32_t kMaxOnDCEntrySize = 10;
inline constexpr std::uint32_t kPhaseSheddingEntrySize = 8;
// From 88: the TDP limit (u32) and the CAC leakage table (6-byte entries).
inline constexpr std::uint32_t kTdpHeaderSize = 88;
inline constexpr std::uint32_t kTdpLimit = 66;
inline constexpr std::uint32_t kCacLeakageOffset = 78;
inline constexpr std::uint32_t kCacLeakageEntrySize = 6;

// Clock record (16 bytes read): 24-bit clocks as a u16 and the byte after it.
inline constexpr std::uint32_t kClockRecordSize = 16;
inline constexpr std::uint32_t kEngineClock = 0;
inline constexpr std::uint32_t kMemoryClock = 3;
inline constexpr std::uint32_t kVddc = 6;
inline constexpr std::uint32_t kVddci = 8;  // from format revision 5 on
inline constexpr std::uint32_t kFlags = 12;
inline constexpr std::uint32_t kVddciFormatRevision = 5;

// Non-clock record (12 bytes, or 24 with the video clocks).
inline constexpr std::uint32_t kShortNonClockSize = 12;
inline constexpr std::uint32_t kLongNonClockSize = 24;
inline constexpr std::uint32_t kClassification = 0;  // u16
inline constexpr std::uint32_t kMinTemperature = 2;
inline constexpr std::uint32_t kMaxTemperature = 3;
inline constexpr std::uint32_t kCaps = 4;             // u32
inline constexpr std::uint32_t kClassification2 = 9;  // u16
inline constexpr std::uint32_t kVCLK = 11;            // u32, 24-byte records
inline constexpr std::uint32_t kDCLK = 15;

// Classification bits.
inline constexpr std::uint16_t kUserClassMask = 0x0007;
inline constexpr std::uint16_t kBatteryClass = 1;
inline constexpr std::uint16_t kBalancedClass = 3;
inline constexpr std::uint16_t kPerformanceClass = 5;
inline constexpr std::uint16_t kBootState = 0x0008;
inline constexpr std::uint16_t kThermalState = 0x0010;
inline constexpr std::uint16_t k3DPerformanceState = 0x0100;
inline constexpr std::uint16_t kQVXState = 0x0400;
inline constexpr std::uint16_t kACPIState = 0x1000;
inline constexpr std::uint16_t kHD2State = 0x2000;
inline constexpr std::uint16_t kHDState = 0x4000;
inline constexpr std::uint16_t kSDState = 0x8000;
inline constexpr std::uint16_t kVideoStates = kQVXState | kHD2State | kHDState | kSDState;
inline constexpr std::uint16_t kULVState = 0x0002;             // second word
inline constexpr std::uint16_t kBD3DState = 0x0004;            // second word
inline constexpr std::uint32_t kInternalDisplayOnly = 0x0001;  // caps

// Leakage voltage ids a VDDC field may hold in place of millivolts.
inline constexpr std::uint32_t kFirstLeakageId = 0xFF01;
inline constexpr std::uint32_t kLastLeakageId = 0xFF04;

// The variable state-array layout (format 6, content 1): a count byte, then entries of a level
// count, a non-clock index and at least one clock index.
inline constexpr std::uint32_t kVariableLayoutRevision = 0x601;
// The format revision from which a table's states take that layout.
inline constexpr std::uint8_t kVariableLayoutFormat = 6;
// Its clock-info and non-clock arrays: a count byte and an entry-size byte before the records;
// the non-clock records of most tables are read 24 bytes apart whatever their size byte says.
inline constexpr std::uint32_t kVariableArrayHeader = 2;
inline constexpr std::uint32_t kVariableNonClockStride = 24;

// Firmware information (video BIOS data table 4) as the boot rules read it.
inline constexpr std::uint32_t kFirmwareEngineClock = 8;
inline constexpr std::uint32_t kFirmwareMemoryClock = 12;
inline constexpr std::uint32_t kFirmwareBootUpVddc = 46;  // u16
inline constexpr std::uint32_t kFirmwareReadSize = 48;

// The sub-tables of a count byte and entries of a fixed size, in the order a grown table
// carries them.
struct CountedTable {
    std::uint32_t offsetField;
    std::uint32_t headerSize;  // the smallest header that holds the offset
    std::uint32_t entrySize;
    const char* name;
};
inline constexpr CountedTable kCountedTables[] = {
    {kVddcOnEngineClockOffset, kDependencyHeaderSize, kDependencyEntrySize,
     "VDDC-on-engine-clock table"},
    {kVddciOnMemoryClockOffset, kDependencyHeaderSize, kDependencyEntrySize,
     "VDDCI-on-memory-clock table"},
    {kVddcOnMemoryClockOffset, kDependencyHeaderSize, kDependencyEntrySize,
     "VDDC-on-memory-clock table"},
    {kMaxOnDCOffset, kDependencyHeaderSize, kMaxOnDCEntrySize, "maximum-on-DC table"},
    {kPhaseSheddingOffset, kDependencyHeaderSize, kPhaseSheddingEntrySize, "phase-shedding table"},
    {kMvddOnMemoryClockOffset, kDependencyHeaderSize, kDependencyEntrySize,
     "MVDD-on-memory-clock table"},
    {kCacLeakageOffset, kTdpHeaderSize, kCacLeakageEntrySize, "CAC leakage table"},
};

inline std::uint16_t Word(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t Dword(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(Word(at)) | static_cast<std::uint32_t>(Word(at + 2)) << 16;
}

// A 24-bit clock: the u16 and the byte after it.
inline std::uint32_t Clock(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(Word(at)) | static_cast<std::uint32_t>(at[2]) << 16;
}

inline void StoreWord(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreDword(std::uint8_t* at, std::uint32_t value)
{
    StoreWord(at, value);
    StoreWord(at + 2, value >> 16);
}

// Bits 24-31 of the clock are lost.
inline void StoreClock(std::uint8_t* at, std::uint32_t value)
{
    StoreWord(at, value);
    at[2] = static_cast<std::uint8_t>(value >> 16);
}

inline bool IsLeakageId(std::uint32_t vddc)
{
    return vddc >= kFirstLeakageId && vddc <= kLastLeakageId;
}

inline bool Inside(std::uint32_t size, std::uint32_t offset, std::uint32_t length)
{
    return offset <= size && length <= size - offset;
}

// A sub-table the header names: its offset field, where it is and how long.
struct SubTable {
    std::uint32_t field;
    std::uint32_t offset;
    std::uint32_t length;
};

// The sub-tables of a table whose layout was checked, in the order a grown table carries them.
inline std::vector<SubTable> SubTables(const std::uint8_t* table)
{
    const std::uint32_t header = Word(table + kHeaderSize);
    std::vector<SubTable> subTables;
    if (header >= kPolicyHeaderSize) {
        subTables.push_back(
            {kPolicyOffset, Word(table + kPolicyOffset), table[kPolicyCount] * kPolicyEntrySize});
    }
    if (header >= kFanHeaderSize) {
        if (const std::uint32_t fan = Word(table + kFanTableOffset); fan != 0) {
            subTables.push_back({kFanTableOffset, fan, kFanTableSize});
        }
        if (const std::uint32_t extended = Word(table + kExtendedHeaderOffset); extended != 0) {
            subTables.push_back({kExtendedHeaderOffset, extended, Word(table + extended)});
        }
    }
    for (const CountedTable& counted : kCountedTables) {
        const std::uint32_t offset =
            header >= counted.headerSize ? Word(table + counted.offsetField) : 0;
        if (offset != 0) {
            subTables.push_back(
                {counted.offsetField, offset, 1 + table[offset] * counted.entrySize});
        }
    }
    return subTables;
}

}  // namespace wattmode
