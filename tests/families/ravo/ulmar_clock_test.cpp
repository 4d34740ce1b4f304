// The Ulmar clock control on simulated Dulmo and Fasko boards: the DPM clocks decoded from the
// current profile's step and level, the clock change through the video BIOS alone, the DPM
// hooks, and the SCLK DPM-state operations that are not available.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/ravo/ulmar_clock_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Checks the Ulmar clock control against register values worked out by hand. One board builder
// supplies the registers, a test may override some of them before Start(), and the running device
// is then reached through static accessors, poked again where a second case is needed, and judged
// by returned clocks, log lines and recorded register writes. The tests share one register map: a
// profile word (447 to 450) picks a step in bits 4 and up and a level in bits 2 and 3; step n is
// the pair 402 + 2n and 403 + 2n, and level n is register 442 + n.
constexpr std::uint32_t kPostDividerOn = 1u << 9;
// Sits in a step's second register, whose low bits hold the skip count this bit puts to use.
constexpr std::uint32_t kPulseSkipOn = 1u << 30;

// DPM on, the low profile (450) current and valid with step 3 and level 2. Step 3: feedback
// divider 100, reference divider 0, post-divider lengths 1 and 1 (the worked example).
RavoBoard UlmarClockDpmBoard(std::uint16_t deviceId = kDulmoId)
{
    RavoBoard board(deviceId);
    // Step 3 is the pair 408 and 409: in 0x6411, 0x64 is the feedback divider 100 and 0x11 the two
    // lengths of 1. Level 2 is 444: in 0x10006433, 0x64 is again 100 and 0x33 gives lengths 3 and
    // 3. Register 451, which selects the current profile, is not set here; a test that wants
    // another profile adds it.
    board.registers = {
        {"390", "0x1"},        {"450", std::to_string(kProfileValid | 3u << 4 | 2u << 2)},
        {"408", "0x6411"},     {"409", std::to_string(kStepInUse | kPostDividerOn)},
        {"444", "0x10006433"}, {"6477", "0x1000"}};
    return board;
}

CUlmarClockControl& UlmarClock()
{
    // The cast is to a reference, so a control of another class throws std::bad_cast and fails the
    // test at once.
    return dynamic_cast<CUlmarClockControl&>(*RavoBoard::Device().GetClockControl());
}

TEST(UlmarClock, TheDeviceBuildsItWithTheChipsMultiplier)
{
    // The board is a temporary that is gone after this statement; the started device stays
    // reachable through the static accessors.
    ASSERT_NE(UlmarClockDpmBoard().Start(), 0u);
    EXPECT_EQ(UlmarClock().GetVCOMultiplier(), 2u);
    EXPECT_EQ(UlmarClock().GetDPMIndexRegister(), 449u);
    EXPECT_TRUE(UlmarClock().SupportsClockProgramming());
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Using CUlmarClockControl.").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Using CUlmarWattmodeControl.").size(), 1u);
}

TEST(UlmarClock, TheLaterChipsDoubleTheVco)
{
    ASSERT_NE(UlmarClockDpmBoard(kFaskoId).Start(), 0u);
    EXPECT_EQ(UlmarClock().GetVCOMultiplier(), 4u);
    std::uint32_t engine = 0;
    ASSERT_TRUE(UlmarClock().GetDPMEngineClock(&engine));
    // 4 x 2700 x 50 = 540000, divided by the same 1 + 1 + 2 as on a Dulmo board, which gives 67500
    // with its multiplier of 2.
    EXPECT_EQ(engine, 135000u);
}

TEST(UlmarClock, TheWorkedExampleThroughTheExport)
{
    const DeviceHandle handle = UlmarClockDpmBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    // 2 x 2700 x 50 = 270000, divided by 1 + 1 + 2.
    EXPECT_EQ(engine, 67500u);
    // Level 2: the same VCO, divider ((3 + 3) x 1 + 1) x 0 + 1, halved.
    EXPECT_EQ(memory, 135000u);
    // The export asks for the DPM clocks; a direct call with ClockGetFlags{0} logs 0 here instead.
    EXPECT_EQ(LogLines("CUlmarClockControl::GetClocks, flags = IncludeDPMClocks = 1").size(), 1u);
    EXPECT_EQ(LogLines("CUlmarClockControl::GetDPMEngClock --    vco = 270000").size(), 1u);
    EXPECT_EQ(LogLines("CUlmarClockControl::GetDPMMemClock --  clock = 135000").size(), 1u);

    // Pulse skipping with a count of 128 halves the engine clock.
    RavoBoard::Registers().PokeIndex(409, kStepInUse | kPostDividerOn | kPulseSkipOn | 128);
    // The divider-stage bit (feedback divider 101) divides by (6 + 1) + 1.
    RavoBoard::Registers().PokeIndex(444, 0x10006533);
    // The engine clock is 67500 / 2 = 33750. For memory, the stage bit is the feedback divider's
    // lowest bit, so 101 still counts as a factor of 50 and the VCO stays 270000: 270000 / 8 / 2 =
    // 16875.
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 33750u);
    EXPECT_EQ(memory, 16875u);
}

TEST(UlmarClock, SelectorThreeReadsTheFourthProfileRegister)
{
    RavoBoard board = UlmarClockDpmBoard();
    // Bits 2 and 3 of 451 are the selector: 0xC is 3, and profile registers count down from 450,
    // so 450 - 3 = 447. The board leaves 447 unset until the poke below.
    board.registers["451"] = "0xC";
    ASSERT_NE(board.Start(), 0u);
    // The 7 is a marker: a call that fails must leave the caller's value as it was.
    std::uint32_t engine = 7;
    EXPECT_FALSE(UlmarClock().GetDPMEngineClock(&engine)) << "447 is not valid";
    EXPECT_EQ(engine, 7u);
    RavoBoard::Registers().PokeIndex(447, kProfileValid | 3u << 4);
    EXPECT_TRUE(UlmarClock().GetDPMEngineClock(&engine));
    EXPECT_EQ(engine, 67500u);
}

TEST(UlmarClock, WithoutTheDpmOptionOrDpmTheVideoBiosAnswers)
{
    ASSERT_NE(UlmarClockDpmBoard().Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // DPM is on in this board, so the flag alone sends the call to the video BIOS.
    UlmarClock().GetClocks(&engine, &memory, ClockGetFlags{0});
    EXPECT_EQ(LogLines("CUlmarClockControl::GetClocks, flags = IncludeDPMClocks = 0").size(), 1u);
    EXPECT_EQ(LogLines("getting VANTABIOS clocks").size(), 1u);
    EXPECT_TRUE(LogLines("getting DPM ENG clocks").empty());
}

TEST(UlmarClock, AChangeGoesThroughTheVideoBiosWithoutTheDpmHooks)
{
    ASSERT_NE(UlmarClockDpmBoard().Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    // Either result is accepted; what counts is that the logged value agrees with the returned one
    // and that 390 and 408 are not written.
    const bool result = UlmarClock().SetClocks(50000, &engine, 40000, &memory, ClockFlags{});
    EXPECT_EQ(LogLines(std::string("CUlmarClockControl::SetClocks, result = ") +
                       (result ? "00000001" : "00000000"))
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(390).empty()) << "DPM stays on";
    EXPECT_TRUE(RegisterWrites(408).empty());
}

TEST(UlmarClock, TheSclkDpmStateOperationsThrow)
{
    ASSERT_NE(UlmarClockDpmBoard().Start(), 0u);
    CUlmarClockControl& control = UlmarClock();
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"currentSclkDPMStatus", [&] { control.currentSclkDPMStatus(); }},
        {"currentSclkDPMState", [&] { control.currentSclkDPMState(); }},
        {"SetSclkDPMStatus", [&] { control.SetSclkDPMStatus(1); }},
        {"ForceSclkDPMState", [&] { control.ForceSclkDPMState(1); }},
        {"RestoreSclkDPMState", [&] { control.RestoreSclkDPMState(); }},
    };
    for (const auto& [name, call] : operations) {
        // A call that returns is recorded without ending the loop, so the remaining operations are
        // still tried. An exception not derived from std::runtime_error passes the catch and ends
        // the test as failed.
        try {
            call();
            ADD_FAILURE() << name << " returned";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "CUlmarClockControl::" + name + "() not implemented");
        }
    }
}

TEST(UlmarClock, SuspendTakesTheValidProfilesFieldAndNeedsTheStepInUse)
{
    RavoBoard board = UlmarClockDpmBoard();
    // LOW's field 1; HIGH valid with field 2; MED (the index register, step 3) not valid.
    board.registers["450"] = std::to_string(kProfileValid | 1u);
    board.registers["448"] = std::to_string(kProfileValid | 2u);
    // With LOW and HIGH valid, HIGH's 2 is taken. The step still comes from this register although
    // it is not valid: step 3, whose 409 the board marks as in use.
    board.registers["449"] = std::to_string(3u << 4 | 3u);
    ASSERT_NE(board.Start(), 0u);
    ASSERT_TRUE(UlmarClock().SuspendDPM());
    // Two writes in this order: the field goes into bits 6 and 7 (2 << 6 | 1 = 0x81), then bit 0
    // is cleared to stop DPM.
    EXPECT_EQ(RegisterWrites(390), (std::vector<std::uint32_t>{0x81, 0x80}));

    // The first suspend left 0x80, so DPM is switched on again by hand. MED, now valid, supplies
    // its 3 (3 << 6 | 1 = 0xC1), and the missing in-use bit stops the call before bit 0 is
    // cleared.
    RavoBoard::Registers().PokeIndex(390, 0x1);
    RavoBoard::Registers().PokeIndex(449, kProfileValid | 3u << 4 | 3u);
    RavoBoard::Registers().PokeIndex(409, kPostDividerOn);
    EXPECT_FALSE(UlmarClock().SuspendDPM()) << "the step is not in use";
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(390), 0xC1u) << "MED's field, DPM left on";
}

TEST(UlmarClock, UpdateCopiesThePllsIntoEveryStepAndLevel)
{
    RavoBoard board = UlmarClockDpmBoard();
    // In 384, bits 2 to 4 are the reference divider (2), bits 5 to 12 the feedback divider (0x60)
    // and bits 16 to 23 the lengths (0xA3). 388 has the same layout and gives 5, 0x50 and 0x56.
    board.registers["384"] = "0x01A34C08";
    board.registers["385"] = "0x80000123";
    board.registers["388"] = "0x01560A14";
    // All ones in the first step, the last step (441 = 403 + 2 x 19) and the last level show which
    // bits the copy keeps; 402, for example, keeps bits 19 and up.
    board.registers["402"] = "0xFFFFFFFF";
    board.registers["441"] = "0xFFFFFFFF";
    board.registers["445"] = "0xFFFFFFFF";
    board.registers["449"] = std::to_string(kProfileValid | 2u);
    ASSERT_NE(board.Start(), 0u);
    UlmarClock().UpdateDPMStep();
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(402), 0xFFF80000u | 2u << 16 | 0x60u << 8 | 0xA3u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(441), 0xBFFFFC00u | 1u << 30 | 1u << 9 | 0x123u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(409), kStepInUse | 1u << 30 | 1u << 9 | 0x123u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(445),
              0xEC000000u | 1u << 28 | 5u << 20 | 0x50u << 8 | 0x56u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(442), 1u << 28 | 5u << 20 | 0x50u << 8 | 0x56u);
    // MED's field into LOW, MED and HIGH.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(450), kProfileValid | 3u << 4 | 2u << 2 | 2u);
    // 448 was unset: it gains the field but no valid bit, while 450 above keeps its step and
    // level.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(448), 2u);
}

}  // namespace
}  // namespace pravik::test
