// The I2C thermal control over simulated LM63, LM64 and EMC2103 sensors: the probe order, the
// temperature format and its retries, the fan's speed, duty and manual switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "pravik/board/i2c_thermal_control.h"
#include "pravik/platform/sim/i2c/emc2103_thermal_sensor.h"
#include "pravik/platform/sim/i2c/lm63_sensor.h"
#include "pravik/platform/sim/i2c/lm64_sensor.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Emc2103ThermalSensor;
using sim::Lm63Sensor;
using testing::ElementsAre;
using testing::IsEmpty;

// Puts one simulated chip on the given DDC line and starts the machine. The thermal control is
// left to the caller, because its constructor does the probing and some tests take a trace mark
// before it runs.
CGraphicsDevice& StartWith(std::uint32_t line, const nlohmann::json& chip)
{
    BoardSetup board;
    board.lines[line] = {chip};
    return StartBoard(board);
}

// The transactions that read the register of the sensor at the address.
std::size_t ReadsOf(std::size_t mark, std::uint8_t address, std::uint8_t reg)
{
    char pointer[16];
    // The pattern for address 0x98 and register 0x10 is " 98+ 10+ Sr", which occurs in "line=3 S
    // 98+ 10+ Sr 99+ r:60 P". The plus signs demand that both bytes were acknowledged, and the
    // repeated start after the register leaves out writes, where a value byte follows instead. The
    // text takes 11 characters and its terminator, so it fits the 16 bytes.
    std::snprintf(pointer, sizeof pointer, " %02X+ %02X+ Sr", address, reg);
    const std::vector<std::string> transactions = I2CSince(mark);
    return static_cast<std::size_t>(
        std::count_if(transactions.begin(), transactions.end(),
                      [&](const std::string& t) { return t.find(pointer) != std::string::npos; }));
}

// The writes that every byte of was acknowledged.
std::vector<std::string> AcknowledgedWritesSince(std::size_t mark)
{
    std::vector<std::string> writes = I2CWritesSince(mark);
    // A refused byte is traced with a minus, as in "8F-", so a single minus anywhere drops the
    // whole write. What remains are writes that a chip took in full.
    std::erase_if(writes,
                  [](const std::string& write) { return write.find('-') != std::string::npos; });
    return writes;
}

TEST(I2CThermalControl, TheLM63IsFoundFirstAndTheEMC2103IsNeverProbed)
{
    BoardSetup board;
    board.lines[1] = {Chip("emc2103_thermal", 0x5C, {{"fan_rpm", 1000}})};
    board.lines[3] = {Chip("lm63", 0x98, {{"temperature", 65.375}, {"fan_rpm", 2000}})};
    const std::size_t mark = TraceMark();
    CI2CThermalControl control(&StartBoard(board));
    EXPECT_TRUE(control.HasThermalSensor());
    EXPECT_TRUE(control.IsThermalControlSupported());
    EXPECT_TRUE(control.IsFanControlSupported());
    EXPECT_TRUE(control.HasThermalDeviceType5());
    EXPECT_FALSE(control.HasThermalDeviceType4());
    EXPECT_FALSE(control.HasThermalDeviceType6());
    // The EMC2103 is present at 0x5C and would acknowledge, so a probe of its register 0xFE would
    // be counted here. Zero therefore means that no such probe was sent.
    EXPECT_EQ(ReadsOf(mark, 0x5C, 0xFE), 0u);
    EXPECT_THAT(
        LogLines("CI2CThermalControl() - Detected"),
        ElementsAre(
            "(Debug) CI2CThermalControl::CI2CThermalControl() - Detected LM63 on DDC line  3"));
    // The lines are tried in rising order and the search ends at the hit: nothing is logged for a
    // line after 3.
    EXPECT_THAT(
        LogLines("Detecting LM63"),
        ElementsAre(
            "(Debug) CI2CThermalControl::CI2CThermalControl() - Detecting LM63 on DDC line 1",
            "(Debug) CI2CThermalControl::CI2CThermalControl() - Detecting LM63 on DDC line 2",
            "(Debug) CI2CThermalControl::CI2CThermalControl() - Detecting LM63 on DDC line 3"));
    EXPECT_DOUBLE_EQ(control.GetRemoteTemperature(), 65.375);
    EXPECT_EQ(control.GetRPMs(), 2000u);
}

TEST(I2CThermalControl, AnLM6xIsReadWithAPointerWriteLeftOpenThenARead)
{
    CGraphicsDevice& device = StartWith(3, Chip("lm63", 0x98, {{"temperature", 65.375}}));
    CI2CThermalControl control(&device);
    // The mark comes after the constructor, so the trace holds the temperature reads without the
    // probing.
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetRemoteTemperature(), 65.375);
    // The fraction register 0x10 is read before the whole degrees in 0x01. The bytes decode as
    // 0x41 = 65 and 0x60 / 256 = 96 / 256 = 0.375, together 65.375. Each read is followed by a
    // separate stop on the line.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=3 S 98+ 10+ Sr 99+ r:60 P", "line=3 P",
                                            "line=3 S 98+ 01+ Sr 99+ r:41 P", "line=3 P"));
}

struct TemperatureCase {
    double celsius;
    // Expected reads of register 0x01: 1 when the first value is accepted, 11 when the first read
    // and its ten retries all give 0xFF.
    std::size_t wholeByteReads;
};

class RemoteTemperature : public testing::TestWithParam<TemperatureCase> {};

// -1 degree reads 0xFF in the whole-degree byte every time: ten retries, then it stands.
TEST_P(RemoteTemperature, DecodesTheElevenBitFormatRetryingAllOnesTenTimesAtMost)
{
    CGraphicsDevice& device =
        StartWith(2, Chip("lm64", 0x9C, {{"temperature", GetParam().celsius}}));
    CI2CThermalControl control(&device);
    ASSERT_TRUE(control.HasThermalDeviceType4());
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetRemoteTemperature(), GetParam().celsius);
    EXPECT_EQ(ReadsOf(mark, 0x9C, 0x01), GetParam().wholeByteReads);
    // The retries repeat the whole-degree byte alone; the fraction is read once however often 0x01
    // is read.
    EXPECT_EQ(ReadsOf(mark, 0x9C, 0x10), 1u);
}

INSTANTIATE_TEST_SUITE_P(Celsius, RemoteTemperature,
                         testing::Values(TemperatureCase{65.375, 1}, TemperatureCase{-0.875, 11},
                                         TemperatureCase{-1.0, 11}, TemperatureCase{-40.5, 1},
                                         TemperatureCase{0.0, 1}));

TEST(I2CThermalControl, TheEMC2103TemperatureComesFromItsOwnRegisters)
{
    CGraphicsDevice& device = StartWith(5, Chip("emc2103_thermal", 0x5C, {{"temperature", 41.25}}));
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.HasThermalDeviceType6());
    EXPECT_TRUE(control.IsThermalControlSupported());
    EXPECT_FALSE(control.HasThermalDeviceType5());
    EXPECT_DOUBLE_EQ(control.GetRemoteTemperature(), 41.25);
    EXPECT_THAT(LogLines("using"),
                ElementsAre("(Debug) CI2CThermalControl::GetRemoteTemperature() - using EMC2103"));
}

// The sensor type follows from what the chip answers and not from its address. An LM63 at 0x5C is
// taken as type 5 and read as one, but this path writes no "Detected" line, so the log cannot be
// used to tell whether a sensor was found.
TEST(I2CThermalControl, AChipAnsweringTheLM6xIdAtTheEMC2103AddressCountsAsAnLM6x)
{
    CGraphicsDevice& device = StartWith(4, Chip("lm63", 0x5C, {{"temperature", 30.0}}));
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.HasThermalDeviceType5());
    EXPECT_FALSE(control.HasThermalDeviceType4());
    EXPECT_FALSE(control.HasThermalDeviceType6());
    EXPECT_THAT(LogLines("CI2CThermalControl() - Detected"), IsEmpty());
    EXPECT_DOUBLE_EQ(control.GetRemoteTemperature(), 30.0);
}

TEST(I2CThermalControl, ARemoteDiodeFaultLeavesTheSensorUnsupported)
{
    // Register 0x02 is the status register, and 0x04 is its remote diode fault bit. The fan turns
    // at 3000 rpm so that the missing fan control below comes from the fault and not from a
    // standing fan.
    CGraphicsDevice& device =
        StartWith(6, Chip("lm64", 0x30, {{"registers", {{"0x02", "0x04"}}}, {"fan_rpm", 3000}}));
    const std::size_t mark = TraceMark();
    CI2CThermalControl control(&device);
    // The type is still reported for a sensor that was rejected. Callers must ask
    // IsThermalControlSupported() or HasThermalSensor() before they rely on readings, since the
    // type alone does not promise them.
    EXPECT_TRUE(control.HasThermalDeviceType4());
    EXPECT_FALSE(control.IsThermalControlSupported());
    EXPECT_FALSE(control.HasThermalSensor());
    EXPECT_FALSE(control.IsFanControlSupported());
    EXPECT_THAT(LogLines("CI2CThermalControl() - LM6x"),
                ElementsAre("(Warning) CI2CThermalControl::CI2CThermalControl() - LM6x "
                            "detected, but could be missing connections to TDIODE on ASIC."));
    // A rejected sensor is left as it was: the write that clears register 0x30 on an accepted one
    // does not happen here.
    EXPECT_THAT(AcknowledgedWritesSince(mark), IsEmpty());
}

TEST(I2CThermalControl, AcceptingAnLM6xClearsItsAlertMaskAndAStandingFanLeavesFanControlOff)
{
    // A sensor whose tachometer reads a count of 0.
    CGraphicsDevice& device = StartWith(
        7, Chip("register_pointer", 0x98, {{"registers", {{"0xFE", "0x01"}, {"0x30", "0xFF"}}}}));
    const std::size_t mark = TraceMark();
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.IsThermalControlSupported());
    EXPECT_FALSE(control.IsFanControlSupported());
    EXPECT_THAT(AcknowledgedWritesSince(mark), ElementsAre("line=7 S 98+ 30+ 00+ P"));
    // The register starts at 0xFF, so reading 0x00 proves that the write reached the chip. With a
    // start value of 0 this check would hold without any write.
    EXPECT_EQ(GpuOn().I2C().ChipAt<sim::RegisterPointerChip>(7, 0x98)->Register(0x30), 0x00);
}

TEST(I2CThermalControl, NoSensorAnswersZeroEverywhereWithoutTraffic)
{
    // This chip answers at the LM6x address but has no identification value set, so an
    // acknowledged address alone must not pass for a sensor.
    CGraphicsDevice& device = StartWith(8, Chip("register_pointer", 0x98));
    CI2CThermalControl control(&device);
    EXPECT_FALSE(control.IsThermalControlSupported());
    // The probing is over at this mark. From here on the getters must return zero or false and the
    // setters must refuse, all without touching the bus.
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetRemoteTemperature(), 0.0);
    EXPECT_EQ(control.GetRPMs(), 0u);
    EXPECT_EQ(control.GetFanSpeedSetting(), 0u);
    EXPECT_FALSE(control.GetManualRPMControl());
    EXPECT_FALSE(control.SetManualRPMControl(true));
    EXPECT_FALSE(control.SetFanSpeedSetting(50));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // The log is read after all the calls above, so the 36 lines are the total for the constructor
    // and those calls together.
    EXPECT_EQ(LogLines("Sensor NOT detected").size(), 36u);
}

// The tachometer count measures a period, so it falls as the fan gets faster. At these codes count
// times speed is 480 * 16384 = 7864320, and dividing that by the count gives 16384 with no
// remainder, which allows an exact comparison.
TEST(I2CThermalControl, TheEMC2103SpeedScalesItsThirteenBitCountByTheRange)
{
    // Range code 1 and edges code 1: the chip counts 480 at 16384 rpm.
    CGraphicsDevice& device = StartWith(
        1, Chip("emc2103_thermal", 0x5C, {{"fan_rpm", 16384}, {"registers", {{"0x42", "0x28"}}}}));
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.IsFanControlSupported());
    EXPECT_EQ(control.GetRPMs(), 16384u);
}

struct DutyCase {
    std::uint8_t pwmFrequency;
    std::uint8_t duty;
    std::uint8_t percent;
};

class LM6xDuty : public testing::TestWithParam<DutyCase> {};

// Full scale is twice the PWM frequency as a byte, 2 where the doubling wraps to 0.
TEST_P(LM6xDuty, IsAPercentOfTheFullScaleLimitedToOneHundred)
{
    CGraphicsDevice& device = StartWith(3, Chip("lm63", 0x98, {{"fan_rpm", 2000}}));
    CI2CThermalControl control(&device);
    Lm63Sensor& chip = ChipOn<Lm63Sensor>(3, 0x98);
    // The registers are set directly in the chip after the constructor has run, so detection works
    // on the chip's usual values and only the getter sees these. The frequency has to be part of
    // each case because it defines the full scale of the duty.
    chip.SetRegister(Lm63Sensor::kPwmFrequency, GetParam().pwmFrequency);
    chip.SetRegister(Lm63Sensor::kPwmValue, GetParam().duty);
    EXPECT_EQ(control.GetFanSpeedSetting(), GetParam().percent);
}

// 0x80 doubles to 0x100, which is 0 as a byte, so the full scale becomes 2: duty 1 gives 50, and
// duty 5 would give 250 and is limited to 100. 0x17 is 23 and doubles to 46, so duty 23 gives 50
// and 46 gives 100. A duty of 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Registers, LM6xDuty,
                         testing::Values(DutyCase{0x80, 1, 50}, DutyCase{0x80, 5, 100},
                                         DutyCase{0x17, 23, 50}, DutyCase{0x17, 46, 100},
                                         DutyCase{0x20, 0, 0}));

TEST(I2CThermalControl, AnLM6xSpeedSetLeavesTheLookupTableAndWritesTheDuty)
{
    CGraphicsDevice& device = StartWith(
        3, Chip("lm63", 0x98,
                {{"fan_rpm", 2000}, {"registers", {{"0x4A", "0x2C"}, {"0x4D", "0x20"}}}}));
    CI2CThermalControl control(&device);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetFanSpeedSetting(75));
    // The configuration goes out before the duty. 0x2C becomes 0x24: bit 3 is cleared while bits 5
    // and 2 stay. The full scale is 2 * 0x20 = 64, and 75 percent of it is 48 = 0x30, which reads
    // back as 48 * 100 / 64 = 75.
    EXPECT_THAT(AcknowledgedWritesSince(mark),
                ElementsAre("line=3 S 98+ 4A+ 24+ P", "line=3 S 98+ 4C+ 30+ P"));
    EXPECT_EQ(control.GetFanSpeedSetting(), 75u);
}

TEST(I2CThermalControl, TheEMC2103SettingIsOf255AndReadsBackTruncated)
{
    CGraphicsDevice& device = StartWith(2, Chip("emc2103_thermal", 0x5C, {{"fan_rpm", 1500}}));
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.SetFanSpeedSetting(50));
    EXPECT_EQ(ChipOn<Emc2103ThermalSensor>(2, 0x5C).Register(Emc2103ThermalSensor::kFanSetting),
              127);
    EXPECT_EQ(control.GetFanSpeedSetting(), 49u);
}

class SettingAboveFullSpeed : public testing::TestWithParam<const char*> {};

TEST_P(SettingAboveFullSpeed, IsRefusedWithoutTraffic)
{
    // The address is chosen by the first letter of the chip name, so a chip added to the list
    // below has to fit this rule: names with 'l' sit at 0x98, others at 0x5C.
    const std::uint8_t address = GetParam()[0] == 'l' ? 0x98 : 0x5C;
    CGraphicsDevice& device = StartWith(3, Chip(GetParam(), address, {{"fan_rpm", 2000}}));
    CI2CThermalControl control(&device);
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control.SetFanSpeedSetting(101));
    EXPECT_FALSE(control.SetFanSpeedSetting(200));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    // 100 is still accepted on the same control, so the refusals above come from the limit and not
    // from a sensor without fan control.
    EXPECT_TRUE(control.SetFanSpeedSetting(100));
}

INSTANTIATE_TEST_SUITE_P(Chips, SettingAboveFullSpeed, testing::Values("lm63", "emc2103_thermal"));

TEST(I2CThermalControl, TheLM6xManualSwitchIsBitFiveOfTheConfiguration)
{
    CGraphicsDevice& device = StartWith(3, Chip("lm63", 0x98, {{"fan_rpm", 2000}}));
    CI2CThermalControl control(&device);
    EXPECT_FALSE(control.GetManualRPMControl());
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetManualRPMControl(true));
    // Bit 5 is 0x20. The other bits of the configuration were 0 here, so the value written is that
    // bit alone.
    EXPECT_THAT(AcknowledgedWritesSince(mark), ElementsAre("line=3 S 98+ 4A+ 20+ P"));
    EXPECT_TRUE(control.GetManualRPMControl());
    EXPECT_TRUE(control.SetManualRPMControl(false));
    EXPECT_FALSE(control.GetManualRPMControl());
}

TEST(I2CThermalControl, AnEMC2103WriteThatDidNotStickIsWrittenOnceMore)
{
    // Register 0x50 starts at 0x20, which selects the lookup table, and its first write is lost.
    // The driver reads the register back, finds 0x20, logs it and writes again. The second write
    // holds, so just one failure line appears.
    CGraphicsDevice& device =
        StartWith(4, Chip("emc2103_thermal", 0x5C,
                          {{"fan_rpm", 1500},
                           {"registers", {{"0x50", "0x20"}, {"0x43", "0x40"}}},
                           {"unstuck_writes", {{"0x50", 1}}}}));
    CI2CThermalControl control(&device);
    ASSERT_FALSE(control.GetManualRPMControl());
    EXPECT_TRUE(control.SetManualRPMControl(true));
    EXPECT_THAT(
        LogLines("write failed"),
        ElementsAre(
            "(Debug) CI2CThermalControl::SetManualRPMControl() - new_lut_configuration write "
            "failed, read = 0x20"));
    Emc2103ThermalSensor& chip = ChipOn<Emc2103ThermalSensor>(4, 0x5C);
    EXPECT_EQ(chip.Register(Emc2103ThermalSensor::kLutConfiguration), 0x00);
    // 0x2B has bit 7 clear already, so the expression is 0x2B: the mask states that this bit must
    // be off in manual mode.
    EXPECT_EQ(chip.Register(Emc2103ThermalSensor::kFanConfiguration1), 0x2B & ~0x80);
    EXPECT_EQ(chip.Register(Emc2103ThermalSensor::kFanConfiguration2), 0x00);
    EXPECT_TRUE(control.GetManualRPMControl());
}

// Both writes to 0x42 are lost, so the first write and its one repeat each log the old value 0x2b.
// The driver then gives up on that register, still sets the other two and returns true, so the
// return value does not tell that a write was lost.
TEST(I2CThermalControl, AnEMC2103WriteThatNeverSticksIsReportedTwice)
{
    CGraphicsDevice& device = StartWith(
        4, Chip("emc2103_thermal", 0x5C, {{"fan_rpm", 1500}, {"unstuck_writes", {{"0x42", 2}}}}));
    CI2CThermalControl control(&device);
    EXPECT_TRUE(control.SetManualRPMControl(false));
    EXPECT_THAT(LogLines("write failed"),
                ElementsAre("(Debug) CI2CThermalControl::SetManualRPMControl() - "
                            "new_fan_configuration write failed, "
                            "read = 0x2b",
                            "(Debug) CI2CThermalControl::SetManualRPMControl() - "
                            "new_fan_configuration write failed "
                            "again!!, read = 0x2b"));
    Emc2103ThermalSensor& chip = ChipOn<Emc2103ThermalSensor>(4, 0x5C);
    EXPECT_EQ(chip.Register(Emc2103ThermalSensor::kLutConfiguration), 0x20);
    EXPECT_EQ(chip.Register(Emc2103ThermalSensor::kFanConfiguration2), 0x40);
}

}  // namespace
}  // namespace pravik::test
