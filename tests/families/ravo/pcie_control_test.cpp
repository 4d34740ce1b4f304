// The Ravo-family PCIe link control on simulated Halvo and Dulmo boards: the indirect
// register spaces and debug items, link-width requests, the two counter schemes, link width
// and speed from the capability, and ASPM on the GPU's functions and the bridge above them,
// through the PCIe exports where they exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/families/shared/pcie/pcie_fixed_counter_link_control.h"
#include "pravik/families/shared/pcie/pcie_link_control.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kL0s = 1u << 0;
constexpr std::uint32_t kL1 = 1u << 1;
// Link Status: 16 lanes at speed 2.
constexpr std::uint32_t kLinkStatus = (16u << 20) | (2u << 16);

// Needs a started board whose device has a PCIe control. The Lorvik part has none, and its null
// pointer must not be dereferenced here.
CPCIEControlRavo& RavoPcie()
{
    return dynamic_cast<CPCIEControlRavo&>(*RavoBoard::Device().GetPCIEControl());
}

// The Link Control register of a simulated function's PCI Express capability (at 0x50).
std::uint32_t LinkControl(std::uint8_t bus, std::uint8_t device, std::uint8_t function)
{
    sim::PciFunction* found = sim::ActiveMachine()->Pci().Find({0, bus, device, function});
    // Offset 0x10 of the capability holds Link Control in the low 16 bits and Link Status in the
    // high 16, hence the mask.
    return found == nullptr ? 0xFFFFFFFF : found->Read(0x50 + 0x10, 4) & 0xFFFF;
}

// gpuLink is the starting value of that whole 32-bit word, so it can carry link status, ASPM bits
// or both. audioPower is the power state of the audio function, 3 meaning D3. The port above
// starts with L0s and L1 enabled.
RavoBoard AspmBoard(std::uint16_t deviceId, std::uint32_t gpuLink, std::uint32_t audioPower)
{
    RavoBoard board(deviceId);
    board.gpuCapabilities = {sim::PowerManagementCapability(0x48, 0),
                             sim::PciExpressCapability(0x50, 0x12, gpuLink)};
    board.portCapabilities = {sim::PowerManagementCapability(0x48, 0),
                              sim::PciExpressCapability(0x50, 0x12, kL0s | kL1)};
    board.audioFunction = std::vector<sim::PciCapability>{
        sim::PowerManagementCapability(0x48, audioPower), sim::PciExpressCapability(0x50, 0x12, 0)};
    return board;
}

TEST(RavoPcie, DebugItemsFromTheIndirectSpaces)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    // The port and PCIe spaces are separate, each with its own indexes. Debug items 2, 3 and 5
    // draw on the port space, item 4 on the upper half of PCIe register 67.
    RavoBoard::Registers().PortRegisters().Write(161, 0x200);
    RavoBoard::Registers().PortRegisters().Write(162, 0x40);
    RavoBoard::Registers().PcieRegisters().Write(67, 0x12340004);
    std::uint32_t value = 0;
    ASSERT_TRUE(RavoPcie().GetDebugStatus(2, &value));
    EXPECT_EQ(value, 3u);
    ASSERT_TRUE(RavoPcie().GetDebugStatus(3, &value));
    EXPECT_EQ(value, 2u);
    ASSERT_TRUE(RavoPcie().GetDebugStatus(4, &value));
    EXPECT_EQ(value, 0x1234u);
    ASSERT_TRUE(RavoPcie().GetDebugStatus(5, &value));
    EXPECT_EQ(value, 8u);
    // Bits 4 to 6 carry a width code, not a lane count: code 4 above reads as 8 lanes. Code 7
    // stands for no width, so the query fails and leaves the 99 untouched.
    RavoBoard::Registers().PortRegisters().Write(162, 0x70);
    value = 99;
    EXPECT_FALSE(RavoPcie().GetDebugStatus(5, &value));
    EXPECT_EQ(value, 99u);
    EXPECT_FALSE(RavoPcie().GetDebugStatus(9, &value));

    // The value goes into the upper half of register 67, and the 0x0004 below it has to survive.
    // The return is 1 for a known item and 0 for an unknown one.
    EXPECT_EQ(RavoPcie().SetDebugControl(0, 0xABCD), 1u);
    EXPECT_EQ(RavoBoard::Registers().PcieRegisters().Read(67), 0xABCD0004u);
    EXPECT_EQ(RavoPcie().SetDebugControl(7, 0), 0u);
}

TEST(RavoPcie, LinkWidthRequestsPerClass)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    RavoBoard::Registers().PortRegisters().Write(162, 0xC07);
    // Three lanes have no code of their own and are requested as code 1. From 0xC07 the low three
    // bits become 1, bits 7 and 8 are set, bit 10 is kept, and mode 0 clears bit 11, which makes
    // 0x581. Mode 1 sets bit 11 instead, and 16 lanes are code 6, hence 0xD86.
    ASSERT_TRUE(RavoPcie().SetLinkWidth(3, 0));
    EXPECT_EQ(RavoBoard::Registers().PortRegisters().Read(162), 0x581u) << "code 1, bit 11 cleared";
    ASSERT_TRUE(RavoPcie().SetLinkWidth(16, 1));
    EXPECT_EQ(RavoBoard::Registers().PortRegisters().Read(162), 0xD86u);
    // The mode is rejected before the register is touched, so the previous request stays in force.
    EXPECT_FALSE(RavoPcie().SetLinkWidth(4, 2)) << "the Ravo class has no mode 2";
    EXPECT_EQ(RavoBoard::Registers().PortRegisters().Read(162), 0xD86u);
    EXPECT_FALSE(RavoPcie().SetLinkSpeed(2));
}

TEST(RavoPcie, TheUlmarClassHasModeTwoAndItsOwnCounters)
{
    ASSERT_NE(RavoBoard(kDulmoId).Start(), 0u);
    auto& ulmar = dynamic_cast<CPCIEControlUlmar&>(RavoPcie());
    RavoBoard::Registers().PortRegisters().Write(162, 0xC87);
    // Mode 2 clears bit 7 as well as bit 11: 0xC87 becomes 0x504, with bit 8 set, bit 10 kept and
    // code 4 for 8 lanes.
    ASSERT_TRUE(ulmar.SetLinkWidth(8, 2));
    EXPECT_EQ(RavoBoard::Registers().PortRegisters().Read(162), 0x504u);
    // The indexes run opposite to the items: item 1 reads register 15, item 0 register 14.
    RavoBoard::Registers().PcieRegisters().Write(15, 111);
    RavoBoard::Registers().PcieRegisters().Write(14, 222);
    std::uint32_t value = 0;
    ASSERT_TRUE(ulmar.GetDebugStatus(1, &value));
    EXPECT_EQ(value, 111u);
    ASSERT_TRUE(ulmar.GetDebugStatus(0, &value));
    EXPECT_EQ(value, 222u);
    // The counter control succeeds and the register ends with the value it had before.
    RavoBoard::Registers().PcieRegisters().Write(18, 0x85);
    EXPECT_EQ(ulmar.SetDebugControl(1, 0), 1u);
    EXPECT_EQ(RavoBoard::Registers().PcieRegisters().Read(18), 0x85u);
}

TEST(RavoPcie, TheRavoCountersCountOnlyTheirOwnEvents)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    ASSERT_TRUE(RavoPcie().ResetPCIECounters());
    // The reset also selects the events to count. Reading a counter checks this selection first,
    // so with 0x7500 counter 0 gives 0 although register 130 still holds 5.
    EXPECT_EQ(RavoBoard::Registers().PcieRegisters().Read(129), 0x7531u);
    RavoBoard::Registers().PcieRegisters().Write(130, 5);
    RavoBoard::Registers().PcieRegisters().Write(131, 6);
    EXPECT_EQ(RavoPcie().GetPCIECounter0(), 5u);
    EXPECT_EQ(RavoPcie().GetPCIECounter1(), 6u);
    RavoBoard::Registers().PcieRegisters().Write(129, 0x7500);
    EXPECT_EQ(RavoPcie().GetPCIECounter0(), 0u) << "someone else's event";
}

TEST(RavoPcie, AspmOnBothSidesOfTheLink)
{
    const DeviceHandle handle = AspmBoard(kHalvoId, kLinkStatus, 0).Start();
    ASSERT_NE(handle, 0u);
    // Port register 160 says what the port allows, and the reported status depends on it, so it is
    // filled before ASPM is read.
    RavoBoard::Registers().PortRegisters().Write(160, 0xFF00);
    EXPECT_EQ(RavoPcie().GetLinkWidth(), 16u);
    EXPECT_EQ(RavoPcie().GetLinkSpeed(), 2u);
    std::uint32_t value = 0;
    ASSERT_TRUE(RavoPcie().GetDebugStatus(8, &value));
    EXPECT_EQ(value, 0u);

    ASSERT_TRUE(RavoPcie().SetASPMStatus(7));
    // The three addresses are the GPU, its audio function and the bridge port above them. A change
    // has to reach them all, in both directions.
    EXPECT_EQ(LinkControl(1, 0, 0) & 3u, 3u);
    EXPECT_EQ(LinkControl(1, 0, 1) & 3u, 3u);
    EXPECT_EQ(LinkControl(0, 1, 0) & 3u, 3u);
    EXPECT_EQ(RavoPcie().GetASPMStatus(), 7u);
    ASSERT_TRUE(RavoPcie().SetASPMStatus(0));
    EXPECT_EQ(LinkControl(1, 0, 1) & 3u, 0u);
    EXPECT_EQ(LinkControl(0, 1, 0) & 3u, 0u);
    EXPECT_EQ(RavoPcie().GetASPMStatus(), 0u);
}

TEST(RavoPcie, AFunctionInD3DoesNotClearTheEndpointBits)
{
    // The GPU's function has L0s and L1 on, its audio function (in D3) neither.
    ASSERT_NE(AspmBoard(kHalvoId, kL0s | kL1, 3).Start(), 0u);
    RavoBoard::Registers().PortRegisters().Write(160, 0xFF00);
    // If the audio function in D3 were counted, its zero bits would take the endpoint bits out of
    // the result.
    EXPECT_EQ(RavoPcie().GetASPMStatus(), 7u);
    // Clearing bits 12 to 15 drops bit 2 from the status, 7 to 3, and leaves the two endpoint
    // bits.
    RavoBoard::Registers().PortRegisters().Write(160, 0x0F00);
    EXPECT_EQ(RavoPcie().GetASPMStatus(), 3u) << "the port does not allow L1";
}

TEST(RavoPcie, WithoutCapabilitiesTheLinkQueriesFail)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    // Item 8 reports 1 when the capability is missing and 0 when it was found, so this query
    // succeeds where the link query after it fails.
    ASSERT_TRUE(RavoPcie().GetDebugStatus(8, &value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(RavoPcie().GetDebugStatus(6, &value));
    // Bit 3 of the status marks the failure, so callers have to test it before trusting the lower
    // bits.
    EXPECT_EQ(RavoPcie().GetASPMStatus() & 8u, 8u);
    EXPECT_FALSE(RavoPcie().SetASPMStatus(7));
}

TEST(RavoPcie, ALorvikPartHasNoPcieControl)
{
    // The part starts normally without the control, so code that asks for it has to expect null.
    ASSERT_NE(RavoBoard(kLorvikId).Start(), 0u);
    EXPECT_EQ(RavoBoard::Device().GetPCIEControl(), nullptr);
}

}  // namespace
}  // namespace pravik::test
