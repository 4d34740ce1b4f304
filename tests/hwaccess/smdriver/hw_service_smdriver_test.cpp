// The hardware service over the low-level driver on simulated machines without the tools
// driver: the driver build the operating system's version calls for, its service installed,
// started, stopped and removed through the stand-in service manager, and every access kind as
// the driver's requests.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "pravik/frame/pravik.h"
#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/io.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/hwaccess/mmio.h"
#include "pravik/hwaccess/msr.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/hwaccess/smdriver/hw_service_smdriver.h"
#include "pravik/hwaccess/smdriver/sm_driver_services.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/processor.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Tools driver absent; the version and the loadable driver builds as given.
nlohmann::json SmDriverMachine(const std::string& version, const nlohmann::json& drivers)
{
    nlohmann::json machine = nlohmann::json::parse(R"({
        "processors": {"count": 4, "process_affinity": "0xC", "msrs": {"0xC0010064": "0x8000000049080A3C"}},
        "memory": [{"name": "registers", "base": "0xFED80000", "size": "0x1000",
                    "params": {"bytes": {"0x0": "01 02 03 04 05 06 07 08"}}},
                   {"name": "ram", "base": "0x100000", "size": "0x10000"},
                   {"name": "high", "base": "0x100000000", "size": "0x1000"}],
        "ports": [{"base": "0xCD6", "size": 2}],
        "pci": [{"bus": 0, "device": 31, "function": 7, "vendor_id": "0x1022", "device_id": "0x1450"},
                {"bus": 0, "device": 0, "function": 0, "vendor_id": "0x1022", "device_id": "0x1480"}],
        "tools_driver": {"present": false},
        "os": {"executable_directory": "C:\\Tools\\"}})");
    machine["os"]["version"] = version;
    machine["low_level_driver"]["drivers"] = drivers;
    return machine;
}

// Trace lines of the driver's device (not those of the service manager).
std::vector<std::string> DriverLines(const std::string& driver)
{
    std::vector<std::string> lines;
    for (const std::string& line : TraceLines()) {
        if (line.rfind(driver + " ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// One failed attempt of a driver build: install, start refused, open refused, then the stop
// (refused: the service never ran) and the removal.
std::vector<std::string> RefusedAttempt(const std::string& name)
{
    return {
        "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Tools\\\\" + name + ".sys",
        "(Warning) CSMDriverServices::StartDriver : StartService = 2",
        "(Warning) CSMDriverServices::OpenDevice : INVALID_HANDLE_VALUE",
        "(Warning) CSMDriverServices::LoadDeviceDriver : error = 2",
        "(Warning) CSMDriverServices::StopDriver : ControlService failed : 1062"};
}

std::vector<std::string> RefusedAttemptTrace(const std::string& name)
{
    return {"scm OPEN_MANAGER -> ok",
            "scm CREATE name=" + name + " path=C:\\Tools\\\\" + name + ".sys -> ok",
            "scm START name=" + name + " -> failed error=2",
            "scm OPEN_MANAGER -> ok",
            "scm STOP name=" + name + " -> failed error=1062",
            "scm DELETE name=" + name + " -> ok"};
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

TEST(LowLevelDriverService, StandardDriverRefusedTwiceThenTheX64DriverWithTheWideLayout)
{
    InstallTestMachine(SmDriverMachine("6.1", {{"smdrvx64", 64}}));
    CHWService* service = CHWService::Instance();
    std::vector<std::string> log = RefusedAttempt("smdriver");
    Append(log, RefusedAttempt("smdriver"));
    log.push_back(
        "(Debug) CSMDriverServices::LoadDeviceDriver : driver path = C:\\Tools\\\\smdrvx64.sys");
    EXPECT_EQ(LogLines("CSMDriverServices"), log);
    EXPECT_EQ(LogLines("LoadZebDriver"),
              std::vector<std::string>{
                  "(Debug) LoadZebDriver() - major revision = 6, minor version = 1"});
    std::vector<std::string> trace = RefusedAttemptTrace("smdriver");
    Append(trace, RefusedAttemptTrace("smdriver"));
    Append(trace, {"scm OPEN_MANAGER -> ok",
                   "scm CREATE name=smdrvx64 path=C:\\Tools\\\\smdrvx64.sys -> ok",
                   "scm START name=smdrvx64 -> ok"});
    EXPECT_EQ(TraceLines("scm "), trace);
    EXPECT_EQ(TraceLines("smdriver OPEN"),
              std::vector<std::string>(2, "smdriver OPEN -> failed error=2"));
    EXPECT_EQ(TraceLines("smdrvx64 OPEN"), std::vector<std::string>{"smdrvx64 OPEN"});
    EXPECT_EQ(LogLines("(Debug) m_p"),
              (std::vector<std::string>{"(Debug) m_pMemoryAccess", "(Debug) m_pMemoryMappedIO",
                                        "(Debug) m_pPCIConfigSpaceAccess", "(Debug) m_pIOAccess",
                                        "(Debug) m_pMSR", "(Debug) m_pMemoryAccessKVA",
                                        "(Debug) m_pResourceManager"}));
    EXPECT_EQ(LogLines("(Debug) CHWService::Instance() - loading SM driver - done. ").size(), 1u);
    EXPECT_EQ(service->GetMemoryAccessKVA(), service->m_pMemoryAccessKVA);
    EXPECT_EQ(service->m_pPCIConfigSpaceAccess, service->m_pLegacyPCIAccess)
        << "no MCFG on this machine";
}

TEST(LowLevelDriverService, EveryAccessKindIsARequestOfTheWideLayout)
{
    sim::Machine& machine = InstallTestMachine(SmDriverMachine("6.1", {{"smdrvx64", 64}}));
    machine.LowLevelDriver().AddKernelMemory(0xFFFFF80000001000, {0xDE, 0xAD, 0xBE, 0xEF});
    CHWService& service = *CHWService::Instance();

    std::uint32_t id = 0;
    ASSERT_TRUE(service.m_pPCIConfigSpaceAccess->readDWord(0, 0, 0, 0, &id));
    EXPECT_EQ(id, 0x14801022u);
    std::uint8_t header = 0;
    EXPECT_TRUE(service.m_pPCIConfigSpaceAccess->readByte(0, 0x1F, 7, 0x0E, &header));
    EXPECT_TRUE(service.m_pPCIConfigSpaceAccess->writeDWordEx(0, 0, 0, 0, 0x40, 0x12345678));
    std::uint32_t extended = 0;
    EXPECT_FALSE(service.m_pPCIConfigSpaceAccess->readDWordEx(0, 0, 0, 0, 0x100, &extended));
    EXPECT_EQ(extended, 0xFFFFFFFFu);
    EXPECT_FALSE(service.m_pPCIConfigSpaceAccess->isExtendedSpacePresent(0, 0, 0, 0));

    std::uint32_t value = 0;
    ASSERT_TRUE(service.m_pMemoryMappedIO->readDWord(0, 0xFED80004, &value, false));
    EXPECT_EQ(value, 0x08070605u);
    EXPECT_TRUE(service.m_pMemoryMappedIO->writeDWord(1, 0x10, 0xCAFEF00D, false));
    std::uint64_t address = 0;
    std::uint64_t handle = 0;
    EXPECT_EQ(service.m_pMemoryMappedIO->map(0xFED80000, 0, 0x1000, &address, &handle, 0), 1u);
    EXPECT_EQ(platform::Read32(address), 0x04030201u);
    EXPECT_EQ(service.m_pMemoryMappedIO->unmap(0, 0, 0, 0), 0u);
    EXPECT_EQ(platform::Read32(address + 4), 0x08070605u) << "a mapping stays";

    std::uint8_t port = 0;
    EXPECT_TRUE(service.m_pIOAccess->writeByte(0xCD6, 0x5A, false));
    EXPECT_TRUE(service.m_pIOAccess->readByte(0xCD6, &port, false));
    EXPECT_EQ(port, 0x5A);

    std::uint32_t high = 0;
    std::uint32_t low = 0;
    platform::SetThreadAffinity(0x8);
    ASSERT_TRUE(service.m_pMSR->read(0xC0010064, &high, &low, 0, 0, false));
    EXPECT_EQ(high, 0x80000000u);
    EXPECT_EQ(low, 0x49080A3Cu);
    EXPECT_TRUE(service.m_pMSR->write(0xC0010064, 1, 2, 0, 0, false));
    EXPECT_EQ(platform::ProcessAffinity(), 0xCu) << "the process mask is given back";

    std::vector<std::uint8_t> out(600);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(i * 7);
    }
    EXPECT_TRUE(service.m_pMemoryAccess->write(0, 0x100010, out.data(), 600, false));
    std::vector<std::uint8_t> in(600);
    EXPECT_TRUE(service.m_pMemoryAccess->read(0, 0x100010, in.data(), 600, false));
    EXPECT_EQ(in, out);
    std::uint8_t kernel[4] = {};
    EXPECT_TRUE(service.GetMemoryAccessKVA()->read(0xFFFFF800, 0x1000, kernel, 4, false));
    EXPECT_EQ(kernel[0], 0xDE);
    EXPECT_FALSE(service.GetMemoryAccessKVA()->write(0xFFFFF800, 0x1000, kernel, 4, false));
    std::uint32_t found = 0;
    EXPECT_FALSE(
        service.m_pMemoryAccess->searchMemory(0, 16, kernel, 1, 1, nullptr, 0, &found, false));
    EXPECT_EQ(LogLines("(Error) memory_smdriver::searchMemory() not implemented!").size(), 1u);

    char data[40];
    std::snprintf(data, sizeof data, "data_address=0x%llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(out.data())));
    EXPECT_EQ(
        DriverLines("smdrvx64"),
        (std::vector<std::string>{
            "smdrvx64 OPEN",
            "smdrvx64 MAP physical=0xE0000 length=0x1FFFF -> returned=8 address=0x5A5A000000000000",
            "smdrvx64 PCI_READ bus=0x0 device=0x0 function=0x0 size=4 reg=0x0 -> returned=4 "
            "data=0x14801022",
            "smdrvx64 PCI_READ bus=0x0 device=0x1F function=0x7 size=1 reg=0xE -> returned=1 "
            "data=0x0",
            "smdrvx64 PCI_WRITE bus=0x0 device=0x0 function=0x0 size=4 reg=0x40 data=0x12345678 -> "
            "returned=0",
            "smdrvx64 PHYS_READ address=0xFED80004 size=4 -> returned=4 data=0x8070605",
            "smdrvx64 PHYS_WRITE address=0x100000010 size=4 data=0xCAFEF00D -> returned=0",
            "smdrvx64 MAP physical=0xFED80000 length=0x1000 -> returned=8 "
            "address=0x5A5A000100000000",
            "smdrvx64 PORT_WRITE port=0xCD6 size=1 data=0x5A -> returned=0",
            "smdrvx64 PORT_READ port=0xCD6 size=1 -> returned=1 data=0x5A",
            "smdrvx64 MSR_READ msr=0xC0010064 affinity=0x1 -> returned=8 data=0x8000000049080A3C",
            "smdrvx64 MSR_WRITE msr=0xC0010064 data=0x100000002 affinity=0x1 -> returned=0",
            "smdrvx64 MEM_WRITE address=0x100010 length=600 " + std::string(data) +
                " -> returned=0",
            "smdrvx64 MEM_READ address=0x100010 length=600 -> returned=600",
            "smdrvx64 KVA_READ address=0xFFFFF80000001000 length=4 -> returned=4",
        }));
}

TEST(LowLevelDriverService, NarrowLayoutRefusesWhatItCannotCarry)
{
    InstallTestMachine(SmDriverMachine("6.1", {{"smdriver", 32}}));
    CHWService& service = *CHWService::Instance();
    EXPECT_EQ(LogLines("CSMDriverServices").size(), 1u) << "loaded at the first attempt";
    std::uint32_t value = 0;
    ASSERT_TRUE(service.m_pMemoryMappedIO->readDWord(0, 0xFED80000, &value, false));
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_FALSE(service.m_pMemoryMappedIO->readDWord(1, 0x10, &value, false))
        << "no dropped high dword";
    EXPECT_FALSE(service.m_pMemoryMappedIO->writeDWord(1, 0x10, 0, false));
    std::uint8_t bytes[8] = {};
    EXPECT_TRUE(service.m_pMemoryAccess->read(0, 0xFED80000, bytes, 8, false));
    EXPECT_EQ(bytes[7], 0x08);
    EXPECT_FALSE(service.m_pMemoryAccess->read(1, 0, bytes, 8, false));
    EXPECT_FALSE(service.m_pMemoryAccess->write(0, 0x100000, bytes, 8, false))
        << "this process's data has no 32-bit address";
    std::uint64_t address = 0x1234;
    std::uint64_t handle = 0;
    EXPECT_EQ(service.m_pMemoryMappedIO->map(0xFED80000, 0, 0x1000, &address, &handle, 0), 0u);
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(DriverLines("smdriver"),
              (std::vector<std::string>{
                  "smdriver OPEN",
                  "smdriver PHYS_READ address=0xFED80000 size=4 -> returned=4 data=0x4030201",
                  "smdriver MEM_READ address=0xFED80000 length=8 -> returned=8"}));
}

TEST(LowLevelDriverService, DriverChoiceByVersionAndProcessor)
{
    struct Case {
        const char* version;
        const char* vendor;
        std::uint32_t cpuidEdx;
        const char* expected;
    };
    for (const Case& c : {Case{"5.2", "GenuineIntel", 0, "smdrvx64"},
                          Case{"5.2", "GenuineIntel", 1u << 30, "smdrvi64"},
                          Case{"5.2", "AuthenticAMD", 1u << 30, "smdrvx64"},
                          Case{"5.1", "GenuineIntel", 1u << 30, "smdriver"}}) {
        SCOPED_TRACE(std::string(c.version) + " " + c.vendor);
        const pid_t child = fork();
        if (child == 0) {
            const std::string directory =
                std::string(c.version) + c.vendor + std::to_string(c.cpuidEdx);
            std::filesystem::create_directory(directory);
            std::filesystem::current_path(directory);
            nlohmann::json description = SmDriverMachine(c.version, {{c.expected, 64}});
            description["processors"]["cpuid"]["1"] = {0, 0, 0, c.cpuidEdx};
            description["registry"]["HARDWARE\\Description\\System\\CentralProcessor\\0"]
                       ["VendorIdentifier"] = {{"string", c.vendor}};
            InstallTestMachine(description);
            CHWService::Instance();
            _exit(
                TraceLines("scm START name=").size() == 1 &&
                        TraceLines(std::string("scm START name=") + c.expected + " -> ok").size() ==
                            1
                    ? 0
                    : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(LowLevelDriverService, NoDriverLoadsOnAnOlderVersion)
{
    InstallTestMachine(SmDriverMachine("5.1", nlohmann::json::object()));
    try {
        CHWServiceSMDriver service("D:\\drivers");
        ADD_FAILURE() << "no driver loads";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ERROR: can't load smdriver.sys driver");
    }
    EXPECT_EQ(LogLines("driver path = D:\\drivers\\smdriver.sys").size(), 2u)
        << "only the standard driver, twice";
    EXPECT_EQ(TraceLines("scm DELETE").size(), 2u);
}

TEST(LowLevelDriverService, ExistingServiceIsRepointedAndRemovedAtTheEnd)
{
    nlohmann::json description = SmDriverMachine("6.1", {{"smdriver", 32}});
    description["low_level_driver"]["services"]["smdriver"] = {{"path", "E:\\old\\smdriver.sys"}};
    description["low_level_driver"]["stop_polls"] = 3;
    sim::Machine& machine = InstallTestMachine(description);
    {
        CHWServiceSMDriver service("");
        EXPECT_EQ(machine.Services().Records().at("smdriver").binaryPath,
                  "C:\\Tools\\\\smdriver.sys");
        EXPECT_EQ(machine.Services().Records().at("smdriver").state,
                  platform::ServiceState::Running);
    }
    EXPECT_EQ(machine.Services().Records().count("smdriver"), 0u);
    EXPECT_EQ(TraceLines("scm "),
              (std::vector<std::string>{
                  "scm OPEN_MANAGER -> ok",
                  "scm CHANGE name=smdriver path=C:\\Tools\\\\smdriver.sys -> ok",
                  "scm START name=smdriver -> ok",
                  "scm OPEN_MANAGER -> ok",
                  "scm STOP name=smdriver -> ok",
                  "scm QUERY name=smdriver -> stop_pending",
                  "scm QUERY name=smdriver -> stop_pending",
                  "scm QUERY name=smdriver -> stopped",
                  "scm DELETE name=smdriver -> ok",
              }));
    EXPECT_EQ(LogLines("(Warning)").size(), 0u);
}

TEST(LowLevelDriverService, StopThatNeverEndsTimesOutAfterFiveSecondsOfVirtualTime)
{
    nlohmann::json description = SmDriverMachine("6.1", {{"smdriver", 32}});
    description["low_level_driver"]["stop_polls"] = 1000;
    description["low_level_driver"]["fail"] = {{"delete", 5}};
    sim::Machine& machine = InstallTestMachine(description);
    auto service = std::make_unique<CHWServiceSMDriver>("");
    const std::uint64_t before = machine.Clock().Now();
    service.reset();
    EXPECT_GE(machine.Clock().Now() - before, 5000u * 10000u);
    EXPECT_EQ(LogLines("(Warning) CSMDriverServices::StopDriver : "),
              (std::vector<std::string>{
                  "(Warning) CSMDriverServices::StopDriver : Timeout stopping kernel driver",
                  "(Warning) CSMDriverServices::StopDriver : DeleteService failed : 5"}));
    EXPECT_EQ(machine.Services().Records().count("smdriver"), 1u)
        << "a service whose removal failed stays";
}

TEST(LowLevelDriverService, EcamIsBuiltOverTheDriversObjects)
{
    nlohmann::json description = SmDriverMachine("6.1", {{"smdrvx64", 64}});
    description["acpi"] =
        nlohmann::json::parse(R"({"mcfg": [{"base": "0xE0000000", "end_bus": 1}]})");
    InstallTestMachine(description);
    CHWService& service = *CHWService::Instance();
    ASSERT_NE(service.m_pPCIMMIO, nullptr);
    EXPECT_EQ(service.m_pPCIConfigSpaceAccess, service.m_pPCIMMIO);
    std::uint32_t id = 0;
    EXPECT_TRUE(service.m_pPCIConfigSpaceAccess->readDWordEx(0, 0, 0, 0, 0, &id));
    EXPECT_EQ(id, 0x14801022u);
    EXPECT_EQ(TraceLines("ecam READ bus=0x0 device=0x0 function=0x0 width=4 reg=0x0").size(), 1u);
    EXPECT_EQ(TraceLines("smdrvx64 MAP physical=0xE0").size(), 3u)
        << "the BIOS area, then one window per bus";
    EXPECT_EQ(TraceLines("smdrvx64 PCI_READ").size(), 0u);
}

TEST(LowLevelDriverRequests, FailureTextsAndByteCounts)
{
    nlohmann::json description = SmDriverMachine("6.1", {{"smdriver", 32}});
    description["low_level_driver"]["faults"] = nlohmann::json::parse(R"([
        {"function": "0x94B", "count": 1, "returned": 2},
        {"function": "0x954", "count": 1, "ioctl_error": 31}])");
    InstallTestMachine(description);
    CSMDriverServices services("");
    std::uint32_t error = 0;
    ASSERT_TRUE(services.LoadDeviceDriver(CSMDriverServices::kStandardDriverName, &error));
    char failure[CSMDriverServices::kFailureTextSize] = {};
    std::uint8_t port = 0x77;
    EXPECT_FALSE(services.ReadPort8(0xCD6, &port, failure));
    EXPECT_STREQ(failure, "Incorrect data size!");
    EXPECT_EQ(port, 0x77) << "a failed read leaves its output";
    std::uint64_t msr = 0;
    EXPECT_FALSE(services.ReadMSR(0xC0010064, &msr, failure));
    EXPECT_STREQ(failure, "IO control not supported/Invalid parameters!");
    std::uint32_t value = 0;
    EXPECT_FALSE(services.ReadPhysical(0xFED80000, 3, &value, failure));
    EXPECT_STREQ(failure, "Unsupported data size request!");
    std::uint32_t mapped = 0;
    EXPECT_FALSE(services.MapMemory(0xFED80000, 0x1000, &mapped, failure));
    EXPECT_STREQ(failure, "Process address does not fit the request!");
    EXPECT_TRUE(services.ReadPort8(0xCD6, &port, failure));
    EXPECT_EQ(TraceLines("smdriver PHYS_READ address=0xFED80000 size=3 -> failed error=87").size(),
              1u)
        << "the odd size is sent";
    EXPECT_EQ(TraceLines("smdriver MAP").size(), 0u);
}

TEST(LowLevelDriverRequests, MapOfTheNarrowFormWithTheWideLayoutSendsNothing)
{
    InstallTestMachine(SmDriverMachine("6.1", {{"smdrvx64", 64}}));
    CSMDriverServices services("");
    std::uint32_t error = 0;
    ASSERT_TRUE(services.LoadDeviceDriver(CSMDriverServices::kX64DriverName, &error));
    EXPECT_TRUE(CSMDriverServices::Uses64BitRequests());
    char failure[CSMDriverServices::kFailureTextSize] = {};
    std::uint32_t mapped = 0;
    EXPECT_FALSE(services.MapMemory(0xFED80000, 0x1000, &mapped, failure));
    EXPECT_STREQ(failure, "This IO call is 32 bit OS specific!");
    std::uint32_t value = 0;
    EXPECT_TRUE(services.ReadPhysical(0xFED80000, 2, &value, failure)) << "sent in the wide form";
    EXPECT_EQ(value, 0x0201u);
    EXPECT_EQ(TraceLines("smdrvx64 MAP").size(), 0u);
}

}  // namespace
}  // namespace pravik::test
