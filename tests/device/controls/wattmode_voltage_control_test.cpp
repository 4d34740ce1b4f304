// The driver-backed voltage control over the simulated display driver: a voltage edited into
// every state of the driver's copy of the power-state table, uploaded and the driver
// restarted; the selectable voltages of the video BIOS copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "tests/device/controls/driver_controls_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The device's driver voltage control, built with its driver clock control.
CVoltageControl& Control(const sim::WattmodeTableLayout& vbiosLayout = StandardLayout(5))
{
    CRegisterTestDevice& device = StartWithDisplayDriver(
        GraphicsFamilyScript::DriverControls::Discrete, DriverLayout(), vbiosLayout);
    if (device.GetWattmodeClockControl() == nullptr ||
        device.GetWattmodeVoltageControl() == nullptr) {
        throw std::runtime_error("no driver-backed voltage control");
    }
    return *device.GetWattmodeVoltageControl();
}

CWattmodeTable& Table()
{
    return *DeviceAt().GetWattmodeTable();
}

std::vector<std::uint32_t> VDDCIs(CWattmodeTable& table)
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t mode = 0; mode < table.GetNumWMModes(); ++mode) {
        for (std::uint32_t level = 0; level < 3; ++level) {
            values.push_back(table.GetVDDCI(mode, level));
        }
    }
    return values;
}

TEST(WattmodeVoltageControl, SetVoltageThroughTheDriverMethodTruncatesUploadsAndRestarts)
{
    Control();
    std::uint32_t used = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(HandleAt(), 1.1125, 0, 3, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(used, 3u);
    EXPECT_THAT(VDDCs(Table()), Each(1112u));
    ASSERT_THAT(DriverAdapter().uploads, SizeIs(1));
    EXPECT_EQ(DriverAdapter().uploads[0], TableBytes(Table()));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
    EXPECT_THAT(LogLines("CWattmodeVoltageControl::SetWattmodeVDDC() - new VDDC = 1112"),
                SizeIs(1));
}

TEST(WattmodeVoltageControl, SetVDDCIEditsEveryStatesVDDCI)
{
    CVoltageControl& control = Control();
    ASSERT_TRUE(control.SetVDDCI(0.9));
    EXPECT_THAT(VDDCIs(Table()), Each(900u));
    EXPECT_EQ(DriverAdapter().restarts, 1u);
}

TEST(WattmodeVoltageControl, ListsAreTheVideoBiosTablesSelectableVoltages)
{
    CVoltageControl& control = Control();
    EXPECT_TRUE(control.VDDCSupported);
    EXPECT_TRUE(control.VDDCISupported);
    std::vector<std::uint32_t> list(255, 0);
    std::uint32_t count = 0;
    ASSERT_TRUE(control.GetVoltageList(list.data(), &count, 0));
    list.resize(count);
    EXPECT_THAT(list, ElementsAre(900u, 1100u)) << "the driver's copy has only 950";
    list.assign(255, 0);
    ASSERT_TRUE(control.GetVoltageList(list.data(), &count, 1));
    EXPECT_EQ(count, 6u);
    count = 77;
    EXPECT_FALSE(control.GetVoltageList(list.data(), &count, 2));
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(control.GetVDDC(), 0.0) << "no VID voltage control";
}

TEST(WattmodeVoltageControl, TableWithOnlyBootLevelsHasNoVDDCList)
{
    sim::WattmodeTableLayout bootOnly = StandardLayout(5);
    bootOnly.states = {{0, {0, 1, 2}}};
    bootOnly.nonClockInfos.resize(1);
    CVoltageControl& control = Control(bootOnly);
    EXPECT_FALSE(control.VDDCSupported);
    std::uint32_t list[4] = {};
    std::uint32_t count = 9;
    EXPECT_TRUE(control.GetVoltageList(list, &count, 0));
    EXPECT_EQ(count, 0u);
}

TEST(WattmodeVoltageControl, VoltagesTheTableCannotHoldAreRefusedBeforeAnyEdit)
{
    CVoltageControl& control = Control();
    for (const double volts : {-0.5, 70.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(control.SetVDDC(volts)) << volts;
    }
    EXPECT_THAT(VDDCs(Table()), Each(950u));
    EXPECT_THAT(DriverAdapter().uploads, IsEmpty());
    EXPECT_THAT(LogLines("(Error) CWattmodeVoltageControl::SetVDDC() - "), SizeIs(3));
}

TEST(WattmodeVoltageControl, WithoutTheDisplayDriverTheDriverMethodHasNoControl)
{
    CRegisterTestDevice& device = StartWithoutDisplayDriver();
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    std::uint32_t used = 0;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(HandleAt(), 1.1, 0, 3, &used), PRAVIK_RESULT_FAILED);
    CWattmodeVoltageControl control(&device);
    EXPECT_FALSE(control.SetVDDC(1.0)) << "no driver receives the table";
}

}  // namespace
}  // namespace pravik::test
