// Extended configuration space processor by processor: the processor list from each
// simulated processor's CPUID, and the choice between the memory-mapped window (from the MCFG
// or the processor's register) and the extended legacy ports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/hwaccess/pci_ext/pci_ext_helper.h"
#include "pravik/hwaccess/tools/pci_win.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kConfigurationMsr = 0xC001001F;
constexpr std::uint32_t kMMConfigMsr = 0xC0010058;
constexpr std::uint64_t kExtendedEnable = std::uint64_t{1} << 46;
// Family 0xF + 1 = 16.
constexpr const char* kFamily16 = "0x00100F22";

struct MachineShape {
    std::vector<int> apicIds = {0, 1};
    int coresPerPackage = 2;
    const char* vendor = "AuthenticAMD";
    const char* family = kFamily16;
    nlohmann::json acpi = nlohmann::json::object();
    std::uint64_t mmConfigMsr = 0;
};

nlohmann::json PciExtMachine(const MachineShape& shape)
{
    nlohmann::json target = {{"bus", 0},
                             {"device", 24},
                             {"function", 3},
                             {"vendor_id", "0x1022"},
                             {"device_id", "0x1603"},
                             {"config_dwords", {{"0x104", "0xCAFE0104"}}}};
    return {{"processors",
             {{"count", shape.apicIds.size()},
              {"vendor", shape.vendor},
              {"apic_ids", shape.apicIds},
              {"cpuid",
               {{"0x1", {shape.family, 0, 0, 0}},
                {"0x80000008", {0, 0, shape.coresPerPackage - 1, 0}}}},
              {"msrs", {{"0xC001001F", 0}, {"0xC0010058", shape.mmConfigMsr}}}}},
            {"ports", {{{"base", "0xCF8"}, {"size", 8}, {"model", "pci_config_ports"}}}},
            {"pci", {target}},
            {"acpi", shape.acpi}};
}

nlohmann::json Mcfg(const char* base)
{
    return {{"mcfg", {{{"base", base}}}}};
}

std::vector<std::uint32_t> Order(const ProcessorList& list)
{
    std::vector<std::uint32_t> order;
    for (const ProcessorRecord& record : list.records) {
        order.push_back(record.index * 100 + record.apicId * 10 + record.coreIndex);
    }
    return order;
}

TEST(ProcessorList, SortedByApicIdAndGroupedIntoPackages)
{
    InstallTestMachine(PciExtMachine({.apicIds = {6, 0, 4, 2}}));
    const std::unique_ptr<ProcessorList> list = BuildProcessorList();
    EXPECT_EQ(list->processorCount, 4u);
    EXPECT_THAT(Order(*list), ElementsAre(100 + 0 + 0, 300 + 20 + 1, 200 + 40 + 0, 0 + 60 + 1))
        << "index, APIC id and core index of each record";
    ASSERT_EQ(list->packageCount, 2u);
    EXPECT_TRUE(list->consistent);
    EXPECT_EQ(list->packages[1].coreCount, 2u);
    EXPECT_EQ(list->packages[1].cores[1], &list->records[3]);
    EXPECT_EQ(list->records[3].package, &list->packages[1]);
}

TEST(ProcessorList, PackagesOfOneCoreAndAnIncompletePackage)
{
    InstallTestMachine(PciExtMachine({.apicIds = {0, 1, 2}, .coresPerPackage = 1}));
    EXPECT_EQ(BuildProcessorList()->packageCount, 3u)
        << "a count of 0 in leaf 0x80000008 is one core";
}

TEST(ProcessorList, IncompletePackageGetsItsRealCount)
{
    InstallTestMachine(PciExtMachine({.apicIds = {0, 1, 2}}));
    const std::unique_ptr<ProcessorList> list = BuildProcessorList();
    ASSERT_EQ(list->packageCount, 2u);
    EXPECT_EQ(list->packages[1].coreCount, 1u);
    EXPECT_FALSE(list->consistent);
}

class PCIExtHelperTest : public testing::Test {
protected:
    void Start(const MachineShape& shape)
    {
        machine = &InstallTestMachine(PciExtMachine(shape));
        accessor = std::make_unique<SystemAccessor>(BuildProcessorList());
    }
    std::uint32_t ReadTarget(PCIExtHelper& helper)
    {
        std::uint32_t value = 0;
        EXPECT_TRUE(helper.readDWordEx(0, 0, 24, 3, 0x104, &value));
        return value;
    }

    sim::Machine* machine = nullptr;
    std::unique_ptr<SystemAccessor> accessor;
};

TEST_F(PCIExtHelperTest, McfgWindowIsTakenFirst)
{
    Start({.acpi = Mcfg("0xE0000000")});
    PCIExtHelper helper(accessor.get(), PCIExtHelper::kAutomatic);
    EXPECT_EQ(helper.AccessType(), PCIExtHelper::kWindow);
    EXPECT_EQ(helper.WindowBase(), 0xE0000000u);
    EXPECT_EQ(ReadTarget(helper), 0xCAFE0104u);
    EXPECT_EQ(TraceLines("ecam READ bus=0x0 device=0x18 function=0x3 width=4 reg=0x104").size(),
              1u);
    EXPECT_THAT(LogLines("above 4 GB"), testing::IsEmpty());
    EXPECT_TRUE(helper.writeDWordEx(0, 0, 24, 3, 0x104, 0x12345678));
    EXPECT_EQ(ReadTarget(helper), 0x12345678u);
}

TEST_F(PCIExtHelperTest, WindowAbove4GBIsWarned)
{
    Start({.acpi = Mcfg("0x100000000")});
    PCIExtHelper high(accessor.get(), PCIExtHelper::kAutomatic);
    EXPECT_EQ(high.WindowBase(), 0x100000000u);
    EXPECT_THAT(LogLines("above 4 GB"),
                ElementsAre("(Warning) Warning: MMIO config space base address is above 4 GB"));
}

// A window past 0x3FFF000000 is refused. Without a usable window, the maker's processors of family
// 16 on take the ports, once every processor has its extended configuration enabled.
TEST_F(PCIExtHelperTest, PortsAreTheFallbackOnceEveryProcessorIsEnabled)
{
    Start({.apicIds = {0, 1, 2, 3}, .acpi = Mcfg("0x4000000000")});
    PCIExtHelper helper(accessor.get(), PCIExtHelper::kAutomatic);
    EXPECT_EQ(helper.AccessType(), PCIExtHelper::kPorts);
    for (std::uint32_t processor = 0; processor < 4; ++processor) {
        EXPECT_EQ(machine->Cpus().ReadMsr(processor, kConfigurationMsr), kExtendedEnable)
            << processor;
    }
    EXPECT_EQ(ReadTarget(helper), 0xCAFE0104u);
    EXPECT_EQ(TraceLines("PORT_WRITE port=0xCF8 width=4 data=0x8100C304").size(), 1u)
        << "register bits 11:8 in 27:24";
    EXPECT_EQ(TraceLines("cf8 READ bus=0x0 device=0x18 function=0x3 width=4 reg=0x104").size(), 1u);
}

TEST_F(PCIExtHelperTest, WindowFromTheProcessorRegisterWhenAllAgree)
{
    Start({.mmConfigMsr = 0xE0000021});
    PCIExtHelper helper(accessor.get(), PCIExtHelper::kAutomatic);
    EXPECT_EQ(helper.AccessType(), PCIExtHelper::kWindow);
    EXPECT_EQ(helper.WindowBase(), 0xE0000000u);

    machine->Cpus().SetMsr(1, kMMConfigMsr, 0xF0000021);
    PCIExtHelper disagreeing(accessor.get(), PCIExtHelper::kAutomatic);
    EXPECT_EQ(disagreeing.AccessType(), PCIExtHelper::kPorts)
        << "processors that disagree give no window";
}

// Only the maker's processors have the ports' extended bits and the window register, so another
// processor without an MCFG has no method.
TEST_F(PCIExtHelperTest, OtherProcessorsWithoutAWindowHaveNoMethod)
{
    Start({.vendor = "CentaurHauls"});
    for (const char* vendor : {"CentaurHauls", "GenuineIntel"}) {
        machine->Cpus().SetVendor(vendor);
        try {
            PCIExtHelper helper(accessor.get(), PCIExtHelper::kAutomatic);
            ADD_FAILURE() << vendor << ": built";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "PCIExtHelper: Could not set specified accessType")
                << vendor;
        }
    }
    EXPECT_EQ(machine->Cpus().ReadMsr(0, kConfigurationMsr), 0u) << "nothing was written";
}

TEST(PciWin, ExtendedAccessesGoThroughTheHelperWhenAsked)
{
    MachineShape shape;
    shape.acpi = Mcfg("0xE0000000");
    InstallTestMachine(PciExtMachine(shape));
    PCI_win pci(true);
    EXPECT_THAT(LogLines("PCI_win::PCI_win()"),
                ElementsAre("(Debug) PCI_win::PCI_win() - Building SystemAccessor.",
                            "(Debug) PCI_win::PCI_win() - SystemAccessor built.",
                            "(Debug) PCI_win::PCI_win() - CPUIDMap built.",
                            "(Debug) PCI_win::PCI_win() - IOMap built.",
                            "(Debug) PCI_win::PCI_win() - MMIOMap built.",
                            "(Debug) PCI_win::PCI_win() - MSRMap built.",
                            "(Debug) PCI_win::PCI_win() - MemoryMap built."));
    std::uint32_t value = 0;
    EXPECT_TRUE(pci.readDWordEx(0, 0, 24, 3, 0x104, &value));
    EXPECT_EQ(value, 0xCAFE0104u);
    EXPECT_EQ(TraceLines("PCIEX_READ").size(), 0u) << "not the driver's extended request";
    EXPECT_EQ(TraceLines("ecam READ").size(), 1u);
}

TEST(PciWin, WithoutAMethodTheDriversRequestStays)
{
    MachineShape shape;
    shape.vendor = "GenuineIntel";
    InstallTestMachine(PciExtMachine(shape));
    PCI_win pci(true);
    EXPECT_EQ(
        LogLines("PCI_win::PCI_win() - PCIExtHelper: Could not set specified accessType").size(),
        1u);
    std::uint32_t value = 0;
    EXPECT_TRUE(pci.readDWordEx(0, 0, 24, 3, 0x104, &value));
    EXPECT_EQ(value, 0xCAFE0104u);
    EXPECT_EQ(TraceLines("PCIEX_READ").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
