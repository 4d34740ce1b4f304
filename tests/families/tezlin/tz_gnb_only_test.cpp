// The GNB-only Tezlin device on a simulated Tezlin machine whose host bridge has no graphics
// function: the enumeration builds it, the SMU lies behind the host bridge's 0xB8/0xBC under
// the SMU index lock and MM registers behind the SMU's register window, the controls of the
// missing function are absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/tezlin/tezlin_gnb_only_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/apu_smu_device_checks.h"
#include "tests/support/family_board.h"
#include "tests/support/host_bridge_gnb_only.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The Tezlin host bridge alone on bus 0, with a word of the SMU and its view of MM dwords.
nlohmann::json GnbOnlyMachine(const nlohmann::json& mm = nlohmann::json::object())
{
    return HostBridgeGnbOnlyMachine("0x1536", {{"0x1F15C", "0x2A"}}, mm);
}

CTezlinGraphicsDeviceGNBOnly& GnbOnly()
{
    auto* device = dynamic_cast<CTezlinGraphicsDeviceGNBOnly*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("the first device is no GNB-only Tezlin device");
    }
    return *device;
}

sim::GlentHostBridge& Bridge()
{
    return sim::GlentHostBridge::Of(*sim::ActiveMachine());
}

TEST(TZGnbOnly, EnumerationAddsTheDeviceWithoutTheMissingFunctionsControls)
{
    ASSERT_NE(StartMachine(GnbOnlyMachine()), 0u);
    EXPECT_EQ(LogLines("CTool::EnumerateDevices() - Tezlin system detected").size(), 1u);
    CTezlinGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_TRUE(device.IsGNBOnly());
    EXPECT_TRUE(device.IsGUIIdle());
    EXPECT_EQ(device.GetDevFn(), 0u);
    EXPECT_EQ(LogLines("REFCLK on TEZLIN fixed to 100Mhz.").size(), 1u);
    EXPECT_EQ(LogLines("CTezlinGraphicsDeviceGNBOnly::Initialize() complete").size(), 1u);
    const std::size_t lines = LogLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_FALSE(device.ReadROM(0xFF, 0));
    EXPECT_EQ(device.GetSMCControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    EXPECT_EQ(device.GetHWIDControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeControl(), nullptr);
    EXPECT_EQ(device.GetMCControl(), nullptr);
    EXPECT_EQ(device.GetPowerManagementControl(), nullptr);
    EXPECT_NE(device.GetVoltageControl(), nullptr);
}

// Every SMU access takes the index lock for its two configuration accesses and logs a Warning
// and a Register line.
TEST(TZGnbOnly, SmuAccessGoesThroughTheHostBridgePairUnderTheIndexLock)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine());
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x1F15C, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x2Au);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x1F004, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bridge().SmuWord(0x1F004), 0x1234u);
    EXPECT_EQ(MutexOrder(from),
              (std::vector<std::string>{
                  "mutex TOOLS_SMU_INDEX0_MUTEX TAKEN", "mutex TOOLS_SMU_INDEX0_MUTEX RELEASED",
                  "mutex TOOLS_SMU_INDEX0_MUTEX TAKEN", "mutex TOOLS_SMU_INDEX0_MUTEX RELEASED"}));
    EXPECT_EQ(LogLines("CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32 - offset = "
                       "0x0001f15c, data = 0x0000002a")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32 - offset = "
                       "0x0001f004, data = 0x00001234")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32 Tezlin should use smc "
                       "index pair 1.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32 Tezlin should use "
                       "smc index pair 1.")
                  .size(),
              1u);
}

// A failed pair access throws the text of the operation that failed.
TEST(TZGnbOnly, AFailedPairAccessThrowsTheOperationsText)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine());
    ASSERT_NE(handle, 0u);
    ExpectRefusedPairTexts(
        handle,
        "Could not successfully complete CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegRead32()",
        "Could not successfully complete CTezlinGraphicsDeviceGNBOnly::SMUINDConfigRegWrite32()");
}

// Every index below 0x10000 goes through the register window, the GNB range too; 0x10000 and
// above are refused with the byte offset.
TEST(TZGnbOnly, MmRegistersGoThroughTheRegisterWindow)
{
    const DeviceHandle handle =
        StartMachine(GnbOnlyMachine({{"0x180", "0x11"}, {"0x280", "0x33"}, {"0xFFFF", "0x44"}}));
    ASSERT_NE(handle, 0u);
    ExpectMmReadsThroughTheWindows(
        handle,
        {{0x180, 0x11, "0x80080600"}, {0x280, 0x33, "0x80080a00"}, {0xFFFF, 0x44, "0x800bfffc"}});
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, 0x1B0, 0x87654321), PRAVIK_RESULT_OK);
    EXPECT_EQ(Bridge().Mm(0x1B0), 0x87654321u);
    EXPECT_EQ(LogLines("SMUINDConfigRegWrite32 - offset = 0x800806c0").size(), 1u);

    CTezlinGraphicsDeviceGNBOnly& device = GnbOnly();
    ExpectMmBeyondTheWindowsRefused(device, "CTezlinGraphicsDeviceGNBOnly");
}

TEST(TZGnbOnly, TheMissingFunctionsClocksHaveNoCapability)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine());
    ASSERT_NE(handle, 0u);
    // DCLK, VCLK, ECLK, ACLK, SAMCLK, DISPCLK, DPREFCLK and the two sleep clocks have none;
    // SCLK, LCLK and NCLK keep theirs.
    ExpectClockCapabilities(handle, {{4, false},
                                     {5, false},
                                     {6, false},
                                     {7, false},
                                     {8, false},
                                     {9, false},
                                     {10, false},
                                     {13, false},
                                     {14, false},
                                     {0, true},
                                     {2, true},
                                     {3, true}});
}

}  // namespace
}  // namespace pravik::test
