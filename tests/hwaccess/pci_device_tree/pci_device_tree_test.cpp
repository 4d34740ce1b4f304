// The PCI device tree over simulated configuration spaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/base/settings.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_type0.h"
#include "pravik/hwaccess/pci_device_tree/pci_pm_caps.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::CPCIDevice;
using pravik::CPCIDeviceManager;
using pravik::sim::DisplayFunction;
using pravik::sim::HostBridgeFunction;
using pravik::sim::PciBridgeFunction;
using pravik::sim::PciCapability;
using pravik::sim::PciExpressCapability;
using pravik::sim::PciFunctionBuilder;
using pravik::sim::PowerManagementCapability;
using pravik::test::InstallMachine;
using pravik::test::LogLinesWith;
using testing::ElementsAre;
using testing::IsEmpty;

PciFunctionBuilder Function(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                            std::uint16_t vendor = 0x1022, std::uint32_t classCode = 0x088000)
{
    PciFunctionBuilder builder(bus, device, function);
    builder.Ids(vendor, static_cast<std::uint16_t>(0x1000 + device * 8 + function))
        .ClassCode(classCode)
        .Header(0);
    return builder;
}

std::vector<std::string> Locations()
{
    std::vector<std::string> found;
    CPCIDeviceManager* manager = CPCIDeviceManager::Instance();
    for (CPCIDevice* node = manager->GetFirstDevice(); node != nullptr;
         node = manager->GetNextDevice()) {
        found.push_back(std::to_string(node->GetBusNumber()) + ":" +
                        std::to_string(node->GetDeviceNumber()) + "." +
                        std::to_string(node->GetFunctionNumber()));
    }
    return found;
}

TEST(PciDeviceTree, ScanFollowsFunctionRulesAndRefusesInvalidFunctions)
{
    PciFunctionBuilder multi = Function(0, 1, 0);
    multi.Header(0, true);
    PciFunctionBuilder single = Function(0, 2, 0);
    PciFunctionBuilder badClass = Function(0, 3, 0, 0x1022, 0x120000);
    PciFunctionBuilder badHeader = Function(0, 4, 0);
    badHeader.Header(3);
    InstallMachine({multi, Function(0, 1, 1), Function(0, 1, 3), single, Function(0, 2, 1),
                    badClass, badHeader, Function(0, 8, 0, 0x1002), Function(0, 9, 0, 0x10DE),
                    Function(1, 0, 0)});

    EXPECT_THAT(Locations(), ElementsAre("0:0.0", "0:1.0", "0:1.1", "0:1.3", "0:2.0", "0:9.0",
                                         "1:0.0"));
    EXPECT_THAT(LogLinesWith("FAKE HOST BRIDGE"),
                ElementsAre("(Debug) CPCIDeviceManager::FAKE HOST BRIDGE at PCI:00:00.0"));
    EXPECT_THAT(LogLinesWith("INVALID PCI DEVICE"),
                ElementsAre("(Warning) CPCIDeviceManager::INVALID PCI DEVICE = 0x00001018, ven = "
                            "0x00001022, bn = 0x00, dn = 0x03, fn = 0x00, class = 0x12, Header "
                            "Type = 0x00",
                            "(Warning) CPCIDeviceManager::INVALID PCI DEVICE = 0x00001020, ven = "
                            "0x00001022, bn = 0x00, dn = 0x04, fn = 0x00, class = 0x08, Header "
                            "Type = 0x03",
                            "(Warning) CPCIDeviceManager::INVALID PCI DEVICE = 0x00001040, ven = "
                            "0x00001002, bn = 0x00, dn = 0x08, fn = 0x00, class = 0x08, Header "
                            "Type = 0x00"));
    CPCIDeviceManager* manager = CPCIDeviceManager::Instance();
    EXPECT_EQ(manager->FindDevice(0, 1, 0)->GetNextFunction(), manager->FindDevice(0, 1, 1));
    EXPECT_EQ(manager->FindDevice(0, 1, 1)->GetNextFunction(), manager->FindDevice(0, 1, 3));
    EXPECT_EQ(manager->FindDevice(0, 1, 3)->GetNextFunction(), nullptr);
    EXPECT_EQ(manager->FindDevice(0, 8, 0), nullptr);
    EXPECT_EQ(manager->FindDevice(0, 0, 0)->GetTypeName(), "PCI_DEVICE_HOST_BRIDGE");
    EXPECT_EQ(manager->FindDevice(0, 2, 0)->GetTypeName(), "PCI_DEVICE_TYPE_0");
}

TEST(PciDeviceTree, BridgesParentTheirSecondaryBusAndOrphansAreReported)
{
    PciFunctionBuilder zeroBridge = PciBridgeFunction(0, 3, 0, 0);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), PciBridgeFunction(0, 1, 1, 2),
                    PciBridgeFunction(1, 0, 2, 2), Function(2, 0, 0), zeroBridge,
                    Function(5, 0, 0)});
    CPCIDeviceManager* manager = CPCIDeviceManager::Instance();

    CPCIDevice* root = manager->GetRoot();
    ASSERT_EQ(root, manager->FindDevice(0, 0, 0));
    EXPECT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(manager->FindDevice(1, 0, 0)->GetParent(), manager->FindDevice(0, 1, 0));
    EXPECT_EQ(manager->FindDevice(2, 0, 0)->GetParent(), manager->FindDevice(1, 0, 0));
    EXPECT_THAT(manager->FindDevice(0, 3, 0)->GetChildren(), IsEmpty());
    EXPECT_THAT(LogLinesWith("invalid secondary"),
                ElementsAre("(Debug) CPCIDeviceManager::BuildDeviceTree() - invalid secondary "
                            "busnumber in Type 1 device at (0x0,0x3,0x0)"));
    EXPECT_THAT(LogLinesWith("missing parent"),
                ElementsAre("(Error) CPCIDeviceManager::DetectDevices - missing parent of device: "
                            "BN = 0x05, DN = 0x00, FN = 0x00, DEVICE = 0x1000, VENDOR = 0x1022"));
}

// Bridges that name their own bus or each other's would recurse without end; each bus is
// placed once and each function gets one parent.
TEST(PciDeviceTree, BridgeLoopsEndAndEveryFunctionHasOneParent)
{
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), PciBridgeFunction(0, 1, 1, 2),
                    PciBridgeFunction(1, 0, 2, 2), PciBridgeFunction(2, 0, 1, 1),
                    PciBridgeFunction(1, 1, 1, 1), Function(2, 1, 0)});
    CPCIDeviceManager* manager = CPCIDeviceManager::Instance();

    EXPECT_EQ(manager->FindDevice(1, 0, 0)->GetParent(), manager->FindDevice(0, 1, 0));
    EXPECT_EQ(manager->FindDevice(1, 1, 0)->GetParent(), manager->FindDevice(0, 1, 0));
    EXPECT_EQ(manager->FindDevice(2, 0, 0)->GetParent(), manager->FindDevice(1, 0, 0));
    EXPECT_EQ(manager->FindDevice(2, 1, 0)->GetParent(), manager->FindDevice(1, 0, 0));
    EXPECT_THAT(manager->FindDevice(2, 0, 0)->GetChildren(), IsEmpty());
    EXPECT_THAT(LogLinesWith("already in the tree"), testing::SizeIs(2));
    EXPECT_THAT(LogLinesWith("missing parent"), IsEmpty());
}

TEST(PciDeviceTree, DumpNamesLinkCapabilitiesOfNodesWithChildren)
{
    PciFunctionBuilder root = HostBridgeFunction(0x1022, 0x1450);
    root.Capabilities({PciExpressCapability(0x50, 0x00412C13)});
    PciFunctionBuilder port = PciBridgeFunction(0, 1, 1, 1);
    port.Capabilities({PowerManagementCapability(0x48, 0), PciExpressCapability(0x58, 0x0000A0D3)});
    PciFunctionBuilder leaf = DisplayFunction(1, 0, 0, 0x10DE, 0x1234);
    leaf.Capabilities({PciExpressCapability(0x60, 0x00000103)});
    InstallMachine({root, port, leaf});
    CPCIDeviceManager::Instance();

    EXPECT_THAT(LogLinesWith("PCIE CAPS"),
                ElementsAre("(Debug) *** PCIE CAPS exist, LINK_CAP = 0x00412c13",
                            "(Debug) ....*** PCIE CAPS exist, LINK_CAP = 0x0000a0d3"));
    EXPECT_THAT(LogLinesWith("Device Tree"),
                ElementsAre("(Debug) == Current Device Tree ==",
                            "(Debug) == Current Device Tree Dump Completed =="));
}

TEST(PciDeviceTree, ReleaseRescansWithTheBusLimitOfThatMoment)
{
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), Function(0, 1, 0), Function(1, 0, 0)});
    EXPECT_THAT(Locations(), ElementsAre("0:0.0", "0:1.0", "1:0.0"));

    CTool& tool = CTool::Instance();
    tool.SetEndOfBusNo(257);
    EXPECT_EQ(g_EndOfBusNo, 256);
    EXPECT_THAT(LogLinesWith("SetEndOfBusNo"),
                ElementsAre("(Error) CTool::SetEndOfBusNo() - bus_no = 257 out of range"));
    tool.SetEndOfBusNo(1);
    EXPECT_THAT(Locations(), ElementsAre("0:0.0", "0:1.0", "1:0.0")) << "until the next scan";
    CPCIDeviceManager::Instance()->ReleaseDevices();
    EXPECT_THAT(Locations(), ElementsAre("0:0.0", "0:1.0"));
    EXPECT_THAT(LogLinesWith("scanning bus ranges"),
                ElementsAre("(Debug) CPCIDeviceManager::DetectDevices - scanning bus ranges from "
                            "0 to 256",
                            "(Debug) CPCIDeviceManager::DetectDevices - scanning bus ranges from "
                            "0 to 1"));
}

TEST(PciDeviceTree, Type0NodesRecordTheBarsInUse)
{
    PciFunctionBuilder function = Function(1, 0, 0);
    function.Bar(0, "mem64", 0x2000000000, 0x10000000).Bar(3, "io", 0x3000, 0x100)
        .Bar(5, "mem32", 0xE0000000, 0x1000);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), function});
    auto* node = dynamic_cast<pravik::CPCIDeviceType0*>(CPCIDeviceManager::Instance()->FindDevice(1, 0, 0));
    ASSERT_NE(node, nullptr);

    ASSERT_EQ(node->GetBaseAddressCount(), 3u);
    EXPECT_EQ(node->GetBaseAddress(0).value, 0x2000000004u);
    EXPECT_EQ(node->GetBaseAddress(0).offset, 0x10);
    EXPECT_EQ(node->GetBaseAddress(1).value, 0x3001u);
    EXPECT_EQ(node->GetBaseAddress(1).offset, 0x1C);
    EXPECT_EQ(node->GetBaseAddress(2).value, 0xE0000000u);
    EXPECT_EQ(node->GetBaseAddress(2).offset, 0x24);
}

TEST(PciDeviceTree, ExpressAndPowerCapabilitiesReadAndWriteTheirRegisters)
{
    PciFunctionBuilder function = Function(1, 0, 0);
    function.Capabilities({PowerManagementCapability(0x40, 0x00000003),
                           PciExpressCapability(0x60, 0x0000A0D3, 0x10320041)});
    function.Dword(0x90, 0xABCD0001);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), function});
    CPCIDevice* node = CPCIDeviceManager::Instance()->FindDevice(1, 0, 0);

    pravik::CPCIECaps express(node);
    EXPECT_EQ(express.GetOffset(), 0x60);
    EXPECT_EQ(express.GetMaxLinkSpeed(), 3u);
    EXPECT_EQ(express.GetMaxLinkWidth(), 0x0Du);
    EXPECT_EQ(express.GetCurrentLinkSpeed(), 2u);
    EXPECT_EQ(express.GetNegotiatedLinkWidth(), 0x103u & 0x3F);
    EXPECT_TRUE(express.IsASPML0sEnabled());
    EXPECT_FALSE(express.IsASPML1Enabled());
    express.SetASPML1(true);
    express.SetASPML0s(false);
    EXPECT_EQ(node->ReadConfig32(0x70), 0x10320042u);
    express.SetTargetLinkSpeed(0x12);
    EXPECT_EQ(node->ReadConfig32(0x90), 0xABCD0002u);
    EXPECT_EQ(pravik::CPCIPMCaps(node).GetPowerState(), 3u);
}

// Linux shows a user other than root 64 bytes of a function: the rest reads all ones, and the
// capability walk ends there without taking it for a broken list.
TEST(PciDeviceTree, CapabilityThatReadsAllOnesEndsTheListQuietly)
{
    PciFunctionBuilder function = Function(1, 0, 0);
    function.Capabilities({PciCapability{0x10, 0x50, {}, {}}})
        .Dword(0x50, 0xFFFFFFFF)
        .Dword(0xFC, 0xFFFFFFFF);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), function});
    CPCIDevice device(1, 0, 0);
    EXPECT_THROW(pravik::CPCIECaps caps(&device), std::range_error);
    EXPECT_THAT(LogLinesWith("CPCICaps"), IsEmpty());
}

struct CapabilityListCase {
    const char* name;
    std::vector<PciCapability> list;
    std::uint8_t headerType;
    bool listBit;
    const char* error;
    const char* logLine;
};

TEST(PciDeviceTree, MalformedCapabilityListsAreRefused)
{
    const std::vector<CapabilityListCase> cases = {
        {"no list", {PciExpressCapability(0x50, 1)}, 0, false,
         "CPCICaps::CPCICaps failed to construct - capabilities list not present", nullptr},
        {"header type 2", {PciExpressCapability(0x50, 1)}, 2, true,
         "CPCICaps::CPCICaps failed to construct - header type is not 0 or 1", nullptr},
        {"no such block", {PowerManagementCapability(0x50, 0)}, 0, true,
         "CPCICaps::CPCICaps failed to construct - capabilities block does not exist", nullptr},
        {"pointer into the header", {PciCapability{0x05, 0x30, {}, {}}}, 0, true,
         "CPCICaps::CPCICaps - encountered capability block pointer less than 64",
         "(Warning) CPCICaps() - CapID pointer = 48 is invalid"},
        {"entry naming itself", {PciCapability{0x05, 0x50, {}, 0x50}}, 0, true,
         "CPCICaps::CPCICaps failed to construct - capabilities block does not exist",
         "(Error) CPCICaps() - CAP PTR does not change, something is wrong!"},
        {"two entries in a loop",
         {PciCapability{0x05, 0x50, {}, {}}, PciCapability{0x09, 0x60, {}, 0x50}}, 0, true,
         "CPCICaps::CPCICaps failed to construct - capabilities block does not exist",
         "(Error) CPCICaps() - capability list does not end, something is wrong!"},
    };
    std::vector<PciFunctionBuilder> functions{HostBridgeFunction(0x1022, 0x1450)};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PciFunctionBuilder function = Function(1, static_cast<std::uint8_t>(i), 0);
        function.Capabilities(cases[i].list).Header(cases[i].headerType);
        if (!cases[i].listBit) {
            function.Dword(0x04, 0);
        }
        functions.push_back(function);
    }
    InstallMachine(functions);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CPCIDevice device(1, static_cast<std::uint8_t>(i), 0);
        try {
            pravik::CPCIECaps caps(&device);
            ADD_FAILURE() << cases[i].name << ": no exception";
        } catch (const std::range_error& error) {
            EXPECT_STREQ(error.what(), cases[i].error) << cases[i].name;
        }
        if (cases[i].logLine != nullptr) {
            EXPECT_THAT(LogLinesWith(cases[i].logLine), testing::SizeIs(1)) << cases[i].name;
        }
    }
}

}  // namespace
