/*
 * Checks the PLL control of the Ilvar parts against simulated registers: the clocks it reports,
 * the order of its register accesses, the lines it logs and what it refuses. A test presets the
 * PLL's registers, starts the board and then calls the control through the static
 * SorlenBoard::Device(), so the board object itself can be a temporary. Start has to come first,
 * and its nonzero handle is asserted before the control is touched. Outcomes are read back from
 * the register block, the write history and the log, whose line counts cover the whole test and
 * not only the last call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/sorlen/fennic_qvx_pll_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using Values = std::vector<std::uint32_t>;

// Dword indexes, like 454 to 456. In 487 the enable sits in the lowest bits and the step count
// starts at bit 4; 488 holds the step size in its low 26 bits.
constexpr std::uint32_t kSpreadControl = 487;
constexpr std::uint32_t kSpreadStep = 488;

// An Ilvar board at reference clock 100 MHz; the delays take one counter latch per 100 us.
SorlenBoard FennicPllBoard(const nlohmann::json& registers = nlohmann::json::object())
{
    SorlenBoard board(kIlvarId);
    // Keys are decimal dword indexes in string form, so "454" presets the register that the trace
    // prints as 0x000001c6.
    board.registers = registers;
    board.block = {{"counter_mhz", 10000}};
    return board;
}

// Needs a started board. The reference cast throws std::bad_cast when the device holds another
// kind of PLL control, so a wrong type stops the test instead of handing out a null.
CFennicQVXPLLControl& FennicPll()
{
    return dynamic_cast<CFennicQVXPLLControl&>(*SorlenBoard::Device().GetQVXPLLControl());
}

TEST(FennicUpll, TheOtherSorlenPartsGetNoFennicControl)
{
    ASSERT_NE(SorlenBoard(kJostraId).Start(), 0u);
    // The pointer form of the cast is used here because null is the expected answer; FennicPll()
    // would throw.
    EXPECT_EQ(dynamic_cast<CFennicQVXPLLControl*>(SorlenBoard::Device().GetQVXPLLControl()),
              nullptr);
}

TEST(FennicUpll, TheIlvarPartsGetTheFennicControl)
{
    ASSERT_NE(FennicPllBoard().Start(), 0u);
    EXPECT_NE(dynamic_cast<CFennicQVXPLLControl*>(SorlenBoard::Device().GetQVXPLLControl()),
              nullptr);
    EXPECT_EQ(LogLines("CFennicQVXPLLControl() complete").size(), 1u);
}

TEST(FennicUpll, ClocksComeFromTheHeldDividersAndTheUpllSourceOnly)
{
    // Feedback divider 48.0, reference divider 3: VCO 120000; post dividers 4 and 6.
    ASSERT_NE(
        FennicPllBoard({{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}}).Start(),
        0u);
    std::uint32_t vco = 0;
    EXPECT_TRUE(FennicPll().GetUPLLVCO(&vco));
    // In the reference clock's 10 kHz units this is 10000 x 48 / 4, so the held reference divider
    // 3 divides by four. 0xC0000 is 48.0 with 14 fraction bits (48 x 16384).
    EXPECT_EQ(vco, 120000u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(FennicPll().GetQVXCLK(&vclk, &dclk));
    // The post dividers are the two low bytes of 0x04200604: 120000 / 4 for the first clock and
    // 120000 / 6 for the second.
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 20000u);
    UPLL_POST_DIV divider;
    EXPECT_TRUE(FennicPll().GetDCLK(&dclk, &divider));
    EXPECT_EQ(divider.PDIV, 6u);
    EXPECT_EQ(divider.CONSISTENT, 1u);

    // Dividers 4 and 6 stay in place and only the bits above them change, from 0x042 to 0x021. The
    // call still returns true, so a clock of 0 is the only sign that the PLL is not the source.
    SorlenBoard::Device().MMRegWrite32(kFuncCntl2, 0x02100604);  // both clocks from BCLK
    EXPECT_TRUE(FennicPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);
}

TEST(FennicUpll, AZeroPostDividerReadsAsNoClockWithItsErrorLine)
{
    ASSERT_NE(
        FennicPllBoard({{"454", "0x30000"}, {"455", "0x04200004"}, {"456", "0xC0000"}}).Start(),
        0u);
    // Starting at 1 proves that a 0 was written by the call and not left over.
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    // One bad divider neither fails the call nor harms the other clock, which still reads 120000 /
    // 4.
    EXPECT_TRUE(FennicPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 0u);
    EXPECT_EQ(
        LogLines("CFennicQVXPLLControl::GetDCLK() - m_POST_DIV_DCLK either 0 or inconsistent")
            .size(),
        1u);
}

TEST(FennicUpll, TheProgrammingSequenceIsTracedWithBothHandshakes)
{
    ASSERT_NE(FennicPllBoard().Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    // Asks for 530 MHz and 400 MHz. The chosen VCO of 1500 MHz goes with post dividers 3 and 4,
    // the low bytes 0x0403 below.
    EXPECT_TRUE(FennicPll().SetClocks(53000, &vclk, 40000, &dclk, 0));
    // In 0x1c6, bit 2 is the bypass and bit 3 the handshake request, answered by the two top bits.
    // The first handshake runs in bypass; bit 0 is then held set while reference divider 3 and the
    // post dividers are written. Bit 0 is released before the bypass ends, and a second handshake
    // closes the sequence. The list is compared whole, so an extra, missing or swapped access
    // fails.
    EXPECT_EQ(LoggedRegisterTrace(), (std::vector<std::string>{
                                         "REGW : 0x000001c6 = 0x00000004",
                                         "REGW : 0x000001c6 = 0x0000000c",
                                         "REGR : 0x000001c6 = 0xc000000c",
                                         "REGW : 0x000001c6 = 0x00000004",
                                         "REGR : 0x000001c6 = 0x00000004",
                                         "REGW : 0x000001c6 = 0x00000005",
                                         "REGW : 0x000001c6 = 0x00030005",
                                         "REGW : 0x000001c7 = 0x04200403",
                                         "REGW : 0x000001c6 = 0x00030004",
                                         "REGW : 0x000001c6 = 0x00030000",
                                         "REGW : 0x000001c6 = 0x00030008",
                                         "REGR : 0x000001c6 = 0xc0030008",
                                         "REGW : 0x000001c6 = 0x00030000",
                                         "REGR : 0x000001c6 = 0x00030000",
                                     }));
    EXPECT_EQ(LogLines("Optimal VCO = 1500").size(), 1u);
    EXPECT_EQ(LogLines("VCO = 1500, VCO_CALC = 1500, DIFF_SCORE = 60, DIFF_FAVORED = 1500").size(),
              1u);
}

TEST(FennicUpll, AControlAcknowledgeThatNeverComesFailsTheUpdateButTheSequenceGoesOn)
{
    ASSERT_NE(FennicPllBoard().Start(), 0u);
    // Set after the start, so that only the update below meets the silent handshake.
    SorlenBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(FennicPll().UpdateUPLL(1));
    // One line for each of the two handshakes: the first time-out does not cut the sequence short,
    // and the PLL still leaves bypass in step 7. The false result is reported only after that.
    EXPECT_EQ(LogLines("ERROR - Time out waiting for CTLACK/CTLACK2").size(), 2u);
    EXPECT_EQ(LogLines("STEP 7 - switch from bypass to normal mode").size(), 1u);
    EXPECT_EQ(RegisterWrites(kFuncCntl2).back(), SorlenRegister(kFuncCntl2));
}

TEST(FennicUpll, ThePowerUpDefaultGetsTheOneTimeFeedbackFirst)
{
    // 0x5 has bits 0 and 2 set, the state that the control takes for the power-up default.
    ASSERT_NE(FennicPllBoard({{"454", "0x5"}}).Start(), 0u);
    EXPECT_TRUE(FennicPll().UpdateUPLL(1));
    // The one-time feedback value is 20.0 in the same format (20 x 16384 = 0x50000), and it has to
    // be the first write to this register.
    EXPECT_EQ(RegisterWrites(kFuncCntl3).front(), 0x050000u);
    const Values writes = RegisterWrites(kFuncCntl);
    // Guards the iterator range below, which needs two elements.
    ASSERT_GE(writes.size(), 2u);
    // The first 0x4 drops bit 0 from the power-up 0x5; the second equals the write that opens the
    // ordinary sequence.
    EXPECT_EQ(Values(writes.begin(), writes.begin() + 2), (Values{0x4, 0x4}));
    EXPECT_EQ(
        LogLines("STEP 0 - UPLL in power up default state. Applying one time sequence.").size(),
        1u);
}

TEST(FennicUpll, MaximumVCOHasTheMinimumAsItsFloorOnly)
{
    ASSERT_NE(FennicPllBoard().Start(), 0u);
    std::uint32_t vco = 0;
    // 50000 is raised to 80000 and the call still succeeds, so a caller learns the value in force
    // only by reading it back. 200000 below is taken unchanged. The log line shows the requested
    // number, not the raised one.
    EXPECT_TRUE(FennicPll().SetMaxVCO(50000));
    EXPECT_TRUE(FennicPll().GetUPLLMaxVCO(&vco));
    EXPECT_EQ(vco, 80000u);
    EXPECT_TRUE(FennicPll().SetMaxVCO(200000));
    EXPECT_TRUE(FennicPll().GetUPLLMaxVCO(&vco));
    EXPECT_EQ(vco, 200000u);
    EXPECT_EQ(LogLines("CFennicQVXPLLControl::SetMaxVCO(), MaxVCO = 50000").size(), 1u);
}

TEST(FennicUpll, TurnOffSwitchesToBclkAndSleepsSoNoClockReadsAfterwards)
{
    ASSERT_NE(
        FennicPllBoard({{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}}).Start(),
        0u);
    EXPECT_TRUE(FennicPll().TurnOffUPLL());
    // Only the source bits differ from the preset 0x04200604. In the next two registers bit 0
    // joins the feedback value, and bits 1 and 2 join the reference divider, so the programmed
    // dividers survive the shutdown.
    EXPECT_EQ(SorlenRegister(kFuncCntl2), 0x02100604u);
    EXPECT_EQ(SorlenRegister(kFuncCntl3), 0xC0001u);
    EXPECT_EQ(SorlenRegister(kFuncCntl), 0x30006u) << "bypass and sleep";
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(FennicPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);

    // The first shutdown ran with a working handshake and logged no time-out, hence the count of
    // exactly one below.
    SorlenBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(FennicPll().TurnOffUPLL());
    EXPECT_EQ(
        LogLines("CFennicQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2").size(),
        1u);
}

// Reference 100000 kHz, reference divider 3, feedback 48.0: 30 kHz gives 416 steps (0x1A0) and a
// depth of 0.5 % a step of 48 x 0.005 / 416 x 65536, truncated to 37.
TEST(FennicUpll, SpreadSpectrumThroughTheExportsFromTheProgrammedDividers)
{
    const DeviceHandle handle =
        FennicPllBoard(
            {{"454", "0x30000"}, {"456", "0xC0000"}, {"487", "0xFFFF0001"}, {"488", "0xFC000000"}})
            .Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrum(handle, 30, 0.5), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSpreadControl), (Values{0xFFFF0000, 0xFFFF1A00, 0xFFFF1A01}))
        << "off, the step count, the enable as it was";
    // 37 is 0x25, placed in the low 26 bits under the preserved 0xFC000000.
    EXPECT_EQ(SorlenRegister(kSpreadStep), 0xFC000025u);
    std::uint32_t rate = 0;
    double depth = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrum(handle, &rate, &depth), PRAVIK_RESULT_OK);
    // Read back from the step count: 100000 / (2 x 4 x 416) is 30.05, truncated to 30.
    EXPECT_EQ(rate, 30u);
    // The truncated step makes the depth come back as about 0.489 % instead of 0.5 %, and the way
    // back divides by 65535, not 65536.
    EXPECT_NEAR(depth, 37 / 65535.0 / 48 * 416 * 100, 1e-9);
    EXPECT_EQ(LogLines("SetSpreadSpectrum() : CLKS           = 0x1a0").size(), 1u);
    EXPECT_EQ(LogLines("GetSpreadSpectrum() : fs_in_kz       =  30").size(), 1u);

    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 2u);
    const std::size_t writes = RegisterWrites(kSpreadControl).size();
    // 1 and 2 are accepted above; 3 is refused before the register is touched, which the unchanged
    // write count shows.
    EXPECT_FALSE(FennicPll().SetUPLLSpreadSpectrumStatus(3));
    EXPECT_EQ(RegisterWrites(kSpreadControl).size(), writes) << "nothing written";
}

TEST(FennicUpll, ARateOfZeroCountsAsOne)
{
    ASSERT_NE(FennicPllBoard({{"454", "0x30000"}, {"456", "0xC0000"}}).Start(), 0u);
    EXPECT_TRUE(FennicPll().SetUPLLSpreadSpectrum(1, 1.0));
    // Both calls use the same depth, so equal registers mean that the rates 0 and 1 were treated
    // alike. The step count is a quotient by the rate, which a literal 0 would leave undefined.
    const std::uint32_t control = SorlenRegister(kSpreadControl);
    const std::uint32_t step = SorlenRegister(kSpreadStep);
    EXPECT_TRUE(FennicPll().SetUPLLSpreadSpectrum(0, 1.0));
    EXPECT_EQ(SorlenRegister(kSpreadControl), control);
    EXPECT_EQ(SorlenRegister(kSpreadStep), step);
}

TEST(FennicUpll, SpreadSpectrumThatCannotBeReadOrWrittenIsRefused)
{
    ASSERT_NE(FennicPllBoard({{"454", "0x30000"}, {"456", "0xC0000"}}).Start(), 0u);
    // The 7s mark the outputs: after both refused reads they must still be there.
    std::uint32_t rate = 7;
    double depth = 7;
    EXPECT_FALSE(FennicPll().GetUPLLSpreadSpectrum(&rate, &depth)) << "no step count programmed";
    EXPECT_EQ(
        LogLines("GetSpreadSpectrum() : CLKS is zero, SS probably not configured correctly").size(),
        1u);
    // A negative depth, or one whose step overflows the 26-bit field, writes nothing.
    EXPECT_FALSE(FennicPll().SetUPLLSpreadSpectrum(30, -1.0));
    // 48 x 1e7 / 416 x 65536 is about 7.6e10, far beyond the 26-bit limit of 67108864.
    EXPECT_FALSE(FennicPll().SetUPLLSpreadSpectrum(30, 1e9));
    EXPECT_TRUE(RegisterWrites(kSpreadControl).empty());
    EXPECT_TRUE(RegisterWrites(kSpreadStep).empty());

    // Steps programmed, but no feedback divider: no depth to divide by.
    SorlenBoard::Device().MMRegWrite32(kSpreadControl, 0x1A00);
    // The step count is valid now, so only the missing feedback divider can cause the refusal.
    SorlenBoard::Device().MMRegWrite32(kFuncCntl3, 0);
    EXPECT_FALSE(FennicPll().GetUPLLSpreadSpectrum(&rate, &depth));
    EXPECT_EQ(rate, 7u);
    EXPECT_EQ(depth, 7.0);
}

}  // namespace
}  // namespace pravik::test
