// The GPU's PCIe link speed and widths from its configuration space, read by the manager of
// the dummy back end through the host's configuration reads of a simulated GPU.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
namespace sim = pravik::sim;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Link capabilities: maximum width in bits 4..8; link status (the high half of link
// control/status): speed code in bits 0..3, current width in bits 4..8.
constexpr std::uint32_t LinkStatus(std::uint32_t speedCode, std::uint32_t width)
{
    return (speedCode | width << 4) << 16;
}

struct BusCase {
    const char* name;
    std::vector<sim::PciCapability> capabilities;
    WM_Result result;
    ZYM_BusParameters bus;
    const char* report;  // the assertion's message, "" for none
};
void PrintTo(const BusCase& c, std::ostream* os)
{
    *os << c.name;
}

class PCIeBus : public DummyManager, public testing::WithParamInterface<BusCase> {};

TEST_P(PCIeBus, ParametersComeFromTheLinkRegistersOfTheExpressCapability)
{
    const BusCase& c = GetParam();
    TestGpu gpu;
    gpu.capabilities = c.capabilities;
    StartInitialised(kGlentAsicId, BaseImage(), gpu);
    ZYM_BusParameters bus{7, 7, 7};
    EXPECT_EQ(WMPCIeBus_GetBusParameters(Manager(), &bus), c.result);
    EXPECT_EQ(bus.linkSpeed, c.bus.linkSpeed);
    EXPECT_EQ(bus.currentWidth, c.bus.currentWidth);
    EXPECT_EQ(bus.maximumWidth, c.bus.maximumWidth);
    const std::vector<std::string> reports = LogLines("GraphicsAdapterF0");
    const std::vector<std::string> speeds = LogLines("Invalid PCIe link speed.");
    std::vector<std::string> all = reports;
    all.insert(all.end(), speeds.begin(), speeds.end());
    if (*c.report == '\0') {
        EXPECT_THAT(all, IsEmpty());
    } else {
        EXPECT_THAT(all, ElementsAre(HasSubstr(c.report)));
    }
    StopAndExpectEveryBlockReturned();
}

sim::PciCapability Looping(std::uint8_t offset)
{
    sim::PciCapability capability = sim::PowerManagementCapability(offset, 0);
    capability.next = offset;
    return capability;
}

INSTANTIATE_TEST_SUITE_P(
    Links, PCIeBus,
    testing::Values(
        BusCase{"Gen1AfterPowerManagement",
                {sim::PowerManagementCapability(0x50, 0),
                 sim::PciExpressCapability(0x58, 16 << 4, LinkStatus(1, 8))},
                WM_Result_OK,
                {2500, 8, 16},
                ""},
        BusCase{"Gen2",
                {sim::PciExpressCapability(0x58, 16 << 4, LinkStatus(2, 16))},
                WM_Result_OK,
                {5000, 16, 16},
                ""},
        BusCase{"Gen3",
                {sim::PciExpressCapability(0xA0, 8 << 4, LinkStatus(3, 4))},
                WM_Result_OK,
                {8000, 4, 8},
                ""},
        // A speed code the library does not know: the record stays zeroed.
        BusCase{"SpeedCode4",
                {sim::PciExpressCapability(0x58, 16 << 4, LinkStatus(4, 16))},
                WM_Result_Failed,
                {0, 0, 0},
                "Invalid PCIe link speed."},
        BusCase{"SpeedCode0",
                {sim::PciExpressCapability(0x58, 16 << 4, LinkStatus(0, 16))},
                WM_Result_Failed,
                {0, 0, 0},
                "Invalid PCIe link speed."},
        // No express capability, or a list that loops: the walk ends, nothing is written.
        BusCase{"NoExpressCapability",
                {sim::PowerManagementCapability(0x50, 0)},
                WM_Result_Failed,
                {7, 7, 7},
                "Link Capabilities Register."},
        BusCase{"LoopingList",
                {Looping(0x50)},
                WM_Result_Failed,
                {7, 7, 7},
                "Link Capabilities Register."}),
    [](const testing::TestParamInfo<BusCase>& param) { return param.param.name; });

}  // namespace
