// The ICS951461 clock generator found on the simulated SMBus: its detection, the frequencies of
// its image, a change stepping the PLL one code at a time with the northbridge adjusted first,
// and the refusals that keep a change from writing what the caller did not ask for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "pravik/board/clock_chips/clock_chip.h"
#include "pravik/board/clock_chips/ics951461.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/smbus/ics951461_clock_chip.h"
#include "pravik/platform/sim/smbus/northbridge_config.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using sim::Ics951461ClockChip;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

// The simulated clock counts in units of 100 ns.
constexpr std::uint64_t kTicksPerMillisecond = 10000;

// One PCI function on bus 0 for the simulated machine. Every function gets the same device id, so
// only place and vendor tell them apart; dwords maps config offsets such as "0x44" to start
// values.
nlohmann::json Function(std::uint8_t device, std::uint8_t function, std::uint16_t vendor,
                        const nlohmann::json& dwords = nlohmann::json::object())
{
    return {{"bus", 0},
            {"device", device},
            {"function", function},
            {"vendor_id", vendor},
            {"device_id", 0x7910},
            {"config_dwords", dwords}};
}

// What varies between the boards of these tests. The defaults give a CPU PLL at N = 192, M = 10
// (119.3 MHz), a link that is not up yet and bridges with vendor 0x1002.
struct Board {
    nlohmann::json clockRegisters = nlohmann::json::object();
    // Start value of config register 0x44 in device 0, function 1. From 0x30000000 a CPU change
    // makes five writes to bring the link up; from 0x30010000 it makes none.
    std::uint32_t linkRegister = 0x30000000;
    // Vendor of the bridges at devices 2 and 3. It decides up to which CPU clock the northbridge's
    // low clock bit is set: 266 MHz with 0x1002, 200 MHz with 0x1022.
    std::uint16_t bridgeVendors = 0x1002;
};

// A board with the southbridge, the clock chip on controller 0 and the northbridge.
sim::NorthbridgeConfig& StartIcs951461Board(const Board& board = Board{})
{
    Southbridge southbridge;
    southbridge.chips0 = {
        {{"chip", "ics951461"}, {"address", 0xD2}, {"registers", board.clockRegisters}}};
    sim::Machine& machine = InstallSouthbridge(
        southbridge,
        {Function(0, 0, 0x1002), Function(0, 1, 0x1002, {{"0x44", board.linkRegister}}),
         Function(2, 0, board.bridgeVendors), Function(3, 0, board.bridgeVendors)});
    // The returned model lets a test preset or read the index registers that the driver reaches
    // through the northbridge.
    return sim::NorthbridgeConfig::AttachTo(machine);
}

// The simulated chip behind the driver, valid once a board has been started. Reading it here adds
// no SMBus traffic to the trace.
Ics951461ClockChip& SimIcs951461()
{
    return *HostAt(kSmbusBase0).ChipAt<Ics951461ClockChip>(0xD2);
}

// Runs the search, which is also what fills in the driver. A miss is recorded as a failure and
// gives a null pointer.
CICSProgrammable* DetectedIcs951461(CClockChip& clock)
{
    CICSProgrammable* chip = nullptr;
    EXPECT_TRUE(clock.GetClockChip(&chip));
    return chip;
}

// The GFX PLL's N in the chip: register 16, with bits 8 and 9 in bits 7 and 6 of register 15.
std::uint32_t GfxN()
{
    const std::uint32_t high = SimIcs951461().Register(15);
    // The two high bits are stored in swapped order, hence the unequal shifts: 0x80 << 1 is 256
    // and 0x40 << 3 is 512. N = 600 is therefore 0x40 in register 15 and 88 in register 16.
    return SimIcs951461().Register(16) | ((high & 0x80u) << 1) | ((high & 0x40u) << 3);
}

// Every code from the first to the last, both included. The size is unsigned, so Codes(193, 192)
// is the empty list, but an end any lower would wrap to a huge size.
std::vector<std::uint32_t> Codes(std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint32_t> codes(to - from + 1);
    std::iota(codes.begin(), codes.end(), from);
    return codes;
}

// The chip has outputs 0 to 5; asking beyond them fails and also clears the caller's name or
// clock, so no earlier value survives.
TEST(ClockChip, FindsTheICS951461AndReadsItsOutputs)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->GetName(), "ICS951461");
    ASSERT_EQ(chip->GetOutputCount(), 6);
    const char* name = nullptr;
    ASSERT_TRUE(chip->GetOutputName(3, &name));
    EXPECT_STREQ(name, "GFX PCIE Interface");
    EXPECT_FALSE(chip->GetOutputName(6, &name));
    EXPECT_EQ(name, nullptr);
    ASSERT_TRUE(chip->SyncRegisters(false));
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(0, &mhz));
    EXPECT_NEAR(mhz, 119.3, 0.05);
    // (N + 8) * crystal / ((M + 2) * 2) with N = 192 and M = 10. The driver's crystal constant is
    // a float, so the expectation widens the same float; output 1 runs at four times this clock.
    EXPECT_DOUBLE_EQ(mhz, 200 * static_cast<double>(14.318f) / 24);
    ASSERT_TRUE(chip->GetFrequency(1, &mhz));
    EXPECT_NEAR(mhz, 477.3, 0.05);
    ASSERT_TRUE(chip->GetFrequency(4, &mhz));
    EXPECT_EQ(mhz, 100.0);
    EXPECT_FALSE(chip->GetFrequency(7, &mhz));
    EXPECT_EQ(mhz, 0.0);
    std::uint32_t limit = 0;
    ASSERT_TRUE(chip->GetMaxFrequency(1, &limit));
    EXPECT_EQ(limit, 2000u);
    ASSERT_TRUE(chip->GetMinFrequency(2, &limit));
    EXPECT_EQ(limit, 80u);
    ASSERT_TRUE(chip->GetDefaultFrequency(3, &limit));
    EXPECT_EQ(limit, 2500u);
}

TEST(ClockChip, WithoutTheSouthbridgeThereIsNone)
{
    InstallWithoutSouthbridge();
    CClockChip clock;
    CICSProgrammable* chip = nullptr;
    EXPECT_FALSE(clock.GetClockChip(&chip));
    EXPECT_EQ(chip, nullptr);
}

// An answer at 0xD2 is not enough: with 0x63 in register 6 the search refuses the chip. The outer
// braces build the Board, the next pair its clockRegisters and the innermost the single entry.
TEST(ClockChip, AnotherChipAtTheAddressIsNotTaken)
{
    StartIcs951461Board({{{"6", "0x63"}}});
    CClockChip clock;
    CICSProgrammable* chip = nullptr;
    EXPECT_FALSE(clock.GetClockChip(&chip));
}

// The target code comes from the present clock cut to whole MHz, 119. With the exact 119.32 the
// result would be 209 instead of 210. The written codes must hold neither the starting 192 nor a
// gap, since the PLL is to move by one code at a time.
TEST(ICS951461, ACpuChangeStepsNOneCodeAtATimeEveryFiveMilliseconds)
{
    StartIcs951461Board();
    sim::Machine& machine = *sim::ActiveMachine();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    // The steps' waits and the bus's bit times alone: the SMBus accesses cost nothing here.
    machine.Clock().SetAccessNanoseconds(0);
    const std::uint64_t start = machine.Clock().Now();
    const std::uint64_t bus = SmbusBusTicks();
    const std::size_t mark = SmbusTraceMark();
    ASSERT_TRUE(chip->SetFrequency(0, 130, false));
    // (192 + 8) * 130 / 119 - 8 = 210: eighteen codes up.
    EXPECT_EQ(SimIcs951461().CpuNWritten(), Codes(193, 210));
    // Each code costs three block writes.
    EXPECT_EQ(SmbusSince(mark, "block_write").size(), 18u * 3);
    // 5 ms a step, 3 ms of the northbridge's link steps, 1 ms at the end.
    EXPECT_EQ(machine.Clock().Now() - start,
              SmbusBusTicks() - bus + (18 * 5 + 3 + 1) * kTicksPerMillisecond);
    EXPECT_NE(SimIcs951461().Register(10) & 0x80, 0);
    EXPECT_NEAR(SimIcs951461().CpuReferenceMHz(), 218 * 14.318 / 24, 1e-9);
}

// The order of the writes matters as much as their values: 0x3000 goes in first, then bit 16, and
// then the field climbs from 3 to 6 one at a time. The index register's bit 21 is set because 130
// MHz lies under the threshold.
TEST(ICS951461, ACpuChangeBringsTheNorthbridgeLinkUpAndSetsItsLowClockBit)
{
    sim::NorthbridgeConfig& northbridge = StartIcs951461Board();
    CClockChip clock;
    ASSERT_TRUE(DetectedIcs951461(clock)->SetFrequency(0, 130, false));
    EXPECT_THAT(TraceLines("nb_function1 WRITE"),
                ElementsAre("nb_function1 WRITE reg=0x44 value=0x30003000",
                            "nb_function1 WRITE reg=0x44 value=0x30013000",
                            "nb_function1 WRITE reg=0x44 value=0x30014000",
                            "nb_function1 WRITE reg=0x44 value=0x30015000",
                            "nb_function1 WRITE reg=0x44 value=0x30016000"));
    EXPECT_EQ(northbridge.IndexRegister(0x1C), 0x200000u);
    EXPECT_THAT(TraceLines("nb_index WRITE"),
                ElementsAre("nb_index WRITE index=0x1C value=0x200000"));
}

// A target for a CPU that runs at 266 MHz, the bridges' vendor, and whether the low clock bit has
// to be set afterwards.
struct ThresholdCase {
    std::uint16_t bridgeVendors;
    std::uint32_t target;
    bool lowClock;
};

class NorthbridgeThreshold : public testing::TestWithParam<ThresholdCase> {};

// The CPU PLL at N = 438, M = 10, divider 2 runs at 266 MHz; the link is up already.
TEST_P(NorthbridgeThreshold, Is266MHzWithTheMakersBridgesAnd200Otherwise)
{
    Board board;
    // N = 438 is 0x1B6: 0xB6 goes to register 12 and bit 8 to bit 7 of register 11, whose low bits
    // hold M = 10. (438 + 8) * 14.318 / 24 is 266.08 MHz.
    board.clockRegisters = {{"11", "0x8A"}, {"12", "0xB6"}};
    board.linkRegister = 0x30010000;
    board.bridgeVendors = GetParam().bridgeVendors;
    sim::NorthbridgeConfig& northbridge = StartIcs951461Board(board);
    // The bit starts opposite to the expected result, so a driver that leaves it alone fails. The
    // 0x5 beside it must survive, which shows that the register is read, changed and written back.
    northbridge.SetIndexRegister(0x1C, GetParam().lowClock ? 0x5 : 0x200005);
    CClockChip clock;
    ASSERT_TRUE(DetectedIcs951461(clock)->SetFrequency(0, GetParam().target, false));
    EXPECT_EQ(northbridge.IndexRegister(0x1C), GetParam().lowClock ? 0x200005u : 0x5u);
    EXPECT_THAT(TraceLines("nb_function1 WRITE"), IsEmpty());
}

// The threshold itself still counts as low: 266 sets the bit and 267 clears it with vendor 0x1002,
// while 200 sets it and 266 clears it with 0x1022. A target of 266 needs no new code, yet the
// northbridge is adjusted all the same.
INSTANTIATE_TEST_SUITE_P(Targets, NorthbridgeThreshold,
                         testing::Values(ThresholdCase{0x1002, 266, true},
                                         ThresholdCase{0x1002, 267, false},
                                         ThresholdCase{0x1022, 266, false},
                                         ThresholdCase{0x1022, 200, true}));

// Lowering M keeps the clock by scaling N + 8, then the target is tried again. M = 10 needs 1008 *
// 500 / 400 - 8 = 1252. M = 9 starts at 916 and needs 1147, M = 8 starts at 832 and needs 1042, M
// = 7 starts at 748 and needs 937, which fits.
TEST(ICS951461, ACodeReachingTheLimitLowersMAndStartsOver)
{
    // N = 1000, M = 10, CPU divider 3: 400 MHz; 500 MHz needs a code above 1023 until M is 7.
    Board board;
    board.clockRegisters = {{"11", "0xCA"}, {"12", "0xE8"}, {"19", "0x10"}};
    StartIcs951461Board(board);
    CClockChip clock;
    ASSERT_TRUE(DetectedIcs951461(clock)->SetFrequency(0, 500, false));
    const std::vector<std::uint32_t>& written = SimIcs951461().CpuNWritten();
    // Three rescaled codes, one for each lowering of M, then 937 - 748 = 189 single steps.
    ASSERT_EQ(written.size(), 3u + 189u);
    EXPECT_THAT((std::vector<std::uint32_t>{written[0], written[1], written[2], written[3],
                                            written.back()}),
                ElementsAre(11 * 1008 / 12 - 8, 832, 748, 749, 937));
    EXPECT_EQ(SimIcs951461().CpuM(), 7u);
}

TEST(ICS951461, ATargetOutsideTheOutputsRangeIsRefusedBeforeAnythingIsWritten)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    const std::size_t mark = SmbusTraceMark();
    EXPECT_FALSE(chip->SetFrequency(0, 0, false));
    EXPECT_FALSE(chip->SetFrequency(0, 501, false));
    EXPECT_FALSE(chip->SetFrequency(1, 399, false));
    EXPECT_FALSE(chip->SetFrequency(4, 108, false));
    EXPECT_FALSE(chip->SetFrequency(6, 100, false));
    // No filter here: the range check comes before the registers are even read. The refusal for
    // output 6, which does not exist, leaves no log line, so five calls give four messages.
    EXPECT_THAT(SmbusSince(mark), IsEmpty());
    EXPECT_THAT(TraceLines("nb_"), IsEmpty());
    EXPECT_THAT(
        LogLines("CICS951461"),
        ElementsAre(
            "(Error) CICS951461::SetFrequency() - 0 MHz is outside 100-500 MHz of CPU Reference",
            "(Error) CICS951461::SetFrequency() - 501 MHz is outside 100-500 MHz of CPU Reference",
            "(Error) CICS951461::SetFrequency() - 399 MHz is outside 400-2000 MHz of CPU Interface",
            "(Error) CICS951461::SetFrequency() - 108 MHz is outside 100-107 MHz of SB PCIE "
            "Reference"));
}

TEST(ICS951461, AChangeStartsFromTheChipsRegistersAsTheyAreNow)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    // Changes the GFX code behind the driver's back, from 0xA0 to 0xA4. A CPU change that wrote
    // blocks from the image read at detection would put 0xA0 back.
    SimIcs951461().SetRegister(16, 0xA4);
    ASSERT_TRUE(chip->SetFrequency(0, 125, false));
    EXPECT_EQ(SimIcs951461().Register(16), 0xA4);
}

TEST(ICS951461, NothingIsWrittenFromARegisterReadThatFailed)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    // The bus has to hang after detection, or there would be no driver to ask. The change must
    // then stop at its first read, because writing needs a fresh image of the registers.
    HostAt(kSmbusBase0).SetStuckBusy(true);
    EXPECT_FALSE(chip->SetFrequency(0, 125, false));
    EXPECT_THAT(TraceLines("block_write"), IsEmpty());
    EXPECT_THAT(
        LogLines("CICS951461").back(),
        "(Error) CICS951461::SetFrequency() - the registers could not be read, nothing is written");
}

// The low four bits of register 5 hold the MHz above 100, so 105 is code 5. Output 5 is the same
// clock times 25, 2625 MHz, and restoring its default therefore returns the shared code to 0.
TEST(ICS951461, TheSBClockIsACodeOfOneMHzSteps)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    ASSERT_TRUE(chip->SetFrequency(4, 105, false));
    EXPECT_EQ(SimIcs951461().Register(5) & 0x0F, 5);
    EXPECT_EQ(SimIcs951461().Register(0) & 0x20, 0);
    EXPECT_EQ(chip->GetSBMode(), 0);
    double mhz = 0.0;
    ASSERT_TRUE(chip->GetFrequency(5, &mhz));
    EXPECT_EQ(mhz, 2625.0);
    ASSERT_TRUE(chip->SetFrequency(5, 2500, true));
    EXPECT_EQ(SimIcs951461().Register(5) & 0x0F, 0);
}

TEST(ICS951461, RestoringTheDefaultStepsToTheStrapsClock)
{
    // CPU strap 2: 200 MHz; (10 + 2) * 2 * 200 / 14.318 - 8 = 327.
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    // The 0 would be refused as a target, but with the last argument true the range check does not
    // apply to it and the strap decides. N = 327 gives 199.86 MHz, hence the tolerance below.
    ASSERT_TRUE(chip->SetFrequency(0, 0, true));
    EXPECT_EQ(SimIcs951461().CpuN(), 327u);
    EXPECT_NEAR(SimIcs951461().CpuReferenceMHz(), 200.0, 0.5);
}

// One percent change and the codes of both PLLs after it. The PLL that is not addressed has to
// keep its start value, 192 or 160. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct PercentCase {
    const char* name;
    bool host;
    double percent;
    std::uint32_t cpuN;
    std::uint32_t gfxN;
};

class ICS951461Percent : public testing::TestWithParam<PercentCase> {};

// From CPU N = 192 and GFX N = 160 (both M = 10): the code plus 8 scaled, less 8, halves up,
// one step of 5 ms a code; a CPU change brings the northbridge link up first (3 ms).
TEST_P(ICS951461Percent, ScalesTheCodeWithItsOffsetAndStepsToIt)
{
    StartIcs951461Board();
    sim::Machine& machine = *sim::ActiveMachine();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    const PercentCase& test = GetParam();
    // The steps' waits and the bus's bit times alone: the SMBus accesses cost nothing here.
    machine.Clock().SetAccessNanoseconds(0);
    const std::uint64_t start = machine.Clock().Now();
    const std::uint64_t bus = SmbusBusTicks();
    ASSERT_TRUE(test.host ? chip->SetHostFrequencyByPercent(false, test.percent)
                          : chip->SetGfxFrequencyByPercent(false, test.percent));
    EXPECT_EQ(SimIcs951461().CpuN(), test.cpuN);
    EXPECT_EQ(GfxN(), test.gfxN);
    // With no change there must be no write of N; Codes(193, 192) is that empty list.
    EXPECT_EQ(SimIcs951461().CpuNWritten(),
              test.cpuN > 192 ? Codes(193, test.cpuN) : Codes(193, 192));
    // The GFX cases go both ways, so the larger code comes first to keep the unsigned difference
    // from wrapping; the host cases do not go down. Ten percent up is 20 steps, 100 + 3 + 1 = 104
    // ms.
    const std::uint32_t steps =
        test.host ? test.cpuN - 192 : std::max(test.gfxN, 160u) - std::min(test.gfxN, 160u);
    EXPECT_EQ(machine.Clock().Now() - start,
              SmbusBusTicks() - bus + (steps * 5 + (test.host ? 3 : 0) + 1) * kTicksPerMillisecond);
}

// Traced: 200 * 1.1 - 8 = 212; 200 * 1.0025 - 8 = 192.5, up to 193; 168 * 0.95 - 8 = 151.6, to
// 152; 168 * 1.003 - 8 = 160.504, to 161. At zero percent the link is still brought up and both
// fixed waits still pass.
INSTANTIATE_TEST_SUITE_P(
    Changes, ICS951461Percent,
    testing::Values(PercentCase{"HostTenPercentUp", true, 10, 212, 160},
                    PercentCase{"HostQuarterPercentRoundsTheHalfUp", true, 0.25, 193, 160},
                    PercentCase{"HostUnchangedAtZero", true, 0, 192, 160},
                    PercentCase{"GfxFivePercentDown", false, -5, 192, 152},
                    PercentCase{"GfxRoundsToTheNearestCode", false, 0.3, 192, 161}),
    [](const testing::TestParamInfo<PercentCase>& change) { return change.param.name; });

TEST(ICS951461, APercentChangeOutsideTheOutputsRangeIsRefusedBeforeAnythingIsWritten)
{
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    const std::size_t mark = SmbusTraceMark();
    // 119.3 MHz less a fifth is below the CPU reference's 100 MHz; 100.2 MHz doubled is above
    // the GFX reference's 200 MHz.
    EXPECT_FALSE(chip->SetHostFrequencyByPercent(false, -20));
    EXPECT_FALSE(chip->SetGfxFrequencyByPercent(false, 100));
    // NaN and infinity are refused as well, but without a message: four calls, two log lines.
    EXPECT_FALSE(chip->SetHostFrequencyByPercent(false, std::nan("")));
    EXPECT_FALSE(chip->SetGfxFrequencyByPercent(false, HUGE_VAL));
    EXPECT_THAT(SmbusSince(mark, "block_write"), IsEmpty());
    EXPECT_THAT(TraceLines("nb_"), IsEmpty());
    EXPECT_THAT(LogLines("CICS951461"),
                ElementsAre(AllOf(StartsWith("(Error) CICS951461::SetHostFrequencyByPercent() - "
                                             "95.45"),
                                  EndsWith(" MHz is outside 100-500 MHz of CPU Reference")),
                            AllOf(StartsWith("(Error) CICS951461::SetGfxFrequencyByPercent() - "
                                             "200.4"),
                                  EndsWith(" MHz is outside 80-200 MHz of GFX PCIE Reference"))));
}

TEST(ICS951461, RestoringTheDefaultByPercentIgnoresThePercentage)
{
    // GFX strap 0: 100 MHz; (10 + 2) * 2 * 100 / 14.318 - 8 = 159.
    StartIcs951461Board();
    CClockChip clock;
    CICSProgrammable* chip = DetectedIcs951461(clock);
    // Fifty percent up would be code 244; the strap's 159 shows that the percentage is not used.
    // The quotient 167.6 is cut, not rounded.
    ASSERT_TRUE(chip->SetGfxFrequencyByPercent(true, 50));
    EXPECT_EQ(GfxN(), 159u);
    EXPECT_EQ(SimIcs951461().CpuN(), 192u);
}

TEST(ICS951461, AHostPercentChangeSetsTheNorthbridgeByTheClockItAimsAt)
{
    // 266 MHz (N = 438, M = 10) one percent up is 268.7 MHz, above the 266 MHz threshold.
    Board board;
    board.clockRegisters = {{"11", "0x8A"}, {"12", "0xB6"}};
    board.linkRegister = 0x30010000;
    sim::NorthbridgeConfig& northbridge = StartIcs951461Board(board);
    // The bit starts set, as suits the present 266 MHz. It has to be cleared, which shows that the
    // clock aimed at decides, not the one the change starts from.
    northbridge.SetIndexRegister(0x1C, 0x200005);
    CClockChip clock;
    ASSERT_TRUE(DetectedIcs951461(clock)->SetHostFrequencyByPercent(false, 1));
    EXPECT_EQ(northbridge.IndexRegister(0x1C), 0x5u);
    // 446 * 1.01 - 8 is 442.46, nearest code 442.
    EXPECT_EQ(SimIcs951461().CpuN(), 442u);
}

}  // namespace
}  // namespace pravik::test
