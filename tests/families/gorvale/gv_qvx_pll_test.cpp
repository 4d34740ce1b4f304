// The Gorvale video-decoder PLL over the QVX exports on simulated Gorvale boards at a 27 MHz
// reference: the VCO ceiling, the VCO search and the dividers it programs into 0x18D-0x18F,
// spread spectrum read back as set, and no PLL on Ziben.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/families/gorvale/gv_qvx_pll_control.h"
#include "pravik/frame/pravik_video.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/gorvale/gorvale_thermal_blocks.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

CGVQVXPLLControl& Pll()
{
    return dynamic_cast<CGVQVXPLLControl&>(*GorvaleBoard::Device().GetQVXPLLControl());
}

TEST(GorvaleQvxPll, TheHeldFeedbackDividerOfTheHighestVCOTruncates)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVQVXPLLControl& pll = Pll();
    EXPECT_TRUE(pll.SetUPLLVCO(400000));  // at most the 2750 MHz ceiling
    std::uint32_t vco = 0;
    EXPECT_TRUE(pll.GetUPLLVCO(&vco));
    EXPECT_EQ(vco, 274999u);  // feedback divider 6674962 / 16384 x 2700 / 4
}

TEST(GorvaleQvxPll, TheMaximumVCOIsRaisedToTheMinimumOfTheSearch)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vco = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLMaxVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(vco, 275000u);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLMaxVCO(handle, 100000), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_QVX_GetUPLLMaxVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(vco, 125000u);
}

// 540 MHz for both clocks: every VCO above 2700 MHz needs a post divider of 6, so the search
// goes down to 2700 MHz, divided by 5 exactly (feedback divider 400.0).
TEST(GorvaleQvxPll, TheSearchProgramsTheDividersOfTheExactVCO)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 54000, &vclk, 54000, &dclk, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleRegister(0x18F) & 0x3FFFFFF, 400u << 14);
    EXPECT_EQ(GorvaleRegister(0x18E) & 0x7F7F, 0x0505u);
    EXPECT_EQ((GorvaleRegister(0x18E) >> 20) & 0x3FF, 0x42u);  // both clocks from the PLL
    EXPECT_EQ((GorvaleRegister(0x18D) >> 16) & 0x3F, 3u);
    std::uint32_t vco = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(vco, 270000u);
    EXPECT_EQ(PRAVIK_QVX_GetQVXCLK(handle, &vclk, &dclk), PRAVIK_RESULT_OK);
    EXPECT_EQ(vclk, 54000u);
    EXPECT_EQ(dclk, 54000u);
}

// The rate comes back as set but for the integer step count, the depth within a step.
TEST(GorvaleQvxPll, SpreadSpectrumReadsBackTheRateAndDepthItWasSetTo)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    ASSERT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 54000, &vclk, 54000, &dclk, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrum(handle, 30, 0.5), PRAVIK_RESULT_OK);
    std::uint32_t rate = 0;
    double depth = 0;
    EXPECT_EQ(PRAVIK_QVX_GetUPLLSpreadSpectrum(handle, &rate, &depth), PRAVIK_RESULT_OK);
    EXPECT_EQ(rate, 30u);
    EXPECT_NEAR(depth, 0.5, 0.001);
}

sim::GorvaleThermalBlocks& ThermalBlocks()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleThermalBlocks>();
}

// Both control-acknowledge polls time out; the sequence still runs to its end.
TEST(GorvaleQvxPll, AControlAcknowledgeThatNeverComesFailsTheChangeAfterTheWholeSequence)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    ThermalBlocks().UpllControlAck().SetFault(sim::Handshake::Fault::kNever);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 54000, &vclk, 54000, &dclk, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("ERROR - Time out waiting for CTLACK/CTLACK2").size(), 2u);
    EXPECT_EQ(LogLines("STEP 11 - put VCLK/DCLK source to UPLL").size(), 1u);
    EXPECT_EQ((GorvaleRegister(0x18E) >> 20) & 0x3FF, 0x42u) << "both clocks from the PLL";
}

// With spread spectrum on, a feedback acknowledge that never comes fails the switch and leaves
// its request set.
TEST(GorvaleQvxPll, AFeedbackAcknowledgeThatNeverComesFailsSpreadSpectrumOn)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    ThermalBlocks().UpllFeedbackAck().SetFault(sim::Handshake::Fault::kNever);
    EXPECT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("ERROR - Time out waiting for UPLL_CLKF_ACK").size(), 1u);
    EXPECT_EQ(GorvaleRegister(0x18D) & 0x40, 0x40u);
}

// The control's banners, the fifth control register of every update, and the reads of each
// acknowledge poll: the sequence's two control polls, the feedback poll with spread spectrum
// on, switching it on and reprogramming it.
TEST(GorvaleQvxPll, TheDebugLinesOfTheBannersUpdatesAndPolls)
{
    const DeviceHandle handle = OstrelBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    ASSERT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 54000, &vclk, 54000, &dclk, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_QVX_SetUPLLSpreadSpectrum(handle, 30, 0.5), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_QVX_SetQVXCLK(handle, 54000, &vclk, 54000, &dclk, 0), PRAVIK_RESULT_OK);
    const struct {
        const char* line;
        std::size_t count;
    } expected[] = {
        {"(Debug) == QVX PLL Control ==", 1},
        {"(Debug) CGVQVXPLLControl()", 2},  // and its "complete"
        {"(Debug) CGVQVXPLLControl() complete", 1},
        {"(Debug) CGVQVXPLLControl::pDevice  = ", 1},
        {"(Debug) upll_func_cntl5 = 0x", 3},
        {"(Debug) Step 1 loop timeout count = ", 2},
        {"(Debug) Step 10 timeout loop count = ", 2},
        {"(Debug) Set SSS status timeout loop count = ", 1},
        {"(Debug) SetSpreadSpectrum() timeout loop count = ", 1},
        {"(Debug) SSEN loop timeout count = ", 1},
    };
    for (const auto& [line, count] : expected) {
        EXPECT_EQ(LogLines(line).size(), count) << line;
    }
}

// The encoder's PLL has the same registers in the clock-generator space, 0x600 on.
TEST(GorvaleQvxPll, TheEncodersPllReadsItsDividersThroughTheSmcIndirectPair)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::size_t line = TraceLines().size();
    std::uint32_t vco = 0;
    EXPECT_EQ(PRAVIK_QVN_GetQVNPLLVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x82, line),
              (std::vector<std::uint32_t>{0xC0030600, 0xC0030601, 0xC0030602, 0xC0030604}));
}

TEST(GorvaleQvxPll, ZibenHasNeitherPll)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vco = 0;
    EXPECT_NE(PRAVIK_QVX_GetUPLLVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_QVN_GetQVNPLLVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleBoard::Device().GetQVXPLLControl(), nullptr);
}

}  // namespace
}  // namespace pravik::test
