#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/dpm_component.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"

// The LCLK DPM exports as the APU tests ask them.
namespace pravik::test {

// A field of the LCLK F-state, expected to read.
inline std::uint32_t StateField(DeviceHandle handle, std::uint32_t state, std::uint32_t field)
{
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, state, field, &value), PRAVIK_RESULT_OK)
        << state << "/" << field;
    return value;
}

// The LCLK DPM status of the control id, expected to read.
inline std::uint32_t DpmStatus(DeviceHandle handle, std::uint32_t controlId)
{
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLCLKComponent, controlId, &status),
              PRAVIK_RESULT_OK);
    return status;
}

// A state info access that the control refuses with its Error line.
struct LclkRefusalCase {
    const char* name;
    bool set;
    bool pcie;
    std::uint32_t state;
    std::uint32_t field;
    std::uint32_t value;
    const char* line;  // after the control's class prefix
};

// The refusal case's access through the LCLK or the PCIe state info export.
inline ExportResult AskStateInfo(DeviceHandle handle, const LclkRefusalCase& c)
{
    std::uint32_t value = 0;
    if (c.pcie) {
        return c.set ? PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, c.state, c.field, c.value)
                     : PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, c.state, c.field, &value);
    }
    return c.set ? PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, c.state, c.field, c.value)
                 : PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, c.state, c.field, &value);
}

// The lines of a settings file, each ended by the line end.
inline std::vector<std::string> FileLines(const std::string& text,
                                          const std::string& lineEnd = "\r\n")
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(lineEnd, start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? end : end + lineEnd.size();
    }
    return lines;
}

}  // namespace pravik::test
