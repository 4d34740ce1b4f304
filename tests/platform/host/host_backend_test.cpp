// The host back end on this machine: real configuration space through sysfs, and the failures
// of what the host does not offer. No test writes the hardware.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/host/pci_resources.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace platform = pravik::platform;
namespace tools = pravik::platform::tools;

struct HostFunction {
    std::filesystem::path config;
    unsigned segment = 0, bus = 0, device = 0, function = 0;
};

std::vector<HostFunction> HostFunctions()
{
    std::vector<HostFunction> functions;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/pci/devices", ignored)) {
        HostFunction function;
        if (std::sscanf(entry.path().filename().c_str(), "%x:%x:%x.%x", &function.segment, &function.bus,
                        &function.device, &function.function) == 4) {
            function.config = entry.path() / "config";
            functions.push_back(function);
        }
    }
    return functions;
}

class HostBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("PRAVIK_MACHINE");
        unsetenv("PRAVIK_HOST_WRITES");
        CToolLog::Instance()->SetTimestamp(false);
        ASSERT_EQ(sim::ActiveMachine(), nullptr) << "the host back end runs";
        std::string path;
        if (!platform::FindDeviceInterface(tools::kInterfaceGuid, &path)) {
            GTEST_SKIP() << "no /sys/bus/pci on this machine";
        }
        handle = platform::OpenDevice(path);
        ASSERT_NE(handle, platform::kInvalidDriverHandle);
    }

    bool Send(std::uint32_t code, std::vector<std::uint8_t>& buffer)
    {
        return platform::IoControl(handle, code, buffer.data(), static_cast<std::uint32_t>(buffer.size()), nullptr);
    }

    platform::DriverHandle handle = platform::kInvalidDriverHandle;
};

TEST_F(HostBackendTest, ReadsTheConfigurationSpaceOfEveryRealFunction)
{
    const std::vector<HostFunction> functions = HostFunctions();
    if (functions.empty()) {
        GTEST_SKIP() << "no PCI functions listed";
    }
    for (const HostFunction& function : functions) {
        std::ifstream file(function.config, std::ios::binary);
        std::vector<char> expected(64);
        file.read(expected.data(), 64);
        ASSERT_EQ(file.gcount(), 64) << function.config;
        for (std::uint16_t reg = 0; reg < 64; reg += 4) {
            std::vector<std::uint8_t> request(12, 0);
            request[0] = static_cast<std::uint8_t>(function.segment);
            request[1] = static_cast<std::uint8_t>(function.bus);
            request[2] = static_cast<std::uint8_t>(function.device);
            request[3] = static_cast<std::uint8_t>(function.function);
            request[4] = 4;
            request[6] = static_cast<std::uint8_t>(reg);
            ASSERT_TRUE(Send(tools::kReadPciEx, request)) << function.config;
            EXPECT_EQ(request[5], 0);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(request[8 + i], static_cast<std::uint8_t>(expected[reg + i])) << function.config << " " << reg;
            }
        }
    }
}

TEST_F(HostBackendTest, AbsentFunctionReadsAllOnes)
{
    std::vector<std::uint8_t> request(10, 0);
    request[0] = 0xFF;
    request[1] = 31;
    request[2] = 7;
    request[3] = 4;
    ASSERT_TRUE(Send(tools::kReadPci, request));
    EXPECT_EQ(request[5], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(request.begin() + 6, request.end()), std::vector<std::uint8_t>(4, 0xFF));
}

TEST_F(HostBackendTest, WritesAreRefusedUnlessTurnedOn)
{
    std::vector<std::uint8_t> request(10, 0);
    request[0] = 0xFF;
    request[1] = 31;
    request[2] = 7;
    request[3] = 4;
    request[4] = 0x40;
    EXPECT_FALSE(Send(tools::kWritePci, request));
    EXPECT_EQ(platform::LastError(), platform::kErrorAccessDenied);
    std::vector<std::uint8_t> map(33, 0);
    map[8] = 4;
    map[32] = 1;  // a mapping that can be written through
    EXPECT_FALSE(Send(tools::kMapMemory, map));
    EXPECT_EQ(LogLines("writes to the host's hardware need PRAVIK_HOST_WRITES=1").size(), 2u);
}

TEST_F(HostBackendTest, MissingDeviceFilesFailWithALineNamingThem)
{
    if (std::filesystem::exists("/dev/mem") || std::filesystem::exists("/dev/port")) {
        GTEST_SKIP() << "this host offers /dev/mem or /dev/port";
    }
    std::vector<std::uint8_t> chunk(268, 0);
    chunk[8] = 16;
    EXPECT_FALSE(Send(tools::kReadMemory, chunk));
    EXPECT_EQ(platform::LastError(), platform::kErrorFileNotFound);
    EXPECT_FALSE(Send(tools::kReadMemory, chunk));
    std::vector<std::uint8_t> port(8, 0);
    port[0] = 0x80;
    port[2] = 1;
    EXPECT_FALSE(Send(tools::kReadPort, port));
    EXPECT_EQ(LogLines("(Error) HostToolsDriver - cannot open /dev/mem : ").size(), 1u) << "logged once";
    EXPECT_EQ(LogLines("(Error) HostToolsDriver - cannot open /dev/port : ").size(), 1u);
}

TEST(HostResourceLine, ParsesSysfsResourceLines)
{
    const auto bar = platform::host::ParseResourceLine("0x00000000fe000000 0x00000000fe003fff 0x0000000000140204");
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->start, 0xFE000000u);
    EXPECT_EQ(bar->end, 0xFE003FFFu);
    EXPECT_EQ(bar->flags, 0x140204u);
    for (const char* bad : {"", "0x1 0x2", "1 2 3", "0x10 0x0f 0x200", "0x 0x1 0x2", "0xfffffffffffffffff 0x1 0x2"}) {
        EXPECT_FALSE(platform::host::ParseResourceLine(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace pravik::test
