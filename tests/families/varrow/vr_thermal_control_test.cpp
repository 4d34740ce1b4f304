// The Varrow thermal and fan control on a simulated Varrow board: the GPU's own fan controller
// in the SMC's space (duty, floor, manual mode with the firmware's fan control, tachometer and
// edges), the die and array sensors and their validity, the BAPM parameters, the die's
// dimension, and the fan of an LM63 on the board's I2C line.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/families/varrow/varrow_thermal_control.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/varrow/varrow_thermal_blocks.h"
#include "tests/families/varrow/vr_smc_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The duty is the low byte; the bits above it belong to other settings and must survive a write.
constexpr std::uint32_t kDuty = 0xC0300064;
// The mode starts at bit 11, so mode 1 reads as 0x0800; the other bits are kept when it changes.
constexpr std::uint32_t kFanMode = 0xC030006C;
// The low three bits hold the edges per revolution less one, which limits the count to 1 to 8.
constexpr std::uint32_t kEdges = 0xC0300070;
// Bit 17 set marks a fused part; bit 26 set marks the array readings as invalid on such a part.
constexpr std::uint32_t kThermalStatus = 0xC0300080;

// The fan table's address goes into the firmware header whatever the caller passes. A caller's
// block takes the place of the default one and is not merged with it, so a test that gives its own
// parameters must name fan_rpm again if it needs a turning fan.
DeviceHandle StartWithFanTable(nlohmann::json smc = nlohmann::json::object(),
                               const nlohmann::json& block = {{"fan_rpm", 1800}})
{
    smc["0x20038"] = kVrFanTable;
    return StartRunningVarrow(smc, block);
}

// Throws std::bad_cast if the device built another thermal control. The board must have been
// started.
CVarrowThermalControl& Thermal()
{
    return dynamic_cast<CVarrowThermalControl&>(*VarrowBoard::Device().GetThermalControl());
}

sim::VarrowThermalBlocks& ThermalSim()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowThermalBlocks>();
}

// Changes a word behind the driver's back after start-up, which lets a test tell a value read anew
// from one the control has kept.
void PokeSmc(std::uint32_t address, std::uint32_t value)
{
    VarrowSmc().Space().Plain().Write(address, value);
}

TEST(VRThermal, WithoutABoardChipTheGpusControllerRunsTheFan)
{
    const DeviceHandle handle = StartWithFanTable({{"0xC0300070", "0xF2"}});
    ASSERT_NE(handle, 0u);
    CVarrowThermalControl& thermal = Thermal();
    EXPECT_TRUE(thermal.IsFanControlSupported());
    EXPECT_TRUE(thermal.HasThermalDeviceType2()) << "the TSS fan";
    EXPECT_TRUE(thermal.IsThermalControlSupported());
    EXPECT_TRUE(thermal.IsTempMinMaxSupported());
    EXPECT_EQ(thermal.GetXCLK(), 2700u);
    EXPECT_EQ(LogLines("(Debug) CVarrowThermalControl() - CG core clock (XCLK) = 2700").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) CVarrowThermalControl() - TSSFanControlSupported = 1").size(), 1u);

    // 0xF2 holds 2 in its low three bits, so 3 edges. Setting 8 stores 7 and keeps the rest,
    // giving 0xF7. 0 and 9 do not fit the field and are refused before the register is touched.
    std::uint32_t edges = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanEdgePerRevolution(handle, &edges), PRAVIK_RESULT_OK);
    EXPECT_EQ(edges, 3u);
    for (const std::uint32_t refused : {0u, 9u}) {
        EXPECT_NE(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, refused), PRAVIK_RESULT_OK)
            << refused;
    }
    EXPECT_EQ(PeekSmc(kEdges), 0xF2u);
    ASSERT_EQ(PRAVIK_VCTF_SetFanEdgePerRevolution(handle, 8), PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kEdges), 0xF7u);

    std::uint32_t rpm = 0;
    // The edge count has just gone from 3 to 8, so the speed comes out at 1800 only if the
    // conversion uses the count now in the register.
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_NEAR(rpm, 1800, 5);
}

// The tachometer counts XCLK, a quarter of the reference clock while 0xC05001A0 bit 1 is set;
// a stopped fan or one above 100000 RPM reads 0.
TEST(VRThermal, RpmsComeFromTheTachometerAndImpossibleOnesReadZero)
{
    ASSERT_NE(StartWithFanTable({{"0xC05001A0", "0x2"}}, {{"fan_rpm", 3000}}), 0u);
    CVarrowThermalControl& thermal = Thermal();
    // 2700 / 4 = 675. The speed must be worked out with this divided clock: a control that still
    // assumed 2700 would be wrong by a factor of four.
    EXPECT_EQ(thermal.GetXCLK(), 675u);
    EXPECT_NEAR(thermal.GetRPMs(), 3000, 30);
    ThermalSim().Tachometer().SetRpm(150000);
    EXPECT_EQ(thermal.GetRPMs(), 0u);
    ThermalSim().Tachometer().SetRpm(0);
    EXPECT_EQ(thermal.GetRPMs(), 0u);
}

// A fan scale and a requested percentage with the duty they must lead to. In 0x1EC8 the minimum is
// 0x1E = 30 and the full duty 0xC8 = 200.
struct DutyCase {
    const char* name;
    std::uint32_t scale;  // minimum duty in bits 15:8, full duty in 7:0
    std::uint32_t percent;
    std::uint32_t duty;
};

class VRFanDuty : public testing::TestWithParam<DutyCase> {};

TEST_P(VRFanDuty, TheDutyIsAShareOfTheFullDutyAboveTheFloor)
{
    const DutyCase& test = GetParam();
    // The 0xAB00 already in the duty register is there to show that a new duty replaces the low
    // byte and nothing else.
    const DeviceHandle handle =
        StartWithFanTable({{"0xC0300064", "0xAB00"}, {"0xC0300068", test.scale}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, test.percent), PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kDuty), 0xAB00u | test.duty);
}

// The floor is the larger of the minimum duty and a fifth of the full duty. With 0x1EC8, 10
// percent would be 20, but 200 / 5 = 40 is above both that and the minimum of 30. With 0x32C8 the
// minimum of 50 wins. Above the floor the share counts: 60 percent of 200 is 120. 101 percent is
// capped at the full 255.
INSTANTIATE_TEST_SUITE_P(Cases, VRFanDuty,
                         testing::Values(DutyCase{"FifthOfTheScale", 0x1EC8, 10, 40},
                                         DutyCase{"MinimumDuty", 0x32C8, 10, 50},
                                         DutyCase{"Share", 0x1EC8, 60, 120},
                                         DutyCase{"Full", 0x1EC8, 100, 200},
                                         DutyCase{"AboveFullIsFull", 0x00FF, 101, 255}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VRThermal, TheSettingIsTheDutysShareRoundedUp)
{
    const DeviceHandle handle = StartWithFanTable({{"0xC0300064", "0x80"}, {"0xC0300068", "0xFF"}});
    ASSERT_NE(handle, 0u);
    std::uint8_t speed = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    // 128 of 255 is 50.2 percent, which rounds up to 51. A duty equal to the scale is exactly 100,
    // so rounding up does not pass it.
    EXPECT_EQ(speed, 51u);
    PokeSmc(kDuty, 0xFF);
    EXPECT_EQ(Thermal().GetFanSpeedSetting(), 100u);
}

// Manual control saves the controller's mode and sets mode 1, stopping the firmware's fan
// control when its fan table says it runs the fan; leaving it restores both.
TEST(VRThermal, ManualControlSwitchesTheFirmwaresFanControl)
{
    ASSERT_NE(StartWithFanTable({{"0x3FD04", "0x00020001"}, {"0xC030006C", "0x3A05"}}), 0u);
    CVarrowThermalControl& thermal = Thermal();
    EXPECT_TRUE(thermal.IsFirmwareFanControlSupported());
    ASSERT_TRUE(thermal.SetManualRPMControl(true));
    // 0x3A05 has 7 in the mode field at bit 11. Mode 1 makes it 0x0A05, with the remaining 0x0205
    // unchanged.
    EXPECT_EQ(PeekSmc(kFanMode), 0x0A05u);
    EXPECT_TRUE(thermal.GetManualRPMControl());
    // A repeated request must not save the mode again: it would save the manual mode 1 over the
    // original 7, and leaving manual control would then restore 0x0A05 instead of 0x3A05.
    ASSERT_TRUE(thermal.SetManualRPMControl(true));
    EXPECT_EQ(MailboxMessages(), (SmcMessages{{0x5C, 0}})) << "the second call only logs";
    ASSERT_TRUE(thermal.SetManualRPMControl(false));
    EXPECT_EQ(PeekSmc(kFanMode), 0x3A05u);
    // 0x5C stops the firmware's fan control and 0x5B starts it again. The log holds one of each,
    // so the pair stays balanced despite the extra request.
    EXPECT_EQ(MailboxMessages(), (SmcMessages{{0x5C, 0}, {0x5B, 0}}));
    EXPECT_EQ(LogLines("(Debug) CVarrowThermalControl()::SetManualRPMControl() - disabling "
                       "firmware fan control")
                  .size(),
              1u);
}

TEST(VRThermal, WithoutTheFirmwaresFanTableNoMessageIsSent)
{
    // The low half of the table's word is 2, so the firmware does not run the fan and there is
    // nothing to stop. The controller itself is still switched to manual, 1 << 11 = 0x0800.
    ASSERT_NE(StartWithFanTable({{"0x3FD04", "0x00010002"}}), 0u);
    ASSERT_TRUE(Thermal().SetManualRPMControl(true));
    EXPECT_EQ(PeekSmc(kFanMode), 0x0800u);
    EXPECT_TRUE(MailboxMessages().empty());
}

TEST(VRThermal, DieAndArraySensorsReadTheirWords)
{
    ASSERT_NE(StartWithFanTable(), 0u);
    CVarrowThermalControl& thermal = Thermal();
    ThermalSim().DieSensors().Set(sim::VarrowThermalBlocks::kDie, 71.0);
    ThermalSim().DieSensors().Set(sim::VarrowThermalBlocks::kSecond, 64.0);
    EXPECT_EQ(thermal.GetThermalSensorReading(29), thermal.GetThermalSensorReading(36));
    // The sum shows that ids 35 and 36 read two different sensors without fixing which is which:
    // 71 + 64 = 135, whereas one sensor read twice would give 142 or 128. Id 29 follows 36.
    EXPECT_EQ(thermal.GetThermalSensorReading(35) + thermal.GetThermalSensorReading(36), 135.0);
    // Array readings are in quarter degrees, and the log shows the raw word in hex: 100.0 * 4 =
    // 400 = 0x190.
    ThermalSim().ArraySensors().Set(3, 100.0);
    EXPECT_EQ(thermal.GetThermalSensorReading(50), 100.0);
    EXPECT_EQ(LogLines("(Warning) CVarrowThermalControl::GetThermalSensorReading : raw_adc  = 190")
                  .size(),
              1u);
    // One step below zero, to check that the raw word is taken as signed. Array sensor 16 has id
    // 45, outside the run in which sensor 3 has id 50.
    ThermalSim().ArraySensors().Set(16, -0.25);
    EXPECT_EQ(thermal.GetThermalSensorReading(45), -0.25);
    // Two ids without a reading answer differently: 87 gives -1.0, while the unknown 46 gives 0.0
    // and an error line. Neither number can be told from a real temperature by its value alone.
    EXPECT_EQ(thermal.GetThermalSensorReading(87), -1.0);
    EXPECT_EQ(thermal.GetThermalSensorReading(46), 0.0);
    EXPECT_EQ(LogLines("(Error) CVarrowThermalControl::GetThermalSensorReading() - thermal sensor "
                       "ID = 46 not recognized.")
                  .size(),
              1u);
    EXPECT_EQ(thermal.GetThermalSensorCount(), 35u);
}

TEST(VRThermal, SensorsArePlacedOnTheDie)
{
    ASSERT_NE(StartWithFanTable(), 0u);
    CVarrowThermalControl& thermal = Thermal();
    // Both start at a value other than 0, so that the refused lookup of sensor 29 can be seen to
    // clear them.
    double x = 1.0;
    double y = 1.0;
    EXPECT_TRUE(thermal.GetSensorLocation(48, &x, &y));
    EXPECT_EQ(x, 4851.75);
    EXPECT_EQ(y, 3576.0);
    EXPECT_FALSE(thermal.GetSensorLocation(29, &x, &y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // Being listed here is separate from having a reading or being valid: 29 returns a temperature
    // and 87 passes ThermalSensorValid, yet both are turned down by this query.
    EXPECT_FALSE(thermal.QueryThermalSensor(29));
    EXPECT_TRUE(thermal.QueryThermalSensor(66));
    EXPECT_TRUE(thermal.QueryThermalSensor(35));
    EXPECT_FALSE(thermal.QueryThermalSensor(87));
    EXPECT_FALSE(thermal.QueryThermalSensor(88));
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    ASSERT_TRUE(thermal.GetChipDimension(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, -7652.5);
    EXPECT_EQ(y1, 6458.6);
}

// The status word a part starts with, and whether one sensor's reading may then be believed.
struct ValidityCase {
    const char* name;
    std::uint32_t status;  // 0xC0300080
    std::uint32_t sensor;
    bool valid;
};

class VRSensorValidity : public testing::TestWithParam<ValidityCase> {};

// The array sensors are valid on an unfused part, else while bit 26 says so; the die sensors
// always.
TEST_P(VRSensorValidity, TheFuseAndTheInvalidBitDecide)
{
    const ValidityCase& test = GetParam();
    ASSERT_NE(StartWithFanTable({{"0xC0300080", test.status}}), 0u);
    EXPECT_EQ(Thermal().ThermalSensorValid(test.sensor), test.valid);
    // The fuse status is the inverse of bit 17: 1 while the bit is clear, 0 once it is set.
    EXPECT_EQ(Thermal().GetTSSFuseStatus(), (test.status & (1u << 17)) == 0 ? 1u : 0u);
}

// 0x04020000 sets both bits and 0x00020000 the fuse bit alone, while 0x04000000 leaves the part
// unfused, so its bit 26 does not matter. Sensor 29 is judged like the array sensors, 87 passes
// even with both bits set, and the unknown 46 fails even with neither.
INSTANTIATE_TEST_SUITE_P(Cases, VRSensorValidity,
                         testing::Values(ValidityCase{"FusedAndInvalid", 0x04020000, 50, false},
                                         ValidityCase{"FusedAndValid", 0x00020000, 50, true},
                                         ValidityCase{"UnfusedIgnoresTheBit", 0x04000000, 66, true},
                                         ValidityCase{"CombinedFollowsTheArray", 0x04020000, 29,
                                                      false},
                                         ValidityCase{"NoSensor87IsValid", 0x04020000, 87, true},
                                         ValidityCase{"Unknown46", 0, 46, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VRThermal, TheFuseStatusIsReadOnce)
{
    ASSERT_NE(StartWithFanTable(), 0u);
    CVarrowThermalControl& thermal = Thermal();
    // The bit is set before the first query and the answer is still 1, so the fuse was read during
    // start-up. A test that needs a fused part has to put bit 17 into the start values; poking it
    // later has no effect.
    PokeSmc(kThermalStatus, 1u << 17);
    EXPECT_EQ(thermal.GetTSSFuseStatus(), 1u);
}

// A raw word, the kind that selects its format, and the exact number expected. The results are
// sums of binary fractions, so comparing doubles for equality is sound.
struct ConversionCase {
    std::uint32_t value;
    std::uint32_t kind;
    double converted;
};

class VRConvertSmuReg : public testing::TestWithParam<ConversionCase> {};

TEST_P(VRConvertSmuReg, KindsTakeTheWordAsTheirFixedPoint)
{
    ASSERT_NE(StartWithFanTable(), 0u);
    EXPECT_EQ(Thermal().ConvertSMUReg(GetParam().value, GetParam().kind), GetParam().converted);
}

// Kinds 1, 2 and 3 have eight fraction bits: 0x1280 is 4736, and 4736 / 256 = 18.5. Kind 2 is
// unsigned, so 0xFFFFFF00 becomes 16777215. Kind 0 takes the word as a plain unsigned integer, and
// the unknown kind 4 gives 0.0.
INSTANTIATE_TEST_SUITE_P(Kinds, VRConvertSmuReg,
                         testing::Values(ConversionCase{0x1280, 1, 18.5},
                                         ConversionCase{0x1280, 3, 18.5},
                                         ConversionCase{0xFFFFFF00, 1, -255.0 / 256},
                                         ConversionCase{0xFFFFFF00, 2, 16777215.0},
                                         ConversionCase{0xFFFFFFFF, 0, 4294967295.0},
                                         ConversionCase{0x1280, 4, 0.0}));

// Export ids 5 to 35 name their parameters, 0 names 1; the thermal entity takes no part in the
// value.
TEST(VRThermal, BapmParametersAreTheFirmwaresWords)
{
    // Both addresses fit one word per parameter counted from 1: parameter 1 at 0x3FE00, and
    // parameter 12 at 0x3FE00 + 11 * 4 = 0x3FE2C.
    const DeviceHandle handle =
        StartWithFanTable({{"0x3FE2C", "0x1280"}, {"0x3FE00", "0xFFFFFF00"}});
    ASSERT_NE(handle, 0u);
    double value = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 12, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 18.5);
    ASSERT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, -255.0 / 256);
    // Called directly, the control accepts entity 5; the limit to known entities is set by the
    // export, which refuses 2.
    EXPECT_EQ(Thermal().GetThermalBAPMParameter(12, 5), 18.5);
    EXPECT_EQ(Thermal().GetThermalBAPMParameter(1, 0), -255.0 / 256);
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 3, 0, &value),
              PRAVIK_RESULT_NOT_SUPPORTED)
        << "export id 3 names parameter 4";
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 12, 2, &value),
              PRAVIK_RESULT_NOT_SUPPORTED)
        << "thermal entity 2";
    // The control reports an unknown parameter by throwing, while the export answers NOT_SUPPORTED
    // for the same parameter 4. Code that calls the control directly must be ready for the
    // exception.
    EXPECT_THROW(Thermal().GetThermalBAPMParameter(4, 0), std::runtime_error);
}

// An LM63 on line 6 takes the fan; the GPU's fan registers stay untouched.
TEST(VRThermalLm63, TheBoardChipDrivesTheFan)
{
    // Built by hand because the chip has to be on the I2C line before Start: the control chooses
    // between board chip and GPU controller when the device comes up.
    VarrowBoard board = VarrowChipBoard();
    board.i2c = {{"6",
                  {{"chips", nlohmann::json::array({{{"chip", "lm63"},
                                                     {"address", "0x98"},
                                                     {"temperature", 61.5},
                                                     {"fan_rpm", 2700}}})}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    CVarrowThermalControl& thermal = Thermal();
    EXPECT_FALSE(thermal.IsTempMinMaxSupported());
    // Starts at 9 to show that the refused query sets the count to 0, so the caller must go by the
    // return value.
    std::uint32_t edges = 9;
    EXPECT_FALSE(thermal.GetFanEdgePerRevolution(&edges));
    EXPECT_EQ(edges, 0u);
    EXPECT_FALSE(thermal.SetFanEdgePerRevolution(2));
    std::uint32_t rpm = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_OK);
    EXPECT_NEAR(rpm, 2700, 30);
    ASSERT_EQ(PRAVIK_VCTF_SetManualFanSpeedControl(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_VCTF_SetFanSpeed(handle, 50), PRAVIK_RESULT_OK);
    std::uint8_t speed = 0;
    ASSERT_EQ(PRAVIK_VCTF_GetFanSpeed(handle, &speed), PRAVIK_RESULT_OK);
    EXPECT_EQ(speed, 50u);
    // Sensor 37 is the board chip's own temperature.
    EXPECT_EQ(thermal.GetThermalSensorReading(37), 61.5);
    // Neither word was given a start value, so a 0 here after setting a speed of 50 shows that the
    // request went to the chip and not to the GPU's controller.
    EXPECT_EQ(PeekSmc(kDuty), 0u);
    EXPECT_EQ(PeekSmc(kFanMode), 0u);
}

}  // namespace
}  // namespace pravik::test
