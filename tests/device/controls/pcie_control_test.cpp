// The PCI Express control's link-speed reads over the simulated PCI tree (the device's Link
// Capabilities and its port's), and the link-speed texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "pravik/device/controls/pcie_control.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

// A PCIe control with no debug registers of its own.
class CLinkSpeedControl : public CPCIEControl {
public:
    using CPCIEControl::CPCIEControl;

    bool GetDebugStatus(std::uint32_t, std::uint32_t*) override { return false; }
    std::uint32_t SetDebugControl(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t ReadPCIEIndReg(std::uint32_t) override { return 0; }
    void WritePCIEIndReg(std::uint32_t, std::uint32_t) override {}
    std::uint32_t ReadPCIEPortReg(std::uint32_t) override { return 0; }
    void WritePCIEPortReg(std::uint32_t, std::uint32_t) override {}
};

// Link Capabilities: speed in bits 3:0, width x16 in bits 9:4.
constexpr std::uint32_t LinkCapabilities(std::uint32_t speed)
{
    return speed | 16u << 4;
}

// The GPU on bus 1 behind a root port at 0:1.0, each with a PCI Express capability at 0x58.
void StartBehindPort(std::uint32_t gpuSpeed, std::uint32_t portSpeed)
{
    TestGpu gpu;
    gpu.capabilities = {sim::PciExpressCapability(0x58, LinkCapabilities(gpuSpeed))};
    StartWithGpus({sim::PciBridgeFunction(0, 1, 1, 1)
                       .Capabilities({sim::PciExpressCapability(0x58, LinkCapabilities(portSpeed))})
                       .Build(),
                   TestGpuFunction(gpu)});
}

struct SpeedCase {
    std::uint32_t read;
    std::uint32_t reported;

    friend void PrintTo(const SpeedCase& test, std::ostream* out) { *out << "speed " << test.read; }
};

class MaxLinkSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(MaxLinkSpeed, KnownCodesAsTheyAreOthersZero)
{
    StartBehindPort(GetParam().read, 2);
    CLinkSpeedControl control(&DeviceAt());
    EXPECT_EQ(control.GetMaxLinkSpeed(), GetParam().reported);
    EXPECT_EQ(control.GetMaxLinkSpeedRC(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Codes, MaxLinkSpeed,
                         testing::Values(SpeedCase{1, 1}, SpeedCase{2, 2}, SpeedCase{3, 3},
                                         SpeedCase{4, 0}, SpeedCase{0, 0}));

TEST(MaxLinkSpeedFailures, ADeviceWithoutTheCapabilityLogsTheReason)
{
    StartWithGpus({sim::PciBridgeFunction(0, 1, 1, 1).Build(), TestGpuFunction(TestGpu{})});
    CLinkSpeedControl control(&DeviceAt());
    EXPECT_EQ(control.GetMaxLinkSpeed(), 0u);
    EXPECT_EQ(control.GetMaxLinkSpeedRC(), 0u);
    EXPECT_THAT(
        LogLines("(Error) CPCIEControl::"),
        ElementsAre("(Error) CPCIEControl::GetMaxLinkSpeed() : CPCICaps::CPCICaps failed to "
                    "construct - capabilities list not present",
                    "(Error) CPCIEControl::GetMaxLinkSpeedRC() : CPCICaps::CPCICaps failed to "
                    "construct - capabilities list not present"));
}

TEST(MaxLinkSpeedFailures, ADeviceWithoutAPortAbove)
{
    TestGpu gpu;
    gpu.capabilities = {sim::PciExpressCapability(0x58, LinkCapabilities(3))};
    StartWithGpu(gpu);
    CLinkSpeedControl control(&DeviceAt());
    EXPECT_EQ(control.GetMaxLinkSpeed(), 3u);
    EXPECT_EQ(control.GetMaxLinkSpeedRC(), 0u);
    EXPECT_THAT(
        LogLines("(Error) CPCIEControl::"),
        ElementsAre("(Error) CPCIEControl::GetMaxLinkSpeedRC() : can't determine PCI device "
                    "pointer for RC of target device."));
}

TEST(MaxLinkSpeedFailures, ADeviceTheTreeDoesNotKnow)
{
    StartWithGpu();
    CRegisterTestDevice absent(5, 0, static_cast<std::uint32_t>(RegisterBarAddress(5)), 0,
                               static_cast<std::uint32_t>(FrameBufferAddress(5)),
                               static_cast<std::uint32_t>(FrameBufferAddress(5) >> 32),
                               IOBarAddress(5));
    CLinkSpeedControl control(&absent);
    EXPECT_EQ(control.GetMaxLinkSpeed(), 0u);
    EXPECT_EQ(control.GetMaxLinkSpeedRC(), 0u);
    EXPECT_THAT(
        LogLines("(Error) CPCIEControl::"),
        ElementsAre("(Error) CPCIEControl::GetMaxLinkSpeed() : can't determine PCI device "
                    "pointer for target device.",
                    "(Error) CPCIEControl::GetMaxLinkSpeedRC() : can't determine PCI device "
                    "pointer for target device."));
}

TEST(LinkSpeedText, ZeroBasedCodes)
{
    EXPECT_EQ(LinkSpeedToString(0), "2.5 GT/s");
    EXPECT_EQ(LinkSpeedToString(1), "5 GT/s");
    EXPECT_EQ(LinkSpeedToString(2), "8 GT/s");
    EXPECT_EQ(LinkSpeedToString(3), "Unknown");
}

}  // namespace
}  // namespace pravik::test
