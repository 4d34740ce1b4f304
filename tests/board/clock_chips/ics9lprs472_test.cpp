// The ICS9LPRS47x on the simulated SMBus: its name by register 7, the four PLLs from 48 MHz and
// the SRC VCO, the selected clocks of disabled PLLs, and a change stepping N.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/smbus/ics9lprs47x_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;

// CClockChip is built only after the southbridge is installed, so it meets a bus with the chip
// already on it. The registers object overrides single registers; the empty default keeps the
// simulated chip's own values, which the 200 and 100 MHz readings depend on.
std::unique_ptr<CClockChip> StartIcs9lprs472Board(
    const nlohmann::json& registers = nlohmann::json::object())
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "ics9lprs47x"}, {"address", 0xD2}, {"registers", registers}}};
    InstallSouthbridge(southbridge);
    return std::make_unique<CClockChip>();
}

sim::Ics9lprs47xClockChip& SimIcs9lprs472()
{
    return *HostAt(kSmbusBase0).ChipAt<sim::Ics9lprs47xClockChip>(0xD2);
}

// A failed EXPECT_TRUE records the failure but lets the test run on, so chip can come back null.
// That is why callers follow up with ASSERT_NE before they use the pointer.
CICSProgrammable* DetectedIcs9lprs472(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

// vendor goes into register 7 and device into register 8; a null name marks a pair that detection
// must turn down.
struct NameCase {
    std::uint8_t vendor;
    std::uint8_t device;
    const char* name;
};

class ICS9LPRS47xName : public testing::TestWithParam<NameCase> {};

TEST_P(ICS9LPRS47xName, ComesFromRegisterSevenWhenRegisterEightEndsInOne)
{
    std::unique_ptr<CClockChip> clock =
        StartIcs9lprs472Board({{"7", GetParam().vendor}, {"8", GetParam().device}});
    CICSProgrammable* chip = nullptr;
    const bool found = clock->GetClockChip(&chip);
    // Both registers have to fit: 0x71 with 0x21 is accepted, 0x71 with 0x22 is not, and 0x72
    // fails even with 0x01.
    EXPECT_EQ(found, GetParam().name != nullptr);
    if (found) {
        EXPECT_STREQ(chip->GetName(), GetParam().name);
        EXPECT_EQ(chip->GetVendorId(), GetParam().vendor);
        EXPECT_EQ(chip->GetDeviceId(), GetParam().device);
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, ICS9LPRS47xName,
                         testing::Values(NameCase{0x71, 0x21, "ICS9LPRS471"},
                                         NameCase{0x70, 0x01, "ICS9LPRS472"},
                                         NameCase{0x78, 0x31, "ICS9LPRS478"},
                                         NameCase{0x71, 0x22, nullptr},
                                         NameCase{0x72, 0x01, nullptr}));

TEST(ICS9LPRS472, ThePLLsRunFromFortyEightMHzAndTheSRCVCO)
{
    std::unique_ptr<CClockChip> clock = StartIcs9lprs472Board();
    CICSProgrammable* chip = DetectedIcs9lprs472(*clock);
    ASSERT_NE(chip, nullptr);
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &mhz));
    EXPECT_DOUBLE_EQ(mhz, 200.0);
    ASSERT_TRUE(chip->GetFrequency(2, &mhz));
    EXPECT_DOUBLE_EQ(mhz, 100.0);
    ASSERT_TRUE(chip->GetFrequency(1, &mhz));
    // 400 / 12 is 33.33, times 30 is 1000, divided by 10 is 100 MHz. The quotient has no exact
    // binary form, so the comparison tolerates rounding in the last places.
    EXPECT_DOUBLE_EQ(mhz, 400.0 / 12 * 30 / 10);
    ASSERT_TRUE(chip->GetFrequency(3, &mhz));
    EXPECT_DOUBLE_EQ(mhz, 100.0);
}

TEST(ICS9LPRS472, DisabledHTAndSRCPLLsGiveTheSelectedClocks)
{
    std::unique_ptr<CClockChip> clock =
        StartIcs9lprs472Board({{"12", "0x30"}, {"3", "0x18"}, {"4", "0x03"}});
    CICSProgrammable* chip = DetectedIcs9lprs472(*clock);
    ASSERT_NE(chip, nullptr);
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &mhz));
    EXPECT_EQ(mhz, 250.0);
    ASSERT_TRUE(chip->GetFrequency(2, &mhz));
    EXPECT_EQ(mhz, 89.6);
}

TEST(ICS9LPRS472, AChangeStepsNWritingAllThirtyTwoRegisters)
{
    std::unique_ptr<CClockChip> clock = StartIcs9lprs472Board();
    CICSProgrammable* chip = DetectedIcs9lprs472(*clock);
    ASSERT_NE(chip, nullptr);
    // The steps' waits and the bus's bit times alone: the SMBus accesses cost nothing here.
    sim::ActiveMachine()->Clock().SetAccessNanoseconds(0);
    const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
    const std::uint64_t bus = SmbusBusTicks();
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(0, 210, false));
    // The HT code starts at 50 for 200 MHz, 4 MHz a code. 210 MHz would be 52.5, and the change
    // stops at 52, which is 208 MHz: two steps of four block writes each.
    EXPECT_EQ(SimIcs9lprs472().N(16, 17, 20), 52u);
    EXPECT_EQ(SmbusSince(mark, "block_write").size(), 2u * 4);
    // The two steps wait 5 ms each and the change 1 ms more: 11 ms at 10000 ticks a millisecond is
    // 110000 ticks beyond the bus time.
    EXPECT_EQ(sim::ActiveMachine()->Clock().Now() - start,
              SmbusBusTicks() - bus + (2 * 5 + 1) * 10000u);
}

TEST(ICS9LPRS472, APLLWithoutADividerHasNoFrequencyAndIsNotSet)
{
    std::unique_ptr<CClockChip> clock = StartIcs9lprs472Board({{"26", "0xC0"}});
    CICSProgrammable* chip = DetectedIcs9lprs472(*clock);
    ASSERT_NE(chip, nullptr);
    // Starting from 7.0 shows that the failed read itself writes 0.0 to the output.
    double mhz = 7.0;
    EXPECT_FALSE(chip->GetFrequency(1, &mhz));
    EXPECT_EQ(mhz, 0.0);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(1, 100, false));
    // Output 0 keeps its divider here; 501 MHz is turned down for the target alone.
    EXPECT_FALSE(chip->SetFrequency(0, 501, false));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
}

TEST(ICS9LPRS472, PercentChangesStepTheHTAndGFXCodesWithoutOffsets)
{
    std::unique_ptr<CClockChip> clock = StartIcs9lprs472Board({{"12", "0x00"}});
    CICSProgrammable* chip = DetectedIcs9lprs472(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(false, 10));
    EXPECT_EQ(SimIcs9lprs472().N(16, 17, 20), 55u);
    ASSERT_TRUE(chip->SetGfxFrequencyByPercent(false, -10));
    EXPECT_EQ(SimIcs9lprs472().N(26, 27, 28), 27u);
    // Register 12 began at 0x00, so bits 7 and 5 of 0xA0 were set by the two changes.
    EXPECT_EQ(SimIcs9lprs472().Register(12), 0xA0);
    // HT takes five steps from 50 to 55 (220 MHz) and GFX three from 30 to 27 (90 MHz), at four
    // block writes a step: 32 writes.
    EXPECT_EQ(SmbusSince(mark, "block_write").size(), (5u + 3) * 4);
    EXPECT_EQ(SimIcs9lprs472().N(21, 22, 25), 50u);
}

}  // namespace
}  // namespace pravik::test
