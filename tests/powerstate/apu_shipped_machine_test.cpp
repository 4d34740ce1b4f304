// The power-state manager started on the APU of each shipped APU machine, from the tables of the
// image in the C000 shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/device/graphics_device.h"
#include "pravik/families/calvik/calvik_voltage_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/family_board.h"
#include "tests/support/power_state_board.h"
#include "tests/support/shipped_machine.h"

namespace pravik::test {
namespace {

struct ApuMachine {
    const char* name;
    std::uint32_t family;
};

class ApuShippedMachine : public ::testing::TestWithParam<ApuMachine> {};

TEST_P(ApuShippedMachine, TheManagerStartsOnTheApu)
{
    InstallShippedMachine(GetParam().name);
    ASSERT_NE(InitializeToFirstDevice(), 0u);
    CGraphicsDevice* apu = CTool::Instance().GetDevice(0);
    ASSERT_NE(apu, nullptr);
    ASSERT_TRUE(apu->IsROMImageAvailable());
    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
    EXPECT_EQ(InitialiseOnDevice(*apu, {}, instance, hwMgr), 1u);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(hwMgr, nullptr);
    EXPECT_EQ(hwMgr->chipFamily, GetParam().family);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(Machines, ApuShippedMachine,
                         ::testing::Values(ApuMachine{"calvik", 105}, ApuMachine{"glent", 95}),
                         [](const auto& machine) { return std::string(machine.param.name); });

// The power-state layout of the Calvik's system info keeps the GNB voltage table at 0xD4 that
// the device reads: level 1 is VID 96.
TEST(ApuShippedMachines, TheCalvikReadsTheGnbVoltageOfItsImage)
{
    InstallShippedMachine("calvik");
    ASSERT_NE(InitializeToFirstDevice(), 0u);
    auto* control = dynamic_cast<CCalvikVoltageControl*>(CalvikBoard::Device().GetVoltageControl());
    ASSERT_NE(control, nullptr);
    double volts = 0.0;
    ASSERT_TRUE(control->GetGNBVoltageLevel(1, &volts));
    EXPECT_NEAR(volts, 0.95, 1e-9);
}

// The Hobrin behind the Glent's bridge takes its own image from the ACPI VFCT table, the C000
// shadow holding the Glent's.
TEST(ApuShippedMachines, TheHobrinOfTheGlentMachineHasItsOwnImage)
{
    InstallShippedMachine("glent");
    ASSERT_NE(InitializeToFirstDevice(), 0u);
    CGraphicsDevice* hobrin = CTool::Instance().GetDevice(1);
    ASSERT_NE(hobrin, nullptr);
    EXPECT_EQ(hobrin->GetBusNumber(), 1u);
    EXPECT_TRUE(hobrin->IsROMImageAvailable());
}

}  // namespace
}  // namespace pravik::test
