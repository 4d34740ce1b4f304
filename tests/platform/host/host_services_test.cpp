// The host has no service manager and no low-level driver: nothing is installed or loaded.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pravik/platform/driver_channel.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/service_control.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::test {
namespace {

namespace platform = pravik::platform;

TEST(HostServices, ServiceManagerAndLowLevelDeviceAreNotPresent)
{
    unsetenv("PRAVIK_MACHINE");
    ASSERT_EQ(sim::ActiveMachine(), nullptr);
    EXPECT_EQ(platform::OpenServiceManager(), platform::kNoServiceHandle);
    EXPECT_EQ(platform::LastError(), platform::kErrorNotSupported);
    EXPECT_EQ(platform::OpenService(platform::kNoServiceHandle, "smdriver"),
              platform::kNoServiceHandle);
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidHandle);
    EXPECT_EQ(platform::OpenDevice("\\\\.\\smdriver"), platform::kInvalidDriverHandle);
    EXPECT_EQ(platform::GetOsVersion().major, 10u);
    const std::string directory = platform::ExecutableDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
}

}  // namespace
}  // namespace pravik::test
