// The environment's reads of the system's records in the simulated machine's registry: the
// firmware's version, and the display driver's values of a device, found by the device's ids
// and location.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pravik/base/tool_root.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kEnum =
    "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_1002&DEV_0FE0&SUBSYS_00011002&REV_00";
constexpr const char* kDriverKey = "SYSTEM\\CurrentControlSet\\Control\\Video\\{0A1B}\\0000";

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

// A device on bus 1 whose registry holds two instances of its id: one at another location,
// and its own, whose video id names its driver key.
nlohmann::json DriverRegistry()
{
    const std::string other = std::string(kEnum) + "\\4&1&0&0010";
    const std::string own = std::string(kEnum) + "\\4&1&0&0008";
    return {
        {other, {{"LocationInformation", {{"string", "PCI bus 2, device 0, function 0"}}}}},
        {other + "\\Device Parameters", {{"VideoID", {{"string", "{FFFF}"}}}}},
        {own, {{"LocationInformation", {{"string", "PCI bus 1, device 0, function 0"}}}}},
        {own + "\\Device Parameters", {{"VideoID", {{"string", "{0A1B}"}}}}},
        {kDriverKey,
         {{"EnableUlps", {{"dword", 7}}}, {"ReleaseVersion", {{"string", "8.1-test"}}}}},
    };
}

TEST(EnvironmentRegistry, DriverValuesOfTheDeviceComeFromItsOwnKey)
{
    InstallTestMachine({{"pci", {TestGpuFunction(TestGpu{})}}, {"registry", DriverRegistry()}});
    char errorText[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK) << errorText;
    CEnvironment* environment = toolroot::Environment();
    CGraphicsDevice* device = &DeviceAt();
    std::string key;
    ASSERT_TRUE(environment->QueryRegistryPath(device, key));
    EXPECT_EQ(key, "System\\CurrentControlSet\\Control\\Video\\{0A1B}\\0000");
    std::uint32_t value = 0;
    ASSERT_TRUE(environment->QueryRegistryEntry(device, "EnableUlps", &value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(environment->QueryRegistryEntry(device, "ReleaseVersion", &value)) << "no DWORD";
    EXPECT_FALSE(environment->QueryRegistryEntry(device, "Missing", &value));
    char version[32];
    std::memset(version, 'x', sizeof version);
    ASSERT_TRUE(environment->QueryDriverReleaseVersion(device, version, sizeof version));
    EXPECT_STREQ(version, "8.1-test");
    char tiny[4];
    EXPECT_FALSE(environment->QueryDriverReleaseVersion(device, tiny, sizeof tiny))
        << "longer than the buffer";
}

TEST(EnvironmentRegistry, WithoutTheDriversRecordsNoValueIsFound)
{
    StartWithGpu();
    CEnvironment* environment = toolroot::Environment();
    std::string key = "kept";
    EXPECT_FALSE(environment->QueryRegistryPath(&DeviceAt(), key));
    EXPECT_EQ(key, "kept");
    std::uint32_t value = 0;
    EXPECT_FALSE(environment->QueryRegistryEntry(&DeviceAt(), "EnableUlps", &value));
    char version[32] = {};
    EXPECT_FALSE(environment->QueryDriverReleaseVersion(&DeviceAt(), version, sizeof version));
}

}  // namespace
}  // namespace pravik::test
