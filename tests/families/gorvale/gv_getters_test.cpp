// The Gorvale device's getters of the controls it takes from other families: built once, the
// chips without them given none.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_i2c.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Ziben has no QVX or DC counter block: each getter logs its banner once and gives none.
TEST(GVGetters, ZibenGetsNoQvxOrDcCounterControl)
{
    ASSERT_NE(ZibenBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetQVXControl(), nullptr);
    EXPECT_EQ(device.GetDCCounterControl(), nullptr);
    EXPECT_EQ(device.GetQVXControl(), nullptr);
    EXPECT_EQ(device.GetDCCounterControl(), nullptr);
    EXPECT_EQ(LogLines("== QVX Control ==").size(), 1u);
    EXPECT_EQ(LogLines("== DC Counter Control ==").size(), 1u);
    EXPECT_EQ(LogLines("CGVGraphicsDevice:: instantiating CDCCounterControl member").size(), 1u);
}

TEST(GVGetters, BorrakBuildsEachControlOnce)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    CQVXControl* qvx = device.GetQVXControl();
    ASSERT_NE(qvx, nullptr);
    EXPECT_EQ(device.GetQVXControl(), qvx);
    EXPECT_NE(device.GetDCCounterControl(), nullptr);
    EXPECT_NE(device.GetDisplayControl(), nullptr);
    CGenericI2CFlashControl* flash = device.GetI2CFlashControl();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(device.GetI2CFlashControl(), flash);
    EXPECT_EQ(LogLines("== I2C Control ==").size(), 1u);
    EXPECT_EQ(LogLines("== I2C Flash Control ==").size(), 1u);
}

// Without driver support neither driver control exists.
TEST(GVGetters, WattmodeVoltageControlWaitsForTheDriversClockControl)
{
    ASSERT_NE(LumetBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(device.GetWattmodeVoltageControl(), nullptr);
    EXPECT_EQ(LogLines("Driver support not detected, this = ").size(), 1u);
}

// The banners of the getters the whole-device load calls, of other families' controls and the
// family's own.
const char* const kBanners[] = {
    "== Voltage Control ==",
    "== Current Control ==",
    "== I2C Control ==",
    "== QVX PLL Control ==",
    "== PCIE Control ==",
    "== Display Control ==",
    "== QVX Control ==",
    "== VID Voltage Control ==",
    "== Clock Observation Control ==",
    "== Efuse Control ==",
    "== HWID Control ==",
    "== Reset Control ==",
    "== DC Counter Control ==",
    "== SID Control ==",
    "== EDC Control ==",
    "== I2C Flash Control ==",
    "== SMC Control ==",
    "== Baco Control ==",
    "== Wattmode Table ==",
    "== Power Management Control ==",
    "== Thermal Control ==",
};

// A second pass finds every control tried: no banner comes twice.
TEST(GVGetters, LoadAllControlsLogsEveryBannerOnce)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DEVICE_LoadAllControls(handle), PRAVIK_RESULT_OK);
    for (const char* banner : kBanners) {
        EXPECT_EQ(LogLines(banner).size(), 1u) << banner;
    }
}

// The I2C control selects lines 9, 6 and 8 (export numbers 8, 6 and 4), and for debugging every
// line but 7 (export number 7).
TEST(GVGetters, TheI2CControlsLinesAndItsDebugLines)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    for (std::uint32_t number = 0; number <= 8; ++number) {
        const bool line = number == 4 || number == 6 || number == 8;
        EXPECT_EQ(PRAVIK_I2C_SetLine(handle, number) == PRAVIK_RESULT_OK, line) << number;
        EXPECT_EQ(PRAVIK_I2C_SetLine_Debug(handle, number) == PRAVIK_RESULT_OK, number != 7)
            << number;
    }
}

// An I2C regulator object of the voltage object table on line 8: VDDC, mode 3, size 7.
std::vector<std::uint8_t> VddcRegulator(std::uint8_t regulatorId, std::uint8_t address)
{
    return {sim::kVbiosVDDC, 3, 7, 0, regulatorId, 0x96, address};
}

struct CurrentCase {
    const char* name;
    std::uint8_t regulatorId;  // 0: no voltage object table
    const char* chip;          // on line 8, none: an empty line
    std::uint8_t address;
    const char* line;  // the class chosen, none: no control
};

void PrintTo(const CurrentCase& test, std::ostream* out)
{
    *out << test.name;
}

class GVCurrentSensor : public testing::TestWithParam<CurrentCase> {};

TEST_P(GVCurrentSensor, FollowsTheVddcRegulatorOrElseIsTheVT1556)
{
    const CurrentCase& test = GetParam();
    GorvaleBoard board = BorrakBoard();
    board.image = GorvaleBoard::Image(kBorrakId);
    if (test.regulatorId != 0) {
        (*board.image)["dataTables"] = {
            {std::to_string(sim::VbiosImageBuilder::kVoltageObjectInfoTable),
             sim::VoltageObjectInfoTable(3, 1, {VddcRegulator(test.regulatorId, test.address)})}};
    }
    if (test.chip != nullptr) {
        const nlohmann::json chip = {{"chip", test.chip}, {"address", test.address}};
        board.i2c = {{"8", {{"chips", nlohmann::json::array({chip})}}}};
    }
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(GorvaleBoard::Device().GetCurrentControl() != nullptr, test.line != nullptr);
    const std::vector<std::string> chosen = LogLines("CGVGraphicsDevice:: using C");
    ASSERT_EQ(chosen.size(), test.line != nullptr ? 1u : 0u);
    if (test.line != nullptr) {
        EXPECT_TRUE(chosen[0].ends_with(test.line)) << chosen[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GVCurrentSensor,
    testing::Values(CurrentCase{"VT1165", 3, "vt1165", 0xE0, "using CVT1165CurrentControl"},
                    CurrentCase{"CHL8214", 11, "chl8214", 0x60, "using CCHIL8214CurrentControl"},
                    CurrentCase{"CHL8228", 8, "chl8228", 0x60, "using CCHIL8228CurrentControl"},
                    CurrentCase{"UP6266HasNone", 5, "up6266", 0xE0, nullptr},
                    CurrentCase{"NoRegulatorObjectTakesTheVT1556", 0, "vt1556m", 0xE0,
                                "using CVT1556CurrentControl"},
                    CurrentCase{"AVT1556ThatDoesNotAnswerIsNone", 0, nullptr, 0xE0, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

struct SenseCase {
    const char* code;
    double senseDivisor;
};

class GVCurrentSense : public testing::TestWithParam<SenseCase> {};

// Without a regulator type the board code gives the VT1556's sense divisor, the current the
// reading over it.
TEST_P(GVCurrentSense, TheBoardCodeGivesTheVT1556SenseDivisor)
{
    GorvaleBoard board = BorrakBoard();
    board.image = GorvaleBoard::Image(kBorrakId);
    (*board.image)["strings"] = {{"partNumber", std::string(GetParam().code) + "01-000"}};
    // An output current reading of 100 (register 0x34) at gain 1.
    const nlohmann::json chip = {
        {"chip", "vt1556m"}, {"address", 0xE0}, {"registers", {{"52", "0x64"}}}};
    board.i2c = {{"8", {{"chips", nlohmann::json::array({chip})}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    double amperes = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetCurrent(handle, &amperes, 0), PRAVIK_RESULT_OK);
    EXPECT_NEAR(amperes * GetParam().senseDivisor, 100 * 100000.0 / 256, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Codes, GVCurrentSense,
                         testing::Values(SenseCase{"C131", 0x144}, SenseCase{"C132", 0x377},
                                         SenseCase{"C232", 0x377}, SenseCase{"C133", 0x1DB},
                                         SenseCase{"C999", 0x225}),
                         [](const auto& test) { return std::string(test.param.code); });

}  // namespace
}  // namespace pravik::test
