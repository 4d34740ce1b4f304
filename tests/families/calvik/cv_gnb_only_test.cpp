// The GNB-only Calvik device on a simulated Calvik machine whose host bridge has no graphics
// function: the enumeration builds it, the SMU lies behind the host bridge's 0xB8/0xBC and MM
// registers behind the SMU's windows, the controls of the missing function are absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/families/calvik/calvik_gnb_only_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The Calvik host bridge alone on bus 0, with the SMU's words and its view of MM dwords.
nlohmann::json GnbOnlyMachine(const nlohmann::json& smu = nlohmann::json::object(),
                              const nlohmann::json& mm = nlohmann::json::object())
{
    const nlohmann::json bridge = {{"bus", 0},
                                   {"device", 0},
                                   {"function", 0},
                                   {"vendor_id", "0x1022"},
                                   {"device_id", "0x1410"},
                                   {"class_code", "0x060000"},
                                   {"header_type", 0},
                                   {"model", "glent_host_bridge"},
                                   {"params", {{"smu_pair", smu}, {"mm", mm}}}};
    return {{"name", "calvik-gnb-only"}, {"pci", nlohmann::json::array({bridge})}};
}

CCalvikGraphicsDeviceGNBOnly& GnbOnly()
{
    auto* device = dynamic_cast<CCalvikGraphicsDeviceGNBOnly*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("the first device is no GNB-only Calvik device");
    }
    return *device;
}

sim::GlentHostBridge& Bridge()
{
    return sim::GlentHostBridge::Of(*sim::ActiveMachine());
}

TEST(CVGnbOnly, EnumerationAddsTheDeviceWithoutTheMissingFunctionsControls)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine());
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LogLines("CTool::EnumerateDevices() - Calvik system detected").size(), 1u);
    CCalvikGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_TRUE(device.IsGNBOnly());
    EXPECT_TRUE(device.IsGUIIdle());
    EXPECT_EQ(device.GetDevFn(), 0u);
    EXPECT_EQ(LogLines("Reference Clock = 10000").size(), 2u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDeviceGNBOnly::Initialize() complete").size(), 1u);
    const std::size_t lines = LogLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_FALSE(device.ReadROM(0xFF, 0));
    EXPECT_EQ(device.GetWattmodeControl(), nullptr);
    EXPECT_EQ(device.GetQVXControl(), nullptr);
    EXPECT_EQ(device.GetResetControl(), nullptr);
    std::uint32_t controllers = 0;
    EXPECT_NE(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
}

// The device-model SMU access and the SMC_IND1 pair both end at the host bridge's pair.
TEST(CVGnbOnly, SmuAccessGoesThroughTheHostBridgePair)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine({{"0x1F15C", "0x2A"}}));
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x1F15C, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x2Au);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x1F004, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bridge().SmuWord(0x1F004), 0x1234u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegRead32 - offset = "
                       "0x0001f15c, data = 0x0000002a")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32 - offset = "
                       "0x0001f004, data = 0x00001234")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("_SMC_IND1").empty());
    double status = 0;
    ASSERT_TRUE(GnbOnly().GetDeviceStatusValue(&status));
    EXPECT_EQ(status, 42.0);
}

// Indices 0x180-0x27F through the GNB window, the others below 0x10000 through the register
// window; 0x10000 and above are refused with the byte offset.
TEST(CVGnbOnly, MmRegistersGoThroughTheSmuWindows)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine(
        nlohmann::json::object(),
        {{"0x180", "0x11"}, {"0x27F", "0x22"}, {"0x280", "0x33"}, {"0xFFFF", "0x44"}}));
    ASSERT_NE(handle, 0u);
    struct WindowCase {
        std::uint32_t index;
        std::uint32_t value;
        const char* address;
    };
    const WindowCase cases[] = {{0x180, 0x11, "0xe0002000"},
                                {0x27F, 0x22, "0xe00023fc"},
                                {0x280, 0x33, "0x80080a00"},
                                {0xFFFF, 0x44, "0x800bfffc"}};
    for (const WindowCase& c : cases) {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MMRegRead32(handle, c.index, &value), PRAVIK_RESULT_OK) << c.index;
        EXPECT_EQ(value, c.value) << c.index;
        EXPECT_EQ(LogLines(std::string("SMUINDConfigRegRead32 - offset = ") + c.address).size(), 1u)
            << c.index;
    }
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, 0x1B0, 0x87654321), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bridge().Mm(0x1B0), 0x87654321u);
    EXPECT_EQ(LogLines("SMUINDConfigRegWrite32 - offset = 0xe00020c0").size(), 1u);

    CCalvikGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_EQ(device.MMRegRead32(0x10000), 0u);
    device.MMRegWrite32(0x10000, 5);
    EXPECT_EQ(LogLines("CCalvikGraphicsDeviceGNBOnly::MMRegRead32() - SRBM register at offset "
                       "0x40000 out of supported range.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDeviceGNBOnly::MMRegWrite32() - SRBM register at offset "
                       "0x40000 out of supported range.")
                  .size(),
              1u);
}

TEST(CVGnbOnly, TheMissingFunctionsClocksHaveNoCapability)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine({{"0x1F428", "0x20000000"}}));
    ASSERT_NE(handle, 0u);
    struct ClockCase {
        std::uint32_t id;
        bool capable;
    };
    // DCLK, VCLK, ECLK, DISPCLK, DPREFCLK and the two sleep clocks; SCLK and REFCLK stay.
    const ClockCase cases[] = {{4, false},  {5, false},  {6, false}, {9, false}, {10, false},
                               {13, false}, {14, false}, {0, true},  {11, true}};
    for (const ClockCase& c : cases) {
        std::uint32_t capabilities = 0xDEAD;
        ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, c.id, &capabilities), PRAVIK_RESULT_OK) << c.id;
        EXPECT_EQ(capabilities != 0, c.capable) << c.id;
    }
    EXPECT_EQ(LogLines("== Clock Control ==").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
