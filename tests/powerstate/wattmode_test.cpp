// Start-up and tear-down of the power-state manager through WM_Initialize on simulated
// devices, and the library's debug print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pravik/base/registry_store.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

void SetKey(const char* key, std::uint32_t value)
{
    GetRegistryStore(0)->WriteValue(key, value);
}

class Wattmode : public PowerStateDevice {};

// A family whose chips the manager does not serve: the instance stands without a manager, or,
// with the legacy key, start-up fails and marks the instance.
TEST_F(Wattmode, AFamilyWithoutBackEndStandsWithoutManagerUnlessTheLegacyKeyRefusesIt)
{
    StartDevice(kIlvarId);
    WM_Instance* instance = TakeInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(WM_Initialize(instance, 0), 1u);
    EXPECT_EQ(instance->initialised, 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    EXPECT_EQ(instance->legacy, 0u);
    EXPECT_THAT(LogLines("KIVO_LOG : ZYM_Initialize = "),
                ElementsAre("(Debug) KIVO_LOG : ZYM_Initialize = 10"));
    // The manager's block went back to the pool: the next block lands right after the instance.
    const std::size_t frees = LogLines("KIVO_ReleaseMemory ptr").size();
    EXPECT_EQ(frees, 1u);

    SetKey("WM_DisableWMLibForLegacy", 1);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_EQ(instance->legacy, 1u);
    EXPECT_EQ(instance->initialised, 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    // Tear-down leaves the legacy mark.
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_EQ(instance->legacy, 1u);
}

// The hardware manager is this build's record: its size is logged and allocated as it is.
TEST_F(Wattmode, TheManagerTakesTheSizeOfThisBuildsRecord)
{
    StartDevice(kIlvarId);
    ASSERT_EQ(WM_Initialize(TakeInstance(), 0), 1u);
    const std::string size = std::to_string(sizeof(ZYM_HwMgr));
    EXPECT_THAT(LogLines("ZYM_GetExtensionSize"),
                ElementsAre("(Debug) KIVO_LOG : ZYM_GetExtensionSize = " + size));
    EXPECT_THAT(LogLines("KIVO_AllocateMemory size = " + size + ","), testing::SizeIs(1));
}

TEST_F(Wattmode, StartUpReadsTheDebugKeysAndTheInitInfoBeforeItTakesMemory)
{
    StartDevice(kHalvoId);
    WM_Instance* instance = TakeInstance();
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_THAT(LogLines("KIVO_SetupInitInfo"),
                ElementsAre("(Debug) KIVO_SetupInitInfo - Error: Unknown device type = 6"));
    EXPECT_THAT(LogLines("KIVO_AllocateMemory"), IsEmpty());
    EXPECT_THAT(LogLines("reading key = WM_"),
                ElementsAre(HasSubstr("WM_BreakOnAssert"), HasSubstr("WM_BreakOnWarn"),
                            HasSubstr("WM_LogSourceEnabled"), HasSubstr("WM_LogSeverityEnabled"),
                            HasSubstr("WM_LogDestinations")));
}

// The start-up's refusal, then the tear-down's that WM_Initialize runs after a failure.
TEST_F(Wattmode, NullInstancesAreRefusedWithTheirAssertion)
{
    StartDevice();
    EXPECT_EQ(WM_Initialize(nullptr, 0), 0u);
    const std::string refusal =
        "(Debug) KIVO_LOG : Assertion '(NULL != pInstance)' has failed: Invalid Wattmode Instance.";
    EXPECT_THAT(LogLines("Assertion"), ElementsAre(refusal, refusal));
}

// The three keys filter information lines by severity and source; errors and warnings pass
// unless "WM_LogDestinations" silences everything.
TEST_F(Wattmode, DebugPrintFiltersBySeverityAndSourceAndCutsAt255Characters)
{
    StartDevice();
    struct Case {
        std::uint32_t severities;
        std::uint32_t sources;
        std::uint32_t destinations;
        bool information;
        bool assertion;
    };
    const Case cases[] = {
        {3, 31, 1, false, true},
        {7, 4, 1, true, true},
        {7, 3, 1, false, true},
        {7, 31, 0, false, false},
    };
    for (const Case& c : cases) {
        SetKey("WM_LogSeverityEnabled", c.severities);
        SetKey("WM_LogSourceEnabled", c.sources);
        SetKey("WM_LogDestinations", c.destinations);
        WM_InitializeDebugSettings(nullptr);
        const std::size_t before = LogLines("KIVO_LOG : ").size();
        WM_DebugPrint(2, "f", 1, "m", WM_Severity_Information, "information %d\n", 2);
        const bool information = LogLines("KIVO_LOG : ").size() > before;
        WM_AssertionFailed("(x)", "y", "m", 1, "f");
        const bool assertion = LogLines("KIVO_LOG : ").size() > before + (information ? 1 : 0);
        EXPECT_EQ(information, c.information) << c.severities << "/" << c.sources;
        EXPECT_EQ(assertion, c.assertion) << c.destinations;
    }
    SetKey("WM_LogDestinations", 1);
    WM_InitializeDebugSettings(nullptr);
    WM_Warning("(cond)", std::string(300, 'w').c_str(), "m", 1, "f");
    KIVO_LOG("\n");  // the cut text lost its line end
    EXPECT_THAT(LogLines("is false"), ElementsAre("(Debug) KIVO_LOG : '(cond)' is false: " +
                                                  std::string(255 - 19, 'w') + "KIVO_LOG : "));
}

}  // namespace
