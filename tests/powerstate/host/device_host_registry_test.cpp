// The host's registry, "kivo.cfg" in the working directory, the display override and the
// display counts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/host.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test starts from a running device and compares what the registry, the configuration file
// and the display override give for the same settings. WriteConfig puts the file in place, Load
// reads it through the host and keeps what was printed, and an override set in between takes
// precedence over the file for the values it covers. The file is looked up by a relative name, so
// the working directory is part of a test's state.
class DeviceHostRegistry : public PowerStateDevice {
protected:
    void SetUp() override { StartDevice(); }
    void TearDown() override
    {
        // The override is set without a context, so it belongs to no single device and would still
        // be in force in the next test if it were left.
        KIVO_ClearDisplayConfigOverride();
        PowerStateDevice::TearDown();
    }
    KIVO_ConfigDefaults Load()
    {
        testing::internal::CaptureStdout();
        // Every field starts at 1, so a 0 found afterwards was written by the call and is no
        // leftover.
        KIVO_ConfigDefaults defaults{1, 1, 1, 1};
        EXPECT_EQ(KIVO_LoadConfigDefaults(Host(), &defaults), WM_Result_OK);
        printed = testing::internal::GetCapturedStdout();
        return defaults;
    }
    std::string printed;
};

void WriteConfig(const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before Load opens it.
    std::ofstream("kivo.cfg") << text;
}

TEST_F(DeviceHostRegistry, AnAbsentKeyAnswersItsDefaultAndIsRecorded)
{
    std::uint32_t value = 0;
    EXPECT_EQ(KIVO_ReadRegistry(Host(), "WM_Absent", &value, 17), WM_Result_OK);
    EXPECT_EQ(value, 17u);
    EXPECT_EQ(KIVO_WriteRegistry(Host(), "WM_Absent", 3), WM_Result_OK);
    EXPECT_EQ(KIVO_ReadRegistry(Host(), "WM_Absent", &value, 17), WM_Result_OK);
    EXPECT_EQ(value, 3u);
    EXPECT_THAT(LogLines("KIVO_ReadRegistry"),
                ElementsAre("(Debug) KIVO_ReadRegistry - reading key = WM_Absent",
                            "(Debug) KIVO_ReadRegistry - val = 17",
                            "(Debug) KIVO_ReadRegistry - reading key = WM_Absent",
                            "(Debug) KIVO_ReadRegistry - val = 3"));
    std::uint32_t size = 0;
    // The size is set to 4 even though the call fails for the absent key.
    EXPECT_EQ(KIVO_GetRegistrySize(Host(), "WM_Table", &size), WM_Result_Failed);
    EXPECT_EQ(size, 4u);
}

TEST_F(DeviceHostRegistry, WithoutTheFileTheDefaultsAreZeroAndNothingIsPrinted)
{
    const KIVO_ConfigDefaults defaults = Load();
    EXPECT_EQ(defaults.minEngineClock, 0u);
    EXPECT_EQ(defaults.minEngineClockInSR, 0u);
    EXPECT_THAT(printed, IsEmpty());
}

TEST_F(DeviceHostRegistry, TheFileSetsItsKeysAndPrintsTheBanner)
{
    // The later MinBusBandwidth line wins, and its number, too large for 32 bits, ends as
    // 0xFFFFFFFF. An empty value gives 0, and MinEngineClockInSR must not be taken for the shorter
    // key MinEngineClock, which stays 0.
    WriteConfig(
        "MinEngineClockInSR=30000\nMinBusBandwidth=  12abc\nMinMemoryClock=\n"
        "Other=5\nMinBusBandwidth=99999999999\n");
    const KIVO_ConfigDefaults defaults = Load();
    EXPECT_EQ(defaults.minEngineClock, 0u);
    EXPECT_EQ(defaults.minEngineClockInSR, 30000u);
    EXPECT_EQ(defaults.minMemoryClock, 0u);
    EXPECT_EQ(defaults.minBusBandwidth, 0xFFFFFFFFu);
    EXPECT_EQ(printed,
              "\n===================================================\n"
              "| WARNING! Using kivo.cfg to load default values! |\n"
              "===================================================\n\n");
}

TEST_F(DeviceHostRegistry, TheOverrideReplacesBothClocksAndTheDisplayCount)
{
    WriteConfig("MinEngineClock=1\nMinBusBandwidth=7\n");
    std::uint32_t count = 9;
    EXPECT_EQ(KIVO_GetNumberOfActiveDisplays(Host(), &count), WM_Result_OK);
    EXPECT_EQ(count, 1u);
    const std::size_t warnings = LogLines("(Warning)").size();

    // The arguments are display count, engine clock and memory clock. The file's MinEngineClock=1
    // gives way to 50000, while its bus bandwidth of 7, which the override does not cover,
    // remains.
    KIVO_SetDisplayConfigOverride(2, 50000, 120000);
    const KIVO_ConfigDefaults defaults = Load();
    EXPECT_EQ(defaults.minEngineClock, 50000u);
    EXPECT_EQ(defaults.minMemoryClock, 120000u);
    EXPECT_EQ(defaults.minBusBandwidth, 7u);
    EXPECT_EQ(KIVO_GetNumberOfTurnedOnDisplays(Host(), &count), WM_Result_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(LogLines("(Warning)").size(), warnings);

    KIVO_ClearDisplayConfigOverride();
    EXPECT_EQ(Load().minEngineClock, 1u);
}

class DeviceHostDisplays : public PowerStateDevice {};

TEST_F(DeviceHostDisplays, AVarrowDeviceCountsNoDisplayAndNoControllerIsActive)
{
    StartDevice(kVarrowAsicId);
    std::uint32_t count = 9;
    EXPECT_EQ(KIVO_GetNumberOfActiveDisplays(Host(), &count), WM_Result_OK);
    EXPECT_EQ(count, 0u);
    // This context is never bound to a device. An index of 0 with OK therefore does not mean that
    // controller 0 is active, as the last check shows.
    KIVO_Context context{};
    std::uint32_t index = 7;
    EXPECT_EQ(KIVO_GetActiveControllerIndex(&context, &index), WM_Result_OK);
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(KIVO_IsControllerIndexActive(&context, 0));
}

}  // namespace
