// The Gorvale PCIe link control on simulated Gorvale boards: link speed changes to generations 1
// to 3 and the link width by request with the up-configuration field held, through the PCIe
// exports down to the port registers and both ends' PCI Express capabilities.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/frame/pravik_controls.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Drives the link through one debug-control export, with the item number choosing speed or width,
// and judges each request by the export's result, the registers behind the port and the config
// space of both link ends. A board is described first and then started; the helpers that read
// config words or the port reach into the running machine, so they work only after Start(). Tests
// that list register writes take a mark in the trace after their set-up, so that just the writes
// of the request are compared. The log lines tell apart refusals that share one result code.
constexpr std::uint8_t kCapability = 0x50;
constexpr std::uint32_t kLinkSpeedItem = 9;
constexpr std::uint32_t kWidthItem = 8;
constexpr std::uint32_t kWidthFirstMethodItem = 11;
constexpr std::uint32_t kSpeedControl = 0xA4;
constexpr std::uint32_t kPortData = 15;
constexpr std::uint32_t kGen2Strap = 0x14E0;
constexpr std::uint32_t kGen3Strap = 0x1507;

// A board whose link runs at generation 1, x8 (the link status), and whose two ends can run at
// generation 3, x16.
GorvaleBoard LinkBoard(std::uint16_t deviceId)
{
    GorvaleBoard board = GorvaleChipBoard(deviceId);
    // Link Status is the high half of the dword that begins with Link Control, hence the shift by
    // 16. Speed sits in bits 3:0 and width in bits 9:4, so 1 | (8 << 4) = 0x81 is generation 1,
    // x8; the 0x103 below reads by the same layout as 3 and 16.
    const std::uint32_t linkStatus = (1u | (8u << 4)) << 16;
    board.gpuCapabilities = {sim::PciExpressCapability(kCapability, 0x103, linkStatus)};
    board.portCapabilities = {sim::PciExpressCapability(kCapability, 0x103, linkStatus)};
    // Ends() looks for the GPU at bus 1, device 0 and for the port at bus 0, device 1, so these
    // places and its arguments have to change together.
    board.block = {{"pcie_endpoint", {1, 0, 0}}, {"pcie_upstream", {0, 1, 0}}};
    return board;
}

std::uint32_t ConfigWord(std::uint8_t bus, std::uint8_t device, std::uint16_t offset)
{
    return sim::ActiveMachine()->Pci().Find({0, bus, device, 0})->Read(offset, 2);
}

// The current speed of the GPU's and the port's Link Status, and their target speeds.
struct LinkEnds {
    std::uint32_t gpuSpeed;
    std::uint32_t portSpeed;
    std::uint32_t gpuTarget;
    std::uint32_t portTarget;
    bool operator==(const LinkEnds&) const = default;
};

LinkEnds Ends()
{
    // Offset 0x12 is Link Status and 0x30 is Link Control 2, both with a speed in bits 3:0. The
    // mask drops the width, so the starting status 0x81 reads as 1. The values must stay in the
    // order of the struct's fields.
    return {ConfigWord(1, 0, kCapability + 0x12) & 0xF, ConfigWord(0, 1, kCapability + 0x12) & 0xF,
            ConfigWord(1, 0, kCapability + 0x30) & 0xF, ConfigWord(0, 1, kCapability + 0x30) & 0xF};
}

sim::PcieLinkPort& LinkPort()
{
    return GorvaleBoard::Registers().PortRegisters();
}

class GVPcieChips : public testing::TestWithParam<std::uint16_t> {};

INSTANTIATE_TEST_SUITE_P(BorrakOstrelZiben, GVPcieChips, testing::ValuesIn(kCheckedGorvaleChips));

TEST_P(GVPcieChips, TheLinkSpeedChangesToEachGeneration)
{
    const DeviceHandle handle = LinkBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    // The order of the steps matters: the link starts at generation 1, so asking for 1 first would
    // change nothing and leave two changes instead of three. The enables stay set on the way back,
    // which is why the last value is 0x0D23: speed code 0 with bits 0 and 1 still on.
    struct Step {
        std::uint32_t gen;
        std::uint32_t speedControl;
    };
    // Gen 2 and 3 add their enables; every change sets bits 5, 8, 10 and 11, and the speed
    // code in bits 14:13 reads the generation less one.
    for (const Step step : {Step{2, 0x2D21}, Step{3, 0x4D23}, Step{1, 0x0D23}}) {
        ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kLinkSpeedItem, step.gen), PRAVIK_RESULT_OK)
            << step.gen;
        EXPECT_EQ(Ends(), (LinkEnds{step.gen, step.gen, step.gen, step.gen})) << step.gen;
        EXPECT_EQ(LinkPort().Read(kSpeedControl), step.speedControl) << step.gen;
    }
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kGen2Strap), 0x80u);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kGen3Strap), 0x1u);
    EXPECT_EQ(LinkPort().Changes(), 3u);
}

TEST(GVPcie, AGenerationTheLinkHasOrCannotHaveWritesNothing)
{
    const DeviceHandle handle = LinkBoard(kBorrakId).Start();
    ASSERT_NE(handle, 0u);
    const std::size_t mark = TraceLines().size();
    // The board already runs at generation 1, so this succeeds with nothing to do; 0 and 4 lie
    // just outside the supported 1 to 3 and fail instead.
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kLinkSpeedItem, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkSpeed() - already at requested speed : 1").size(),
              1u);
    for (const std::uint32_t gen : {0u, 4u}) {
        EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kLinkSpeedItem, gen), PRAVIK_RESULT_FAILED)
            << gen;
    }
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkSpeed() - requested speed not supported").size(),
              2u);
    EXPECT_TRUE(RegisterWrites(kPortData, mark).empty());
    EXPECT_TRUE(RegisterWrites(kGen2Strap, mark).empty());
    EXPECT_EQ(LinkPort().Changes(), 0u);
}

TEST(GVPcie, AChangeThatNeverCompletesFails)
{
    const DeviceHandle handle = LinkBoard(kOstrelId).Start();
    ASSERT_NE(handle, 0u);
    // The port belongs to the running machine, so it can be told to hang only after Start(). The
    // link then stays at generation 1 and the one request logs both the wrong speed and the
    // missing completion.
    LinkPort().SetStuck(true);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kLinkSpeedItem, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkSpeed - Link speed not GEN2 after change.").size(),
              1u);
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkSpeed - Link speed change completion not detected.")
                  .size(),
              1u);
    EXPECT_EQ(Ends().gpuSpeed, 1u);
}

TEST(GVPcie, AGpuWithoutItsPortInTheTreeFails)
{
    GorvaleBoard board = LinkBoard(kZibenId);
    // Has to be set before Start() to shape the machine. The speed change needs the port as well
    // as the GPU, so it stops before the link is asked for anything.
    board.behindPort = false;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kLinkSpeedItem, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkSpeed() - PCI device pointer to RC cannot be found.")
                  .size(),
              1u);
    EXPECT_EQ(LinkPort().Changes(), 0u) << "no change requested";
}

TEST(GVPcie, WideningHoldsTheUpConfigurationFieldBelowFullAndRestoresIt)
{
    const DeviceHandle handle = LinkBoard(kBorrakId).Start();
    ASSERT_NE(handle, 0u);
    // Puts 3 into the up-configuration field, bits 22:21, and 4, the code of x8, into the width.
    // Widening first writes field 2 alone (0x00400004), then adds the request (0x00400406), then
    // bit 8 (0x00400506). The last write is the whole value read at the start, so the width code
    // goes back to 4 too.
    LinkPort().Write(kGvWidthControl, 0x00600004);
    std::size_t mark = TraceLines().size();
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthItem, 16), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPortData, mark),
              (std::vector<std::uint32_t>{0x00400004, 0x00400406, 0x00400506, 0x00600004}))
        << "field 2 for the request (x16 by request: code 6, bit 10), then as read";

    LinkPort().Write(kGvWidthControl, 0x00600004);
    mark = TraceLines().size();
    // x4 is code 3. With no field to lower or restore, just the request and its repeat with bit 8
    // remain: two writes where widening takes four.
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthItem, 4), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPortData, mark), (std::vector<std::uint32_t>{0x00600403, 0x00600503}))
        << "narrowing leaves the field";

    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthFirstMethodItem, 16), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CGVPCIEControl::SetLinkWidth - Link width change based on methods not "
                       "supported requested.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
