// The whole access path on this machine's real PCI functions (reads only).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "pravik/base/tool_log.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// The host back end, logging everything without time stamps; false without sysfs.
bool OnTheHost()
{
    unsetenv("PRAVIK_MACHINE");
    unsetenv("PRAVIK_HOST_WRITES");
    CToolLog::Instance()->SetVerbosity(4);
    CToolLog::Instance()->SetTimestamp(false);
    std::error_code ignored;
    return sim::ActiveMachine() == nullptr &&
           std::filesystem::is_directory("/sys/bus/pci/devices", ignored);
}

struct SysfsFunction {
    std::filesystem::path config;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;
    std::uint8_t function = 0;
};

// The functions sysfs lists in PCI segment 0, by their configuration files.
std::vector<SysfsFunction> SegmentZeroFunctions()
{
    std::vector<SysfsFunction> functions;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/pci/devices", ignored)) {
        unsigned segment = 0, bus = 0, device = 0, function = 0;
        if (std::sscanf(entry.path().filename().c_str(), "%x:%x:%x.%x", &segment, &bus, &device,
                        &function) == 4 &&
            segment == 0) {
            functions.push_back({entry.path() / "config", static_cast<std::uint8_t>(bus),
                                 static_cast<std::uint8_t>(device),
                                 static_cast<std::uint8_t>(function)});
        }
    }
    return functions;
}

// Status bit 4 of the function's configuration file.
bool HasCapabilityList(const std::filesystem::path& config)
{
    std::ifstream file(config, std::ios::binary);
    char header[8] = {};
    return file.read(header, sizeof header) && (header[6] & 0x10) != 0;
}

// This thread then opens files as a user other than root does: sysfs shows it 64 bytes of each
// function's configuration space.
bool GiveUpSystemAdministration()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    data[CAP_SYS_ADMIN / 32].effective &= ~(1u << (CAP_SYS_ADMIN % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

TEST(HostAccess, ConfigurationReadsMatchSysfs)
{
    unsetenv("PRAVIK_MACHINE");
    unsetenv("PRAVIK_HOST_WRITES");
    ASSERT_EQ(sim::ActiveMachine(), nullptr);
    std::error_code ignored;
    if (!std::filesystem::is_directory("/sys/bus/pci/devices", ignored)) {
        GTEST_SKIP() << "no /sys/bus/pci on this machine";
    }
    PCI& configuration = *CHWService::Instance()->m_pPCIConfigSpaceAccess;
    const std::vector<SysfsFunction> functions = SegmentZeroFunctions();
    if (functions.empty()) {
        GTEST_SKIP() << "no PCI functions in segment 0";
    }
    for (const SysfsFunction& function : functions) {
        std::ifstream file(function.config, std::ios::binary);
        std::uint32_t expected[3] = {};
        file.read(reinterpret_cast<char*>(expected), sizeof expected);
        ASSERT_TRUE(file) << function.config;
        std::uint32_t ids = 0;
        std::uint32_t classRevision = 0;
        ASSERT_TRUE(
            configuration.readDWord(function.bus, function.device, function.function, 0, &ids));
        ASSERT_TRUE(ReadPCIConfig32(
            function.bus, static_cast<std::uint8_t>(function.device << 3 | function.function), 8,
            &classRevision));
        EXPECT_EQ(ids, expected[0]) << function.config;
        EXPECT_EQ(classRevision, expected[2]) << function.config;
    }
}

// Linux has no service manager and no display library of the maker: neither is even tried.
TEST(HostAccess, TheLowLevelDriverAndTheDisplayLibraryAreNotAttempted)
{
    if (!OnTheHost()) {
        GTEST_SKIP() << "no /sys/bus/pci on this machine";
    }
    CHWService::Instance();
    const CYadxWrapper wrapper;
    EXPECT_THAT(LogLines("CSMDriverServices"), IsEmpty());
    EXPECT_THAT(LogLines("smdriver"), IsEmpty());
    EXPECT_THAT(LogLines("LoadLibrary"), IsEmpty());
    EXPECT_THAT(
        LogLines(
            "(Debug) CHWService::Instance() - no service manager on this system, SM driver not "
            "loaded."),
        SizeIs(1));
    EXPECT_THAT(LogLines("(Debug) CYadxWrapper::CYadxWrapper() - no display library on this "
                         "system, not loaded."),
                SizeIs(1));
}

// What sysfs does not show a user other than root is one line for all functions, and the
// capability walks of those functions log nothing.
TEST(HostAccess, ConfigurationSpaceClosedToTheUserIsOneLine)
{
    if (!OnTheHost() || !GiveUpSystemAdministration()) {
        GTEST_SKIP() << "no /sys/bus/pci on this machine, or no capabilities to give up";
    }
    int walked = 0;
    for (const SysfsFunction& function : SegmentZeroFunctions()) {
        if (!HasCapabilityList(function.config)) {
            continue;
        }
        CPCIDevice node(function.bus, function.device, function.function);
        try {
            pravik::CPCIECaps caps(&node);
        } catch (const std::range_error&) {
        }
        ++walked;
    }
    if (walked == 0) {
        GTEST_SKIP() << "no PCI function with a capability list in segment 0";
    }
    EXPECT_THAT(LogLines("CPCICaps"), IsEmpty());
    EXPECT_THAT(LogLines("cannot read register"), IsEmpty());
    EXPECT_THAT(LogLines("(Error) HostToolsDriver - configuration space past 64 bytes needs root"),
                SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
