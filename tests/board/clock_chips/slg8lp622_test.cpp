// The SLG8LP622 on the simulated SMBus: reached register by register, its outputs' codes into
// fixed tables, the highest frequency below a target, the outputs sharing a table, and the
// codes it held when it was found as the defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;

// The chip's registers answer byte-data commands 0x80 | register: a register-pointer slave
// holds them from 0x80 on. HT code 15 (200.01 MHz), table A code 16 (100.0), table B code 7
// (99.99), the GFX and SRC PCIE clocks on table B.
std::unique_ptr<CClockChip> StartSlg8lp622Board()
{
    // Byte 0x83 is register 3: 0xEF has HT code 15 in its low five bits under 0xE0. Register 4
    // holds the table A code and register 6 the table B code. These have to be in place before
    // detection, which takes them as the defaults.
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "register_pointer"},
                           {"address", 0xD2},
                           {"registers",
                            {{"0x88", "0x06"},
                             {"0x83", "0xEF"},
                             {"0x84", "0x10"},
                             {"0x86", "0x07"},
                             {"0x92", "0x06"}}}}};
    InstallSouthbridge(southbridge);
    return std::make_unique<CClockChip>();
}

std::uint8_t ChipRegister(std::uint8_t reg)
{
    // Register 3 is reached as 0x83, since the slave holds the registers under the command byte.
    // The cast brings the int from the OR back to a byte.
    return HostAt(kSmbusBase0)
        .ChipAt<sim::RegisterPointerChip>(0xD2)
        ->Register(static_cast<std::uint8_t>(reg | 0x80));
}

CICSProgrammable* DetectedSlg8lp622(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

TEST(SLG8LP622, IsFoundLastAndReadsItsTables)
{
    std::unique_ptr<CClockChip> clock = StartSlg8lp622Board();
    CICSProgrammable* chip = DetectedSlg8lp622(*clock);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->GetName(), "SLG8LP622");
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &mhz));
    EXPECT_EQ(mhz, 200.01);
    // Output 1 reads table B and output 3 table A, which is why two clocks of about 100 MHz differ
    // by 0.01.
    ASSERT_TRUE(chip->GetFrequency(1, &mhz));
    EXPECT_EQ(mhz, 99.99);
    ASSERT_TRUE(chip->GetFrequency(3, &mhz));
    EXPECT_EQ(mhz, 100.0);
}

// code is the five-bit value expected in register 3, without the upper bits.
struct HTCase {
    std::uint32_t target;
    std::uint8_t code;
};

class SLG8LP622HT : public testing::TestWithParam<HTCase> {};

TEST_P(SLG8LP622HT, TakesTheHighestTableFrequencyBelowTheTarget)
{
    std::unique_ptr<CClockChip> clock = StartSlg8lp622Board();
    CICSProgrammable* chip = DetectedSlg8lp622(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(0, GetParam().target, false));
    // Below is strict: code 15 is 200.01 MHz, so a target of 200 falls to code 14, while 201 takes
    // code 16. The upper three bits must keep their 0xE0.
    EXPECT_EQ(ChipRegister(3), 0xE0 | GetParam().code);
    // A change costs 29 register writes for all four targets, be the new code one away from 15 or
    // sixteen.
    EXPECT_EQ(SmbusSince(mark, "byte_data_write").size(), 29u);
}

INSTANTIATE_TEST_SUITE_P(Targets, SLG8LP622HT,
                         testing::Values(HTCase{201, 16}, HTCase{200, 14}, HTCase{294, 31},
                                         HTCase{161, 6}));

TEST(SLG8LP622, OutputsOnOneTableChangeTogether)
{
    std::unique_ptr<CClockChip> clock = StartSlg8lp622Board();
    CICSProgrammable* chip = DetectedSlg8lp622(*clock);
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->SetFrequency(1, 110, false));
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(2, &mhz));
    // Output 2 follows the change made through output 1; 106.19 MHz is the highest entry of table
    // B under 110. Output 3 is on table A and keeps 100.0.
    EXPECT_EQ(mhz, 106.19);
    ASSERT_TRUE(chip->GetFrequency(3, &mhz));
    EXPECT_EQ(mhz, 100.0);
    ASSERT_TRUE(chip->SetFrequency(1, 0, true));
    // Register 6 goes back to 7, the code it held when the chip was found.
    EXPECT_EQ(ChipRegister(6), 0x07);
}

TEST(SLG8LP622, ATargetNoTableFrequencyLiesBelowIsRefusedWithoutAWrite)
{
    std::unique_ptr<CClockChip> clock = StartSlg8lp622Board();
    CICSProgrammable* chip = DetectedSlg8lp622(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    // 160 MHz is inside the accepted range of 160 to 294 but no entry is lower, while 300 fails
    // the range check; the two cases log different errors.
    EXPECT_FALSE(chip->SetFrequency(0, 160, false));
    EXPECT_FALSE(chip->SetFrequency(0, 300, false));
    EXPECT_THAT(SmbusSince(mark, "byte_data_write"), IsEmpty());
    EXPECT_THAT(
        LogLines("CSLG8LP622"),
        testing::ElementsAre(
            "(Error) CSLG8LP622::SetFrequency() - no code of HT Reference lies below 160 MHz",
            "(Error) CSLG8LP622::SetFrequency() - 300 MHz is outside 160-294 MHz of HT "
            "Reference"));
}

TEST(SLG8LP622, HasNoPercentSetters)
{
    std::unique_ptr<CClockChip> clock = StartSlg8lp622Board();
    CICSProgrammable* chip = DetectedSlg8lp622(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    // Both setters answer false, one asked for a change and one for the default, and neither
    // causes a read or a write.
    EXPECT_FALSE(chip->SetHostFrequencyByPercent(false, 1));
    EXPECT_FALSE(chip->SetGfxFrequencyByPercent(true, 0));
    EXPECT_THAT(SmbusSince(mark), IsEmpty());
}

}  // namespace
}  // namespace pravik::test
