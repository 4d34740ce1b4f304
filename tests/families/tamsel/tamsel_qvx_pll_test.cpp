// The Tamsel UPLL control on a simulated Tamsel GPU: the model read from the PLL, the
// acknowledge handshakes and their time-outs, the turn-off and spread spectrum (the divider
// search is tested with the other families' in the shared tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using Values = std::vector<std::uint32_t>;

// Exercises the UPLL control by presetting PLL registers, starting the board and then reading back
// registers, log lines and register traces. The presets go in before the start because the control
// takes its model from them. Acknowledge faults are injected afterwards through
// TamselBoard::Registers(), so that an update, a turn-off or a spread spectrum switch runs into
// its time-out. The constants are register indices, whereas the two trace strings hold byte
// offsets.
constexpr std::uint32_t kFuncCntl = 454;
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kFuncCntl3 = 456;
constexpr std::uint32_t kSpreadControl = 487;
constexpr std::uint32_t kSpreadAmount = 488;
const std::string kStatusReads = " READ direct offset=0x858 ";
// Byte offset 0x718 is four times index 454, so these are the reads of kFuncCntl.
const std::string kControlReads = " READ direct offset=0x718 ";

// A PLL at reference clock 100 MHz; the delays take one counter latch per 100 us.
TamselBoard PllBoard(const nlohmann::json& registers = nlohmann::json::object())
{
    TamselBoard board;
    board.registers = registers;
    board.block = {{"counter_mhz", 10000}};
    return board;
}

CTamselQVXPLLControl& Pll()
{
    // Needs a started board. The cast to a reference throws std::bad_cast if the device built
    // another kind of PLL control.
    return dynamic_cast<CTamselQVXPLLControl&>(*TamselBoard::Device().GetQVXPLLControl());
}

std::uint32_t Register(std::uint32_t index)
{
    return TamselBoard::Device().MMRegRead32(index);
}

TEST(TamselUpll, TheModelStartsFromThePllsDividersAndClocksComeFromTheUpllOnly)
{
    // Feedback divider 0xC0000 (48.0), reference divider 3: VCO 120000; post dividers 4 and 6.
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}}).Start(),
              0u);
    std::uint32_t vco = 0;
    EXPECT_TRUE(Pll().GetUPLLVCO(&vco));
    // The reference is 10000 in units of 10 kHz, and a reference divider field of 3 divides by 4:
    // 10000 * 48 / 4 = 120000. The post dividers then give 120000 / 4 = 30000 and 120000 / 6 =
    // 20000.
    EXPECT_EQ(vco, 120000u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 20000u);

    TamselBoard::Device().MMRegWrite32(kFuncCntl2, 0x02100604);  // both clocks from BCLK
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    // The dividers are unchanged, but a clock that does not come from the UPLL is reported as 0.
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);
}

TEST(TamselUpll, AClockOfZeroTakesTheOtherAndNoClockAtAllIsRefused)
{
    ASSERT_NE(PllBoard().Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    // A zero would be filled in from the other clock, but both are zero here, so the call fails
    // before it writes anything.
    EXPECT_FALSE(Pll().SetClocks(0, &vclk, 0, &dclk, 0)) << "no current clocks either";
    EXPECT_TRUE(RegisterWrites(kFuncCntl).empty());
    EXPECT_TRUE(Pll().SetClocks(40000, &vclk, 0, &dclk, 0));
    EXPECT_EQ(vclk, 40000u);
    EXPECT_EQ(dclk, 40000u);
}

TEST(TamselUpll, ThePowerUpDefaultGetsTheOneTimeSequenceFirst)
{
    ASSERT_NE(PllBoard({{"454", "0x5"}}).Start(), 0u);
    EXPECT_TRUE(Pll().UpdateUPLL(1));
    const Values writes = RegisterWrites(kFuncCntl);
    // Guards the iterator range below, which would run past the end of a shorter list.
    ASSERT_GE(writes.size(), 6u);
    // The value is written back as read, then bit 9 is set, bit 1 is pulsed and bit 0 is cleared
    // last.
    EXPECT_EQ(Values(writes.begin(), writes.begin() + 5),
              (Values{0x5, 0x205, 0x207, 0x205, 0x204}));
    // With 14 fraction bits, 0x50000 is a feedback divider of 20.0.
    EXPECT_EQ(RegisterWrites(kFuncCntl3).front(), 0x050000u);
    EXPECT_EQ(
        LogLines("STEP 1 - UPLL in power up default state. Applying one time sequence.").size(),
        1u);
    EXPECT_EQ(LogLines("REGW : 0x000001c8 = 0x00050000").size(), 1u);
}

TEST(TamselUpll, AControlAcknowledgeThatNeverComesFailsTheUpdateButTheSequenceGoesOn)
{
    ASSERT_NE(PllBoard().Start(), 0u);
    TamselBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    // Taken after the start, so that reads made while the board came up do not count.
    const std::size_t reads = TraceLines(kControlReads).size();
    EXPECT_FALSE(Pll().UpdateUPLL(1));
    EXPECT_EQ(LogLines("ERROR - Time out waiting for CTLACK/CTLACK2").size(), 2u);
    // The read of the update, two polls of ten reads and the read before the reset.
    EXPECT_EQ(TraceLines(kControlReads).size() - reads, 22u);
    // Reaching step 11 shows that a time-out does not abandon the sequence; the failure appears in
    // the return value.
    EXPECT_EQ(LogLines("STEP 11 - put VCLK/DCLK source to UPLL").size(), 1u);
}

TEST(TamselUpll, SpreadSpectrumOnDuringTheUpdateWaitsForTheFeedbackAcknowledge)
{
    ASSERT_NE(PllBoard({{"487", "0x1"}}).Start(), 0u);
    EXPECT_TRUE(Pll().UpdateUPLL(1));
    // The acknowledge is there at the first poll, so one read of the status is enough.
    EXPECT_EQ(TraceLines(kStatusReads).size(), 1u);
    EXPECT_EQ(Register(kSpreadControl) & 1, 1u);
    EXPECT_EQ(Register(kFuncCntl3) >> 28 & 1, 1u);
    EXPECT_EQ(Register(kFuncCntl) & 0x40, 0u);

    TamselBoard::Registers().UpllFeedbackAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(Pll().UpdateUPLL(1));
    EXPECT_EQ(LogLines("ERROR - Time out waiting for UPLL_CLKF_ACK").size(), 1u);
    // Bit 6 is the request. The update drops it even after a time-out, unlike
    // SetUPLLSpreadSpectrumStatus further down.
    EXPECT_EQ(Register(kFuncCntl) & 0x40, 0u) << "the sequence clears the request";
}

TEST(TamselUpll, WithoutSpreadSpectrumNoFeedbackAcknowledgeIsAwaited)
{
    ASSERT_NE(PllBoard().Start(), 0u);
    EXPECT_TRUE(Pll().UpdateUPLL(1));
    // The same update as above with bit 0 of 487 clear does not touch the status register.
    EXPECT_TRUE(TraceLines(kStatusReads).empty());
}

TEST(TamselUpll, TurnOffPutsTheClocksOnBclkAndThePllInBypass)
{
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"455", "0x04200403"}}).Start(), 0u);
    EXPECT_TRUE(Pll().TurnOffUPLL());
    // The source fields change while the divider bits 0x0403 are kept.
    EXPECT_EQ(Register(kFuncCntl2), 0x02100403u);
    EXPECT_EQ(Register(kFuncCntl), 0x30006u);
    EXPECT_EQ(Register(kFuncCntl3) & 1, 1u);

    TamselBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    // Clears the bits left by the first turn-off, so the final check proves that they are written
    // again despite the time-out.
    TamselBoard::Device().MMRegWrite32(kFuncCntl, 0x30000);
    EXPECT_FALSE(Pll().TurnOffUPLL());
    EXPECT_EQ(
        LogLines("(Error) CTamselQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2")
            .size(),
        1u);
    EXPECT_EQ(Register(kFuncCntl), 0x30006u);
}

TEST(TamselUpll, SpreadSpectrumSetAndReadBack)
{
    // VCO 150000: feedback divider 60.0.
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"456", "0xF0000"}}).Start(), 0u);
    EXPECT_TRUE(Pll().QueryUPLLSpreadSpectrum());
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrum(30, 1.0));
    // CLKS 100000 / (2 * 4 * 30) = 416; CLKV 60 * 0.01 / 416 * 65536 = 94.
    EXPECT_EQ(Register(kSpreadControl), 0x1A00u);
    EXPECT_EQ(Register(kSpreadAmount), 0x5Eu);
    std::uint32_t modulation = 0;
    double depth = 0;
    EXPECT_TRUE(Pll().GetUPLLSpreadSpectrum(&modulation, &depth));
    EXPECT_EQ(modulation, 30u);
    // The exact step size of about 94.5 is cut to 94, so the depth reads back slightly below 1.0.
    EXPECT_NEAR(depth, 0.9945, 0.0001);
    EXPECT_EQ(Pll().GetUPLLSpreadSpectrumStatus(), 2u);

    EXPECT_FALSE(Pll().SetUPLLSpreadSpectrum(30, -1.0));
    EXPECT_FALSE(Pll().SetUPLLSpreadSpectrum(30, 101.0));
    EXPECT_EQ(Register(kSpreadAmount), 0x5Eu) << "a refused depth changes nothing";
}

// Feedback divider 4095.0 and one step: 100 % would take a step size of 4095 x 65536, beyond
// the 26 bits of 488.
TEST(TamselUpll, AStepSizeBeyondItsFieldIsRefused)
{
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"456", "0x3FFC000"}}).Start(), 0u);
    EXPECT_FALSE(Pll().SetUPLLSpreadSpectrum(1000000, 100.0));
    EXPECT_EQ(LogLines("(Error) SetSpreadSpectrum() : depth 100 does not fit the step size").size(),
              1u);
    EXPECT_TRUE(RegisterWrites(kSpreadAmount).empty());
    // A modulation of 1000000 brings CLKS down to one step. A quarter of 4095 * 65536 is 67092480,
    // just under the field's limit of 67108863.
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrum(1000000, 25.0));
    EXPECT_EQ(Register(kSpreadAmount), 4095u * 65536 / 4);
}

TEST(TamselUpll, ModulationZeroCountsAsOneAndAClksOfZeroAsOne)
{
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"456", "0xF0000"}}).Start(), 0u);
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrum(0, 1.0));
    // Saved before the next call overwrites both registers, so the results for 0 and 1 can be
    // compared.
    const Values zero = {Register(kSpreadControl), Register(kSpreadAmount)};
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrum(1, 1.0));
    EXPECT_EQ(zero, (Values{Register(kSpreadControl), Register(kSpreadAmount)}));
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrum(1000000, 1.0));
    // 100000 / (2 * 4 * 1000000) rounds down to 0; the 1 used instead shows up as 0x10 at bit 4.
    EXPECT_EQ(Register(kSpreadControl), 0x10u);
}

TEST(TamselUpll, SpreadSpectrumWithoutClksIsNotReadBack)
{
    ASSERT_NE(PllBoard({{"454", "0x30000"}, {"456", "0xF0000"}}).Start(), 0u);
    // Register 487 is not preset, so CLKS is 0 and the 7 must remain.
    std::uint32_t modulation = 7;
    double depth = 7;
    EXPECT_FALSE(Pll().GetUPLLSpreadSpectrum(&modulation, &depth));
    EXPECT_EQ(modulation, 7u);
    EXPECT_EQ(
        LogLines(
            "(Warning) GetSpreadSpectrum() : CLKS is zero, SS probably not configured correctly")
            .size(),
        1u);
}

TEST(TamselUpll, SwitchingSpreadSpectrumOnWaitsForTheFeedbackAcknowledge)
{
    ASSERT_NE(PllBoard({{"454", "0x30000"}}).Start(), 0u);
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrumStatus(1));
    EXPECT_EQ(Pll().GetUPLLSpreadSpectrumStatus(), 1u);
    // The request bit 0x40 is gone again once the acknowledge has arrived.
    EXPECT_EQ(Register(kFuncCntl), 0x30000u);

    TamselBoard::Registers().UpllFeedbackAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(Pll().SetUPLLSpreadSpectrumStatus(1));
    EXPECT_EQ(Register(kFuncCntl), 0x30040u) << "the request stays set";
    // The fault is still active, so switching off succeeds without the acknowledge.
    EXPECT_TRUE(Pll().SetUPLLSpreadSpectrumStatus(2));
    EXPECT_EQ(Pll().GetUPLLSpreadSpectrumStatus(), 2u);
    const std::size_t writes = RegisterWrites(kSpreadControl).size();
    // 1 is on and 2 is off; 3 is refused before any write.
    EXPECT_FALSE(Pll().SetUPLLSpreadSpectrumStatus(3));
    EXPECT_EQ(RegisterWrites(kSpreadControl).size(), writes) << "nothing written";
}

}  // namespace
}  // namespace pravik::test
