#pragma once

#include <cstdint>
#include <vector>

#include "pravik/frame/pravik_types.h"

// The pieces of the APU Wattmode control tests: the APU clock info of a power-state table and
// the exports the tests read the device through.
namespace pravik::test {

inline constexpr std::uint8_t kApuClockInfoSize = 6;

// An APU clock info: the 24-bit engine clock and the voltage index.
std::vector<std::uint8_t> ApuClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex);

// Register access, the mode and the engine-clock DPM status of a started device; gtest
// failures when an export fails.
class ApuWattmodeExports {
protected:
    std::uint32_t Read(std::uint32_t index);
    void Write(std::uint32_t index, std::uint32_t value);
    std::uint32_t Mode();
    std::uint32_t DPMStatus(std::uint32_t controlId);
    // Whether each of the states 0 to 8 is active (1) or not (0), -1 where the export refuses.
    std::vector<int> ActiveStates();

    DeviceHandle handle = 0;
};

}  // namespace pravik::test
