#pragma once

#include <cstdint>
#include <vector>

namespace pravik::sim {

// The integrated system info of the APUs (data table 30), in the two layouts the power-state
// manager's dummy back end reads: the Lorvik layout (100 bytes: the memory clock at 20, or at
// 16 when that is 0, and two level words at 46 and 98) and the Glent layout (the memory clock
// at 12). Clocks in 10 kHz.
struct LorvikSystemInfo {
    std::uint32_t memoryClockAt16 = 0;
    std::uint32_t memoryClockAt20 = 0;
    std::uint16_t levelWordAt46 = 0;
    std::uint16_t levelWordAt98 = 0;
};
std::vector<std::uint8_t> IntegratedSystemInfoTable(const LorvikSystemInfo& info);

struct GlentSystemInfo {
    std::uint32_t memoryClock = 0;
    std::uint16_t size = 16;
};
std::vector<std::uint8_t> IntegratedSystemInfoTable(const GlentSystemInfo& info);

}  // namespace pravik::sim
