// The IDTCV166 on the simulated SMBus: found after the ICS drivers, its HT and GFX codes stepped
// one at a time, writing only the registers of the code, and targets outside the ranges refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/smbus/idtcv166_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// One tick is 100 ns, so a wait of 5 ms counts 50000 ticks.
constexpr std::uint64_t kIdtCv166TicksPerMillisecond = 10000;

std::unique_ptr<CClockChip> StartIdtCv166Board()
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", "idtcv166"}, {"address", 0xD2}}};
    InstallSouthbridge(southbridge);
    return std::make_unique<CClockChip>();
}

sim::IdtCv166ClockChip& SimIdtCv166()
{
    return *HostAt(kSmbusBase0).ChipAt<sim::IdtCv166ClockChip>(0xD2);
}

// The pointer may be null after a failed detection, as EXPECT_TRUE does not end the test; each
// caller asserts on it first.
CICSProgrammable* DetectedIdtCv166(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

TEST(IDTCV166, IsFoundAfterTheICSDriversAndReadsItsCodes)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->GetName(), "IDTCV166");
    ASSERT_EQ(chip->GetOutputCount(), 4);
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(1, &mhz));
    EXPECT_EQ(mhz, 200.0);
    ASSERT_TRUE(chip->GetFrequency(3, &mhz));
    // The interface clock is 25 times the 100 MHz GFX clock.
    EXPECT_EQ(mhz, 2500.0);
    // Outputs count from 0 to 3, so 4 is the first index out of range.
    EXPECT_FALSE(chip->GetFrequency(4, &mhz));
}

TEST(IDTCV166, TheHTCodeStepsToTheTargetWritingRegistersSixteenAndSeventeen)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    // The steps' waits and the bus's bit times alone: the SMBus accesses cost nothing here.
    sim::ActiveMachine()->Clock().SetAccessNanoseconds(0);
    const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
    const std::uint64_t bus = SmbusBusTicks();
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(1, 230, false));
    std::vector<std::string> writes = SmbusSince(mark, "block_write");
    // 200 to 230 MHz is 30 codes of 1 MHz, one write each, after a single write of register 19. An
    // ASSERT is needed because front and erase below must not meet an empty list.
    ASSERT_EQ(writes.size(), 31u);
    EXPECT_EQ(writes.front(), "block_write address=0xD2 command=0x13 count=0x1");
    // The write to register 0x13 is taken off so that the rest can be checked as one uniform run
    // on registers 0x10 and 0x11.
    writes.erase(writes.begin());
    EXPECT_THAT(writes, Each("block_write address=0xD2 command=0x10 count=0x2"));
    EXPECT_EQ(SimIdtCv166().HTMHz(), 230u);
    EXPECT_NE(SimIdtCv166().Register(19) & 0x08, 0);
    // 30 steps of 5 ms and 1 ms more make 151 ms, or 1510000 ticks beyond the bus time.
    EXPECT_EQ(sim::ActiveMachine()->Clock().Now() - start,
              SmbusBusTicks() - bus + (30 * 5 + 1) * kIdtCv166TicksPerMillisecond);
}

TEST(IDTCV166, TheGfxCodeIsInHalfMHzAndTheInterfaceATwentyFifthOfIt)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(3, 2600, false));
    EXPECT_EQ(SimIdtCv166().GfxMHz(), 104.0);
    // 2600 / 25 is 104 MHz, which is code 208 at half a MHz a code; from 200 that is eight steps,
    // each one write of register 18.
    EXPECT_EQ(SmbusSince(mark, "command=0x12 count=0x1").size(), 8u);
    // With true the target of 0 is ignored and the default comes back. Outputs 2 and 3 share the
    // code, so this undoes the change made through output 3.
    ASSERT_TRUE(chip->SetFrequency(2, 0, true));
    EXPECT_EQ(SimIdtCv166().GfxMHz(), 100.0);
}

TEST(IDTCV166, TargetsOutsideTheRangesAreRefusedBeforeAnythingIsWritten)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(0, 600, false));
    EXPECT_FALSE(chip->SetFrequency(2, 79, false));
    EXPECT_FALSE(chip->SetFrequency(3, 6000, false));
    // No filter here: a refused target may not cause even a read on the bus.
    EXPECT_THAT(SmbusSince(mark), IsEmpty());
    EXPECT_EQ(SimIdtCv166().HTMHz(), 200u);
}

TEST(IDTCV166, PercentChangesTakeTheNextWholeCode)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    std::size_t mark = SmbusTraceMark();
    // A change of 0 percent still writes register 19 but steps no code.
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(false, 0));
    EXPECT_THAT(SmbusSince(mark, "block_write"),
                ElementsAre("block_write address=0xD2 command=0x13 count=0x1"));
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(false, 0.1));
    // 200 MHz plus 0.1 percent is 200.2, and the code goes up to 201 rather than down.
    EXPECT_EQ(SimIdtCv166().HTMHz(), 201u);
    ASSERT_TRUE(chip->SetGfxFrequencyByPercent(false, 2.5));
    EXPECT_EQ(SimIdtCv166().GfxMHz(), 102.5);
    ASSERT_TRUE(chip->SetHostFrequencyByPercent(true, 10));
    // true brings back the default 200 MHz and the 10 percent counts for nothing.
    EXPECT_EQ(SimIdtCv166().HTMHz(), 200u);
}

// Register 18 holds codes up to 127.5 MHz, below the top of the GFX output's range.
TEST(IDTCV166, AGfxClockPastItsEightBitCodeIsRefusedBeforeAnythingIsWritten)
{
    std::unique_ptr<CClockChip> clock = StartIdtCv166Board();
    CICSProgrammable* chip = DetectedIdtCv166(*clock);
    ASSERT_NE(chip, nullptr);
    const std::size_t mark = SmbusTraceMark();
    // Each target passes the eight-bit limit by its own route: 128 MHz directly would be code 256,
    // 5000 / 25 is 200 MHz, and 50 percent more is 150 MHz. The highest code, 255, is 127.5 MHz.
    EXPECT_FALSE(chip->SetFrequency(2, 128, false));
    EXPECT_FALSE(chip->SetFrequency(3, 5000, false));
    EXPECT_FALSE(chip->SetGfxFrequencyByPercent(false, 50));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
    EXPECT_EQ(SimIdtCv166().GfxMHz(), 100.0);
    EXPECT_THAT(LogLines("CIDTCV166"),
                ElementsAre("(Error) CIDTCV166::SetFrequency() - 128 MHz is beyond the GFX "
                            "clock's codes",
                            "(Error) CIDTCV166::SetFrequency() - 200 MHz is beyond the GFX "
                            "clock's codes",
                            "(Error) CIDTCV166::SetGfxFrequencyByPercent() - 150 MHz is beyond "
                            "the GFX clock's codes"));
    // Code 254 still fits, and the refusals before it leave the output usable.
    ASSERT_TRUE(chip->SetFrequency(2, 127, false));
    EXPECT_EQ(SimIdtCv166().GfxMHz(), 127.0);
}

}  // namespace
}  // namespace pravik::test
