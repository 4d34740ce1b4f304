#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

// Machines whose APU host bridge has no graphics function, its SMU behind 0xB8/0xBC.
namespace pravik::test {

// The host bridge of the device id alone on bus 0, with the SMU's words and its view of MM
// dwords.
inline nlohmann::json HostBridgeGnbOnlyMachine(const char* deviceId, const nlohmann::json& smu,
                                               const nlohmann::json& mm)
{
    const nlohmann::json bridge = {{"bus", 0},
                                   {"device", 0},
                                   {"function", 0},
                                   {"vendor_id", "0x1022"},
                                   {"device_id", deviceId},
                                   {"class_code", "0x060000"},
                                   {"header_type", 0},
                                   {"model", "glent_host_bridge"},
                                   {"params", {{"smu_pair", smu}, {"mm", mm}}}};
    return {{"name", "gnb-only"}, {"pci", nlohmann::json::array({bridge})}};
}

// MM dword 0x10000 reads 0 and is not written, each with the class's out-of-range line.
inline void ExpectMmBeyondTheWindowsRefused(CGraphicsDevice& device, const std::string& className)
{
    EXPECT_EQ(device.MMRegRead32(0x10000), 0u);
    device.MMRegWrite32(0x10000, 5);
    for (const char* operation : {"MMRegRead32", "MMRegWrite32"}) {
        EXPECT_EQ(LogLines(className + "::" + operation +
                           "() - SRBM register at offset 0x40000 out of supported range.")
                      .size(),
                  1u)
            << operation;
    }
}

// A host bridge that refuses the write of its index register: the SMU read and write exports
// fail, each with the text the device throws, and the read leaves the value alone.
inline void ExpectRefusedPairTexts(DeviceHandle handle, const std::string& readText,
                                   const std::string& writeText)
{
    const sim::ToolsFault refusedIndex{sim::ToolsFault::Kind::FailCall, platform::tools::kWritePci,
                                       0, 1, 31};
    sim::ActiveMachine()->ToolsDriver().Faults().Add(refusedIndex);
    std::uint32_t value = 7;
    EXPECT_EQ(PRAVIK_SMUINDRead32(handle, 0x1F000, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 7u);
    sim::ActiveMachine()->ToolsDriver().Faults().Add(refusedIndex);
    EXPECT_EQ(PRAVIK_SMUINDWrite32(handle, 0x1F004, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("PRAVIK_SMUINDRead32 : " + readText).size(), 1u);
    EXPECT_EQ(LogLines("PRAVIK_SMUINDWrite32 : " + writeText).size(), 1u);
}

struct MmWindowCase {
    std::uint32_t index;
    std::uint32_t value;
    // The SMU address the read goes to, as the Register line shows it.
    const char* address;
};

// Each dword read through the export from its SMU address.
inline void ExpectMmReadsThroughTheWindows(DeviceHandle handle,
                                           std::initializer_list<MmWindowCase> cases)
{
    for (const MmWindowCase& c : cases) {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MMRegRead32(handle, c.index, &value), PRAVIK_RESULT_OK) << c.index;
        EXPECT_EQ(value, c.value) << c.index;
        EXPECT_EQ(LogLines(std::string("SMUINDConfigRegRead32 - offset = ") + c.address).size(), 1u)
            << c.index;
    }
}

struct ClockCapabilityCase {
    std::uint32_t id;
    bool capable;
};

// Whether the clock-query export reports each clock with some capability; one clock control
// built for them all.
inline void ExpectClockCapabilities(DeviceHandle handle,
                                    std::initializer_list<ClockCapabilityCase> cases)
{
    for (const ClockCapabilityCase& c : cases) {
        std::uint32_t capabilities = 0xDEAD;
        ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, c.id, &capabilities), PRAVIK_RESULT_OK) << c.id;
        EXPECT_EQ(capabilities != 0, c.capable) << c.id;
    }
    EXPECT_EQ(LogLines("== Clock Control ==").size(), 1u);
}

}  // namespace pravik::test
