#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Bytes of the power-state table of a video BIOS image (data table 15): the header of 37 to
// 255 bytes, the state array, the clock records, the non-clock records and the sub-tables the
// header points to, laid out in that order. Header bytes that no field given here fills read
// back as their own offset, so a test sees whether they are carried unchanged. Tests that need
// a malformed table edit the bytes.
namespace pravik::sim {

inline constexpr std::uint8_t kVbiosWattmodeInfoTable = 15;

// Classification bits of a non-clock record.
inline constexpr std::uint16_t kWattmodeBatteryClass = 1;
inline constexpr std::uint16_t kWattmodeBalancedClass = 3;
inline constexpr std::uint16_t kWattmodePerformanceClass = 5;
inline constexpr std::uint16_t kWattmodeBootState = 0x0008;
inline constexpr std::uint16_t kWattmodeThermalState = 0x0010;
inline constexpr std::uint16_t kWattmodeACPIState = 0x1000;
// Second classification word.
inline constexpr std::uint16_t kWattmodeULVState = 0x0002;

// A clock record (16 bytes): clocks in 10 kHz (24 bits kept), voltages in millivolts.
struct WattmodeClockInfo {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint16_t vddc = 0;
    std::uint16_t vddci = 0;
    std::uint16_t reserved = 0;
    std::uint32_t flags = 0;
};

// A non-clock record: 12 bytes, or with the video clocks (bytes 11 and 15) 24.
struct WattmodeNonClockInfo {
    std::uint16_t classification = 0;
    std::uint8_t minTemperature = 0;
    std::uint8_t maxTemperature = 0;
    std::uint32_t caps = 0;
    std::uint8_t reserved = 0;
    std::uint16_t classification2 = 0;
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
};

// A state: the index of its non-clock record and one clock-record index per level.
struct WattmodeState {
    std::uint8_t nonClockIndex = 0;
    std::vector<std::uint8_t> clockIndices;
};

// An entry of a dependency table: a 24-bit clock and a voltage.
struct WattmodeClockVoltage {
    std::uint32_t clock = 0;
    std::uint16_t voltage = 0;
};

// An entry of the maximum-clock-and-voltage-on-DC table (10 bytes).
struct WattmodeDCLimit {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint16_t vddc = 0;
    std::uint16_t vddci = 0;
};

// An entry of the phase-shedding table (8 bytes).
struct WattmodePhaseLimit {
    std::uint16_t voltage = 0;
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
};

// An entry of the CAC leakage table (6 bytes).
struct WattmodeLeakage {
    std::uint16_t vddc = 0;
    std::uint32_t leakage = 0;
};

// A table to build. Sub-tables need the header size that holds their offset: the custom
// thermal policies 40, the fan table and the extended header 46, the dependency, DC-limit and
// phase-shedding tables 66, the TDP limit and the CAC leakage table 88.
struct WattmodeTableLayout {
    std::uint8_t formatRevision = 5;
    std::uint8_t contentRevision = 1;
    std::uint8_t dataRevision = 1;
    std::uint16_t headerSize = 88;
    // Bytes per state entry; 0 for one more than the levels of the state with the most.
    std::uint8_t stateEntrySize = 0;
    std::uint8_t clockInfoSize = 16;
    std::uint8_t nonClockSize = 24;
    std::uint32_t platformCaps = 0;
    std::uint8_t thermalType = 0;
    std::uint8_t thermalI2CLine = 0;
    std::uint8_t thermalI2CAddress = 0;
    std::uint8_t thermalFlags = 0;
    std::vector<WattmodeState> states;
    std::vector<WattmodeClockInfo> clockInfos;
    std::vector<WattmodeNonClockInfo> nonClockInfos;
    std::vector<std::array<std::uint8_t, 3>> customThermalPolicies;
    std::optional<std::array<std::uint8_t, 14>> fanTable;
    // The extended header whole; its first two bytes are overwritten with its size.
    std::optional<std::vector<std::uint8_t>> extendedHeader;
    std::optional<std::vector<WattmodeClockVoltage>> vddcOnEngineClock;
    std::optional<std::vector<WattmodeClockVoltage>> vddciOnMemoryClock;
    std::optional<std::vector<WattmodeClockVoltage>> vddcOnMemoryClock;
    std::optional<std::vector<WattmodeDCLimit>> maxOnDC;
    std::optional<std::vector<WattmodePhaseLimit>> phaseShedding;
    // The MVDD-on-memory-clock dependency table, whose offset is at header byte 64.
    std::optional<std::vector<WattmodeClockVoltage>> mvddOnMemoryClock;
    std::uint32_t tdpLimit = 0;
    std::optional<std::vector<WattmodeLeakage>> cacLeakage;
};

// The table; the boot offsets name the last level's clock record and the non-clock record of
// the last state whose classification has the boot bit (0 without one). Throws
// std::invalid_argument for a layout the header cannot describe (a header below 37 bytes, a
// sub-table without its field, an index a state entry cannot hold) and std::length_error for a
// table past 64 KB.
std::vector<std::uint8_t> WattmodeTableBytes(const WattmodeTableLayout& layout);

}  // namespace pravik::sim
