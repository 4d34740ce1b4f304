// The device object and the environment's timing, on simulated machines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::sim::DisplayFunction;
using pravik::sim::HostBridgeFunction;
using pravik::sim::PciCapability;
using pravik::sim::PciExpressCapability;
using pravik::sim::PciFunctionBuilder;
using pravik::sim::PowerManagementCapability;
using pravik::test::CTestGraphicsDevice;
using pravik::test::InstallMachine;
using testing::ElementsAre;

std::uint64_t Now()
{
    return pravik::sim::ActiveMachine()->Clock().Now();
}

TEST(Device, IdentityTextNamesIdsAndLocation)
{
    PciFunctionBuilder display = DisplayFunction(2, 0, 0, 0x1002, 0x6898);
    display.SubsystemId(0x0B00);
    PciFunctionBuilder high = DisplayFunction(0x1F, 0x1C, 6, 0x1002, 0xABCD);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), display, high});

    CTestGraphicsDevice device(2, 0x00, 0, 0, 0, 0, 0);
    EXPECT_EQ(device.GetDeviceIDString(), "VendorID: 0x1002 DeviceID: 0x6898 SSID: 0x0b00 (02:00.0) ");
    EXPECT_EQ(device.GetVendorID(), 0x1002);
    EXPECT_EQ(device.GetSubsystemID(), 0x0B00);
    CTestGraphicsDevice other(0x1F, (0x1C << 3) | 6, 0, 0, 0, 0, 0);
    EXPECT_EQ(other.GetDeviceIDString(), "VendorID: 0x1002 DeviceID: 0xabcd SSID: 0x0000 (1f:1c.6) ");
    EXPECT_EQ(other.GetVDDCListSize(), 0u);
    EXPECT_EQ(other.GetReferenceClock(), 2700u);

    pravik::sim::ToolsFault failDeviceIdRead;
    failDeviceIdRead.kind = pravik::sim::ToolsFault::Kind::DriverStatus;
    failDeviceIdRead.code = pravik::platform::tools::kReadPci;
    failDeviceIdRead.skip = 1;
    failDeviceIdRead.count = 1;
    failDeviceIdRead.value = 1;
    pravik::sim::ActiveMachine()->ToolsDriver().Faults().Add(failDeviceIdRead);
    CTestGraphicsDevice unread(2, 0x00, 0, 0, 0, 0, 0);
    EXPECT_EQ(unread.GetDeviceID(), 0);
    EXPECT_EQ(unread.GetDeviceIDString(), "VendorID: 0x1002 DeviceID: 0x0000 SSID: 0x0b00 (02:00.0) ");
}

struct CapabilityCase {
    const char* name;
    std::vector<PciCapability> list;
    std::uint8_t pointerOverride;
    std::uint8_t expected;
};

TEST(Device, FindPCIExpressCapabilityReportsTheBusKind)
{
    const std::vector<CapabilityCase> cases = {
        {"no list", {}, 0x03, 0},
        {"express second", {PowerManagementCapability(0x50, 0), PciExpressCapability(0x60, 0)}, 0,
         0x10},
        {"AGP", {PciCapability{0x02, 0x58, {}, {}}}, 0, 0x02},
        {"neither", {PciCapability{0x01, 0x50, {}, {}}, PciCapability{0x05, 0x60, {}, {}}}, 0, 0},
        {"loop", {PciCapability{0x01, 0x50, {}, {}}, PciCapability{0x05, 0x60, {}, 0x50}}, 0, 0},
    };
    std::vector<PciFunctionBuilder> functions{HostBridgeFunction(0x1022, 0x1450)};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PciFunctionBuilder function = DisplayFunction(1, static_cast<std::uint8_t>(i), 0, 0x1002, 0x0FF0);
        function.Capabilities(cases[i].list);
        if (cases[i].pointerOverride != 0) {
            function.Dword(0x34, cases[i].pointerOverride);
        }
        functions.push_back(function);
    }
    InstallMachine(functions);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CTestGraphicsDevice device(1, static_cast<std::uint8_t>(i << 3), 0, 0, 0, 0, 0);
        EXPECT_EQ(device.FindPCIExpressCapability(), cases[i].expected) << cases[i].name;
    }
}

// Records the sleeps of the environment's delay before passing them on.
class RecordingEnvironment : public CEnvironmentWin32 {
public:
    void Sleep(std::uint32_t milliseconds) override
    {
        sleeps.push_back(milliseconds);
        CEnvironmentWin32::Sleep(milliseconds);
    }
    std::vector<std::uint32_t> sleeps;
};

TEST(Environment, MicroSecondDelaySleepsWholeMillisecondsThenSpins)
{
    InstallMachine({HostBridgeFunction(0x1022, 0x1450)});
    constexpr std::uint64_t kTicksPerMicrosecond = pravik::sim::VirtualClock::kFrequency / 1000000;
    RecordingEnvironment environment;

    // The simulated clock moves on by the wait in one step: no spin overshoots it.
    std::uint64_t start = Now();
    environment.MicroSecondDelay(500);
    EXPECT_THAT(environment.sleeps, testing::IsEmpty());
    EXPECT_EQ(Now() - start, 500 * kTicksPerMicrosecond);

    start = Now();
    environment.MicroSecondDelay(1000);
    EXPECT_THAT(environment.sleeps, testing::IsEmpty());
    EXPECT_EQ(Now() - start, 1000 * kTicksPerMicrosecond);

    start = Now();
    environment.MicroSecondDelay(2500);
    EXPECT_THAT(environment.sleeps, ElementsAre(2u));
    EXPECT_EQ(Now() - start, 2500 * kTicksPerMicrosecond);
}

// The device's own delay waits at least as long as asked, also below a millisecond.
TEST(Device, MicroSecondDelayWaitsTheWholeTimeInVirtualTime)
{
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), DisplayFunction(1, 0, 0, 0x1002, 0x0FF0)});
    CTestGraphicsDevice device(1, 0, 0, 0, 0, 0, 0);
    constexpr std::uint64_t kTicksPerMicrosecond = pravik::sim::VirtualClock::kFrequency / 1000000;
    for (const std::uint32_t microseconds : {1u, 999u, 1000u, 2500u}) {
        const std::uint64_t start = Now();
        device.MicroSecondDelay(microseconds);
        EXPECT_GE(Now() - start, microseconds * kTicksPerMicrosecond) << microseconds;
    }
}

}  // namespace
