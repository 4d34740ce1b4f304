#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/sorlen/fennic_qvx_pll_control.h"
#include "tests/families/sorlen/sorlen_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;
using Values = std::vector<std::uint32_t>;

constexpr std::uint32_t kFuncCntl = 454;
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kFuncCntl3 = 456;

// An Ilvar board at reference clock 100 MHz; the delays take one counter latch per 100 us.
TamselBoard PllBoard(const nlohmann::json& registers = nlohmann::json::object())
{
    TamselBoard board = SorlenBoard(kIlvarId);
    board.registers = registers;
    board.block = {{"counter_mhz", 10000}};
    return board;
}

CFennicQVXPLLControl& Pll()
{
    return dynamic_cast<CFennicQVXPLLControl&>(*SorlenDevice().GetQVXPLLControl());
}

std::uint32_t Register(std::uint32_t index)
{
    return SorlenDevice().MMRegRead32(index);
}

// The register trace lines of the log, from "REG" on.
std::vector<std::string> RegisterTrace()
{
    std::vector<std::string> trace;
    for (const std::string& line : LogLines("REG")) {
        const std::size_t at = line.find("REG");
        if (line.compare(at, 6, "REGW :") == 0 || line.compare(at, 6, "REGR :") == 0) {
            trace.push_back(line.substr(at));
        }
    }
    return trace;
}

TEST(FennicUpll, TheOtherSorlenPartsGetNoFennicControl)
{
    ASSERT_NE(StartTamsel(SorlenBoard(kJostraId)), 0u);
    EXPECT_EQ(SorlenDevice().GetQVXPLLControl(), nullptr);
}

TEST(FennicUpll, TheIlvarPartsGetTheFennicControl)
{
    ASSERT_NE(StartTamsel(PllBoard()), 0u);
    EXPECT_NE(dynamic_cast<CFennicQVXPLLControl*>(SorlenDevice().GetQVXPLLControl()), nullptr);
    EXPECT_EQ(LogLines("CFennicQVXPLLControl() complete").size(), 1u);
}

TEST(FennicUpll, ClocksComeFromTheHeldDividersAndTheUpllSourceOnly)
{
    // Feedback divider 48.0, reference divider 3: VCO 120000; post dividers 4 and 6.
    ASSERT_NE(
        StartTamsel(PllBoard({{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}})), 0u);
    std::uint32_t vco = 0;
    EXPECT_TRUE(Pll().GetUPLLVCO(&vco));
    EXPECT_EQ(vco, 120000u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 20000u);
    UPLL_POST_DIV divider;
    EXPECT_TRUE(Pll().GetDCLK(&dclk, &divider));
    EXPECT_EQ(divider.PDIV, 6u);
    EXPECT_EQ(divider.CONSISTENT, 1u);

    SorlenDevice().MMRegWrite32(kFuncCntl2, 0x02100604);  // both clocks from BCLK
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);
}

TEST(FennicUpll, AZeroPostDividerReadsAsNoClockWithItsErrorLine)
{
    ASSERT_NE(StartTamsel(
        PllBoard({{"454", "0x30000"}, {"455", "0x04200004"}, {"456", "0xC0000"}})), 0u);
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 0u);
    EXPECT_EQ(
        LogLines("CFennicQVXPLLControl::GetDCLK() - m_POST_DIV_DCLK either 0 or inconsistent")
            .size(),
        1u);
}

struct SearchCase {
    const char* name;
    std::uint32_t maxVCO;
    std::uint32_t vclk;
    std::uint32_t dclk;
    std::uint32_t mode;
    std::uint32_t feedback;  // of 456 afterwards
    std::uint32_t dividers;  // 455 afterwards: sources 2, DCLK and VCLK post dividers
    std::uint32_t vclkReached;
    std::uint32_t dclkReached;
};

void PrintTo(const SearchCase& test, std::ostream* out)
{
    *out << test.name;
}

class FennicUpllSearch : public testing::TestWithParam<SearchCase> {};

// The clocks reached are read before the PLL is programmed: the first search reports 0 for a
// PLL that was not the source yet, a second search for the same targets reports them.
TEST_P(FennicUpllSearch, SetClocksProgramsTheBestVCOAndPostDividers)
{
    const SearchCase& test = GetParam();
    ASSERT_NE(StartTamsel(PllBoard()), 0u);
    EXPECT_TRUE(Pll().SetMaxVCO(test.maxVCO));
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(Pll().SetClocks(test.vclk, &vclk, test.dclk, &dclk, test.mode));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);
    EXPECT_EQ(Register(kFuncCntl3), test.feedback);
    EXPECT_EQ(Register(kFuncCntl2), test.dividers);
    EXPECT_EQ(Register(kFuncCntl), 0x30000u) << "reference divider 3, out of reset and bypass";
    EXPECT_TRUE(Pll().SetClocks(test.vclk, &vclk, test.dclk, &dclk, test.mode));
    EXPECT_EQ(vclk, test.vclkReached);
    EXPECT_EQ(dclk, test.dclkReached);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FennicUpllSearch,
    testing::Values(
        // 150000 / 3 and / 4 (37500 the first DCLK not above its target).
        SearchCase{"LeastShortfall", 150000, 53000, 40000, 0, 0xF0000, 0x04200403, 50000, 37500},
        // Favour 1 takes the exact DCLK (120000 / 3) though the VCLK falls short.
        SearchCase{"FavourDclk", 150000, 53000, 40000, 1, 0xC0000, 0x04200303, 40000, 40000},
        SearchCase{"FavourVclk", 150000, 53000, 40000, 2, 0xA9999, 0x04200302, 52999, 35333},
        // Below 80000 / 126 no candidate counts: the highest VCO, VCLK divided by 126.
        SearchCase{"VclkBelowEveryCandidate", 150000, 600, 40000, 0, 0xF0000, 0x0420047E, 1190,
                   37500},
        // A maximum below the minimum VCO is raised to it: one candidate.
        SearchCase{"MaximumRaisedToTheMinimum", 0, 53000, 40000, 0, 0x80000, 0x04200202, 40000,
                   40000}),
    [](const testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

TEST(FennicUpll, TheProgrammingSequenceIsTracedWithBothHandshakes)
{
    ASSERT_NE(StartTamsel(PllBoard()), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(Pll().SetClocks(53000, &vclk, 40000, &dclk, 0));
    EXPECT_EQ(RegisterTrace(), (std::vector<std::string>{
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
    ASSERT_NE(StartTamsel(PllBoard()), 0u);
    SorlenRegisters().UpllControlAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(Pll().UpdateUPLL(1));
    EXPECT_EQ(LogLines("ERROR - Time out waiting for CTLACK/CTLACK2").size(), 2u);
    EXPECT_EQ(LogLines("STEP 7 - switch from bypass to normal mode").size(), 1u);
    EXPECT_EQ(RegisterWrites(kFuncCntl2).back(), Register(kFuncCntl2));
}

TEST(FennicUpll, ThePowerUpDefaultGetsTheOneTimeFeedbackFirst)
{
    ASSERT_NE(StartTamsel(PllBoard({{"454", "0x5"}})), 0u);
    EXPECT_TRUE(Pll().UpdateUPLL(1));
    EXPECT_EQ(RegisterWrites(kFuncCntl3).front(), 0x050000u);
    const Values writes = RegisterWrites(kFuncCntl);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(Values(writes.begin(), writes.begin() + 2), (Values{0x4, 0x4}));
    EXPECT_EQ(
        LogLines("STEP 0 - UPLL in power up default state. Applying one time sequence.").size(),
        1u);
}

TEST(FennicUpll, MaximumVCOHasTheMinimumAsItsFloorOnly)
{
    ASSERT_NE(StartTamsel(PllBoard()), 0u);
    std::uint32_t vco = 0;
    EXPECT_TRUE(Pll().SetMaxVCO(50000));
    EXPECT_TRUE(Pll().GetUPLLMaxVCO(&vco));
    EXPECT_EQ(vco, 80000u);
    EXPECT_TRUE(Pll().SetMaxVCO(200000));
    EXPECT_TRUE(Pll().GetUPLLMaxVCO(&vco));
    EXPECT_EQ(vco, 200000u);
    EXPECT_EQ(LogLines("CFennicQVXPLLControl::SetMaxVCO(), MaxVCO = 50000").size(), 1u);
}

TEST(FennicUpll, TurnOffSwitchesToBclkAndSleepsSoNoClockReadsAfterwards)
{
    ASSERT_NE(
        StartTamsel(PllBoard({{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}})), 0u);
    EXPECT_TRUE(Pll().TurnOffUPLL());
    EXPECT_EQ(Register(kFuncCntl2), 0x02100604u);
    EXPECT_EQ(Register(kFuncCntl3), 0xC0001u);
    EXPECT_EQ(Register(kFuncCntl), 0x30006u) << "bypass and sleep";
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(Pll().GetQVXCLK(&vclk, &dclk));
    EXPECT_EQ(vclk, 0u);
    EXPECT_EQ(dclk, 0u);

    SorlenRegisters().UpllControlAck().SetFault(Handshake::Fault::kNever);
    EXPECT_FALSE(Pll().TurnOffUPLL());
    EXPECT_EQ(
        LogLines("CFennicQVXPLLControl::TurnOffUPLL - Time out waiting for CTLACK/CTLACK2").size(),
        1u);
}

}  // namespace
}  // namespace pravik::test
