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
#include "tests/support/host_bridge_gnb_only.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The Calvik host bridge alone on bus 0, with the SMU's words and its view of MM dwords.
nlohmann::json GnbOnlyMachine(const nlohmann::json& smu = nlohmann::json::object(),
                              const nlohmann::json& mm = nlohmann::json::object())
{
    return HostBridgeGnbOnlyMachine("0x1410", smu, mm);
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

// A failed pair access throws the read's text, also for a write.
TEST(CVGnbOnly, AFailedPairAccessThrowsTheReadsText)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine());
    ASSERT_NE(handle, 0u);
    const std::string text =
        "Could not successfully complete CCalvikGraphicsDeviceGNBOnly::SMUINDConfigRegRead32()";
    ExpectRefusedPairTexts(handle, text, text);
}

// Indices 0x180-0x27F through the GNB window, the others below 0x10000 through the register
// window; 0x10000 and above are refused with the byte offset.
TEST(CVGnbOnly, MmRegistersGoThroughTheSmuWindows)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine(
        nlohmann::json::object(),
        {{"0x180", "0x11"}, {"0x27F", "0x22"}, {"0x280", "0x33"}, {"0xFFFF", "0x44"}}));
    ASSERT_NE(handle, 0u);
    ExpectMmReadsThroughTheWindows(handle, {{0x180, 0x11, "0xe0002000"},
                                            {0x27F, 0x22, "0xe00023fc"},
                                            {0x280, 0x33, "0x80080a00"},
                                            {0xFFFF, 0x44, "0x800bfffc"}});
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, 0x1B0, 0x87654321), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bridge().Mm(0x1B0), 0x87654321u);
    EXPECT_EQ(LogLines("SMUINDConfigRegWrite32 - offset = 0xe00020c0").size(), 1u);

    CCalvikGraphicsDeviceGNBOnly& device = GnbOnly();
    ExpectMmBeyondTheWindowsRefused(device, "CCalvikGraphicsDeviceGNBOnly");
}

TEST(CVGnbOnly, TheMissingFunctionsClocksHaveNoCapability)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine({{"0x1F428", "0x20000000"}}));
    ASSERT_NE(handle, 0u);
    // DCLK, VCLK, ECLK, DISPCLK, DPREFCLK and the two sleep clocks; SCLK and REFCLK stay.
    ExpectClockCapabilities(handle, {{4, false},
                                     {5, false},
                                     {6, false},
                                     {9, false},
                                     {10, false},
                                     {13, false},
                                     {14, false},
                                     {0, true},
                                     {11, true}});
}

}  // namespace
}  // namespace pravik::test
