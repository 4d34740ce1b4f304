// The PCIe link control the Tamsel device builds (the Sorlen chips'), on a simulated Tamsel board:
// the link speed change through the PCIe exports, down to the port's speed control and both
// ends' PCI Express capabilities.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSpeedControl = 0xA4;
constexpr std::uint32_t kGen2Strap = 5383;
constexpr std::uint8_t kCapability = 0x50;

// A Kettar board whose link runs at generation 1 and whose two ends can run at generation 2.
TamselBoard LinkBoard()
{
    TamselBoard board(kKettarId);
    board.gpuCapabilities = {sim::PciExpressCapability(kCapability, 0x12, 1u << 16)};
    board.portCapabilities = {sim::PciExpressCapability(kCapability, 0x12, 1u << 16)};
    board.block = {{"pcie_endpoint", {1, 0, 0}}, {"pcie_upstream", {0, 1, 0}}};
    return board;
}

// The target link speed in Link Control 2 of a simulated function.
std::uint32_t TargetSpeed(std::uint8_t bus, std::uint8_t device)
{
    return sim::ActiveMachine()->Pci().Find({0, bus, device, 0})->Read(kCapability + 0x30, 4) & 0xF;
}

std::uint32_t LinkSpeed(DeviceHandle handle)
{
    std::uint32_t speed = 0;
    EXPECT_EQ(PRAVIK_PCIE_GetDebugStatus(handle, 10, &speed), PRAVIK_RESULT_OK);
    return speed;
}

TEST(TamselPcie, TheLinkSpeedChangesBothWaysThroughTheExports)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LogLines("== PCIE Control ==").size(), 1u);
    EXPECT_EQ(LinkSpeed(handle), 1u);

    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 9, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinkSpeed(handle), 2u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kGen2Strap), 0x8u);
    EXPECT_EQ(TamselBoard::Registers().PortRegisters().Read(kSpeedControl), 0xB49u)
        << "generation-2 enable, bits 3, 6, 8, 9, the rate bit; initiate clear";
    EXPECT_EQ(TargetSpeed(1, 0), 2u);
    EXPECT_EQ(TargetSpeed(0, 1), 2u);

    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 9, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinkSpeed(handle), 1u);
    EXPECT_EQ(TargetSpeed(1, 0), 1u);
    EXPECT_EQ(TargetSpeed(0, 1), 1u);
    EXPECT_EQ(TamselBoard::Registers().PortRegisters().Changes(), 2u);

    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 9, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("CSorlenPCIEControl::SetLinkSpeed() - already at requested speed : 1").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PortRegisters().Changes(), 2u);
}

TEST(TamselPcie, AStuckPortFailsTheChange)
{
    const DeviceHandle handle = LinkBoard().Start();
    ASSERT_NE(handle, 0u);
    TamselBoard::Registers().PortRegisters().SetStuck(true);
    EXPECT_EQ(PRAVIK_PCIE_SetDebugControl(handle, 9, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(
        LogLines("CSorlenPCIEControl::SetLinkSpeed - Link speed not GEN2 after change.").size(),
        1u);
    EXPECT_EQ(LinkSpeed(handle), 1u);
}

}  // namespace
}  // namespace pravik::test
