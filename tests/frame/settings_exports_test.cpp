#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/registry_store.h"
#include "pravik/base/settings.h"
#include "pravik/base/tool_log.h"
#include "pravik/frame/pravik.h"
#include "tests/support/child_process.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::HasStamp;
using pravik::test::ReadLines;
using pravik::test::ReadLogLines;
using testing::ElementsAre;

TEST(GetVersion, CopiesWholeTextOrTerminatedPrefix)
{
    char whole[9];
    EXPECT_EQ(PRAVIK_GetVersion(whole, sizeof whole), PRAVIK_RESULT_OK);
    EXPECT_STREQ(whole, "1.3.22.0");

    char shortBuffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(PRAVIK_GetVersion(shortBuffer, 4), PRAVIK_RESULT_OK);
    EXPECT_STREQ(shortBuffer, "1.3");
    EXPECT_EQ(shortBuffer[4], 'x') << "nothing past the caller's size is written";

    EXPECT_EQ(PRAVIK_GetVersion(shortBuffer, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(shortBuffer[0], '1') << "a size of 0 writes nothing";
}

TEST(SetVerbosity, LevelsAboveFourAreRefused)
{
    EXPECT_EQ(PRAVIK_SetVerbosity(5), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SetVerbosity(0xFFFFFFFFu), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(CToolLog::Instance()->Settings().verbosity, 1);
}

TEST(SetVerbosity, DebugLevelSwitchesStampAndReopeningOnForGood)
{
    CToolLog* log = CToolLog::Instance();
    log->SetTimestamp(false);
    ASSERT_EQ(PRAVIK_SetVerbosity(3), PRAVIK_RESULT_OK);
    Debug() << "d" << std::endl;
    Info() << "i" << std::endl;
    Warning() << "w" << std::endl;
    Error() << "e" << std::endl;
    Register() << "r" << std::endl;

    ASSERT_EQ(PRAVIK_SetVerbosity(1), PRAVIK_RESULT_OK);
    Info() << "i" << std::endl;
    Error() << "e" << std::endl;

    const std::vector<std::string> lines = ReadLines("TOOL.LOG");
    for (const std::string& line : lines) {
        EXPECT_TRUE(HasStamp(line)) << line;
    }
    EXPECT_THAT(ReadLogLines(), ElementsAre("(Debug) d", "(Info) i", "(Warning) w", "(Error) e", "(Error) e"));
    EXPECT_TRUE(log->Settings().reopenEachLine);
    EXPECT_TRUE(log->Settings().timestamp);
}

TEST(SetLogFilePath, TakesEffectOnlyBeforeTheFirstCallThatLogs)
{
    std::filesystem::create_directory("logs");
    std::filesystem::create_directory("later");
    ASSERT_EQ(PRAVIK_SetLogFilePath("logs/"), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_SetVerbosity(2), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_SetLogFilePath("later/"), PRAVIK_RESULT_OK);
    Info() << "where am I" << std::endl;

    EXPECT_THAT(ReadLogLines("logs/TOOL.LOG"), ElementsAre("(Info) where am I"));
    EXPECT_FALSE(std::filesystem::exists("later/TOOL.LOG"));
}

TEST(SetLogFilePath, AfterSetVerbosityHasNoEffectEvenBeforeAnyLine)
{
    std::filesystem::create_directory("logs");
    ASSERT_EQ(PRAVIK_SetVerbosity(1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_SetLogFilePath("logs/"), PRAVIK_RESULT_OK);
    Error() << "still here" << std::endl;

    EXPECT_THAT(ReadLogLines(), ElementsAre("(Error) still here"));
    EXPECT_FALSE(std::filesystem::exists("logs/TOOL.LOG"));
}

TEST(SetDriverPath, LogsTheDirectoryAndStoresIt)
{
    ASSERT_EQ(PRAVIK_SetVerbosity(3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SetDriverPath("/opt/drivers"), PRAVIK_RESULT_OK);
    EXPECT_EQ(pravik::GetDriverDirectory(), "/opt/drivers");
    EXPECT_THAT(ReadLogLines(), ElementsAre("(Debug) PRAVIK_SetDriverPath() - drive path = /opt/drivers"));
}

struct TextSetting {
    const char* name;
    ExportResult (*set)(const char*);
    const std::string& (*get)();
};

TEST(TextSettings, AreCopiedAndNullIsRefused)
{
    const std::vector<TextSetting> settings = {
        {"driver path", PRAVIK_SetDriverPath, pravik::GetDriverDirectory},
        {"video BIOS image", PRAVIK_SetVBIOSImageFilename, pravik::GetVBIOSImageFileName},
        {"board id", PRAVIK_OverrideBoardID, pravik::GetBoardIdOverride},
        {"log path", PRAVIK_SetLogFilePath, pravik::GetLogDirectory},
    };
    for (const TextSetting& setting : settings) {
        EXPECT_EQ(setting.get(), "") << setting.name;
        char text[] = "first value";
        EXPECT_EQ(setting.set(text), PRAVIK_RESULT_OK) << setting.name;
        std::strcpy(text, "overwritten");
        EXPECT_EQ(setting.get(), "first value") << setting.name;
        EXPECT_EQ(setting.set(nullptr), PRAVIK_RESULT_FAILED) << setting.name;
        EXPECT_EQ(setting.get(), "first value") << setting.name;
    }
}

TEST(GetLastErrorMessage, CopiesTheTextOnlyWhenThereIsOne)
{
    char buffer[16];
    std::memset(buffer, 'e', sizeof buffer);
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(buffer, sizeof buffer), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(buffer, "untouched");

    g_LastErrorMessage = "I2C control not supported on this device";
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(buffer, 10), PRAVIK_RESULT_OK);
    EXPECT_STREQ(buffer, "I2C contr");
    EXPECT_EQ(buffer[10], 'e') << "nothing past the caller's size is written";

    EXPECT_EQ(PRAVIK_GetLastErrorMessage(buffer, 0), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(buffer, "I2C contr");

    char whole[64];
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(whole, sizeof whole), PRAVIK_RESULT_OK);
    EXPECT_STREQ(whole, "I2C control not supported on this device") << "reading does not clear the text";
}

TEST(Configure, SetsKnownFlagsAndNeverClearsThem)
{
    const pravik::ConfigurationFlags& flags = pravik::GetConfigurationFlags();
    ASSERT_EQ(PRAVIK_SetVerbosity(3), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_Configure(0x41), PRAVIK_RESULT_OK);
    EXPECT_FALSE(flags.readVBIOSFromFile || flags.smDriverDisabled || flags.skipRegisterApertureCheck ||
                 flags.allowULPSDevices || flags.deleteDevicesOnDeinitialize);

    EXPECT_EQ(PRAVIK_Configure(0x08), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_Configure(0x08), PRAVIK_RESULT_OK);
    EXPECT_TRUE(flags.skipRegisterApertureCheck);
    EXPECT_FALSE(flags.readVBIOSFromFile || flags.allowULPSDevices);

    EXPECT_EQ(PRAVIK_Configure(0x36), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_Configure(0), PRAVIK_RESULT_OK);
    EXPECT_TRUE(flags.readVBIOSFromFile && flags.smDriverDisabled && flags.skipRegisterApertureCheck &&
                flags.allowULPSDevices && flags.deleteDevicesOnDeinitialize);

    EXPECT_THAT(ReadLogLines(),
                ElementsAre("(Debug) PRAVIK_Configure() - flags = 65", "(Debug) PRAVIK_Configure() - flags = 8",
                            "(Debug) PRAVIK_Configure() - flags = 8", "(Debug) PRAVIK_Configure() - flags = 54",
                            "(Debug) PRAVIK_Configure() - flags = 0"));
}

TEST(SetupRegistryOutput, UnknownSelectorIsRefused)
{
    EXPECT_EQ(PRAVIK_SetupRegistryOutput(0, "out.dat"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SetupRegistryOutput(3, "out.dat"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SetupRegistryOutput(1, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(IsRegistryOutputEnabled(CRegistryStore::kKindPowerState));
    EXPECT_FALSE(IsRegistryOutputEnabled(CRegistryStore::kKindAsicInit));
}

TEST(SetupRegistryOutput, StoresAreWrittenAtExitInTheirFormats)
{
    pravik::test::WriteFile("wmreg.dat", "Loaded 12\n");
    pravik::test::WriteFile("nexilreg.dat", "Loaded 0x10\n");
    const int status = pravik::test::RunInChildProcess([] {
        PRAVIK_SetupRegistryOutput(1, "power.out");
        PRAVIK_SetupRegistryOutput(2, "asic.out");
        std::uint32_t value = 0;
        GetRegistryStore(0)->ReadValue("b", &value, 2);
        GetRegistryStore(0)->WriteValue("a", 1);
        GetRegistryStore(1)->ReadValue("x", &value, 255);
        GetRegistryStore(1)->SetOverride("x", 7);
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(pravik::test::ReadFile("power.out"), "Loaded = 12\na = 1\nb = 2\n");
    EXPECT_EQ(pravik::test::ReadFile("asic.out"), "Loaded = 0x10\nx = 0xff\n");
}

TEST(SetupRegistryOutput, NothingIsWrittenWithoutIt)
{
    pravik::test::WriteFile("wmreg.dat", "Loaded 12\n");
    const int status = pravik::test::RunInChildProcess([] {
        GetRegistryStore(0)->WriteValue("a", 1);
        GetRegistryStore(0)->SetOutputFile("power.out");
    });
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists("power.out"));
    EXPECT_EQ(pravik::test::ReadFile("wmreg.dat"), "Loaded 12\n");
}

}  // namespace
