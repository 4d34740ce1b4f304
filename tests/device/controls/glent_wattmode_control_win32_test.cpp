// The APU power-state control through the simulated display driver: the driver's table brought
// in when the control is built, modes read and changed through the driver, DPM operations
// forwarded to the family's in-library control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/base/tool_root.h"
#include "pravik/device/controls/glent_wattmode_control_win32.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/display_protocol.h"
#include "tests/device/controls/driver_controls_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace display = platform::display;

CRegisterTestDevice& Start(bool withInner = true)
{
    if (withInner) {
        FamilyScript().dpmEnabled = true;
    }
    return StartWithDisplayDriver(GraphicsFamilyScript::DriverControls::Apu);
}

TEST(GlentWattmodeControlWin32, BuiltWithTheDriverItBringsInTheDriversTable)
{
    CRegisterTestDevice& device = Start();
    CWattmodeControl* control = device.GetWattmodeControl();
    ASSERT_NE(dynamic_cast<CGlentWattmodeControlWin32*>(control), nullptr);
    EXPECT_THAT(LogLines("Using CGlentWattmodeControlWin32."), SizeIs(1));
    EXPECT_EQ(device.GetWattmodeTable()->GetEngineClock(1, 1), 50000u);
    EXPECT_EQ(control->GetWattmodeModeFlags(), 1u);
    std::uint32_t mode = 0;
    ASSERT_TRUE(control->GetWMMode(&mode));
    EXPECT_EQ(mode, 1u);
    DriverAdapter().currentState = 2;
    ASSERT_TRUE(control->GetWMMode(&mode));
    EXPECT_EQ(mode, 2u) << "the mode is asked of the driver each time";
    char text[256] = {};
    EXPECT_TRUE(control->QueryWattmodeMode(text, sizeof text, 1, 0));
    EXPECT_NE(std::string(text), "");
}

TEST(GlentWattmodeControlWin32, SetModeSendsTheDriversModeNumberAndRestarts)
{
    CWattmodeControl* control = Start().GetWattmodeControl();
    ASSERT_TRUE(control->SetWMMode(2));
    EXPECT_THAT(DriverAdapter().modes, ElementsAre(3u));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    DriverAdapter().results[display::kSetPowerStateMode] = 5;
    EXPECT_FALSE(control->SetWMMode(1));
    EXPECT_EQ(DriverAdapter().restarts, 1u) << "a refused mode change is not followed by a restart";
}

TEST(GlentWattmodeControlWin32, DpmOperationsReachTheInnerControl)
{
    CWattmodeControl* control = Start().GetWattmodeControl();
    EXPECT_EQ(control->ForceDPMState(0, 3), 0u);
    EXPECT_EQ(control->GetCurrentDPMState(0), 2u);
    EXPECT_TRUE(control->IsDPMEnabled(0));
    EXPECT_THAT(FamilyScript().controlCalls,
                ElementsAre("ForceDPMState(0, 3)", "GetCurrentDPMState(0)", "IsDPMEnabled(0)"));
}

TEST(GlentWattmodeControlWin32, WithoutAnInnerControlTheDpmOperationsAnswerTheirDefaults)
{
    CWattmodeControl* control = Start(false).GetWattmodeControl();
    ASSERT_NE(control, nullptr);
    char text[16] = {};
    EXPECT_FALSE(control->QueryDPMStatusReport(text, sizeof text, 0));
    EXPECT_EQ(control->ForceDPMState(0, 1), 1u);
    EXPECT_EQ(control->UnForceDPMState(0), 1u);
    EXPECT_EQ(control->IsForcedDPMState(0), 1u);
    EXPECT_EQ(control->GetDPMStatus(0), 1u);
    EXPECT_FALSE(control->IsDPMEnabled(0));
    EXPECT_FALSE(control->EnableDPM(0, true));
    EXPECT_EQ(control->GetCurrentDPMState(0), 0u);
    EXPECT_EQ(control->GetMaxNumDPMStates(0), 0u);
    EXPECT_FALSE(control->IsDPMDomainSupported(0));
    EXPECT_FALSE(control->SetDpmStateActive(0, 0, true));
    EXPECT_FALSE(control->GetDPMStateDescription(0, 0, text, sizeof text));
    EXPECT_FALSE(control->IsDpmStateActive(0, 0));
}

// The environment imported the driver's table; the control's own read then fails, or the
// driver reports a size no table has: the device keeps its table and the DPM operations work.
class UnreadableDriverTable : public testing::TestWithParam<bool> {};

TEST_P(UnreadableDriverTable, LeavesTheDevicesTableAndTheControlWorks)
{
    const bool implausibleSize = GetParam();
    CRegisterTestDevice& device = Start();
    ASSERT_TRUE(toolroot::Environment()->isDriverWattmodeControlSupported(&device));
    CWattmodeTable* table = device.GetWattmodeTable();
    table->SetEngineClock(1, 1, 65000);
    if (implausibleSize) {
        DriverAdapter().reportedSize = 0x7FFFFFFF;
    } else {
        DriverAdapter().results[display::kPowerStateTable] = 5;
    }
    CWattmodeControl* control = device.GetWattmodeControl();
    ASSERT_NE(dynamic_cast<CGlentWattmodeControlWin32*>(control), nullptr);
    EXPECT_EQ(table->GetEngineClock(1, 1), 65000u);
    EXPECT_EQ(control->GetCurrentDPMState(0), 2u);
    EXPECT_THAT(LogLines("(Error) CGlentWattmodeControlWin32::CGlentWattmodeControlWin32(), driver "
                         "table of 2147483647 bytes refused"),
                SizeIs(implausibleSize ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(GlentWattmodeControlWin32, UnreadableDriverTable, testing::Bool());

TEST(GlentWattmodeControlWin32, WithoutTheDisplayDriverTheInnerControlAnswersAlone)
{
    FamilyScript().dpmEnabled = true;
    CRegisterTestDevice& device =
        StartWithoutDisplayDriver(GraphicsFamilyScript::DriverControls::Apu);
    CWattmodeControl* control = device.GetWattmodeControl();
    EXPECT_EQ(dynamic_cast<CGlentWattmodeControlWin32*>(control), nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_THAT(LogLines("Using CGlentWattmodeControl."), SizeIs(1));
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    CGlentWattmodeControlWin32 driverless(&device, nullptr);
    std::uint32_t mode = 0;
    EXPECT_FALSE(driverless.GetWMMode(&mode));
    EXPECT_FALSE(driverless.SetWMMode(1));
}

}  // namespace
}  // namespace pravik::test
