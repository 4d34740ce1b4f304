// The environment's reads of the system's records in the simulated machine's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pravik/hwaccess/environment/environment_win32.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(EnvironmentRegistry, BiosVersionIsTheRawValueWithinTheCallersSize)
{
    InstallTestMachine({{"registry",
                         {{"HARDWARE\\DESCRIPTION\\System\\BIOS",
                           {{"BIOSVersion", {{"multi_string", {"ALASKA - 1072009", "1.40"}}}}}}}}});
    CEnvironmentWin32 environment;
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(environment.GetBIOSVersion(nullptr, buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 24), std::string("ALASKA - 1072009\0" "1.40\0\0#", 24)) << "both strings";

    char small[8] = "intact";
    EXPECT_FALSE(environment.GetBIOSVersion(nullptr, small, sizeof small));
    EXPECT_STREQ(small, "intact");
    EXPECT_EQ(LogLines("(Debug) RegQueryValueEx failed with code = 234").size(), 1u);
}

TEST(EnvironmentRegistry, BiosVersionWithoutTheKey)
{
    InstallTestMachine(nlohmann::json::object());
    CEnvironmentWin32 environment;
    char buffer[8] = "intact";
    EXPECT_FALSE(environment.GetBIOSVersion(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "intact");
    EXPECT_EQ(LogLines("(Debug) RegOpenKeyEx failed with code = 0x2").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
