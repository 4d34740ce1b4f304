// Configuration access through the ECAM window that the simulated firmware's MCFG describes:
// how the window is found, which accesses it answers, and when the hardware service keeps the
// driver's own configuration requests instead.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace tools = pravik::platform::tools;

constexpr std::uint64_t kRootPointer = 0xF0000;

nlohmann::json Function(int bus, int device, int function, const char* vendor, const char* id)
{
    return {{"bus", bus}, {"device", device}, {"function", function}, {"vendor_id", vendor}, {"device_id", id}};
}

// Warning lines other than those of the absent low-level driver's start-up.
std::vector<std::string> WarningsBesideTheLowLevelDriver()
{
    std::vector<std::string> warnings;
    for (const std::string& line : LogLines("(Warning)")) {
        if (line.find("(Warning) CSMDriverServices::") != 0) {
            warnings.push_back(line);
        }
    }
    return warnings;
}

nlohmann::json EcamMachine(const nlohmann::json& acpi)
{
    nlohmann::json hostBridge = Function(0, 0, 0, "0x1022", "0x1450");
    hostBridge["class_code"] = "0x060000";
    hostBridge["config_dwords"] = {{"0x100", "0x00010001"}};
    nlohmann::json gpu = Function(1, 0, 0, "0x1002", "0x6798");
    gpu["class_code"] = "0x030000";
    return {{"pci", {hostBridge, gpu, Function(0x40, 0, 0, "0x1002", "0xAAB0")}}, {"acpi", acpi}};
}

nlohmann::json WholeWindow()
{
    return nlohmann::json::parse(R"({"mcfg": [{"base": "0xE0000000"}]})");
}

std::uint64_t RootTableAddress(sim::Machine& machine, bool extended)
{
    return extended ? machine.Memory().Read(kRootPointer + 24, 8) : machine.Memory().Read(kRootPointer + 16, 4);
}

CHWService& Service()
{
    return *CHWService::Instance();
}

TEST(EcamAccess, ConfigurationAccessesGoThroughTheWindowsOnly)
{
    sim::Machine& machine = InstallTestMachine(EcamMachine(WholeWindow()));
    ASSERT_NE(Service().m_pPCIMMIO, nullptr);
    EXPECT_EQ(Service().m_pPCIConfigSpaceAccess, Service().m_pPCIMMIO);
    EXPECT_NE(Service().m_pLegacyPCIAccess, Service().m_pPCIMMIO);
    EXPECT_EQ(TraceLines("length=0x100000 flag=1").size(), 256u) << "one window per bus";
    EXPECT_EQ(TraceLines("MAP physical=0xE0100000 ").size(), 1u);

    std::uint32_t id = 0;
    EXPECT_TRUE(ReadPCIConfig32(1, 0, 0, &id));
    EXPECT_EQ(id, 0x67981002u);
    std::uint32_t extended = 0;
    EXPECT_TRUE(ReadPCIConfigEx32(0, 0, 0x100, &extended));
    EXPECT_EQ(extended, 0x00010001u);
    EXPECT_TRUE(WritePCIConfigEx32(1, 0, 0x204, 0xCAFE0001));
    EXPECT_EQ(machine.Pci().Read({0, 1, 0, 0}, 0x204, 4), 0xCAFE0001u);
    EXPECT_TRUE(Service().m_pPCIConfigSpaceAccess->isExtendedSpacePresent(0, 0, 0, 0));
    EXPECT_FALSE(Service().m_pPCIConfigSpaceAccess->isDevicePresent(2, 0, 0));

    pravik::CPCIDeviceManager* devices = pravik::CPCIDeviceManager::Instance();
    EXPECT_NE(devices->FindDevice(1, 0, 0), nullptr);
    EXPECT_NE(devices->FindDevice(0x40, 0, 0), nullptr);

    EXPECT_FALSE(TraceLines("ecam READ bus=0x1 device=0x0 function=0x0 width=4 reg=0x0 -> data=0x67981002").empty());
    EXPECT_FALSE(TraceLines("ecam WRITE bus=0x1 device=0x0 function=0x0 width=4 reg=0x204 data=0xCAFE0001").empty());
    EXPECT_TRUE(TraceLines("gantrel PCI").empty()) << "no driver configuration request";
    EXPECT_TRUE(WarningsBesideTheLowLevelDriver().empty());
    EXPECT_EQ(LogLines("(Debug) pci_mmio::SetMCFGBaseAddress() - baseAddr = 0xe0000000").size(), 1u);
}

struct WindowCase {
    const char* name;
    const char* acpi;
    std::vector<std::string> logged;
    std::size_t windows;
};

void PrintTo(const WindowCase& test, std::ostream* out)
{
    *out << test.name;
}

class EcamWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(EcamWindow, IsFoundAndMappedBusByBus)
{
    const WindowCase& test = GetParam();
    InstallTestMachine(EcamMachine(nlohmann::json::parse(test.acpi)));
    ASSERT_NE(Service().m_pPCIMMIO, nullptr);
    for (const std::string& line : test.logged) {
        EXPECT_EQ(LogLines("(Debug) pci_mmio::SetMCFGBaseAddress() - " + line).size(), 1u) << line;
    }
    EXPECT_EQ(TraceLines("length=0x100000 flag=1").size(), test.windows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EcamWindow,
    ::testing::Values(
        WindowCase{"XsdtFromRevision2",
                   R"({"mcfg": [{"base": "0xE0000000"}]})",
                   {"rsdp_ptr is 64bit address in XsdtPhysicalAddress.", "reading from table 36, baseAddr = 0x7ffe0000",
                    "reading from table 44, baseAddr = 0x7ffe0080", "m_BusStart = 0x0", "m_BusEnd = 0xff"},
                   256},
        WindowCase{"XsdtIgnoredBelowRevision2",
                   R"({"revision": 1, "mcfg": [{"base": "0xE0000000"}]})",
                   {"rsdp_ptr is 32bit address in RsdtPhysicalAddress.", "reading from table 40, baseAddr = 0x7ffe0080"},
                   256},
        WindowCase{"RegistryRsdtWithoutRootPointer",
                   R"({"root_pointer": null, "xsdt": false, "registry": true, "mcfg": [{"base": "0xE0000000"}]})",
                   {"searching for R/XsdtPhysicalAddress when RSDP PTR not found under 1M boundary.",
                    "reading from table 36, baseAddr = 0x7ffe0000", "reading from table 40, baseAddr = 0x7ffe0080"},
                   256},
        WindowCase{"RegistryXsdtWithoutRootPointer",
                   R"({"root_pointer": null, "registry": true, "mcfg": [{"base": "0xE0000000"}]})",
                   {"reading from table 44, baseAddr = 0x7ffe0080"}, 256},
        WindowCase{"RootPointerAtTheEndOfTheBiosArea",
                   R"({"root_pointer": "0xFFFF0", "mcfg": [{"base": "0xE0000000"}]})",
                   {"rsdp_ptr is 64bit address in XsdtPhysicalAddress."}, 256},
        WindowCase{"EndBusZeroMeansAllBuses",
                   R"({"mcfg": [{"base": "0xE0000000", "end_bus": 0}]})", {"m_BusEnd = 0x0"}, 256},
        WindowCase{"ThirtyTwoBuses",
                   R"({"mcfg": [{"base": "0xE0000000", "start_bus": "0x20", "end_bus": "0x3F"}]})",
                   {"m_BusStart = 0x20", "m_BusEnd = 0x3f"}, 32},
        WindowCase{"BaseAbove4GB",
                   R"({"mcfg": [{"base": "0x1000000000", "end_bus": 1}]})", {"baseAddr = 0x1000000000"}, 2}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(EcamAccess, BusesOutsideTheWindowReadAllOnes)
{
    InstallTestMachine(
        EcamMachine(nlohmann::json::parse(R"({"mcfg": [{"base": "0xE0000000", "start_bus": 0, "end_bus": 1}]})")));
    ASSERT_NE(Service().m_pPCIMMIO, nullptr);
    std::uint32_t value = 0;
    EXPECT_TRUE(Service().m_pPCIConfigSpaceAccess->readDWordEx(0, 0x40, 0, 0, 0, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(Service().m_pPCIConfigSpaceAccess->writeDWordEx(0, 0x40, 0, 0, 0x40, 1));
    EXPECT_TRUE(TraceLines("bus=0x40").empty()) << "neither access reached the machine";
}

TEST(EcamAccess, OnlyDeviceZeroIsReadBehindTheSouthbridgeRootPorts)
{
    nlohmann::json machine = EcamMachine(WholeWindow());
    nlohmann::json port = Function(0, 0x15, 2, "0x1002", "0x43A2");
    port["header_type"] = 1;
    port["config_bytes"] = {{"0x19", "03 05"}};
    machine["pci"].push_back(port);
    machine["pci"].push_back(Function(3, 0, 0, "0x1002", "0x6798"));
    machine["pci"].push_back(Function(4, 1, 0, "0x1002", "0x6799"));
    sim::Machine& installed = InstallTestMachine(machine);
    PCI& pci = *Service().m_pPCIConfigSpaceAccess;
    EXPECT_EQ(LogLines("(Debug) pci_mmio() - Hubrik RC port, secBN = 3, subBN = 5").size(), 1u);

    std::uint32_t value = 0;
    EXPECT_TRUE(pci.readDWordEx(0, 3, 0, 0, 0, &value));
    EXPECT_EQ(value, 0x67981002u);
    EXPECT_TRUE(pci.readDWordEx(0, 4, 1, 0, 0, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(pci.writeDWordEx(0, 4, 1, 0, 0x40, 0x12345678));
    EXPECT_EQ(installed.Pci().Read({0, 4, 1, 0}, 0x40, 4), 0x12345678u) << "writes are not filtered";
}

TEST(EcamAccess, MisalignedAccessesWarnAndGoAhead)
{
    nlohmann::json machine = EcamMachine(WholeWindow());
    machine["pci"][1]["config_bytes"] = {{"0x40", "11 22 33 44"}};
    InstallTestMachine(machine);
    PCI& pci = *Service().m_pPCIConfigSpaceAccess;
    std::uint16_t word = 0;
    EXPECT_TRUE(pci.readWord(1, 0, 0, 0x41, &word));
    EXPECT_EQ(word, 0x3322u);
    EXPECT_TRUE(pci.writeDWordEx(0, 1, 0, 0, 0x42, 0xAABBCCDD));
    EXPECT_EQ(WarningsBesideTheLowLevelDriver(),
              (std::vector<std::string>{"(Warning) pci_mmio::readWord() - bn = 1, dn = 0, fn = 0, "
                                        "offset = 65 is not aligned at word "
                                        "boundary!!",
                                        "(Warning) pci_mmio::readWordEx() - bn = 1, dn = 0, fn = "
                                        "0, offset = 65 is not aligned at word "
                                        "boundary!!",
                                        "(Warning) pci_mmio::writeDWordEx() - bn = 1, dn = 0, fn = "
                                        "0, offset = 66 is not aligned at dword "
                                        "boundary!!"}));
    EXPECT_FALSE(TraceLines("ecam WRITE bus=0x1 device=0x0 function=0x0 width=4 reg=0x42").empty());
}

TEST(EcamAccess, AccessesThatWouldLeaveTheirFunctionReadAllOnes)
{
    nlohmann::json machine = EcamMachine(WholeWindow());
    machine["pci"].push_back(Function(2, 0, 0, "0x1002", "0x6798"));
    sim::Machine& installed = InstallTestMachine(machine);
    PCI& pci = *Service().m_pPCIConfigSpaceAccess;
    std::uint32_t value = 0;
    EXPECT_TRUE(pci.readDWordEx(0, 1, 32, 0, 0, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu) << "device 32 is device 0 of the next bus";
    EXPECT_TRUE(pci.readDWordEx(0, 1, 31, 8, 0, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(pci.readDWordEx(0, 1, 0, 0, 0xFFE, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(pci.writeDWordEx(0, 1, 31, 7, 0xFFE, 0));
    EXPECT_EQ(installed.Pci().Read({0, 2, 0, 0}, 0, 4), 0x67981002u);
    EXPECT_TRUE(TraceLines("bus=0x2").empty());
}

TEST(EcamAccess, BusWhoseWindowDidNotMapReadsAllOnes)
{
    sim::Machine& machine = InstallTestMachine(EcamMachine(WholeWindow()));
    // The BIOS-area search maps first, then bus 0, then bus 1.
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kMapMemory, 2, 1, 3});
    ASSERT_NE(Service().m_pPCIMMIO, nullptr);
    std::uint32_t value = 0;
    EXPECT_TRUE(ReadPCIConfig32(1, 0, 0, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_TRUE(ReadPCIConfig32(0, 0, 0, &value));
    EXPECT_EQ(value, 0x14501022u);
    EXPECT_TRUE(TraceLines("mmio").empty()) << "no access through an unmapped address";
}

struct RefusalCase {
    const char* name;
    const char* acpi;
    std::function<void(sim::Machine&)> damage;
    const char* error;
};

void PrintTo(const RefusalCase& test, std::ostream* out)
{
    *out << test.name;
}

class EcamRefused : public ::testing::TestWithParam<RefusalCase> {};

// The service logs the reason and keeps the driver's configuration requests.
TEST_P(EcamRefused, LeavesTheDriverConfigurationAccess)
{
    const RefusalCase& test = GetParam();
    sim::Machine& machine = InstallTestMachine(EcamMachine(nlohmann::json::parse(test.acpi)));
    test.damage(machine);
    EXPECT_EQ(Service().m_pPCIMMIO, nullptr);
    EXPECT_EQ(Service().m_pPCIConfigSpaceAccess, Service().m_pLegacyPCIAccess);
    if (test.error[0] != '\0') {
        EXPECT_EQ(LogLines(std::string("(Error) pci_mmio::SetMCFGBaseAddress() - ") + test.error).size(), 1u)
            << test.error;
    }
    EXPECT_EQ(LogLines("(Warning) Error constructing PCIMMIO : PCI_MMIO() - cannot").size(), 1u);
    std::uint32_t id = 0;
    EXPECT_TRUE(ReadPCIConfig32(1, 0, 0, &id));
    EXPECT_EQ(id, 0x67981002u);
    EXPECT_FALSE(TraceLines("gantrel PCI_READ bus=0x1").empty());
}

void Untouched(sim::Machine&) {}

std::function<void(sim::Machine&)> SetLength(bool extended, std::uint32_t length)
{
    return [extended, length](sim::Machine& machine) {
        machine.Memory().Write(RootTableAddress(machine, extended) + 4, 4, length);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EcamRefused,
    ::testing::Values(
        RefusalCase{"NoMcfg", R"({})", Untouched, ""},
        RefusalCase{"RootTableWithoutEntries", R"({"facp": false})", Untouched, ""},
        RefusalCase{"RootTableShorterThanItsHeader", R"({"mcfg": [{"base": "0xE0000000"}]})", SetLength(true, 20),
                    "tabSize too small"},
        RefusalCase{"RootTableLongerThanTheWorkBuffer", R"({"mcfg": [{"base": "0xE0000000"}]})",
                    SetLength(true, 0x20001), "tabSize too large"},
        RefusalCase{"McfgWithoutAWholeAllocation", R"({"mcfg": [{"base": "0xE0000000"}]})",
                    [](sim::Machine& machine) { machine.Memory().Write(0x7FFE0080 + 4, 4, 52); },
                    "MCFG table at address = 0x7ffe0080 too short, length = 52"},
        RefusalCase{"RootPointerWithoutTablesOrRegistry", R"({"rsdt": false, "xsdt": false})", Untouched,
                    "cannot determine RSDT or XSDT physical address."},
        RefusalCase{"NoWindowMaps", R"({"mcfg": [{"base": "0xE0000000", "end_bus": 1}]})",
                    [](sim::Machine& machine) {
                        machine.ToolsDriver().Faults().Add(
                            {sim::ToolsFault::Kind::DriverStatus, tools::kMapMemory, 1, 2, 3});
                    },
                    ""}),
    [](const auto& entry) { return std::string(entry.param.name); });

// The BIOS-area search for the root pointer says that its mapping completed only when it did.
struct SearchCase {
    const char* name;
    bool mapFails;
    const char* line;

    friend void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }
};

class BiosAreaSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BiosAreaSearch, LogsWhatItsMappingDid)
{
    sim::Machine& machine = InstallTestMachine(EcamMachine(WholeWindow()));
    if (GetParam().mapFails) {
        machine.ToolsDriver().Faults().Add(
            {sim::ToolsFault::Kind::DriverStatus, tools::kMapMemory, 0, 1, 3});
    }
    Service();
    EXPECT_EQ(LogLines("AcpiOsGetRootPointerLocal() - mapping of memory mapped space"),
              std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BiosAreaSearch,
    ::testing::Values(SearchCase{"Mapped", false,
                                 "(Debug) AcpiOsGetRootPointerLocal() - mapping of memory mapped "
                                 "space for ACPI tablle completed."},
                      SearchCase{"NotMapped", true,
                                 "(Debug) AcpiOsGetRootPointerLocal() - mapping of memory mapped "
                                 "space for ACPI table failed, status = 0x3"}),
    [](const auto& entry) { return std::string(entry.param.name); });

// 300 entries, all the FACP but the last, the MCFG: the walk probes the FACP once and stops at
// its cap before the MCFG.
TEST(EcamAccess, TheRootTableWalkStopsAtItsCapAndProbesEachTableOnce)
{
    sim::Machine& machine = InstallTestMachine(EcamMachine(WholeWindow()));
    const std::uint64_t xsdt = RootTableAddress(machine, true);
    const std::uint64_t facp = machine.Memory().Read(xsdt + 36, 8);
    const std::uint64_t mcfg = machine.Memory().Read(xsdt + 44, 8);
    constexpr std::uint32_t kEntries = 300;
    machine.Memory().Write(xsdt + 4, 4, 36 + kEntries * 8);
    for (std::uint32_t entry = 0; entry < kEntries; ++entry) {
        machine.Memory().Write(xsdt + 36 + entry * 8, 8, entry + 1 < kEntries ? facp : mcfg);
    }
    EXPECT_EQ(Service().m_pPCIMMIO, nullptr);
    EXPECT_EQ(LogLines("(Error) pci_mmio::SetMCFGBaseAddress() - more than 256 tables listed, the "
                       "others are not "
                       "searched")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("pci_mmio::SetMCFGBaseAddress() - reading from table").size(), 1u);
}

TEST(EcamAccess, PartialRootTableEntryIsNeverRead)
{
    sim::Machine& machine =
        InstallTestMachine(EcamMachine(nlohmann::json::parse(R"({"facp": false, "mcfg": [{"base": "0xE0000000"}]})")));
    SetLength(true, 36 + 4)(machine);
    EXPECT_EQ(Service().m_pPCIMMIO, nullptr);
    EXPECT_TRUE(LogLines("reading from table").empty()) << "a 4-byte remainder holds no 8-byte entry";
}

}  // namespace
}  // namespace pravik::test
