// The Ravo device's voltage rows on simulated boards: the voltage control of a board whose
// power states the display driver runs, the video BIOS VID voltage control where the image
// describes a VDDC on GPIO VID pins, and the power-state table that asks that control about
// leakage voltage ids.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/wattmode_clock_control.h"
#include "pravik/device/controls/wattmode_voltage_control.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kLeakageId = 0xFF01;

// The boot mode, mode 1 at 900 mV and mode 2 with a leakage voltage id.
std::vector<std::uint8_t> WattmodeTable()
{
    sim::WattmodeTableLayout layout;
    layout.formatRevision = 4;
    layout.headerSize = 40;
    layout.nonClockSize = 12;
    layout.states = {{0, {0}}, {1, {1}}, {2, {2}}};
    layout.clockInfos = {{30000, 20000, 0, 0, 0, 0},
                         {50000, 40000, 900, 0, 0, 0},
                         {60000, 40000, kLeakageId, 0, 0, 0}};
    layout.nonClockInfos = {{sim::kWattmodeBootState, 0, 0, 0, 0, 0, 0, 0},
                            {sim::kWattmodePerformanceClass, 0, 0, 0, 0, 0, 0, 0},
                            {sim::kWattmodePerformanceClass, 0, 0, 0, 0, 0, 0, 0}};
    return sim::WattmodeTableBytes(layout);
}

// A VDDC on GPIO VID pins: 1000 mV and 1050 mV.
std::vector<std::uint8_t> GpioVddcObjects()
{
    sim::VoltageObjectV1 object;
    object.control.gpioIndex = 0x1F0;
    object.control.shifts = {3, 4};
    object.baseLevel = 1000;
    object.step = 50;
    object.vids = {0, 1};
    return sim::VoltageObjectInfoTable(1, 1, {sim::VoltageObjectBytes(object)});
}

RavoBoard DulmoBoard(bool gpioVddc)
{
    RavoBoard board(kDulmoId);
    nlohmann::json image = RavoBoard::Image(kDulmoId);
    image["dataTables"] = {{"15", WattmodeTable()}};
    if (gpioVddc) {
        image["dataTables"]["32"] = GpioVddcObjects();
    }
    board.image = image;
    return board;
}

// The board with DPM on and the display driver running its power states from its own copy of
// the table.
DeviceHandle StartWithDriver()
{
    RavoBoard board = DulmoBoard(false);
    board.registers = {{"390", "1"}};
    board.machineSections["display_driver"] = {
        {"adapters",
         {{{"index", 3},
           {"bus", 1},
           {"power_states", {{"levels", 3}, {"table", HexBytes(WattmodeTable())}}}}}}};
    return board.Start();
}

TEST(RavoVoltageRows, ADriverBackedClockControlGetsTheDriverBackedVoltageControl)
{
    const DeviceHandle handle = StartWithDriver();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(
        LogLines("CRavoGraphicsDevice::CRavoGraphicsDevice - wattmode via dpm supported").size(),
        1u);
    EXPECT_NE(dynamic_cast<CWattmodeClockControl*>(RavoBoard::Device().GetClockControl()), nullptr);
    EXPECT_NE(dynamic_cast<CWattmodeVoltageControl*>(RavoBoard::Device().GetVoltageControl()),
              nullptr);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: using WattmodeVoltageControl ").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: VoltageControl Detected ").size(), 1u);
    // The selectable voltages are the table's, through the device's voltage control.
    std::array<std::uint32_t, PRAVIK_VOLTAGE_LIST_ENTRIES> list{};
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.begin() + count),
              (std::vector<std::uint32_t>{900, kLeakageId}));
}

TEST(RavoVoltageRows, WithoutTheDriverADulmoBoardHasNoVoltageControl)
{
    ASSERT_NE(DulmoBoard(false).Start(), 0u);
    EXPECT_TRUE(LogLines("using WattmodeVoltageControl").empty());
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: VoltageControl not available ").size(), 1u);
}

struct VidCase {
    const char* name;
    bool gpioVddc;
    const char* line;
    // The power-state table's highest VDDC outside the boot mode: without a control to ask,
    // the leakage id stands for itself.
    std::uint32_t maxVddc;
};

const VidCase kVidCases[] = {
    {"GpioVddcInTheImage", true, "CRavoGraphicsDevice:: using VANTABIOSVIDVoltageControl ", 900},
    {"NoGpioVddc", false, "CRavoGraphicsDevice:: VID Voltage Control not supported ", kLeakageId},
};

class RavoVidVoltage : public ::testing::TestWithParam<VidCase> {};

TEST_P(RavoVidVoltage, IsBuiltWhereUsableAndHandedToThePowerStateTable)
{
    const VidCase& each = GetParam();
    const DeviceHandle handle = DulmoBoard(each.gpioVddc).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LogLines(each.line).size(), 1u);
    EXPECT_EQ(RavoBoard::Device().GetVIDVoltageControl() != nullptr, each.gpioVddc);
    std::array<std::uint32_t, PRAVIK_VOLTAGE_LIST_ENTRIES> list{};
    std::uint32_t count = 0;
    const ExportResult listed = PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, 2);
    if (each.gpioVddc) {
        ASSERT_EQ(listed, PRAVIK_RESULT_OK);
        EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.begin() + count),
                  (std::vector<std::uint32_t>{1000, 1050}));
    } else {
        EXPECT_NE(listed, PRAVIK_RESULT_OK);
    }
    CWattmodeTable* table = RavoBoard::Device().GetWattmodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetMaxVDDC(false), each.maxVddc);
}

INSTANTIATE_TEST_SUITE_P(Images, RavoVidVoltage, ::testing::ValuesIn(kVidCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
