#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

class IndexedStore;
class Machine;
class TemperatureSensors;

// The SMU's thermal side of a Calvik APU. The die temperature shows in bits 10:0 of SMU word
// 0x1F390 in eighths of a degree above -49 °C. The thermal interrupt control 0x1CE holds the high
// threshold in bits 7:0 and the low one in bits 15:8, in degrees + 49; while bit 24 is clear the
// SMU raises the high-temperature interrupt (source 0xFF00002C) once as the temperature reaches
// the high threshold, while bit 25 is clear the low-temperature one (0xFF00002D) once as it falls
// below the low threshold; each fires again after the temperature has left its side. While bit
// 0 of SMU word 0x1F108 is set the SMU throttles from the temperature reaching the high limit of
// 0x1F10C (bits 31:16, eighths of a degree + 49) until it falls below the low limit (bits 15:0).
// The registers' bits are plain.
//
// Parameters: "temperature_c" (the die, -49 to 206 degrees; 40 by default).
class CalvikThermalBlocks : public BlockGroup {
public:
    static constexpr std::uint32_t kHighInterrupt = 0xFF00002C;
    static constexpr std::uint32_t kLowInterrupt = 0xFF00002D;

    CalvikThermalBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    void SetTemperature(double celsius);
    // The interrupts the SMU raised, in order.
    const std::vector<std::uint32_t>& Interrupts() const { return m_interrupts; }
    bool Throttling() const { return m_throttling; }

private:
    class Watched;

    void Evaluate();
    void EvaluateInterrupts(std::int64_t degrees);
    void EvaluateThrottling(std::int64_t eighths);

    CalvikRegisterBlock& m_gpu;
    IndexedStore& m_smu;
    TemperatureSensors* m_sensor = nullptr;
    double m_celsius;
    bool m_aboveHigh = false;
    bool m_belowLow = false;
    bool m_throttling = false;
    std::vector<std::uint32_t> m_interrupts;
};

}  // namespace pravik::sim
