// The Varrow PCIe link control on a simulated Varrow board, through the PCIe exports: the port
// registers at 0x10010000 and the PCIE registers at 0x01400000 of the pair 0xE/0xF, link speed
// changes to generations 1 to 3, link widths by methods 0 and 2, and ASPM on the GPU's two
// functions and the bridge above them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_pcie_control.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint8_t kCapability = 0x50;
// Export items.
constexpr std::uint32_t kResetCountersItem = 6;
constexpr std::uint32_t kWidthItem = 8;
constexpr std::uint32_t kSpeedItem = 9;
constexpr std::uint32_t kWidthSecondMethodItem = 11;
constexpr std::uint32_t kWidthThirdMethodItem = 12;
constexpr std::uint32_t kAspmItem = 15;
constexpr std::uint32_t kTrainingStatusItem = 2;
constexpr std::uint32_t kDataRateStatusItem = 3;
constexpr std::uint32_t kWidthStatusItem = 7;
constexpr std::uint32_t kAspmStatusItem = 13;

constexpr std::uint32_t kPortData = 0xF;
constexpr std::uint32_t kSpeedControl = 0x100100A4;
constexpr std::uint32_t kWidthControl = 0x100100A2;
constexpr std::uint32_t kL0s = 1u << 10;
constexpr std::uint32_t kL1 = 1u << 11;

// A link at generation 1, x16, whose ends can run at generation 3 and use L0s and L1; the GPU's
// audio function beside it.
VarrowBoard LinkBoard()
{
    VarrowBoard board = VarrowChipBoard();
    const std::uint32_t linkStatus = (1u | (16u << 4)) << 16;
    board.gpuCapabilities = {
        sim::PowerManagementCapability(0x48, 0),
        sim::PciExpressCapability(kCapability, 0x103 | kL0s | kL1, linkStatus)};
    board.portCapabilities = {
        sim::PowerManagementCapability(0x48, 0),
        sim::PciExpressCapability(kCapability, 0x103 | kL0s | kL1, linkStatus)};
    board.audioFunction =
        std::vector<sim::PciCapability>{sim::PowerManagementCapability(0x48, 0),
                                        sim::PciExpressCapability(kCapability, kL0s | kL1, 0)};
    board.block["pcie_endpoint"] = {1, 0, 0};
    board.block["pcie_upstream"] = {0, 1, 0};
    return board;
}

sim::PcieLinkPort& Port()
{
    return VarrowBoard::Registers().PortRegisters();
}

std::uint32_t ConfigWord(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                         std::uint16_t offset)
{
    return sim::ActiveMachine()->Pci().Find({0, bus, device, function})->Read(offset, 2);
}

// The current link speed of the GPU's and the port's Link Status.
std::pair<std::uint32_t, std::uint32_t> Speeds()
{
    return {ConfigWord(1, 0, 0, kCapability + 0x12) & 0xF,
            ConfigWord(0, 1, 0, kCapability + 0x12) & 0xF};
}

std::uint32_t DebugStatus(DeviceHandle handle, std::uint32_t item)
{
    std::uint32_t value = 0xCAFE;
    EXPECT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, item, &value), PRAVIK_RESULT_OK) << item;
    return value;
}

// Every change sets bits 5 and 8, the generation's enable, bit 2 and the target in bits 4:3,
// then requests it with bit 9; the speed code in bits 14:13 reads the generation less one.
TEST(VRPcie, TheLinkSpeedChangesToEachGeneration)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    struct Step {
        std::uint32_t gen;
        std::uint32_t speedControl;
    };
    for (const Step step : {Step{2, 0x212D}, Step{3, 0x4137}, Step{1, 0x0127}}) {
        ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kSpeedItem, step.gen), PRAVIK_RESULT_OK)
            << step.gen;
        EXPECT_EQ(Speeds(), std::make_pair(step.gen, step.gen)) << step.gen;
        EXPECT_EQ(Port().Read(kSpeedControl), step.speedControl) << step.gen;
    }
    EXPECT_EQ(Port().Changes(), 3u);
}

// A generation outside 1-3, a lane count the link cannot have and the unsupported method write
// nothing.
TEST(VRPcie, RefusedRequestsWriteNothing)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::size_t mark = TraceLines().size();
    for (const std::uint32_t gen : {0u, 4u}) {
        EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kSpeedItem, gen), PRAVIK_RESULT_FAILED)
            << gen;
    }
    EXPECT_EQ(LogLines("CVarrowPCIEControl::SetLinkSpeed() - requested speed not supported").size(),
              2u);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthItem, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthSecondMethodItem, 8), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(kPortData, mark).empty());
    EXPECT_EQ(Port().Changes(), 0u);
}

TEST(VRPcie, AChangeThatNeverCompletesFails)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    Port().SetStuck(true);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kSpeedItem, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(
        LogLines("CVarrowPCIEControl::SetLinkSpeed - Link speed not GEN2 after change.").size(),
        1u);
    EXPECT_EQ(LogLines("CVarrowPCIEControl::SetLinkSpeed - Link speed change completion not "
                       "detected.")
                  .size(),
              1u);
    EXPECT_EQ(Speeds().first, 1u);
}

// Method 2 sets bits 10 and 12, method 0 bit 13 in their place; the width code goes into bits 2:0
// with the reconfigure bit 8, and the current width in bits 6:4 answers the width status.
TEST(VRPcie, TheLinkWidthChangesByEitherMethod)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    Port().Write(kWidthControl, 0x2060);
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthThirdMethodItem, 8), PRAVIK_RESULT_OK);
    EXPECT_EQ(Port().Read(kWidthControl), 0x1544u);
    EXPECT_EQ(DebugStatus(handle, kWidthStatusItem), 8u);
    // The exports' width item takes method 2 on Varrow too; method 0 is the control's.
    auto& control = dynamic_cast<CVarrowPCIEControl&>(*VarrowBoard::Device().GetPCIEControl());
    ASSERT_TRUE(control.SetLinkWidth(16, 0));
    EXPECT_EQ(Port().Read(kWidthControl), 0x2166u);
    EXPECT_EQ(DebugStatus(handle, kWidthStatusItem), 16u);
    Port().SetWidthStuck(true);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kWidthItem, 4), PRAVIK_RESULT_FAILED);
}

TEST(VRPcie, DebugItemsReadThePortAndPcieRegisters)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    Port().Write(0x100100A1, 0x200);
    Port().Write(0x10010050, 0x1);
    Port().Write(0x0140000E, 0x11);
    Port().Write(0x0140000F, 0x22);
    Port().Write(0x01400012, 0x80);
    EXPECT_EQ(DebugStatus(handle, kTrainingStatusItem), 3u);
    EXPECT_EQ(DebugStatus(handle, kDataRateStatusItem), 2u);
    EXPECT_EQ(DebugStatus(handle, 0), 0x11u);
    EXPECT_EQ(DebugStatus(handle, 1), 0x22u);
    std::uint32_t value = 0xCAFE;
    EXPECT_NE(PRAVIK_PCIE_GetDebugStatus(handle, 5, &value), PRAVIK_RESULT_OK);
    Port().Write(0x100100A1, 0x500);
    EXPECT_NE(PRAVIK_PCIE_GetDebugStatus(handle, kTrainingStatusItem, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFEu);
    const std::size_t mark = TraceLines().size();
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kResetCountersItem, 0), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> writes = RegisterWrites(kPortData, mark);
    EXPECT_EQ(writes, (std::vector<std::uint32_t>{0x81, 0x80})) << "bit 0 inverted, then as read";
    EXPECT_NE(PRAVIK_PCIE_SetDebugControl(handle, 4, 1), PRAVIK_RESULT_OK) << "no item 4";
}

// The Link Control writes of both ends in order: L1 on at the bridge before the GPU's
// functions, off at the functions first.
std::vector<std::string> LinkControlWrites(std::size_t mark)
{
    std::vector<std::string> ends;
    const std::vector<std::string> lines = TraceLines("PCI_WRITE");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("reg=0x60 ") == std::string::npos) {
            continue;
        }
        ends.push_back(line.find("bus=0x0 ") != std::string::npos ? "bridge" : "gpu");
    }
    return std::vector<std::string>(ends.begin() + static_cast<std::ptrdiff_t>(mark), ends.end());
}

TEST(VRPcie, L1IsSwitchedOnAtTheBridgeFirst)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    Port().Write(0x100100A0, 0xFF00);
    const std::size_t before = LinkControlWrites(0).size();
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kAspmItem, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(DebugStatus(handle, kAspmStatusItem), 7u);
    const std::vector<std::string> on = LinkControlWrites(before);
    ASSERT_EQ(on.size(), 6u);
    EXPECT_EQ(on, (std::vector<std::string>{"bridge", "gpu", "gpu", "bridge", "gpu", "gpu"}))
        << "L0s at the bridge and the functions, then L1 at the bridge first";
    const std::size_t middle = LinkControlWrites(0).size();
    ASSERT_EQ(PRAVIK_PCIE_SetDebugControl(handle, kAspmItem, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinkControlWrites(middle),
              (std::vector<std::string>{"bridge", "gpu", "gpu", "gpu", "gpu", "bridge"}));
    EXPECT_EQ(DebugStatus(handle, kAspmStatusItem), 0u);
}

}  // namespace
}  // namespace pravik::test
