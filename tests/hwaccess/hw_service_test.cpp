// The hardware service: its driver choice with the log and exception texts, its teardown hooks,
// and the free functions over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "pravik/base/settings.h"
#include "pravik/frame/pravik.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/child_process.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace tools = pravik::platform::tools;

nlohmann::json ServiceMachine(const nlohmann::json& functions = nlohmann::json::array())
{
    nlohmann::json machine = nlohmann::json::parse(R"({
        "processors": {"count": 2, "msrs": {"0xC0010064": "0x8000000049080A3C"}},
        "memory": [{"base": "0xFED80000", "size": "0x1000",
                    "params": {"bytes": {"0x0": "01 02 03 04 05 06 07 08"}}}],
        "ports": [{"base": "0xCD6", "size": 2}]})");
    machine["pci"] = functions;
    return machine;
}

// A machine without a loadable low-level driver: every build is tried twice and removed again.
TEST(HardwareService, ToolsDriverServiceWithTheLowLevelDriverUnavailable)
{
    InstallTestMachine(ServiceMachine());
    CHWService* service = CHWService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->m_pPCIConfigSpaceAccess, nullptr);
    EXPECT_EQ(service->m_pPCIConfigSpaceAccess, service->m_pLegacyPCIAccess);
    EXPECT_EQ(service->m_pPCIMMIO, nullptr);
    EXPECT_EQ(service->m_pMemoryAccessKVA, nullptr);
    EXPECT_EQ(CHWService::Instance(), service);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "(Debug) CHWService::Instance() - loading SM driver. m_bSMDriverDisabled = 0",
                  "(Debug) LoadZebDriver() - major revision = 10, minor version = 0",
                  "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Program "
                  "Files\\pravik\\\\smdriver.sys",
                  "(Warning) CSMDriverServices::StartDriver : StartService = 2",
                  "(Warning) CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE",
                  "(Warning) CSMDriverServices::LoadDeviceDriver : error = 2",
                  "(Warning) CSMDriverServices::StopDriver : ControlService failed : 1062",
                  "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Program "
                  "Files\\pravik\\\\smdriver.sys",
                  "(Warning) CSMDriverServices::StartDriver : StartService = 2",
                  "(Warning) CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE",
                  "(Warning) CSMDriverServices::LoadDeviceDriver : error = 2",
                  "(Warning) CSMDriverServices::StopDriver : ControlService failed : 1062",
                  "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Program "
                  "Files\\pravik\\\\smdrvx64.sys",
                  "(Warning) CSMDriverServices::StartDriver : StartService = 2",
                  "(Warning) CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE",
                  "(Warning) CSMDriverServices::LoadDeviceDriver : error = 2",
                  "(Warning) CSMDriverServices::StopDriver : ControlService failed : 1062",
                  "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Program "
                  "Files\\pravik\\\\smdrvx64.sys",
                  "(Warning) CSMDriverServices::StartDriver : StartService = 2",
                  "(Warning) CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE",
                  "(Warning) CSMDriverServices::LoadDeviceDriver : error = 2",
                  "(Warning) CSMDriverServices::StopDriver : ControlService failed : 1062",
                  "(Debug) CHWService::Instance() - exception while loading SM driver : ERROR: "
                  "can't load "
                  "smdrvx64.sys driver",
                  "(Debug) CHWService::Instance() - loading SM driver - done. ",
                  "(Debug) CHWService::Instance() - loading gantrel driver. ",
                  "(Debug) CHWServiceGantrelWin32::CHWServiceGantrelWin32() ",
                  "(Debug) m_pResourceManager",
                  "(Debug) pci_mmio::SetMCFGBaseAddress() - searching for RSD PTR string",
                  "(Debug) AcpiOsGetRootPointerLocal() - begin",
                  "(Debug) AcpiOsGetRootPointerLocal() - acpi_table_base = 0xe0000, "
                  "acpi_table_legnth = 131071",
                  "(Debug) AcpiOsGetRootPointerLocal() - mapping of memory mapped space for ACPI "
                  "tablle completed.",
                  "(Debug) AcpiOsGetRootPointerLocal() - copied ACPI table to local memory for "
                  "faster search.",
                  "(Debug) AcpiOsGetRootPointerLocal() - end",
                  "(Debug) pci_mmio::SetMCFGBaseAddress() - searching for R/XsdtPhysicalAddress "
                  "when RSDP PTR not "
                  "found under 1M boundary.",
                  "(Error) pci_mmio::SetMCFGBaseAddress() - cannot determine RSDT or XSDT physical "
                  "address.",
                  "(Warning) Error constructing PCIMMIO : PCI_MMIO() - cannot determine memory "
                  "mapped space for PCIE "
                  "ext config space",
                  "(Debug) CHWServiceGantrelWin32::CHWServiceGantrelWin32() - done.",
                  "(Debug) CHWService::Instance() - loading gantrel driver - done. ",
              }));
    EXPECT_EQ(TraceLines("gantrel OPEN").size(), 5u) << "one handle per access object";
    EXPECT_THROW(service->GetMemoryAccessKVA(), std::runtime_error);
}

TEST(HardwareService, LowLevelDriverDisabledBeforeTheFirstCall)
{
    InstallTestMachine(ServiceMachine());
    EXPECT_EQ(PRAVIK_Configure(0x4), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SetDriverPath("/opt/drivers"), PRAVIK_RESULT_OK);
    EXPECT_EQ(pravik::GetDriverDirectory(), "/opt/drivers");
    CHWService* service = CHWService::Instance();
    EXPECT_EQ(LogLines("(Debug) CHWService::Instance() - loading SM driver. m_bSMDriverDisabled = 1").size(), 1u);
    EXPECT_EQ(LogLines("SM driver").size(), 2u);
    EXPECT_EQ(LogLines("(Warning) CHWService::Instance() - SM driver loading disabled. Not loaded.").size(), 1u);
    try {
        service->GetMemoryAccessKVA();
        ADD_FAILURE() << "no low-level service";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "GetMemoryAccessKVA() not Available.");
    }
}

TEST(HardwareService, WithoutDriversEveryCallThrowsAndLogsAgain)
{
    sim::Machine& machine = InstallTestMachine(ServiceMachine());
    machine.ToolsDriver().SetPresent(false);
    for (int call = 0; call < 2; ++call) {
        try {
            CHWService::Instance();
            ADD_FAILURE() << "a service without drivers";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Cannot obtain appropriate HWService instance. Check if supported kernel mode "
                                       "drivers are installed, and proper access privilege is given.");
        }
    }
    EXPECT_EQ(LogLines("(Error) CHWService::Instance() - Fatal error - cannot find a suitable drivers. Access to "
                       "hardware denied.")
                  .size(),
              2u);
    EXPECT_EQ(LogLines("(Debug) CHWService::Instance() - exception while loading Qor Tools driver : Qor Tools Driver "
                       "failed to load.")
                  .size(),
              2u);
    machine.ToolsDriver().SetPresent(true);
    EXPECT_NE(CHWService::Instance(), nullptr) << "a later call tries again";
}

// A hook leaves its mark in the trace: a read of the host bridge's dword at its own offset.
template <std::uint32_t reg>
void ReadAtTeardown()
{
    std::uint32_t value = 0;
    ReadPCIConfig32(0, 0, reg, &value);
}

TEST(HardwareService, TeardownHooksRunLatestFirstWhileTheDriverServes)
{
    const int status = RunInChildProcess([] {
        InstallTestMachine(ServiceMachine(nlohmann::json::parse(
            R"([{"bus": 0, "device": 0, "vendor_id": "0x1022", "device_id": "0x1510"}])")));
        CHWService::Instance();
        const bool added = CHWService::AddTeardownHook(&ReadAtTeardown<0x0>) &&
                           CHWService::AddTeardownHook(&ReadAtTeardown<0x4>) &&
                           CHWService::AddTeardownHook(&ReadAtTeardown<0x8>) &&
                           CHWService::AddTeardownHook(&ReadAtTeardown<0xC>);
        if (!added || CHWService::AddTeardownHook(&ReadAtTeardown<0x10>)) {
            std::exit(2);
        }
    });
    ASSERT_EQ(status, 0);
    std::vector<std::string> trace = TraceLines("gantrel ");
    trace.erase(trace.begin(),
                std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
                    return line.find("PCI_READ") != std::string::npos;
                }));
    ASSERT_GE(trace.size(), 5u);
    const char* const offsets[] = {"reg=0xC ", "reg=0x8 ", "reg=0x4 ", "reg=0x0 "};
    for (std::size_t hook = 0; hook < 4; ++hook) {
        EXPECT_NE(trace[hook].find(offsets[hook]), std::string::npos) << trace[hook];
    }
    EXPECT_TRUE(std::all_of(trace.begin() + 4, trace.end(),
                            [](const std::string& line) { return line == "gantrel CLOSE"; }));
    EXPECT_EQ(LogLines("(Error) CHWService::AddTeardownHook() - no room for another hook.").size(),
              1u);
}

TEST(ServiceFunctions, ConfigurationByBusAndPackedDeviceFunction)
{
    sim::Machine& machine = InstallTestMachine(ServiceMachine(nlohmann::json::parse(R"([
        {"bus": 0, "device": 24, "function": 3, "vendor_id": "0x1022", "device_id": "0x1603",
         "config_dwords": {"0x164": "0x12"}}])")));
    const std::uint8_t devfn = (0x18 << 3) | 3;
    std::uint32_t id = 0;
    std::uint16_t device = 0;
    std::uint8_t low = 0;
    EXPECT_TRUE(ReadPCIConfig32(0, devfn, 0, &id));
    EXPECT_EQ(id, 0x16031022u);
    EXPECT_TRUE(ReadPCIConfig16(0, devfn, 2, &device));
    EXPECT_EQ(device, 0x1603u);
    EXPECT_TRUE(WritePCIConfig8(0, devfn, 0x40, 0x77));
    EXPECT_TRUE(WritePCIConfig32(0, devfn, 0x44, 0xAABBCCDD));
    EXPECT_TRUE(ReadPCIConfig8(0, devfn, 0x44, &low));
    EXPECT_EQ(low, 0xDD);
    EXPECT_EQ(machine.Pci().Read({0, 0, 0x18, 3}, 0x40, 1), 0x77u);
    std::uint32_t extended = 0;
    EXPECT_TRUE(ReadPCIConfigEx32(0, devfn, 0x164, &extended));
    EXPECT_EQ(extended, 0x12u);
    EXPECT_TRUE(WritePCIConfigEx32(0, devfn, 0x168, 0x34));
    EXPECT_NE(TraceLines("PCIEX_WRITE")[0].find("device=0x18 function=0x3 width=4 reg=0x168 data=0x34"),
              std::string::npos);
}

TEST(ServiceFunctions, FailedConfigurationReadsStoreAllOnes)
{
    sim::Machine& machine = InstallTestMachine(ServiceMachine());
    CHWService::Instance();
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::FailCall, tools::kReadPciEx, 0, 1, 31});
    std::uint32_t value = 0;
    EXPECT_FALSE(ReadPCIConfigEx32(0, 0, 0x100, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    machine.ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, tools::kReadPci, 0, 1, 2});
    std::uint16_t word = 0;
    EXPECT_FALSE(ReadPCIConfig16(0, 0, 0, &word));
    EXPECT_EQ(word, 0xFFFFu);
}

TEST(ServiceFunctions, MappedReadsByElementSize)
{
    InstallTestMachine(ServiceMachine());
    std::uint8_t out[8] = {};
    EXPECT_FALSE(MMReadData(0xFED80000, 0, 2, out, 4));
    EXPECT_FALSE(MMReadData(0xFED80000, 0, 8, out, 0));
    EXPECT_TRUE(TraceLines("MAP").empty()) << "nothing mapped";

    ASSERT_TRUE(MMReadData(0xFED80000, 0, 8, out, 2));
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(TraceLines("MAP physical=0xFED8")[0].find("length=0x8 flag=1"), std::string::npos);

    std::uint8_t byte = 0;
    ASSERT_TRUE(MMReadData(0xFED80003, 0, 1, &byte, 1));
    EXPECT_EQ(byte, 4);
    EXPECT_NE(TraceLines("MAP physical=0xFED8")[1].find("length=0x4 "), std::string::npos) << "never below 4 bytes";
    EXPECT_FALSE(MMReadData(0xFED80000, 0, 6, out, 3));
    EXPECT_EQ(TraceLines("MAP physical=0xFED8").size(), 3u);
    EXPECT_EQ(TraceLines("UNMAP").size(), TraceLines("MAP physical").size()) << "every mapping undone";
    EXPECT_EQ(LogLines("(Debug) MMReadData, address = 0xfed80000, data_size = 8, access_size = 2, status = 0").size(),
              1u);
}

TEST(ServiceFunctions, PortsAndMsrOnTheirProcessor)
{
    sim::Machine& machine = InstallTestMachine(ServiceMachine());
    EXPECT_TRUE(WriteIOPort8(0xCD6, 0x2C));
    EXPECT_EQ(ReadIOPort8(0xCD6), 0x2C);
    EXPECT_EQ(ReadIOPort32(0xCD6) & 0xFFFF, 0x002Cu);
    for (const std::string& line : TraceLines("gantrel PORT")) {
        EXPECT_NE(line.find("affinity=0x1 "), std::string::npos) << line;
    }

    machine.Cpus().SetMsr(1, 0xC0010064, 0x80000000490A0B3C);
    std::uint32_t record[4] = {0, 0, 0xFFFF0000, 0x0000FFFF};
    ASSERT_TRUE(ReadMSR(0xC0010064, record, 1, true));
    EXPECT_EQ(record[0], 0x0B3Cu);
    EXPECT_EQ(record[1], 0x80000000u);
    EXPECT_NE(TraceLines("MSR_READ").back().find("mask=0xFFFF00000000FFFF affinity=0x2"), std::string::npos);
    ASSERT_TRUE(ReadMSR(0xC0010064, record, 0, false));
    EXPECT_EQ(record[0], 0x49080A3Cu);
}

struct SouthbridgeCase {
    const char* name;
    const char* functions;
    bool revision40;
    bool found780B;
    std::size_t idReads;  // dword 0 reads of bus 0 until the probe stops
};

class SouthbridgeProbe : public ::testing::TestWithParam<SouthbridgeCase> {};

TEST_P(SouthbridgeProbe, StopsAtTheFirstKnownControllerAndRunsOnce)
{
    const SouthbridgeCase& c = GetParam();
    InstallTestMachine(ServiceMachine(nlohmann::json::parse(c.functions)));
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(IsSouthbridgeRev40(), c.revision40);
        EXPECT_EQ(IsSouthbridge780B(), c.found780B);
    }
    EXPECT_EQ(TraceLines("PCI_READ bus=0x0 ").size() - TraceLines("reg=0x8 ").size(), c.idReads);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, SouthbridgeProbe,
    ::testing::Values(
        SouthbridgeCase{"Revision42",
                        R"([{"device": 20, "vendor_id": "0x1002", "device_id": "0x4385", "revision_id": "0x42"}])",
                        true, false, 161},
        SouthbridgeCase{"Revision3C",
                        R"([{"device": 20, "vendor_id": "0x1002", "device_id": "0x4385", "revision_id": "0x3C"}])",
                        false, false, 161},
        SouthbridgeCase{"Controller780B",
                        R"([{"device": 20, "function": 3, "vendor_id": "0x1022", "device_id": "0x780B"}])", false,
                        true, 164},
        SouthbridgeCase{"OlderControllerFirst",
                        R"([{"device": 1, "vendor_id": "0x1002", "device_id": "0x4372"},
                            {"device": 20, "vendor_id": "0x1022", "device_id": "0x780B"}])",
                        false, false, 9},
        SouthbridgeCase{"None", R"([{"device": 1, "vendor_id": "0x1022", "device_id": "0x1450"}])", false, false,
                        256}),
    [](const ::testing::TestParamInfo<SouthbridgeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
