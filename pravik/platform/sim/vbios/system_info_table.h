#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pravik::sim {

// The integrated system info of the APUs (data table 30), in the two layouts the power-state
// manager's dummy back end reads: the Lorvik layout (100 bytes: the memory clock at 20, or at
// 16 when that is 0, and two level words at 46 and 98) and the Glent layout (the memory clock
// at 12, which the dummy back end reads, and the fields the Glent back end reads). Clocks in
// 10 kHz.
struct LorvikSystemInfo {
    std::uint32_t memoryClockAt16 = 0;
    std::uint32_t memoryClockAt20 = 0;
    std::uint16_t levelWordAt46 = 0;
    std::uint16_t levelWordAt98 = 0;
};
std::vector<std::uint8_t> IntegratedSystemInfoTable(const LorvikSystemInfo& info);

// The whole Glent layout is 308 bytes; a shorter size keeps the fields that fit.
struct GlentDisplayLevel {
    std::uint32_t voltageIndex = 0;
    std::uint32_t maxDisplayClock = 0;
};
struct GlentEngineClock {
    std::uint32_t engineClock = 0;
    std::uint16_t voltageIndex = 0;
    std::uint16_t vid7 = 0;
};
struct GlentSystemInfo {
    std::uint32_t memoryClock = 0;  // at 12
    std::uint16_t size = 16;
    std::uint32_t bootEngineClock = 0;
    std::uint32_t dentistVcoFrequency = 0;
    std::array<GlentDisplayLevel, 4> displayLevels{};
    std::uint32_t sbMmioBase = 0;
    std::uint8_t htcTmpLmt = 0;
    std::uint8_t htcHystLmt = 0;
    std::uint32_t systemConfig = 0;
    std::uint16_t nbP0VoltageIndex = 0;
    std::uint16_t nbP1VoltageIndex = 0;
    std::uint16_t bootNbVoltageIndex = 0;
    // m3ArbiterDefault, m3ArbiterQvx, m3Arbiter3D
    std::array<std::array<std::uint32_t, 10>, 3> m3Arbiters{};
    std::array<GlentEngineClock, 5> engineClocks{};
    std::uint32_t sclkDpmBoostMargin = 0;
    std::uint32_t sclkDpmThrottleMargin = 0;
    std::uint16_t sclkDpmTdpLimitPG = 0;
    std::uint16_t sclkDpmTdpLimitBoost = 0;
    std::uint32_t boostEngineClock = 0;
    std::uint8_t boostVid2bit = 0;
    std::uint8_t enableBoost = 0;
    std::uint16_t gnbTdpLimit = 0;
};
inline constexpr std::uint16_t kGlentSystemInfoSize = 308;
std::vector<std::uint8_t> IntegratedSystemInfoTable(const GlentSystemInfo& info);

// The Calvik layout (372 bytes): the Glent layout's fields where it has them (nbP0VoltageIndex
// and nbP1VoltageIndex are NB p-states 0 and 1), the extra system info byte at 91, the four NB
// p-states' memory clocks (324) and NB clocks (344), the voltage indices of NB p-states 2 and 3
// (340, 342), the NB p-state flag (360) and the QVX divider codes (364-371: vclk, dclk of each
// of four settings).
inline constexpr std::uint16_t kCalvikSystemInfoSize = 372;
struct CalvikSystemInfo {
    GlentSystemInfo common{.size = kCalvikSystemInfoSize};
    std::uint8_t extraSystemInfo = 0;
    std::array<std::uint32_t, 4> nbPStateMemoryClocks{};
    std::array<std::uint32_t, 4> nbPStateNbClocks{};
    std::uint16_t nbPState2VoltageIndex = 0;
    std::uint16_t nbPState3VoltageIndex = 0;
    std::uint8_t nbPStateFlag = 0;
    std::array<std::uint8_t, 8> qvxDividerCodes{};
};
std::vector<std::uint8_t> IntegratedSystemInfoTable(const CalvikSystemInfo& info);

// The Mx layout (370 bytes) of the Tezlin APUs: the Glent layout's fields where it has them
// (the NB p-state flag is bit 3 of systemConfig), the DFS bypass flags (56, bit 4), the extra
// system info byte at 91, the four NB p-states' memory clocks (324), NB clocks (344) and voltage
// indices (360), and the boot NB voltage index at 368.
inline constexpr std::uint16_t kMxSystemInfoSize = 370;
struct MxSystemInfo {
    GlentSystemInfo common{.size = kMxSystemInfoSize};
    std::uint8_t dfsBypassFlags = 0;
    std::uint8_t extraSystemInfo = 0;
    std::array<std::uint32_t, 4> nbPStateMemoryClocks{};
    std::array<std::uint32_t, 4> nbPStateNbClocks{};
    std::array<std::uint16_t, 4> nbPStateVoltageIndices{};
    std::uint16_t bootNbVoltageIndex = 0;
};
std::vector<std::uint8_t> IntegratedSystemInfoTable(const MxSystemInfo& info);

}  // namespace pravik::sim
