// The Farvale device's control getters through PRAVIK_DEVICE_LoadAllControls on simulated boards:
// banners, the classes each chip group gets, the current sensor by board code, built once.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/farvale/fv_smc_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/tamsel/tamsel_clock_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_efuse_control.h"
#include "pravik/families/tamsel/tamsel_hwid_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"
#include "pravik/families/tamsel/tamsel_sid_control.h"
#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The banners of the getters this device builds from the Tamsel family and the device model.
const char* const kBanners[] = {
    "== Clock Control ==",   "== Voltage Control ==",    "== Thermal Control ==",
    "== Current Control ==", "== I2C Control ==",        "== QVX PLL Control ==",
    "== Display Control ==", "== QVX Control ==",        "== VID Voltage Control ==",
    "== Efuse Control ==",   "== HWID Control ==",       "== DC Counter Control ==",
    "== SID Control ==",     "== I2C Flash Control ==",  "== SMC Control ==",
    "== BACO Control ==",    "== RO Capture Control ==",
};

// Takes the board by value, so a caller can pass a temporary or keep its own. The checks here are
// EXPECT because GoogleTest's ASSERT macros need a function that returns void.
DeviceHandle LoadAll(FarvaleBoard board)
{
    const DeviceHandle handle = board.Start();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    return handle;
}

// A second pass finds every control built: no banner comes twice, a failed build (the VID
// control of an image without VID pins, the RO capture of a Quist) stays null.
TEST(FVGetters, LoadAllControlsBuildsEachControlOnceWithItsBanner)
{
    const DeviceHandle handle = LoadAll(QuistBoard());
    // The first pass ran inside LoadAll, so this is the repeat that must build nothing.
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    for (const char* banner : kBanners) {
        // Exactly one covers both errors: a control that was not attempted and one that was built
        // twice.
        EXPECT_EQ(LogLines(banner).size(), 1u) << banner;
    }
    EXPECT_EQ(LogLines("== Preparing Clock Control ==").size(), 1u);
    // The refusal is also logged once, so a failed build is remembered and not tried again on the
    // second pass.
    EXPECT_EQ(LogLines("VID Voltage Control not supported ").size(), 1u);
    // These four controls are announced with one more line that names the class being built.
    for (const char* member :
         {"CDCCounterControl", "CSIDControl", "CEfuseControl", "CGenericI2CFlashControl"}) {
        EXPECT_EQ(
            LogLines(std::string("CFVGraphicsDevice:: instantiating ") + member + " member").size(),
            1u)
            << member;
    }

    CFVGraphicsDevice& device = FarvaleBoard::Device();
    // The cast yields null for a missing control as well as for one of another class, so each of
    // these lines checks both at once.
    EXPECT_NE(dynamic_cast<CTamselClockControl*>(device.GetClockControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselThermalControl*>(device.GetThermalControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselQVXPLLControl*>(device.GetQVXPLLControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselDisplayControl*>(device.GetDisplayControl()), nullptr);
    EXPECT_NE(dynamic_cast<CUlmarQVXControl*>(device.GetQVXControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselDCCounterControl*>(device.GetDCCounterControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselSIDControl*>(device.GetSIDControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselEfuseControl*>(device.GetEfuseControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselHWIDControl*>(device.GetHWIDControl()), nullptr);
    EXPECT_NE(dynamic_cast<CFVSMCControl*>(device.GetSMCControl()), nullptr);
    EXPECT_NE(device.GetI2CFlashControl(), nullptr);
    // Null although the getter has been asked twice before: the image has no VID pins.
    EXPECT_EQ(device.GetVIDVoltageControl(), nullptr);
    EXPECT_EQ(device.GetROCaptureControl(), nullptr);
    // Checked again after the direct getter call above, the third request for a control that could
    // not be built.
    EXPECT_EQ(LogLines("== VID Voltage Control ==").size(), 1u);
}

// Without the display driver's power states there are no driver controls, asked once.
TEST(FVGetters, WattmodeClockControlNeedsTheDriver)
{
    // No controls are loaded beforehand, so the log lines counted below come from the three getter
    // calls that follow.
    ASSERT_NE(QuistBoard().Start(), 0u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    // The same call again on purpose: the failed result must be remembered, or the lines below
    // would be counted twice.
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    // The voltage getter depends on the same driver support and must not cause a second query.
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    for (const char* line :
         {"== Wattmode Clock Control ==", "== Preparing WattmodeClock Control ==",
          "Driver support not detected, this = 0x"}) {
        // The last of these strings stops before the object's address, which differs from run to
        // run.
        EXPECT_EQ(LogLines(line).size(), 1u) << line;
    }
    // The success line must be absent, which shows that the null result comes from the missing
    // support and not from a later step.
    EXPECT_TRUE(LogLines("wattmode via DPM supported").empty());
}

// The board's image has no power-state table: the build fails once, under the family's lines.
TEST(FVGetters, WattmodeTableIsBuiltOnceUnderTheFamilysLines)
{
    ASSERT_NE(QuistBoard().Start(), 0u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    // The second request returns the remembered failure; a new attempt would log the lines again.
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    for (const char* line :
         {"== Watt Mode Table ==",
          "CFVGraphicsDevice::GetWattmodeTable() - building watt mode table",
          "CFVGraphicsDevice::GetWattmodeTable() - failure during initialization of CWattmodeTable "
          "instance"}) {
        EXPECT_EQ(LogLines(line).size(), 1u) << line;
    }
}

// What depends on the chip group: how many I2C lines are probed and whether there is an RO capture
// control.
struct GetterChipCase {
    std::uint16_t deviceId;
    std::size_t linesToProbe;
    bool roCapture;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the device ID; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const GetterChipCase& test, std::ostream* out)
{
    *out << test.deviceId;
}

// Each chip gets a fresh board, so the log holds the lines of one I2C control.
class FVChipGetters : public testing::TestWithParam<GetterChipCase> {};

// Nambre probes lines 9 and 8, the others 9, 6 and 8, all of 9, 1-6 and 8; only Morvane has the
// RO capture.
TEST_P(FVChipGetters, BuildTheChipGroupsControls)
{
    LoadAll(FarvaleChipBoard(GetParam().deviceId));
    // Both sizes come from one constructor line. The probe list varies with the chip, while the
    // list of all lines has eight entries everywhere: 9, 1 to 6 and 8.
    EXPECT_EQ(LogLines("CTamselI2CControl::CTamselI2CControl(), pI2Clines size = " +
                       std::to_string(GetParam().linesToProbe) + ", pAllI2Clines size = 8")
                  .size(),
              1u);
    // Compared as booleans, so a control on the wrong chip fails as well as a missing one.
    EXPECT_EQ(FarvaleBoard::Device().GetROCaptureControl() != nullptr, GetParam().roCapture);
}

// Two cases stand out: Nambre probes one line fewer, and Morvane is the one with the capture.
INSTANTIATE_TEST_SUITE_P(Chips, FVChipGetters,
                         testing::Values(GetterChipCase{kMorvaneId, 3, true},
                                         GetterChipCase{kQuistId, 3, false},
                                         GetterChipCase{kFelvoId, 3, false},
                                         GetterChipCase{kNambreId, 2, false},
                                         GetterChipCase{kSaquelId, 3, false}));

// A board code, the sensor chips that answer on its bus and the end of the log line that names the
// chosen class.
struct CurrentCase {
    const char* name;
    std::uint16_t deviceId;
    // The first four characters of the part number; the test appends the rest, so C315 becomes
    // C31501-000.
    const char* code;
    nlohmann::json chips;  // on line 8
    const char* line;      // none: no control
};

// Prints the case name in place of the raw bytes, which hold pointers and a JSON value.
void PrintTo(const CurrentCase& test, std::ostream* out)
{
    *out << test.name;
}

class FVCurrentSensor : public testing::TestWithParam<CurrentCase> {};

// Describes one simulated chip in the form that the board's I2C section takes.
nlohmann::json Chip(const char* chip, const char* address)
{
    return {{"chip", chip}, {"address", address}};
}

TEST_P(FVCurrentSensor, IsChosenByTheBoardCodeAndChipGroup)
{
    const CurrentCase& test = GetParam();
    FarvaleBoard board = FarvaleChipBoard(test.deviceId);
    // The image is built anew for this chip because its part number string is set next, and the
    // device reads the board code from there.
    board.image = FarvaleBoard::Image(test.deviceId);
    (*board.image)["strings"] = {{"partNumber", std::string(test.code) + "01-000"}};
    // With no chips the bus section is not set at all, so no sensor answers and the search must
    // end without a control.
    if (!test.chips.empty()) {
        // A one-chip case's braces make the chip itself with some compilers, a list with others.
        const nlohmann::json chips =
            test.chips.is_array() ? test.chips : nlohmann::json::array({test.chips});
        board.i2c = {{"8", {{"chips", chips}}}};
    }
    LoadAll(board);
    // A null line in the case means that no control may exist; the comparison checks both
    // directions.
    EXPECT_EQ(FarvaleBoard::Device().GetCurrentControl() != nullptr, test.line != nullptr);
    // The prefix fits the choice of whichever sensor class, so the count also catches a second
    // choice after the right one.
    const std::vector<std::string> chosen = LogLines("CFVGraphicsDevice:: using C");
    ASSERT_EQ(chosen.size(), test.line != nullptr ? 1u : 0u);
    if (test.line != nullptr) {
        // Matching the end pins the whole class name. It also keeps apart CHIL8228CurrentControl,
        // chosen for code C120, and CCHIL8228CurrentControl, reached with C999.
        EXPECT_TRUE(chosen[0].ends_with(test.line)) << chosen[0];
    }
}

// Cases with a listed code name their class directly. C999 is in no list, so there the chip
// group's fallback decides by the chip that answers: on a Quist the same code gives the VT1165 or
// the CHL8214 class.
INSTANTIATE_TEST_SUITE_P(Boards, FVCurrentSensor,
                         testing::Values(CurrentCase{"ListAOnAnyChip",
                                                     kNambreId,
                                                     "C315",
                                                     {Chip("vt1556m", "0xE0")},
                                                     "using CVT1556CurrentControl "},
                                         CurrentCase{"QuistCode",
                                                     kQuistId,
                                                     "C118",
                                                     {Chip("vt1165", "0xE0")},
                                                     "using CVT1165CurrentControl "},
                                         CurrentCase{"QuistOtherCodeFallsBackToTheVT1165",
                                                     kQuistId,
                                                     "C999",
                                                     {Chip("vt1165", "0xE0")},
                                                     "using CVT1165CurrentControl "},
                                         CurrentCase{"QuistOtherCodeCHL8214",
                                                     kQuistId,
                                                     "C999",
                                                     {Chip("chl8214", "0x60")},
                                                     "using CCHIL8214CurrentControl "},
                                         CurrentCase{"MorvaneCHL8228Code",
                                                     kMorvaneId,
                                                     "C120",
                                                     {Chip("chl8228", "0x60")},
                                                     "using CHIL8228CurrentControl "},
                                         CurrentCase{"MorvaneChainEndsOnTheCHL8228",
                                                     kMorvaneId,
                                                     "C999",
                                                     {Chip("chl8228", "0x60")},
                                                     "using CCHIL8228CurrentControl "},
                                         CurrentCase{"MorvaneWithoutChips", kMorvaneId, "C999",
                                                     nlohmann::json::array(), nullptr}),
                         [](const testing::TestParamInfo<CurrentCase>& param) {
                             // The name becomes part of the test name, so it has to stay unique
                             // and alphanumeric.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pravik::test
