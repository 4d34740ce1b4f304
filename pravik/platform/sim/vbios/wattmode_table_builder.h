#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The power-state (Wattmode) table of a video BIOS image, data table 15, in the layouts the
// power-state manager reads: the fixed-entry layout (format revisions below 6) and the
// variable-entry layout (6 and above), a header that grows with its size field, and the
// extension tables it points to (fan table, extended header with its blocks, clock/voltage
// dependencies, battery limits, phase shedding, CAC leakage, custom thermal policies). Clocks
// are in 10 kHz, voltages in mV. The builder lays the header out first, then the state, clock-
// info and non-clock-info arrays, then the extension tables; tests that need a malformed
// table edit the bytes.
namespace pravik::sim {

// A 24-bit clock as tables hold it: the low u16, then the high byte.
std::vector<std::uint8_t> WattmodeClock24(std::uint32_t clock);

// A clock-info entry of the given size with 24-bit clocks at byte offsets and other bytes 0,
// e.g. {{0, engineClock}, {3, memoryClock}}.
std::vector<std::uint8_t> WattmodeClockInfo(
    std::size_t size, const std::vector<std::pair<std::size_t, std::uint32_t>>& clocks);
// A clock-info entry of the Tamsel and Farvale layout (16 bytes): engine and memory clocks at
// bytes 0 and 3, VDDC and VDDCI at 6 and 8, the flags at 12 (bit 0 PCIe gen 2, bit 2 back bias).
std::vector<std::uint8_t> WattmodeTamselClockInfo(std::uint32_t engineClock,
                                                  std::uint32_t memoryClock, std::uint16_t vddc,
                                                  std::uint16_t vddci, std::uint32_t flags = 0);

struct WattmodeNonClockInfo {
    std::uint16_t classification = 0;
    std::uint8_t minTemperature = 0;  // degrees
    std::uint8_t maxTemperature = 0;
    std::uint32_t capabilities = 0;  // bits 3 to 7 lanes minus 1, 8 to 11 refresh-rate index
    std::uint8_t byte8 = 0;
    std::uint16_t classification2 = 0;
    std::uint32_t extraClock1 = 0;  // in entries of 15 bytes or more
    std::uint32_t extraClock2 = 0;  // 19 or more
};

struct WattmodeState {
    std::uint8_t nonClockIndex = 0;
    std::vector<std::uint8_t> clockIndices;  // one per level
};

struct WattmodeThermalController {
    std::uint8_t type = 0;
    std::uint8_t i2cLine = 0;  // the channel byte; bit 7 hardware-assisted
    std::uint8_t i2cAddress = 0;
    std::uint8_t fanParameters = 0;  // bit 7 no fan, bits 0 to 3 tachometer pulses
    std::uint8_t fanMinRpm = 0;      // hundreds
    std::uint8_t fanMaxRpm = 0;
};

struct WattmodeFanTable {
    std::uint8_t revision = 1;
    std::uint8_t hysteresis = 0;
    std::uint16_t tMin = 0;
    std::uint16_t tMed = 0;
    std::uint16_t tHigh = 0;
    std::uint16_t pwmMin = 0;
    std::uint16_t pwmMed = 0;
    std::uint16_t pwmHigh = 0;
    std::uint16_t tMax = 0;  // revision 2 and later
};

struct WattmodeClockVoltage {
    std::uint32_t clock;
    std::uint16_t voltage;
};

// QVN (clock pairs {evclk, ecclk}) and QVX ({vclk, dclk}) blocks: clock pairs and the limits
// that name them by index.
struct WattmodeVideoEngineBlock {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> clocks;
    struct Limit {
        std::uint16_t voltage;
        std::uint8_t clockIndex;
    };
    std::vector<Limit> limits;
};

struct WattmodePlatformPowerManagement {
    std::uint8_t first = 0;
    std::uint16_t second = 0;
    std::array<std::uint32_t, 8> values{};
};

// The extended header; its size (which the blocks it names set) says which offsets it has.
struct WattmodeExtendedHeader {
    std::uint32_t highestEngineClock = 0;
    std::uint32_t highestMemoryClock = 0;
    std::optional<WattmodeVideoEngineBlock> qvn;
    std::optional<WattmodeVideoEngineBlock> qvx;
    std::optional<std::vector<WattmodeClockVoltage>> samu;
    std::optional<WattmodePlatformPowerManagement> platformPowerManagement;
    std::optional<std::vector<WattmodeClockVoltage>> acp;
    std::optional<std::array<std::uint16_t, 7>> loadtrim;
};

struct WattmodeBatteryLimits {
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    std::uint16_t vddc = 0;
    std::uint16_t vddci = 0;
};

struct WattmodePhaseSheddingLimit {
    std::uint16_t voltage;
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
};

struct WattmodeCACLeakage {
    std::uint16_t vddc;
    std::uint32_t leakage;
};

struct WattmodeTable {
    std::uint8_t formatRevision = 6;  // below 6: the fixed-entry layout
    std::uint8_t contentRevision = 1;
    std::uint8_t dataRevision = 0;
    // The header size field (37 the basic header, 40 with custom policies, 46 with the fan
    // table and extended header, 66 with the dependency tables, 88 with the TDP data).
    std::uint16_t headerSize = 37;
    std::uint16_t backBiasTime = 0;
    std::uint16_t voltageTime = 0;
    std::uint32_t platformCaps = 0;
    WattmodeThermalController thermalController;
    std::uint8_t clockInfoSize = 6;
    std::vector<std::vector<std::uint8_t>> clockInfos;
    std::uint8_t nonClockSize = 19;
    std::vector<WattmodeNonClockInfo> nonClockInfos;
    // In the fixed layout every state has as many levels.
    std::vector<WattmodeState> states;
    std::optional<std::uint8_t> bootClockInfo;  // entry indices
    std::optional<std::uint8_t> bootNonClockInfo;
    std::vector<std::array<std::uint8_t, 3>> customThermalPolicies;
    std::optional<WattmodeFanTable> fanTable;
    std::optional<WattmodeExtendedHeader> extendedHeader;
    std::optional<std::vector<WattmodeClockVoltage>> vddcOnSclk;
    std::optional<std::vector<WattmodeClockVoltage>> vddciOnMclk;
    std::optional<std::vector<WattmodeClockVoltage>> vddcOnMclk;
    std::optional<std::vector<WattmodeClockVoltage>> mvddOnMclk;
    std::optional<std::vector<WattmodeBatteryLimits>> batteryLimits;
    std::optional<std::vector<WattmodePhaseSheddingLimit>> phaseShedding;
    std::uint32_t tdpLimit = 0;
    std::uint32_t nearTdpLimit = 0;
    std::uint32_t sqRampingThreshold = 0;
    std::optional<std::vector<WattmodeCACLeakage>> cacLeakageTable;
    std::uint32_t cacLeakage = 0;
    std::uint16_t tdpAdjustmentLimit = 0;
    std::uint16_t loadLineSlope = 0;
};

// Throws std::invalid_argument for a part the header size leaves no field for, and
// std::length_error for a table past 64 KB.
std::vector<std::uint8_t> WattmodeTableBytes(const WattmodeTable& table);

}  // namespace pravik::sim
