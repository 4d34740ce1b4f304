// The whole access path on this machine's real PCI functions (reads only).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/hw_service_functions.h"
#include "pravik/hwaccess/pci.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::test {
namespace {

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
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/bus/pci/devices", ignored)) {
        unsigned segment = 0, bus = 0, device = 0, function = 0;
        if (std::sscanf(entry.path().filename().c_str(), "%x:%x:%x.%x", &segment, &bus, &device, &function) != 4 ||
            segment != 0) {
            continue;
        }
        std::ifstream file(entry.path() / "config", std::ios::binary);
        std::uint32_t expected[3] = {};
        file.read(reinterpret_cast<char*>(expected), sizeof expected);
        ASSERT_TRUE(file) << entry.path();
        std::uint32_t ids = 0;
        std::uint32_t classRevision = 0;
        ASSERT_TRUE(configuration.readDWord(static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(device),
                                            static_cast<std::uint8_t>(function), 0, &ids));
        ASSERT_TRUE(ReadPCIConfig32(static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(device << 3 | function),
                                    8, &classRevision));
        EXPECT_EQ(ids, expected[0]) << entry.path();
        EXPECT_EQ(classRevision, expected[2]) << entry.path();
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "no PCI functions in segment 0";
    }
}

}  // namespace
}  // namespace pravik::test
