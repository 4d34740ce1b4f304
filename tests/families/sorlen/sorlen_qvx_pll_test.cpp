// The Sorlen parts' decoder PLL (the 454-456 UPLL with high-time/low-time post dividers) on a
// simulated Jostra board: the search's candidate lines, the register trace, the turn-off and
// the spread-spectrum exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/sorlen/fennic_qvx_pll_control.h"
#include "pravik/families/sorlen/sorlen_qvx_pll_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using Values = std::vector<std::uint32_t>;

// A Jostra board at reference clock 100 MHz; the delays take one counter latch per 100 us.
SorlenBoard SorlenPllBoard(const nlohmann::json& registers = nlohmann::json::object())
{
    SorlenBoard board(kJostraId);
    board.registers = registers;
    board.block = {{"counter_mhz", 10000}};
    return board;
}

// The cast fails with std::bad_cast on a part that has a different PLL control.
CSorlenQVXPLLControl& SorlenPll()
{
    return dynamic_cast<CSorlenQVXPLLControl&>(*SorlenBoard::Device().GetQVXPLLControl());
}

TEST(SorlenUpll, ThePartsOtherThanIlvarGetTheSorlenControl)
{
    ASSERT_NE(SorlenPllBoard().Start(), 0u);
    EXPECT_NE(dynamic_cast<CSorlenQVXPLLControl*>(SorlenBoard::Device().GetQVXPLLControl()),
              nullptr);
    EXPECT_EQ(LogLines("CSorlenQVXPLLControl() complete").size(), 1u);
}

// Register 456 counts the feedback divider in units of 1/16384, so 0xC0000 is 48.0. The reference
// field 3 divides by 3 + 1: 48 x 10000 / 4 = 120000. The low digits of 455 are the VCLK high and
// low times, 1 and 1, which give the divider 4 and 30000.
TEST(SorlenUpll, ClocksComeFromTheHighAndLowTimesAndTheUpllSourceOnly)
{
    // Feedback divider 48.0, reference divider 3: VCO 120000. VCLK divided by 1 + 1 + 2, DCLK
    // not divided.
    ASSERT_NE(
        SorlenPllBoard({{"454", "0x30000"}, {"455", "0x04210011"}, {"456", "0xC0000"}}).Start(),
        0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(SorlenPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 120000u);
    // The fields at bits 20 and 25 select the clock sources and change from 2 to 1. The dividers
    // stay as they were, yet both clocks read 0, because a clock not fed by the UPLL is not
    // computed.
    SorlenBoard::Device().MMRegWrite32(kFuncCntl2, 0x02110011);  // both clocks from BCLK
    EXPECT_TRUE(SorlenPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);
}

TEST(SorlenUpll, TheSearchLogsEveryCandidateWithItsDividers)
{
    ASSERT_NE(SorlenPllBoard().Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    // The maximum leaves 50000 as the VCO: feedback 327680 / 16384 = 20, and 20 x 10000 / 4 =
    // 50000. DCLK may not exceed the requested 40000, so the divider 1 is out and 2 gives 25000.
    EXPECT_TRUE(SorlenPll().SetMaxVCO(50000));
    EXPECT_TRUE(SorlenPll().SetClocks(53000, &vclk, 40000, &dclk, 0));
    EXPECT_TRUE(LogLines("m_ulMaxVCO = ").empty());
    EXPECT_TRUE(LogLines("VCO STEP").empty());
    EXPECT_TRUE(LogLines("VCO_CALC").empty()) << "no candidate below the minimum";
    EXPECT_EQ(LogLines("VCO = 50000, REF_DIV = 3, FB_DIV = 327680, ref_div = 3").size(), 1u);
    EXPECT_EQ(LogLines("new_dclk = 25000, pd = 2").size(), 1u);
    EXPECT_EQ(LogLines("m_POST_DIV_DCLK.DIV_EN = 1").size(), 1u);

    // At 150000 both requests are met: 150000 / 7 = 21428 and 150000 / 8 = 18750, so the score is
    // 0. The divider 7 is stored as high time 2 and low time 3, since 2 + 3 + 2 = 7.
    EXPECT_TRUE(SorlenPll().SetMaxVCO(150000));
    EXPECT_TRUE(SorlenPll().SetClocks(21428, &vclk, 18750, &dclk, 0));
    EXPECT_EQ(LogLines("VCO = 1500, VCO_CALC = 1500, DIFF_SCORE = 0, DIFF_FAVORED = 1500").size(),
              1u);
    EXPECT_EQ(LogLines("new_vclk = 21428, pd = 7").size(), 2u) << "the candidate and the choice";
    EXPECT_EQ(LogLines("m_POST_DIV_VCLK.HILEN  = 2").size(), 1u);
    EXPECT_EQ(LogLines("m_POST_DIV_VCLK.LOLEN  = 3").size(), 1u);
}

// In register 454 (0x1c6), bit 2 is bypass and bit 3 requests an update, acknowledged in bits 30
// and 31. The PLL goes into bypass and completes a handshake before the dividers change under bit
// 0; then bit 0 and the bypass are released and a second handshake follows. In 0x04231110 the VCLK
// times 0 and 1 give the divider 3, the DCLK times 1 and 1 give 4.
TEST(SorlenUpll, TheProgrammingSequenceIsTheFennicOneWithHighAndLowTimes)
{
    ASSERT_NE(SorlenPllBoard().Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(SorlenPll().SetClocks(53000, &vclk, 40000, &dclk, 0));
    EXPECT_EQ(LoggedRegisterTrace(), (std::vector<std::string>{
                                         "REGW : 0x000001c6 = 0x00000004",
                                         "REGW : 0x000001c6 = 0x0000000c",
                                         "REGR : 0x000001c6 = 0xc000000c",
                                         "REGW : 0x000001c6 = 0x00000004",
                                         "REGR : 0x000001c6 = 0x00000004",
                                         "REGW : 0x000001c6 = 0x00000005",
                                         "REGW : 0x000001c6 = 0x00030005",
                                         "REGW : 0x000001c7 = 0x04231110",
                                         "REGW : 0x000001c6 = 0x00030004",
                                         "REGW : 0x000001c6 = 0x00030000",
                                         "REGW : 0x000001c6 = 0x00030008",
                                         "REGR : 0x000001c6 = 0xc0030008",
                                         "REGW : 0x000001c6 = 0x00030000",
                                         "REGR : 0x000001c6 = 0x00030000",
                                     }));
    EXPECT_EQ(LogLines("UpdateUPLL(), update_asic  = 1").size(), 1u);
}

TEST(SorlenUpll, ReadingThePllBackGivesTheProgrammedDividers)
{
    ASSERT_NE(SorlenPllBoard().Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(SorlenPll().SetClocks(21428, &vclk, 18750, &dclk, 0));
    SorlenBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    // The new VCO is merely stored. UpdateUPLL(0) succeeds although no acknowledge can arrive any
    // more, and GetUPLLVCO still returns the 150000 programmed earlier, not 100000.
    EXPECT_TRUE(SorlenPll().SetUPLLVCO(100000));
    EXPECT_TRUE(SorlenPll().UpdateUPLL(0));
    std::uint32_t vco = 0;
    EXPECT_TRUE(SorlenPll().GetUPLLVCO(&vco));
    EXPECT_EQ(vco, 150000u);
    EXPECT_TRUE(SorlenPll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 21428u);
    EXPECT_EQ(dclk, 18750u);
    // With argument 1 the hardware is programmed. The two error lines match the two handshakes of
    // the programming sequence.
    EXPECT_FALSE(SorlenPll().UpdateUPLL(1)) << "no acknowledge";
    EXPECT_EQ(LogLines("ERROR - Time out waiting for CTLACK/CTLACK2").size(), 2u);
}

// Bit 2 in 0x30004 means that the PLL is already bypassed, so no handshake is requested and
// register 456 is not written. Both clock sources move to BCLK (0x04210011 becomes 0x02110011),
// and bit 1 puts the PLL to sleep (0x30006).
TEST(SorlenUpll, TurningOffABypassedPllOnlyPutsItToSleep)
{
    ASSERT_NE(SorlenPllBoard({{"454", "0x30004"}, {"455", "0x04210011"}}).Start(), 0u);
    // Taken after the start and compared later, so requests made while starting do not count.
    const std::uint32_t requests = SorlenBoard::Registers().UpllControlAck().Requests();
    EXPECT_TRUE(SorlenPll().TurnOffUPLL());
    EXPECT_EQ(RegisterWrites(kFuncCntl2), (Values{0x02110011}));
    EXPECT_EQ(RegisterWrites(kFuncCntl), (Values{0x30006}));
    EXPECT_EQ(RegisterWrites(kFuncCntl3).size(), 0u);
    EXPECT_EQ(SorlenBoard::Registers().UpllControlAck().Requests(), requests);
    EXPECT_TRUE(LogLines("CSorlenQVXPLLControl::TurnOffUPLL - put PLL in bypass mode").empty());
}

TEST(SorlenUpll, TurningOffARunningPllBypassesItFirst)
{
    ASSERT_NE(
        SorlenPllBoard({{"454", "0x30000"}, {"455", "0x04210011"}, {"456", "0xC0000"}}).Start(),
        0u);
    // Without an acknowledge the bypass handshake times out. The turn-off goes on all the same:
    // the PLL ends in bypass and asleep, and the timeout shows in the log and the false result.
    // Unlike the bypassed case, this path also sets bit 0 of register 456.
    SorlenBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(SorlenPll().TurnOffUPLL());
    EXPECT_EQ(SorlenRegister(kFuncCntl), 0x30006u) << "bypass and sleep";
    EXPECT_EQ(SorlenRegister(kFuncCntl3), 0xC0001u);
    EXPECT_EQ(LogLines("CSorlenQVXPLLControl::TurnOffUPLL - put PLL in bypass mode").size(), 1u);
    EXPECT_EQ(
        LogLines("CSorlenQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2").size(),
        1u);
}

// Asking for the status succeeds and answers 4, the value for unsupported, so a caller must look
// at the value and not just at the result code. Both setters fail.
TEST(SorlenUpll, TheSpreadSpectrumExportsReportItUnsupported)
{
    const DeviceHandle handle = SorlenPllBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(handle, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 4u);
    EXPECT_NE(PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_QVX_SetUPLLSpreadSpectrum(handle, 30, 0.5), PRAVIK_RESULT_OK);
}

}  // namespace
}  // namespace pravik::test
