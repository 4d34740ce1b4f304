/*
 * Builds APU clock info bytes and reads a started device through the PRAVIK exports, all on the
 * shared handle. A failed export is a non-fatal gtest failure, so the caller still gets a value;
 * ActiveStates instead records the refusal in its result.
 */
#include "tests/support/apu_wattmode_exports.h"

#include <gtest/gtest.h>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kEngineComponent = 0x80;

}  // namespace

std::vector<std::uint8_t> ApuClockInfo(std::uint32_t engineClock, std::uint8_t voltageIndex)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeClockInfo(kApuClockInfoSize, {{0, engineClock}});
    // The 24-bit engine clock at offset 0 takes bytes 0 to 2, so the voltage index goes in byte 3.
    bytes[3] = voltageIndex;
    return bytes;
}

std::uint32_t ApuWattmodeExports::Read(std::uint32_t index)
{
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_MMRegRead32(handle, index, &value), 0u);
    return value;
}

void ApuWattmodeExports::Write(std::uint32_t index, std::uint32_t value)
{
    EXPECT_EQ(PRAVIK_MMRegWrite32(handle, index, value), 0u);
}

std::uint32_t ApuWattmodeExports::Mode()
{
    std::uint32_t mode = 0xFFFF;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), 0u);
    return mode;
}

std::uint32_t ApuWattmodeExports::DPMStatus(std::uint32_t controlId)
{
    std::uint32_t status = 0xFFFF;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kEngineComponent, controlId, &status), 0u);
    return status;
}

std::vector<int> ApuWattmodeExports::ActiveStates()
{
    std::vector<int> active;
    for (std::uint32_t state = 0; state < 9; ++state) {
        std::uint8_t value = 9;
        const ExportResult result =
            PRAVIK_CLOCK_GetDPMStateStatus(handle, kEngineComponent, 6, state, &value);
        // A refusal becomes -1 to keep position equal to state number; a 9 means the export
        // succeeded without writing.
        active.push_back(result == 0 ? value : -1);
    }
    return active;
}

}  // namespace pravik::test
