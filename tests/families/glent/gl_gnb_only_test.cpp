// The GNB-only Glent device on simulated Pelgar and Drevin machines whose host bridge has no
// graphics function: the enumeration builds it, MM registers go through SMU service 11 and the
// RCU through the SMU configuration window, the clocks of the missing function have no
// capability.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/glent/glent_gnb_only_graphics_device.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/glent/glent_host_bridge.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kPelgarBridge = 0x1705;
constexpr std::uint16_t kDrevinBridge = 0x1510;

// A host bridge alone on bus 0, with the SMU's view of MM dwords and RCU registers.
nlohmann::json GnbOnlyMachine(std::uint16_t bridgeId, const nlohmann::json& params = {})
{
    nlohmann::json bridge = {{"bus", 0},
                             {"device", 0},
                             {"function", 0},
                             {"vendor_id", "0x1022"},
                             {"device_id", std::to_string(bridgeId)},
                             {"class_code", "0x060000"},
                             {"header_type", 0},
                             {"model", "glent_host_bridge"},
                             {"params", params.is_object() ? params : nlohmann::json::object()}};
    return {{"name", "gnb-only"}, {"pci", nlohmann::json::array({bridge})}};
}

// One SMU-view dword: {index: value}.
nlohmann::json Dword(const char* index, const char* value)
{
    return nlohmann::json::object({{index, value}});
}

CGlentGraphicsDeviceGNBOnly& GnbOnly()
{
    auto* device = dynamic_cast<CGlentGraphicsDeviceGNBOnly*>(CTool::Instance().GetDevice(0));
    if (device == nullptr) {
        throw std::logic_error("the first device is no GNB-only Glent device");
    }
    return *device;
}

sim::GlentHostBridge& Bridge()
{
    return sim::GlentHostBridge::Of(*sim::ActiveMachine());
}

class GLGnbOnly : public testing::TestWithParam<std::uint16_t> {};

TEST_P(GLGnbOnly, EnumerationAddsTheDeviceAndInitializesIt)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine(GetParam()));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(
        LogLines(GetParam() == kPelgarBridge ? "CTool::EnumerateDevices() - Pelgar system detected"
                                             : "CTool::EnumerateDevices() - Drevin system detected")
            .size(),
        1u);
    CGlentGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_TRUE(device.IsGNBOnly());
    EXPECT_EQ(device.GetBusNumber(), 0u);
    EXPECT_EQ(device.GetDevFn(), 0u);
    EXPECT_EQ(LogLines("Reference Clock = 10000").size(), 2u);
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::Initialize() complete").size(), 1u);
    const std::size_t lines = LogLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    EXPECT_FALSE(device.TestRegAperture());
    EXPECT_TRUE(device.IsGUIIdle());
    EXPECT_TRUE(device.CheckMCIdle());
}

INSTANTIATE_TEST_SUITE_P(Bridges, GLGnbOnly, testing::Values(kPelgarBridge, kDrevinBridge));

TEST(GLGnbOnlyAccess, MmRegistersGoThroughServiceEleven)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine(
        kDrevinBridge, nlohmann::json::object({{"mm", Dword("0x1234", "0xCAFEF00D")}})));
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_MMRegRead32(handle, 0x1234, &value), 0u);
    EXPECT_EQ(value, 0xCAFEF00Du);
    EXPECT_EQ(Bridge().Rcu(0x600), (0x1234u & 0xFF) | 0x01865000u);
    EXPECT_EQ(Bridge().Rcu(0x604), ((0x1234u & 0xFFFFFF30u) << 16) | 0x0030FF04u);
    EXPECT_EQ(Bridge().Rcu(0x608), 0xC0000000u);
    EXPECT_EQ(Bridge().Services().back(), 11u);
    ASSERT_EQ(PRAVIK_MMRegWrite32(handle, 0x2004, 0x87654321), 0u);
    EXPECT_EQ(Bridge().Mm(0x2004), 0x87654321u);
    EXPECT_EQ(Bridge().Rcu(0x608), 0xC0010000u);
    EXPECT_FALSE(LogLines("CGlentGraphicsDeviceGNBOnly::MMRegWrite32 - mmindex = 0x2004, "
                          "mmdata = 0x87654321")
                     .empty());
}

TEST(GLGnbOnlyAccess, RcuRegistersGoThroughTheSmuWindow)
{
    ASSERT_NE(StartMachine(GnbOnlyMachine(
                  kPelgarBridge, nlohmann::json::object({{"rcu", Dword("0x27C", "0x12345678")}}))),
              0u);
    CGlentGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_EQ(device.RCUINDRegRead32(0x27C), 0x12345678u);
    device.RCUINDRegWrite32(0x304, 0xABCD1234);
    EXPECT_EQ(Bridge().Rcu(0x304), 0xABCD1234u);
    EXPECT_EQ(Bridge().SmuCell(11), 0x8304u);
    EXPECT_FALSE(LogLines("CGlentGraphicsDeviceGNBOnly::RCUINDRegRead32() - offset = 0x027c, "
                          "data = 0x12345678")
                     .empty());
}

TEST(GLGnbOnlyAccess, AFailedServiceReadsZeroAndWritesNothing)
{
    const DeviceHandle handle = StartMachine(
        GnbOnlyMachine(kPelgarBridge, {{"mm", Dword("0x10", "0x55")}, {"smu_service", "never"}}));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GnbOnly().MMRegRead32(0x10), 0u);
    GnbOnly().MMRegWrite32(0x10, 0x66);
    EXPECT_EQ(Bridge().Mm(0x10), 0x55u);
    EXPECT_EQ(LogLines("CGlentGraphicsDeviceGNBOnly::MMRegRead32 - SMU BIOS Service Request failed")
                  .size(),
              1u);
    EXPECT_EQ(
        LogLines("CGlentGraphicsDeviceGNBOnly::MMRegWrite32 - SMU BIOS Service Request failed")
            .size(),
        1u);
}

TEST(GLGnbOnlyAccess, PortsAndConfigurationSpaceAreNotAvailable)
{
    ASSERT_NE(StartMachine(GnbOnlyMachine(kPelgarBridge)), 0u);
    CGlentGraphicsDeviceGNBOnly& device = GnbOnly();
    EXPECT_EQ(device.ReadIOReg8(0x10), 0u);
    EXPECT_FALSE(device.WritePCIReg8(0x10, 1));
    EXPECT_EQ(device.ReadPCIReg32(0), 0u);
    EXPECT_EQ(LogLines("CGlentGraphicsDeviceGNBOnly::ReadIOReg8() not available.").size(), 1u);
    EXPECT_EQ(LogLines("CGlentGraphicsDeviceGNBOnly::WritePCIReg8() not available.").size(), 1u);
    // The 32-bit configuration read names the port read.
    EXPECT_EQ(LogLines("CGlentGraphicsDeviceGNBOnly::ReadIOReg32() not available.").size(), 1u);
}

TEST(GLGnbOnlyClocks, TheMissingFunctionsClocksHaveNoCapability)
{
    const DeviceHandle handle = StartMachine(GnbOnlyMachine(kDrevinBridge));
    ASSERT_NE(handle, 0u);
    struct ClockCase {
        std::uint32_t id;
        bool capable;
    };
    // DCLK, VCLK, DISPCLK, DPREFCLK and the two sleep clocks; SCLK and REFCLK stay.
    const ClockCase cases[] = {{4, false},  {5, false},  {9, false}, {10, false},
                               {13, false}, {14, false}, {0, true},  {11, true}};
    for (const ClockCase& c : cases) {
        std::uint32_t capabilities = 0xDEAD;
        ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, c.id, &capabilities), 0u) << c.id;
        EXPECT_EQ(capabilities != 0, c.capable) << c.id;
    }
}

// The device builds the Glent Wattmode control (without a table); the clock control leaves it
// in place.
TEST(GLGnbOnlyClocks, TheClockGetterLeavesTheWattmodeControlAlone)
{
    ASSERT_NE(StartMachine(GnbOnlyMachine(kPelgarBridge)), 0u);
    CGlentGraphicsDeviceGNBOnly& device = GnbOnly();
    CWattmodeControl* before = device.GetWattmodeControl();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(device.GetClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeControl(), before);
    EXPECT_EQ(device.GetClockControl(), device.GetClockControl());
}

}  // namespace
}  // namespace pravik::test
