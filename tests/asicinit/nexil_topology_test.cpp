// What the library finds around the ASIC in configuration space and what the functions there
// change: location records, switch ports, own functions, the hot-reset and link power bits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using pravik::test::NexilImage;

// Host bridge 0:0.0, root port 0:1.0 to buses 1-3, a switch of vendor 0x10B5 device 0x8747
// (upstream port 1:0.0, downstream port 2:0.0) and the ASIC at 3:0.0.
void AddSwitchTopology(FakeAsicHost& host)
{
    host.AddFunction(0, 0, 0x8086, 0x2E20, 0x060000);
    // A devfn holds the device number above three function bits, so 0x08 is device 1 function 0.
    // The bus ranges of the three bridges nest, 1-3 around 2-3 around 3-3, which puts bus 3 behind
    // all of them.
    host.AddBridge(0, 0x08, 0x8086, 0x2E21, 1, 3, 4);
    host.AddBridge(1, 0, 0x10B5, 0x8747, 2, 3, 5);
    host.AddBridge(2, 0, 0x10B5, 0x8747, 3, 3, 6);
    host.AddFunction(3, 0, 0x1002, host.DeviceId(), 0x030000);
    host.AddPcieCapability(3, 0, 0x0002);
    // The image is built for the same device id as the function at 3:0.0, so the helper serves
    // tests with different chips.
    host.image = NexilImage(host.DeviceId());
}

TEST(NexilTopology, TheStandardBoardHasAHostBridgeARootPortAndTheBridge)
{
    FakeAsicHost host(0x6640);
    host.AddStandardTopology();
    host.AddFunction(1, 1, 0x1002, 0xAA01, 0x040300);
    host.AddFunction(1, 2, 0x1002, 0xAA02, 0x048000);
    ASSERT_EQ(host.InitializeContext(), 0u);
    const Nexil_Context* context = host.Context();
    EXPECT_EQ(context->locations[NEXIL_LOCATION_HOST_BRIDGE].devfn, 0u);
    EXPECT_EQ(context->locations[NEXIL_LOCATION_ROOT_PORT].devfn, 0x08u);
    // One function, device 1 function 0, fills both the root port and the bridge record when there
    // is no switch in between.
    EXPECT_EQ(context->locations[NEXIL_LOCATION_BRIDGE].devfn, 0x08u);
    // NEXIL_UNKNOWN in the bus field marks a record for which nothing was found.
    EXPECT_EQ(context->locations[NEXIL_LOCATION_SWITCH_UP].bus, NEXIL_UNKNOWN);
    // The first configuration dword has the device id in its high half and the vendor id in its
    // low half: device 0x1453 of vendor 0x1022.
    EXPECT_EQ(context->locations[NEXIL_LOCATION_BRIDGE].config[0], 0x14531022u);
    EXPECT_EQ(context->readTarget, static_cast<std::uint32_t>(NEXIL_TARGET_HOST_BRIDGE));
    EXPECT_EQ(context->writeTarget, static_cast<std::uint32_t>(NEXIL_TARGET_BRIDGE));
    EXPECT_EQ(context->chip.displayDevfn, 0u);
    EXPECT_EQ(context->chip.audioDevfn, 1u);
    EXPECT_EQ(context->chip.multimediaDevfn, 2u);
}

TEST(NexilTopology, SwitchPortsBecomeRecordsThreeAndFourWithBit229)
{
    FakeAsicHost host(0x6600, 3);  // family 110 carries bit 229
    AddSwitchTopology(host);
    ASSERT_EQ(host.InitializeContext(), 0u);
    const Nexil_Context* context = host.Context();
    EXPECT_EQ(context->locations[NEXIL_LOCATION_SWITCH_UP].bus, 1u);
    EXPECT_EQ(context->locations[NEXIL_LOCATION_SWITCH_DOWN].bus, 2u);
    // Both switch ports have records of their own here, so the bridge record goes to the next
    // bridge above them.
    EXPECT_EQ(context->locations[NEXIL_LOCATION_BRIDGE].bus, 0u) << "the root port";
    EXPECT_EQ(context->readTarget, static_cast<std::uint32_t>(NEXIL_TARGET_SWITCH_UP));
    EXPECT_EQ(context->writeTarget, static_cast<std::uint32_t>(NEXIL_TARGET_SWITCH_DOWN));
    EXPECT_EQ(Nexil_ReadConfigDword(host.Context(), NEXIL_TARGET_UPSTREAM, 0), 0x874710B5u);
}

TEST(NexilTopology, WithoutBit229SwitchPortsAreBridges)
{
    FakeAsicHost host(0x6640, 3);
    AddSwitchTopology(host);
    ASSERT_EQ(host.InitializeContext(), 0u);
    const Nexil_Context* context = host.Context();
    EXPECT_EQ(context->locations[NEXIL_LOCATION_SWITCH_UP].bus, NEXIL_UNKNOWN);
    // The topology is that of the test before, but the bridge record now takes the port on bus 2,
    // whose secondary bus is the ASIC's bus 3, instead of the root port on bus 0.
    EXPECT_EQ(context->locations[NEXIL_LOCATION_BRIDGE].bus, 2u) << "the lowest bridge";
}

TEST(NexilTopology, AnUpstreamSwitchTurnsLinkPowerManagementOff)
{
    FakeAsicHost host(0x6600, 3);
    AddSwitchTopology(host);
    // ASPM enabled in the link controls of the downstream port and of the ASIC.
    host.SetConfig32(2, 0, 0x58 + 0x10, 0x3);
    // Link control lies 0x10 into the PCI Express capability, and its low two bits select the ASPM
    // states. 0x58 + 0x10 is the 0x68 that the checks below read back.
    host.SetConfig32(3, 0, 0x58 + 0x10, 0x3);
    ASSERT_EQ(host.RunAll(), 0u);
    for (const std::uint32_t bit : {216u, 217u, 277u}) {
        EXPECT_TRUE(Nexil_HasCap(host.Context(), bit)) << bit;
    }
    EXPECT_EQ(host.Config32(2, 0, 0x68) & 0x3, 0u);
    EXPECT_EQ(host.Config32(3, 0, 0x68) & 0x3, 0u);
}

TEST(NexilTopology, AFunctionOfAnotherVendorOnTheBusClearsHotReset)
{
    for (const bool foreign : {false, true}) {
        FakeAsicHost host(0x6600);
        host.AddStandardTopology();
        if (foreign) {
            // Function 3 sits beside the ASIC's own function on bus 1 but has vendor 0x8086
            // instead of 0x1002. That alone makes the difference between the two passes, so bit 71
            // must follow it.
            host.AddFunction(1, 3, 0x8086, 0x1234, 0x020000);
        }
        ASSERT_EQ(host.RunAll(), 0u);
        EXPECT_EQ(Nexil_HasCap(host.Context(), 71), !foreign);
    }
}

TEST(NexilTopology, BusMasteringIsEnabledAndTheBarWidthRead)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    // The low digit 0xC marks a prefetchable 64-bit memory BAR: bits 2:1 are 10 and bit 3 is set.
    host.SetConfig32(1, 0, 0x10, 0xF000000C);
    ASSERT_EQ(host.RunAll(), 0u);
    // Offset 4 is the command register, where bit 2 enables bus mastering.
    EXPECT_NE(host.Config32(1, 0, 4) & 0x4, 0u);
    EXPECT_TRUE(Nexil_HasCap(host.Context(), 170));
}

TEST(NexilTopology, BoardTextsAreBoundedToTheBytesRead)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    // No NUL in the 60 bytes at 0x94: the texts stay empty instead of running on.
    host.image[0x2F] = 0;
    std::fill(host.image.begin() + 0x94, host.image.begin() + 0x94 + 60, 'A');
    ASSERT_EQ(host.RunAll(), 0u);
    EXPECT_STREQ(host.Context()->bios.busTypeText, "");
    // With NULs at 2 and 6 the area reads as "AA", then "PCI" at offsets 3 to 5. The expected bus
    // type is thus the second text, not the first.
    host.image[0x94 + 2] = 0;
    host.image[0x94 + 6] = 0;
    host.image[0x94 + 3] = 'P';
    host.image[0x94 + 4] = 'C';
    host.image[0x94 + 5] = 'I';
    // The changed image goes to a fresh host, because the first one has already run with the
    // unterminated texts.
    FakeAsicHost second(0x6600);
    second.AddStandardTopology();
    second.image = host.image;
    ASSERT_EQ(second.RunAll(), 0u);
    EXPECT_STREQ(second.Context()->bios.busTypeText, "PCI");
    EXPECT_TRUE(Nexil_HasCap(second.Context(), 204));
}

}  // namespace
