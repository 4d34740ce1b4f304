// The Yarrel clock control through the clock exports on both simulated boards: SCLK and LCLK on
// the main PLL's dividers with their bypass bits left alone, the multimedia clocks (a bypassed
// one reads nothing), the display clocks in MM 0x124 with their 1 us polls, the deep-sleep SCLK
// and the DID codec's edges and lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "pravik/families/yarrel/yarrel_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/platform/sim/yarrel/yarrel_clock_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Builds a simulated board whose main PLL runs at 3.6 GHz, drives its clocks through the
// PRAVIK_CLOCK_ exports or directly on the clock control, and checks the outcome in the SMU words,
// the registers, the log and the access trace. ClockBoard seeds the words the reads depend on, and
// the board must be started before Smu, PokeSmu or ClockControl, which reach it through static
// accessors of YarrelBoard. Clocks are in units of 10 kHz, so 90000 is 900 MHz. For the encoded
// divisors from 2 to 12 seen here the DID is four times the divisor, so /6 is DID 24.
constexpr std::uint32_t kSclk = 0;
constexpr std::uint32_t kLclk = 2;
constexpr std::uint32_t kDclk = 4;
constexpr std::uint32_t kVclk = 5;
constexpr std::uint32_t kEclk = 6;
constexpr std::uint32_t kAclk = 7;
constexpr std::uint32_t kSamclk = 8;
constexpr std::uint32_t kDispclk = 9;
constexpr std::uint32_t kDprefclk = 10;
constexpr std::uint32_t kMainPll = 12;
constexpr std::uint32_t kDeepSleep = 13;
// The status kind that asks PRAVIK_CLOCK_GetClockStatus whether a clock is bypassed. The display
// test passes kind 0 instead, which reports a finished change.
constexpr std::uint32_t kBypassedKind = 3;

// The SMU space's address register, written before each access.
constexpr std::uint32_t kSmuAddress = 0x82;
constexpr std::uint32_t kBypass = 0xC0500118;
// One word carries the DIDs in force of four clocks: LCLK from bit 0, SCLK from bit 8, DCLK from
// bit 16 and VCLK from bit 24. Clearing the whole word therefore makes all four undecodable, while
// a test of one clock has to mask out its own field.
constexpr std::uint32_t kCurrentDids = 0xC05000B4;
constexpr std::uint32_t kDeepSleepWord = 0xC0200080;
constexpr std::uint32_t kDisplayClocks = 0x124;
constexpr std::uint32_t kDisplayControl = 0x131;
// The low word of the RLC clock counter the microsecond delay reads.
constexpr std::uint32_t kDelayCounter = 0x30E4;

// A 3.6 GHz main PLL (fuse multiplier 36, operating frequency 36 x 100 MHz); SCLK DID 16 (/4,
// 900 MHz) and LCLK DID 24 (/6) in force.
YarrelBoard ClockBoard(YarrelMemory memory, const nlohmann::json& smu = {},
                       const nlohmann::json& block = {})
{
    YarrelBoard board = YarrelApuBoard(memory);
    // SCLK's DID 16 goes to bits 15:8 and LCLK's 24 to the low byte, so before any change SCLK
    // reads 360000 / 4 = 90000 and LCLK 360000 / 6 = 60000.
    board.block["smu"] = {{HexWord(0xC0500000), 0x29},
                          {HexWord(0xE0003020), 36},
                          {HexWord(kCurrentDids), (16u << 8) | 24u}};
    // An argument left as {} is a null json, and update throws for anything but an object, so the
    // check lets a test give just one of the two overlays. The update replaces equal keys and
    // keeps the other seeded words.
    if (smu.is_object()) {
        board.block["smu"].update(smu);
    }
    if (block.is_object()) {
        // This merge is shallow: a "smu" key inside block would replace the whole seeded SMU
        // object. SMU words belong in the smu argument.
        board.block.update(block);
    }
    return board;
}

std::uint32_t Smu(std::uint32_t address)
{
    return YarrelBoard::Registers().Smu().Read(address);
}

void PokeSmu(std::uint32_t address, std::uint32_t value)
{
    // Changes a word behind the driver's back, as the hardware would, so that a test can set up
    // states that no export call produces, such as a DID in force that differs from the control
    // word.
    YarrelBoard::Registers().Smu().Plain().Write(address, value);
}

// The reads of a register (dword index) in the trace from line from on.
std::size_t Reads(std::size_t from, std::uint32_t index)
{
    // The trace gives byte offsets, so dword index 0x124 is looked up as 0x490. The blanks on both
    // sides keep a shorter offset from matching the beginning of a longer one.
    const std::string offset = " offset=" + HexWord(index * 4) + " ";
    const std::vector<std::string> trace = TraceLines();
    std::size_t reads = 0;
    for (std::size_t line = from; line < trace.size(); ++line) {
        reads += trace[line].find(offset) != std::string::npos &&
                         trace[line].find(" READ ") != std::string::npos
                     ? 1
                     : 0;
    }
    return reads;
}

// The lines of TOOL.LOG that end with the text.
std::size_t LinesEndingWith(const std::string& text)
{
    std::size_t count = 0;
    for (const std::string& line : LogLines(text)) {
        // Finding the text is not enough, because "current_divisor = 2" is also the start of
        // "current_divisor = 2.25". The size check comes first, since the subtraction in the
        // compare would wrap for a line shorter than the text.
        count += line.size() >= text.size() &&
                         line.compare(line.size() - text.size(), text.size(), text) == 0
                     ? 1
                     : 0;
    }
    return count;
}

CYarrelClockControl& ClockControl()
{
    // Gives access to members that the tests call without an export. The cast is to a reference,
    // so a control of another class throws std::bad_cast instead of yielding a null pointer that a
    // test would have to check.
    return dynamic_cast<CYarrelClockControl&>(*YarrelBoard::Device().GetClockControl());
}

std::uint32_t ClockOf(DeviceHandle handle, std::uint32_t id)
{
    std::uint32_t clock = 0;
    // A failed read becomes 0xFFFFFFFF and not 0, because 0 is a valid answer: the deep-sleep
    // clock with divider code 0 reads 0 and succeeds.
    return PRAVIK_CLOCK_GetClock(handle, id, &clock) == PRAVIK_RESULT_OK ? clock : 0xFFFFFFFF;
}

class YRClock : public YarrelBoards {};

// Both bypass bits are set and stay so; a bypassed SCLK is still the PLL over its DID.
TEST_P(YRClock, SclkAndLclkOnTheMainPllKeepTheirBypassBits)
{
    // The exact value is compared again at the end, so neither of the two changes in between may
    // clear its own bit or the other one.
    const std::uint32_t bypass = (1u << 11) | (1u << 1);
    const DeviceHandle handle = ClockBoard(GetParam(), {{HexWord(kBypass), bypass}}).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, kMainPll), 360000u);
    EXPECT_EQ(ClockOf(handle, kSclk), 90000u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclk, 30000, 0), PRAVIK_RESULT_OK);
    // 360000 / 30000 = 12, which is DID 48. The mask 0x17F takes bit 8 along with the seven DID
    // bits, so the check also demands that bit 8 is clear after the change.
    EXPECT_EQ(Smu(0xC050008C) & 0x17F, 48u);
    EXPECT_EQ(ClockOf(handle, kSclk), 30000u);
    // 360000 / 60000 = 6 gives DID 24, the value already in force. The control word still has to
    // receive it, which is what the next check looks at.
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kLclk, 60000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Smu(0xC0500094) & 0x7F, 24u);
    EXPECT_EQ(ClockOf(handle, kLclk), 60000u);
    EXPECT_EQ(Smu(kBypass), bypass);
    EXPECT_TRUE(LogLines("mismatch between GCK_PLL_FUSES").empty());
}

// The engine clock set by SetSCLK and read back; the memory clock is not touched. UseDriverClocks
// (byte 8) changes nothing.
TEST_P(YRClock, SetClocksSetsAndReadsBackSclk)
{
    const DeviceHandle handle = ClockBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 7;
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(handle, 30000, &engine, 50000, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 30000u);
    ClockFlags flags;
    flags.UseDriverClocks = 1;
    // Preset to 7 so that an output left alone can be told from one that was written, even with 0.
    std::uint32_t memoryOut = 7;
    ASSERT_TRUE(ClockControl().SetClocks(45000, &engine, 50000, &memoryOut, flags));
    EXPECT_EQ(engine, 45000u);
    EXPECT_EQ(memoryOut, 7u);
    // 360000 / 45000 = 8, which is DID 32.
    EXPECT_EQ(Smu(0xC050008C) & 0x7F, 32u);

    // 360000 / 200000 = 1.8 lies below the smallest divisor of 2.0, so the change is refused.
    // SetClocks still reads SCLK back after the refusal, and engine holds the 45000 of the
    // previous change, not the requested value.
    EXPECT_FALSE(ClockControl().SetClocks(200000, &engine, 0, &memoryOut, ClockFlags{}));
    EXPECT_EQ(LogLines("CYarrelClockControl:SetClocks - SetSCLK() failed.").size(), 1u);
    EXPECT_EQ(engine, 45000u) << "the clock in force read back";
}

// Byte 4 runs the video BIOS engine-clock table instead of the divider; SCLK is read back.
TEST_P(YRClock, SetClocksThroughTheVideoBios)
{
    const DeviceHandle handle = ClockBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // Bit 22 of the export's flags word selects the video BIOS path. On the divider path the same
    // 30000 would have put DID 48 into 0xC050008C.
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(handle, 30000, &engine, 0, &memory, 0x00400000),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("VANTABIOS_ExecCMD(), tblIndex = 10, result = 0x0").size(), 1u);
    EXPECT_EQ(Smu(0xC050008C), 0u) << "no divider written";
    // On this board the table run leaves the DID in force at 16, so the read-back gives 360000 / 4
    // and not the requested 30000. The output reports the clock in force, never an echo of the
    // request.
    EXPECT_EQ(engine, 90000u);
    EXPECT_TRUE(LogLines("CYarrelClockControl:SetClocks").empty());
}

TEST_P(YRClock, CapabilitiesAndTheInterfaceDefaults)
{
    ASSERT_NE(ClockBoard(GetParam()).Start(), 0u);
    CYarrelClockControl& control = ClockControl();
    // The order of the calls must match the order of the expected masks below, as the vectors are
    // compared position by position. Bit 1 is set for the clocks that this file sets and clear for
    // the deep-sleep SCLK, whose set is refused.
    const std::vector<std::uint32_t> masks = {
        control.QuerySCLK(),     control.QueryLCLK(),          control.QueryNCLK(),
        control.QueryREFCLK(),   control.QueryMAINPLLCLK(),    control.QueryMCLK(),
        control.QueryDCLK(),     control.QueryVCLK(),          control.QueryDISPCLK(),
        control.QueryECLK(),     control.QueryACLK(),          control.QuerySAMCLK(),
        control.QueryDPREFCLK(), control.QueryDEEPSLEEPSCLK(), control.QuerySHALLOWSLEEPSCLK()};
    EXPECT_EQ(masks, (std::vector<std::uint32_t>{0xAF, 0xEF, 1, 1, 1, 0, 0x8F, 0x8F, 0x8F, 0x8F,
                                                 0x8F, 0x8F, 0x0F, 0x0D, 0}));
    EXPECT_FALSE(control.IsBypassClockKnown());
    EXPECT_FALSE(control.QueryClockInfo(2));
    std::uint32_t status = 7;
    EXPECT_FALSE(control.GetDPMMonitorStatus(5, &status));
    EXPECT_FALSE(control.SetDPMMonitorControl(0, 0));
    EXPECT_EQ(LogLines("CYarrelClockControl:GetDPMMonitorControl - unsupported.").size(), 1u);
    EXPECT_EQ(LogLines("CYarrelClockControl::SetDPMMonitorControl - unsupported.").size(), 1u);
}

// A DID walk logs each passed DID with the divisor before it; a rounding logs its full line
// for the DID it keeps too. A tie keeps the larger divisor; 2.0 is the smallest.
struct DividerCase {
    double divisor;
    std::uint32_t flags;
    std::uint32_t did;
    const char* line;
};

class YRDivider : public ::testing::TestWithParam<std::tuple<YarrelMemory, DividerCase>> {};

TEST_P(YRDivider, FindsTheDidAndLogsTheWalk)
{
    const auto& [memory, divider] = GetParam();
    const DeviceHandle handle = ClockBoard(memory).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, kSclk, divider.divisor, divider.flags),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(Smu(0xC050008C) & 0x7F, divider.did);
    EXPECT_EQ(LinesEndingWith(divider.line), 1u) << divider.line;
}

// Without rounding the walk stops at the first divisor not below the request: 2.5 passes DID 8
// (2.0) and DID 9 (2.25) and stops at 10, while 100 ends at 127, which stands for 128. With
// rounding the two neighbours are compared: 2.1 is 0.1 from 2 and 0.15 from 2.25, so DID 8 stays,
// whereas 2.125 is 0.125 from both and takes DID 9.
INSTANTIATE_TEST_SUITE_P(
    Divisors, YRDivider,
    ::testing::Combine(
        kYarrelBoards,
        ::testing::Values(
            DividerCase{100.0, 0, 127,
                        "CYarrelClockControl::FindDivider() - requested divisor = 100, round to "
                        "nearest flag = 0"},
            DividerCase{2.0, 0, 8, "round to nearest flag = 0"},
            DividerCase{2.5, 0, 10,
                        "CYarrelClockControl::FindDivider() - div = 0x0008, current_divisor = 1"},
            DividerCase{2.5, 0, 10,
                        "CYarrelClockControl::FindDivider() - div = 0x0009, current_divisor = 2"},
            DividerCase{2.1, PRAVIK_CLOCK_USE_NEAREST, 8,
                        "CYarrelClockControl::FindDivider(), round to nearest requested, current "
                        "div = 0x0008, current_divisor = 2.25, prev_divisor = 2, target_divisor = "
                        "2.1"},
            DividerCase{2.125, PRAVIK_CLOCK_USE_NEAREST, 9,
                        "current div = 0x0009, current_divisor = 2.25, prev_divisor = 2, "
                        "target_divisor = 2.125"})));

TEST_P(YRClock, DividerEdges)
{
    const DeviceHandle handle = ClockBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    // Just below the lower edge. The refusal comes before any register write, which the control
    // word still being 0 confirms.
    EXPECT_NE(PRAVIK_CLOCK_SetClockDivider(handle, kSclk, 1.99, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CYarrelClockControl::FindDivider() - requested divisor too small, must be "
                       "> 2.0 - divisor = 1.99")
                  .size(),
              1u);
    EXPECT_EQ(Smu(0xC050008C), 0u) << "nothing written";
    // Past the upper edge: the last DID, 127, stands for 128, so no code covers 200.
    EXPECT_NE(PRAVIK_CLOCK_SetClockDivider(handle, kSclk, 200.0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Smu(0xC050008C), 0u);

    ASSERT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, kSclk, 100.0, 0), PRAVIK_RESULT_OK);
    std::uint32_t code = 0;
    double divisor = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, kSclk, &code, &divisor), PRAVIK_RESULT_OK);
    EXPECT_EQ(code, 127u);
    // The divisor comes back as 128 and not as the requested 100, since only the code is stored
    // and it decodes to the divisor really in force. A caller that needs the true clock has to
    // read it back.
    EXPECT_EQ(divisor, 128.0);
    // A DID has seven bits, so 128 is the first value outside the code range. DecodeDivider is
    // static and needs no clock control.
    EXPECT_FALSE(CYarrelClockControl::DecodeDivider(128, &divisor));
    EXPECT_EQ(
        LogLines("CYarrelClockControl::DecodeDivider() - encoded divider value = 0x80 invalid")
            .size(),
        1u);

    // Zeroing the shared word gives LCLK and SCLK the code 0, which does not decode. The LCLK
    // failure shows up in the divider read, and the SCLK failure one level higher, where GetSCLK
    // logs that it got no divisor.
    PokeSmu(kCurrentDids, 0);
    EXPECT_NE(PRAVIK_CLOCK_GetClockDivider(handle, kLclk, &code, &divisor), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("CYarrelClockControl::GetLCLKDivider() - failed to decode divider = 0x0").size(),
        1u);
    EXPECT_EQ(ClockOf(handle, kSclk), 0xFFFFFFFFu);
    EXPECT_EQ(LogLines("CYarrelClockControl::GetSCLK() - failed to obtain SCLK divider and divisor")
                  .size(),
              1u);
}

// A multimedia clock's registers: control, the DID-in-force word and field, the alternate DID
// register and the bypass bit.
struct MultimediaCase {
    std::uint32_t id;
    const char* name;
    std::uint32_t control;
    std::uint32_t current;
    unsigned shift;
    std::uint32_t alternate;
    unsigned bypassBit;
};

class YRMultimedia : public ::testing::TestWithParam<std::tuple<YarrelMemory, MultimediaCase>> {};

// Set through the divider with the bypass bit set and left so; bypassed the clock reads 0 and
// false; a control DID that is not in force sends the read to the alternate register.
TEST_P(YRMultimedia, SetsTheDidAndReadsNothingWhileBypassed)
{
    const auto& [memory, clock] = GetParam();
    const DeviceHandle handle =
        ClockBoard(memory, {{HexWord(kBypass), 1u << clock.bypassBit}}).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, clock.id, 60000, 0), PRAVIK_RESULT_OK);
    // 360000 / 60000 = 6 is DID 24. As for SCLK, the mask also requires bit 8 to be clear.
    EXPECT_EQ(Smu(clock.control) & 0x17F, 24u);
    EXPECT_EQ(Smu(kBypass), 1u << clock.bypassBit) << "the bypass bit kept";
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, clock.id, kBypassedKind, &value),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    // A recognisable value, to show that a refused read leaves the caller's variable alone.
    std::uint32_t read = 0xABCD;
    EXPECT_NE(PRAVIK_CLOCK_GetClock(handle, clock.id, &read), PRAVIK_RESULT_OK);
    EXPECT_EQ(read, 0xABCDu) << "nothing written out";
    EXPECT_EQ(LogLines(std::string("CYarrelClockControl::Set") + clock.name + "() = 60000").size(),
              1u);

    // With the bypass word cleared the same read succeeds, because the DID set above has meanwhile
    // come into force and equals the one in the control word.
    PokeSmu(kBypass, 0);
    EXPECT_EQ(ClockOf(handle, clock.id), 60000u);
    // Only this clock's seven bits are cleared, which keeps the neighbouring clocks in the shared
    // word valid. The control word still holds 24, so the two now disagree and the alternate
    // register decides.
    PokeSmu(clock.current, Smu(clock.current) & ~(0x7Fu << clock.shift));
    PokeSmu(clock.alternate, 32);
    std::uint32_t code = 0;
    double divisor = 0.0;
    // Marked after the pokes, so that the list below holds the SMU addresses of this one divider
    // read alone.
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, clock.id, &code, &divisor), PRAVIK_RESULT_OK);
    // ECLK and ACLK read their control word before the DID in force, the other three after it. In
    // both orders the alternate register comes last, once the mismatch is known.
    const bool controlFirst = clock.id == kEclk || clock.id == kAclk;
    EXPECT_EQ(
        RegisterWrites(kSmuAddress, from),
        (controlFirst ? std::vector<std::uint32_t>{clock.control, clock.current, clock.alternate}
                      : std::vector<std::uint32_t>{clock.current, clock.control, clock.alternate}));
    EXPECT_EQ(code, 32u);
    EXPECT_EQ(divisor, 8.0);
    // The alternate DID 32 is divisor 8, and 360000 / 8 = 45000.
    EXPECT_EQ(ClockOf(handle, clock.id), 45000u);

    // Code 0 does not decode, so the divider read and the clock read above it each log one line. A
    // count of exactly one also shows that the earlier read of the bypassed clock logged neither.
    PokeSmu(clock.alternate, 0);
    EXPECT_EQ(ClockOf(handle, clock.id), 0xFFFFFFFFu);
    const std::string name = clock.name;
    EXPECT_EQ(LinesEndingWith("CYarrelClockControl::Get" + name +
                              "Divider() - failed to decode divider = 0x0"),
              1u);
    EXPECT_EQ(LinesEndingWith("CYarrelClockControl::Get" + name + "() - failed to obtain " + name +
                              " divider and divisor"),
              1u);
}

// DCLK and VCLK have their DIDs in the word that SCLK and LCLK use, the other three in 0xC05000B8.
// There SAMCLK's field begins at bit 15, directly above ACLK's bits 14:8.
INSTANTIATE_TEST_SUITE_P(
    Clocks, YRMultimedia,
    ::testing::Combine(
        kYarrelBoards,
        ::testing::Values(MultimediaCase{kDclk, "DCLK", 0xC050009C, 0xC05000B4, 16, 0xC0500010, 3},
                          MultimediaCase{kVclk, "VCLK", 0xC05000A4, 0xC05000B4, 24, 0xC050000C, 4},
                          MultimediaCase{kEclk, "ECLK", 0xC05000AC, 0xC05000B8, 0, 0xC050001C, 0},
                          MultimediaCase{kAclk, "ACLK", 0xC05000DC, 0xC05000B8, 8, 0xC0500024, 7},
                          MultimediaCase{kSamclk, "SAMCLK", 0xC05000E4, 0xC05000B8, 15, 0xC0500028,
                                         10})));

// No divider ever settles: each change ends in its clock's time-out, with nothing moved to the
// driver.
struct StuckCase {
    std::uint32_t id;
    const char* line;
};

class YRStuck : public ::testing::TestWithParam<std::tuple<YarrelMemory, StuckCase>> {};

TEST_P(YRStuck, ChangesTimeOut)
{
    const auto& [memory, stuck] = GetParam();
    // The empty SMU overlay keeps the seeded words, and the block overlay keeps the dividers from
    // ever reporting that they settled.
    const DeviceHandle handle = ClockBoard(memory, {}, {{"dividers_unsettled", true}}).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, stuck.id, 60000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(stuck.line).size(), 1u) << stuck.line;
    // One "timeout" line in the whole log means that the change gives up at its first time-out and
    // does not go on to another poll.
    EXPECT_EQ(LogLines("timeout").size(), 1u);
}

// The messages show where each clock waits: the four PLL dividers poll before they write, so a
// stuck one is never written, while DISPCLK and DPREFCLK write first and poll afterwards.
INSTANTIATE_TEST_SUITE_P(
    Clocks, YRStuck,
    ::testing::Combine(
        kYarrelBoards,
        ::testing::Values(
            StuckCase{kSclk,
                      "CYarrelClockControl::SetSCLKDivider() - timeout while polling SCLK "
                      "status before setting SCLK"},
            StuckCase{kLclk,
                      "CYarrelClockControl::SetLCLKDivider() - timeout while polling LCLK "
                      "status before setting LCLK"},
            StuckCase{kDclk,
                      "CYarrelClockControl::SetDCLKDivider() - timeout while polling DCLK "
                      "status before setting DCLK"},
            StuckCase{kSamclk,
                      "CYarrelClockControl::SetSAMCLKDivider() - timeout while polling "
                      "SAMCLK status before setting SAMCLK"},
            StuckCase{kDispclk,
                      "CYarrelClockControl::SetDISPCLKDivider() - timeout while polling "
                      "DISPCLK status after setting DISPCLK"},
            StuckCase{kDprefclk,
                      "CYarrelClockControl::SetDPREFCLK() - timeout while polling "
                      "DPREFCLK status after setting DPREFCLK"})));

// DISPCLK 600 MHz (DID 24) and DPREFCLK 400 MHz (DID 36) in MM 0x124, each change after 0x131's
// rewrite; a display poll that never ends reads 0x124 1001 times, 1 us apart.
TEST_P(YRClock, DisplayClocksInTheirDividerWord)
{
    YarrelBoard board = ClockBoard(GetParam());
    // Starting from all ones makes visible which bits the rewrite of 0x131 clears: 0xFFF1C0F0
    // lacks bits 3:0, 13:8 and 19:17, and the rest must survive.
    board.registers = {{HexWord(kDisplayControl), "0xFFFFFFFF"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kDispclk, 60000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kDisplayControl), (std::vector<std::uint32_t>{0xFFF1C0F0}));
    EXPECT_EQ(RegisterWrites(kDisplayClocks).back() & 0x7F, 24u);
    EXPECT_EQ(ClockOf(handle, kDispclk), 60000u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kDprefclk, 40000, 0), PRAVIK_RESULT_OK);
    // 360000 / 40000 = 9 is DID 36, held in the top byte of the word whose low seven bits are
    // DISPCLK's. The change has to preserve that lower field, which the DISPCLK read below
    // confirms.
    EXPECT_EQ(RegisterWrites(kDisplayClocks).back() >> 24, 36u);
    EXPECT_EQ(ClockOf(handle, kDprefclk), 40000u);
    EXPECT_EQ(ClockOf(handle, kDispclk), 60000u) << "DISPCLK kept";
    std::uint32_t done = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, kDispclk, 0, &done), PRAVIK_RESULT_OK);
    EXPECT_EQ(done, 1u);

    // DPREFCLK can be set by frequency but not by divisor: 9.0 is the very divisor that the change
    // to 40000 produced, and it is refused here.
    EXPECT_NE(PRAVIK_CLOCK_SetClockDivider(handle, kDprefclk, 9.0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CYarrelClockControl::SetDPREFCLKDivider() - cannot set DPREFCLK").size(),
              1u);

    // Held only now, because the changes above need a divider that settles.
    YarrelBoard::Registers().Blocks<sim::YarrelClockBlocks>().DisplayDividers().HoldUnsettled(true);
    const std::size_t from = TraceLines().size();
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kDispclk, 30000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Reads(from, kDisplayClocks), 1002u) << "before, after the write, 1000 re-reads";
    // 1000 re-reads have 999 gaps between them, and each delay reads the counter twice here, which
    // makes 1998 reads.
    EXPECT_EQ(Reads(from, kDelayCounter), 2u * 999u)
        << "a 1 us delay after each re-read but the last";
}

// Bit 31 turns deep sleep on, bits 2:0 are the divider code: 0 practically stops the clock,
// 6 and 7 do not decode. SCLK is 900 MHz.
struct DeepSleepCase {
    std::uint32_t word;
    bool read;
    std::uint32_t clock;
};

class YRDeepSleep : public ::testing::TestWithParam<std::tuple<YarrelMemory, DeepSleepCase>> {};

TEST_P(YRDeepSleep, DividesTheEngineClock)
{
    const auto& [memory, sleep] = GetParam();
    ASSERT_NE(ClockBoard(memory, {{HexWord(kDeepSleepWord), sleep.word}}).Start(), 0u);
    std::uint32_t clock = 0xABCD;
    EXPECT_EQ(ClockControl().GetDEEPSLEEPSCLK(&clock), sleep.read);
    EXPECT_EQ(clock, sleep.clock);
    // The two error lines are due only for codes 6 and 7 with bit 31 set. With bit 31 clear the
    // code is not judged, so 0x00000003 fails without a line.
    const bool undecodable = (sleep.word & 0x7) >= 6 && (sleep.word >> 31) != 0;
    EXPECT_EQ(LogLines("CYarrelClockControl::DecodeDeepSleepDivider() - invalid divider setting = "
                       "0x" +
                       std::to_string(sleep.word & 0x7))
                  .size(),
              undecodable ? 1u : 0u);
    EXPECT_EQ(
        LogLines("CYarrelClockControl::GetDEEPSLEEPSCLK() - failed to obtain deep sleep divisor")
            .size(),
        undecodable ? 1u : 0u);
}

// The divisor is a power of two: code 1 gives 90000 / 2 = 45000, and code 5 gives 90000 / 32 =
// 2812.5, cut to 2812. The rows that fail expect 90000, the undivided SCLK, so the output is
// written before the divider is decoded.
INSTANTIATE_TEST_SUITE_P(
    Codes, YRDeepSleep,
    ::testing::Combine(kYarrelBoards, ::testing::Values(DeepSleepCase{0x80000000, true, 0},
                                                        DeepSleepCase{0x80000001, true, 45000},
                                                        DeepSleepCase{0x80000005, true, 2812},
                                                        DeepSleepCase{0x80000006, false, 90000},
                                                        DeepSleepCase{0x80000007, false, 90000},
                                                        DeepSleepCase{0x00000003, false, 90000})));

TEST_P(YRClock, DeepSleepThroughTheExports)
{
    const DeviceHandle handle =
        ClockBoard(GetParam(), {{HexWord(kDeepSleepWord), 0x80000002}}).Start();
    ASSERT_NE(handle, 0u);
    // Code 2 divides by 4, and 90000 / 4 = 22500.
    EXPECT_EQ(ClockOf(handle, kDeepSleep), 22500u);
    std::uint32_t code = 0;
    double divisor = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, kDeepSleep, &code, &divisor), PRAVIK_RESULT_OK);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(divisor, 4.0);
    // The deep-sleep clock can be read but not set through the exports.
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kDeepSleep, 30000, 0), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRClock, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
