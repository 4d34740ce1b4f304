// The display library wrapper over the simulated display driver: loading and binding, the
// escape records it sends and the replies it reads, and what it answers without a library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_root.h"
#include "pravik/hwaccess/environment/yadx_wrapper.h"
#include "pravik/platform/display_protocol.h"
#include "pravik/platform/modules.h"
#include "pravik/platform/sim/machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

nlohmann::json Driver(nlohmann::json extra = nlohmann::json::object())
{
    nlohmann::json driver = {
        {"adapters",
         {{{"index", 3}, {"bus", 1}, {"name", "\\\\.\\DISPLAY1"},
           {"power_states", {{"levels", 3}, {"table", "0A 00 05 01 11 22 33 44 55 66"}, {"current", 2}}}}}}};
    driver.update(extra);
    return driver;
}

sim::Machine& Install(const nlohmann::json& driver)
{
    return InstallTestMachine({{"display_driver", driver}});
}

TEST(YadxWrapper, WithoutTheLibraryAnswersNotReadyAndSendsNothing)
{
    InstallTestMachine(nlohmann::json::object());
    CYadxWrapper wrapper;
    int count = 7;
    std::uint32_t value = 9;
    const std::uint8_t table[4] = {1, 2, 3, 4};
    EXPECT_EQ(wrapper.GetNumberOfAdapters(&count), -2);
    EXPECT_EQ(wrapper.GetWMTableSize(0, &value), -2);
    EXPECT_EQ(wrapper.SetWMMode(0, 1), -2);
    EXPECT_FALSE(wrapper.WriteWattmodeTable(0, table, 4, 1));
    EXPECT_FALSE(wrapper.RestartWattmode(0));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(value, 9u);
    EXPECT_THAT(LogLines("(Warning) CYadxWrapper::CYadxWrapper() - LoadLibrary() failed"), testing::SizeIs(1));
    EXPECT_THAT(LogLines("CYadxWrapper::WriteWattmodeTable() -  returned: 0"), testing::SizeIs(1));
    EXPECT_THAT(TraceLines("yadx SEND"), IsEmpty());
}

TEST(YadxWrapper, ModulesAreLoadedByAbsoluteNameOnly)
{
    Install(Driver());
    EXPECT_EQ(platform::LoadModule("yadxmain64.dll"), platform::kNoModule);
    EXPECT_EQ(platform::LoadModule(".\\yadxmain64.dll"), platform::kNoModule);
    const platform::ModuleHandle module = platform::LoadModule(platform::display::kLibraryPrimary);
    ASSERT_NE(module, platform::kNoModule);
    EXPECT_NE(platform::FindModuleEntry(module, "Send"), nullptr);
    EXPECT_EQ(platform::FindModuleEntry(module, "Unknown"), nullptr);
    EXPECT_TRUE(platform::FreeModule(module));
    EXPECT_FALSE(platform::FreeModule(module));
}

// Each way the start can fail leaves one Warning line and a wrapper that sends nothing; the
// cases change the installed driver's knobs, which the wrapper reads when it is built.
TEST(YadxWrapper, StartFailuresLeaveOneWarning)
{
    struct Case {
        const char* library;
        const char* missingEntry;
        int createResult;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"", "", 0, "LoadLibrary() failed"},
        {platform::display::kLibraryPrimary, "Yadx_Flexrail_AncillaryDevices_Get", 0,
         "GetProcAddress() returned NULL"},
        {platform::display::kLibraryPrimary, "", 5, "Yadx_Main_Control_Create() failed!"},
    };
    sim::SimDisplayDriver& driver = Install(Driver()).DisplayDriver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        driver.libraryFile = c.library;
        driver.missingEntry = c.missingEntry;
        driver.createResult = c.createResult;
        CYadxWrapper wrapper;
        int count = 0;
        EXPECT_EQ(wrapper.GetNumberOfAdapters(&count), -2);
        EXPECT_THAT(LogLines(std::string("(Warning) CYadxWrapper::CYadxWrapper() - ") + c.warning),
                    testing::SizeIs(1));
    }
    EXPECT_EQ(driver.DestroyCount(), 0u);
}

TEST(YadxWrapper, AsksTheDriverForItsTableAndState)
{
    sim::Machine& machine = Install(Driver({{"library", "secondary"}}));
    {
        CYadxWrapper wrapper;
        int count = 0;
        ASSERT_EQ(wrapper.GetNumberOfAdapters(&count), 0);
        EXPECT_EQ(count, 1);
        std::vector<std::uint8_t> records(platform::display::kAdapterRecordSize);
        ASSERT_EQ(wrapper.AdapterInfoGet(records.data(), static_cast<int>(records.size())), 0);
        EXPECT_EQ(records[4], 3);
        EXPECT_EQ(records[264], 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(records.data() + 536), "\\\\.\\DISPLAY1");
        std::uint32_t levels = 0;
        std::uint32_t size = 0;
        std::uint32_t state = 0;
        EXPECT_EQ(wrapper.GetNumWMStates(3, &levels), 0);
        EXPECT_EQ(wrapper.GetWMTableSize(3, &size), 0);
        EXPECT_EQ(wrapper.GetCurrentWMState(3, &state), 0);
        EXPECT_EQ(levels, 3u);
        EXPECT_EQ(size, 10u);
        EXPECT_EQ(state, 2u);
        std::vector<std::uint8_t> table(size);
        ASSERT_EQ(wrapper.GetWMTable(3, table.data(), size), 0);
        EXPECT_THAT(table, ElementsAre(0x0A, 0, 5, 1, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66));
        EXPECT_EQ(machine.DisplayDriver().CreateCount(), 1u);
    }
    EXPECT_EQ(machine.DisplayDriver().DestroyCount(), 1u);
    EXPECT_THAT(TraceLines("yadx SEND"),
                ElementsAre(testing::HasSubstr("code=0xC08001 in=24 out=8"),
                            testing::HasSubstr("code=0xC08001 in=24 out=8"),
                            testing::HasSubstr("code=0xC08002 in=16 out=12"),
                            testing::HasSubstr("code=0xC08003 in=16 out=26")));
    EXPECT_THAT(TraceLines("display LOAD"),
                ElementsAre(testing::HasSubstr("yadxmain64.dll -> failed"), testing::HasSubstr("yadxmain.dll -> ok")));
}

TEST(YadxWrapper, RefusedRequestsStoreZeroAndZeroFillTheTable)
{
    Install(Driver({{"adapters", {{{"index", 0}, {"power_states", {{"table", "01 02 03 04"}}},
                                    {"results", {{"0xC08001", 4}, {"0xC08003", 9}, {"0xC08002", 6}}}}}}}));
    CYadxWrapper wrapper;
    std::uint32_t size = 77;
    std::uint32_t state = 55;
    std::vector<std::uint8_t> table(4, 0xEE);
    EXPECT_EQ(wrapper.GetWMTableSize(0, &size), 4);
    EXPECT_EQ(wrapper.GetWMTable(0, table.data(), 4), 9);
    EXPECT_EQ(wrapper.GetCurrentWMState(0, &state), 6);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(state, 55u);
    EXPECT_THAT(table, ElementsAre(0, 0, 0, 0));
}

// A 100-byte table goes as a 132-byte record declaring 132 and 115, then the driver switches.
TEST(YadxWrapper, TableUploadIsFollowedByTheModeSwitchOnlyWhenTaken)
{
    sim::Machine& machine = Install(Driver());
    CYadxWrapper wrapper;
    std::vector<std::uint8_t> table(100);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_TRUE(wrapper.WriteWattmodeTable(3, table.data(), 100, 1));
    sim::DisplayAdapter& adapter = *machine.DisplayDriver().Adapter(3);
    ASSERT_EQ(adapter.uploads.size(), 1u);
    EXPECT_EQ(adapter.uploads[0], table);
    EXPECT_EQ(adapter.modeSwitches, 1u);
    EXPECT_THAT(TraceLines("yadx"), testing::Contains(testing::HasSubstr("code=0xC08004 in=132 out=0")));
    EXPECT_THAT(TraceLines("yadx MODE_SWITCH adapter=3"), testing::SizeIs(1));
    adapter.results[platform::display::kWritePowerStateTable] = 1;
    EXPECT_FALSE(wrapper.WriteWattmodeTable(3, table.data(), 100, 1));
    EXPECT_EQ(adapter.modeSwitches, 1u);
    EXPECT_THAT(LogLines("CYadxWrapper::WriteWattmodeTable() -  returned: "), ElementsAre(
        testing::EndsWith("returned: 1"), testing::EndsWith("returned: 0")));
}

TEST(YadxWrapper, ModeIsSentOneBasedAndRestartSleepsTwiceEvenWhenRefused)
{
    sim::Machine& machine = Install(Driver());
    CYadxWrapper wrapper;
    EXPECT_EQ(wrapper.SetWMMode(3, 0), 0);
    EXPECT_EQ(wrapper.SetWMMode(3, 2), 0);
    EXPECT_THAT(machine.DisplayDriver().Adapter(3)->modes, ElementsAre(1u, 3u));
    pravik::toolroot::Environment();
    const std::uint32_t before = machine.Clock().TickCount();
    EXPECT_TRUE(wrapper.RestartWattmode(3));
    EXPECT_GE(machine.Clock().TickCount() - before, 200u);
    machine.DisplayDriver().Adapter(3)->results[platform::display::kRestartPowerStates] = 2;
    const std::uint32_t again = machine.Clock().TickCount();
    EXPECT_FALSE(wrapper.RestartWattmode(3));
    EXPECT_GE(machine.Clock().TickCount() - again, 200u);
    EXPECT_EQ(machine.DisplayDriver().Adapter(3)->restarts, 1u);
    EXPECT_THAT(TraceLines("code=0xC0000E in=28 out=0"), testing::SizeIs(2));
}

}  // namespace
}  // namespace pravik::test
