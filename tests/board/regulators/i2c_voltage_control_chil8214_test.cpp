// The CHL8214 driver on a simulated CHL8214: either identification register, the VID and the
// enable that lets it drive the output, the telemetry in 1/128 V.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "pravik/board/regulators/i2c_voltage_control_chil8214.h"
#include "pravik/platform/sim/i2c/chl8214_regulator.h"
#include "tests/board/board_fixture.h"

namespace pravik::test {
namespace {

using sim::Chl8214Regulator;
using testing::ElementsAre;

// This is the address with the read bit clear, so reads appear in the trace as 0x61.
constexpr std::uint8_t kChil8214Address = 0x60;

CGraphicsDevice& StartWithChip()
{
    BoardSetup board;
    board.lines[8] = {Chip("chl8214", kChil8214Address)};
    return StartBoard(board);
}

struct IdentityCase {
    std::uint8_t deviceId;
    std::uint8_t manufacturerId;
    bool detected;
};

class Chl8214Identity : public testing::TestWithParam<IdentityCase> {};

// One matching register is enough, 0x43 for the device or 0x16 for the manufacturer. The failing
// case misses both by one, 0x42 and 0x17, so a neighbouring value does not count as a match.
TEST_P(Chl8214Identity, EitherIdentificationRegisterFindsTheChip)
{
    CGraphicsDevice& device = StartWithChip();
    Chl8214Regulator& chip = ChipOn<Chl8214Regulator>(8, kChil8214Address);
    // The identification is changed in the running chip without bus traffic, and before Detect,
    // which is the call that reads it.
    chip.SetRegister(Chl8214Regulator::kDeviceIdRegister, GetParam().deviceId);
    chip.SetRegister(Chl8214Regulator::kManufacturerIdRegister, GetParam().manufacturerId);
    CI2CVoltageControlCHIL8214 driver(device.GetI2CControl(), 8, kChil8214Address);
    EXPECT_EQ(driver.Detect(), GetParam().detected);
}

INSTANTIATE_TEST_SUITE_P(Registers, Chl8214Identity,
                         testing::Values(IdentityCase{0x43, 0x16, true},
                                         IdentityCase{0x43, 0x00, true},
                                         IdentityCase{0x00, 0x16, true},
                                         IdentityCase{0x42, 0x17, false}));

TEST(Chl8214Driver, TheVIDThenVIDControlSetTheOutputThatTheTelemetryReads)
{
    CGraphicsDevice& device = StartWithChip();
    CI2CVoltageControlCHIL8214 driver(device.GetI2CControl(), 8, kChil8214Address);
    ASSERT_TRUE(driver.Detect());
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver.SetVolt(1.2));
    // 1.2 V goes out as code 0x8F. The enable is then a read and a write back of register 0x60,
    // with bit 1 added to the 0x00 that was read. The code comes first so that the output is not
    // handed over to an old one.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 60+ 62+ 8F+ P", "line=8 S 60+ 60+ Sr 61+ r:00 P",
                            "line=8 S 60+ 60+ 02+ P", "line=8 P"));
    double volts = 0.0;
    EXPECT_TRUE(driver.GetVolt(&volts));
    // The telemetry counts whole steps: 1.2 * 128 = 153.6 is cut to 153, which is 1.1953125 V and
    // not the voltage that was set.
    EXPECT_DOUBLE_EQ(volts, 153 / 128.0);
}

// The list is available without a call of Detect. Its ends fit steps of 6.25 mV: 312.5 + 127 *
// 6.25 = 1106.25, given as 312 and 1106 in whole millivolts. The 1.2 V set above lies beyond the
// last entry, so the list is no limit for SetVolt.
TEST(Chl8214Driver, ListsOneHundredTwentyEightCodes)
{
    CGraphicsDevice& device = StartWithChip();
    CI2CVoltageControlCHIL8214 driver(device.GetI2CControl(), 8, kChil8214Address);
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver.GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 128u);
    EXPECT_THAT((std::array{list[0], list[127]}), ElementsAre(312u, 1106u));
}

}  // namespace
}  // namespace pravik::test
