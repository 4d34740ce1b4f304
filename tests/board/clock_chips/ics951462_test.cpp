// The ICS951462 on the simulated SMBus: found on the second controller after every driver failed
// on the first, its host PLL on both HT outputs, each change announced in register 6, and no
// northbridge adjustment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;

// The clock chip of a board whose second controller carries the chip.
std::unique_ptr<CClockChip> StartOnSecondController(
    const nlohmann::json& registers = nlohmann::json::object())
{
    Southbridge southbridge;
    southbridge.chips1 = {{{"chip", "ics951462"}, {"address", 0xD2}, {"registers", registers}}};
    InstallSouthbridge(southbridge);
    return std::make_unique<CClockChip>();
}

CICSProgrammable* DetectedIcs951462(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

sim::Ics951461ClockChip& SimIcs951462()
{
    return *HostAt(kSmbusBase1).ChipAt<sim::Ics951461ClockChip>(0xD2);
}

TEST(ICS951462, IsFoundOnTheSecondControllerAfterEveryDriverFailedOnTheFirst)
{
    const std::size_t mark = SmbusTraceMark();
    std::unique_ptr<CClockChip> clock = StartOnSecondController();
    CICSProgrammable* chip = DetectedIcs951462(*clock);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->GetName(), "ICS951462");
    // Controller 0: the chunked reads of the ICS951461, ICS951462, ICS9LPRS47x and IDTCV166
    // and the CY28RS680's single read unanswered; controller 1: the ICS951461's and the
    // ICS951462's reads, three chunks each.
    EXPECT_EQ(SmbusSince(mark, "block_read address=0xD2 command=0x0 count=0x9 nak").size(), 4u);
    EXPECT_EQ(SmbusSince(mark, "block_read address=0xD2 command=0x0 count=0x11 nak").size(), 1u);
    EXPECT_EQ(SmbusSince(mark, "block_read").size(), 5u + 3 + 3);
    const char* name = nullptr;
    ASSERT_TRUE(chip->GetOutputName(1, &name));
    EXPECT_STREQ(name, "HT Interface");
}

TEST(ICS951462, BothHTOutputsAreTheHostPLLAndEachChangeIsAnnouncedInRegisterSix)
{
    std::unique_ptr<CClockChip> clock = StartOnSecondController();
    CICSProgrammable* chip = DetectedIcs951462(*clock);
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->SyncRegisters(false));
    double reference = 0.0;
    double interface = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &reference));
    ASSERT_TRUE(chip->GetFrequency(1, &interface));
    EXPECT_EQ(reference, interface);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(1, 121, false));
    const std::vector<std::string> writes = SmbusSince(mark, "block_write");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), "block_write address=0xD2 command=0x6 count=0x1");
    EXPECT_NE(SimIcs951462().Register(6) & 0x80, 0);
    EXPECT_THAT(TraceLines("nb_"), IsEmpty());
    EXPECT_EQ(SimIcs951462().CpuN(), 200u * 121 / 119 - 8);
}

TEST(ICS951462, AHostStrapWithoutAFrequencyHasNoDefaultToRestore)
{
    std::unique_ptr<CClockChip> clock = StartOnSecondController({{"0", "0x01"}});
    CICSProgrammable* chip = DetectedIcs951462(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(0, 0, true));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
    EXPECT_EQ(SimIcs951462().CpuN(), 192u);
}

TEST(ICS951462, APercentChangeIsAnnouncedInRegisterSixToo)
{
    std::unique_ptr<CClockChip> clock = StartOnSecondController();
    CICSProgrammable* chip = DetectedIcs951462(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(false, 0.5));
    const std::vector<std::string> writes = SmbusSince(mark, "block_write");
    ASSERT_EQ(writes.size(), 1u + 3);
    EXPECT_EQ(writes.front(), "block_write address=0xD2 command=0x6 count=0x1");
    EXPECT_THAT(TraceLines("nb_"), IsEmpty());
    // (192 + 8) * 1.005 - 8 = 193.
    EXPECT_EQ(SimIcs951462().CpuN(), 193u);
}

}  // namespace
}  // namespace pravik::test
