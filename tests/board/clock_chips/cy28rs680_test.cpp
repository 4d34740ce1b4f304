// The CY28RS680 on the simulated SMBus: its CPU, ZebG and SRC clocks, the fixed clocks of
// disabled outputs, and changes stepping each code with single block writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/platform/sim/smbus/cy28rs680_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Puts the chip at 0xD2 on controller 0 and hands back a CClockChip that has not searched for it
// yet. The given registers replace the simulated chip's start values, so a test has to choose them
// here, before detection reads them.
std::unique_ptr<CClockChip> StartCy28rs680Board(
    const nlohmann::json& registers = nlohmann::json::object())
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "cy28rs680"}, {"address", 0xD2}, {"registers", registers}}};
    InstallSouthbridge(southbridge);
    return std::make_unique<CClockChip>();
}

// The simulated chip itself, for looking at registers without going through the driver. The board
// must have been started first, since the lookup result is dereferenced unchecked.
sim::Cy28rs680ClockChip& SimCy28rs680()
{
    return *HostAt(kSmbusBase0).ChipAt<sim::Cy28rs680ClockChip>(0xD2);
}

// A failed search is recorded but does not stop the test, so callers check the pointer with
// ASSERT_NE before using it. They keep the CClockChip alive meanwhile and do not delete the chip.
CICSProgrammable* DetectedCy28rs680(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

TEST(CY28RS680, ReadsItsThreeClocks)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board();
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->GetName(), "CY28RS680");
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &mhz));
    EXPECT_DOUBLE_EQ(mhz, 200.0);
    ASSERT_TRUE(chip->GetFrequency(1, &mhz));
    EXPECT_DOUBLE_EQ(mhz, 100.0);
    ASSERT_TRUE(chip->GetFrequency(2, &mhz));
    // Code 446 gives about 99.78 MHz. The crystal constant is a float widened to double; the plain
    // double 14.31818 differs by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(mhz, 446 * static_cast<double>(14.31818f) / 64);
}

TEST(CY28RS680, DisabledOutputsGiveTheirFixedClocks)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board({{"16", "0x00"}, {"13", "0x00"}});
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    double mhz = 0.0;
    // The fixed clocks are constants and compare exactly. On SRC the difference shows: 100.0 here
    // against the 99.78 computed from its code when enabled.
    for (const auto& [output, expected] :
         {std::pair{0, 200.0}, std::pair{1, 100.0}, std::pair{2, 100.0}}) {
        ASSERT_TRUE(chip->GetFrequency(output, &mhz)) << output;
        EXPECT_EQ(mhz, expected) << output;
    }
}

TEST(CY28RS680, ACpuWithoutAFrequencyIsNotSet)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board({{"3", "0x07"}});
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    // A start value that is no valid answer, to prove that the failing read overwrites it with 0.
    double mhz = 7.0;
    EXPECT_FALSE(chip->GetFrequency(0, &mhz));
    EXPECT_EQ(mhz, 0.0);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(0, 210, false));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
}

// The CPU code is half the MHz: 200 to 210 moves register 12 from 100 to 105, five steps and five
// writes of 17 bytes. ZebG takes 1.5 codes a MHz, so 120 MHz is 180. With the last argument true
// the target of 0 is ignored and the default 150 comes back.
TEST(CY28RS680, EachCodeStepsWithWholeImageWrites)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board();
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(0, 210, false));
    EXPECT_EQ(SimCy28rs680().Register(12), 105);
    EXPECT_THAT(SmbusSince(mark, "block_write"),
                Each("block_write address=0xD2 command=0x0 count=0x11"));
    EXPECT_EQ(SmbusSince(mark, "block_write").size(), 5u);
    ASSERT_TRUE(chip->SetFrequency(1, 120, false));
    EXPECT_EQ(SimCy28rs680().Register(14), 180);
    ASSERT_TRUE(chip->SetFrequency(1, 0, true));
    EXPECT_EQ(SimCy28rs680().Register(14), 150);
    ASSERT_TRUE(chip->SetFrequency(2, 110, false));
    // 110 * 64 / 14.31818 is 491.68, cut to 491; register 8 holds the low eight bits, 235.
    EXPECT_EQ(SimCy28rs680().Register(8), 491 - 256);
}

// On the same scale 150 MHz would need code 670. The refusal comes before any block write, and
// register 8 keeps 190, the low byte of the starting 446.
TEST(CY28RS680, AnSRCTargetBeyondItsCodesIsRefused)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board();
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(2, 150, false));
    EXPECT_FALSE(chip->SetFrequency(2, 201, false));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
    EXPECT_EQ(SimCy28rs680().Register(8), 190);
}

// The CPU code 100 * 1.005 is 100.5 and becomes 101, one step; the ZebG code 150 * 0.9 is 135,
// fifteen steps down. Restoring the default ignores the 30 percent and returns to 100.
TEST(CY28RS680, PercentChangesScaleTheCPUAndZebGCodesWithHalvesRoundedUp)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board();
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(false, 0.5));
    EXPECT_EQ(SimCy28rs680().Register(12), 101);
    ASSERT_TRUE(chip->SetGfxFrequencyByPercent(false, -10));
    EXPECT_EQ(SimCy28rs680().Register(14), 135);
    EXPECT_THAT(SmbusSince(mark, "block_write"),
                Each("block_write address=0xD2 command=0x0 count=0x11"));
    EXPECT_EQ(SmbusSince(mark, "block_write").size(), 1u + 15);
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(true, 30));
    EXPECT_EQ(SimCy28rs680().Register(12), 100);
}

// The limits apply to the resulting clock, not to the percentage: 200 MHz plus 200 percent is 600,
// and 100 MHz less 25 percent is 75.
TEST(CY28RS680, APercentChangeOutsideTheOutputsRangeIsRefused)
{
    std::unique_ptr<CClockChip> clock = StartCy28rs680Board();
    CICSProgrammable* chip = DetectedCy28rs680(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetHostFrequencyByPercent(false, 200));
    EXPECT_FALSE(chip->SetGfxFrequencyByPercent(false, -25));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
    EXPECT_THAT(LogLines("CCY28RS680"),
                ElementsAre("(Error) CCY28RS680::SetHostFrequencyByPercent() - 600 MHz is outside "
                            "100-500 MHz of CPU Reference",
                            "(Error) CCY28RS680::SetGfxFrequencyByPercent() - 75 MHz is outside "
                            "80-200 MHz of ZebG Reference"));
}

}  // namespace
}  // namespace pravik::test
