// The UPLL divider search of the 454-456 PLL on the boards of the families that build it: for
// a table of targets and modes the feedback divider and post dividers it leaves in the PLL and
// the clocks it reports, over the Tamsel control, the Fennic one (integer post dividers) and
// the Sorlen one (high and low times).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/families/shared/clocks/upll_control.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kFuncCntl = 454;
constexpr std::uint32_t kFuncCntl2 = 455;
constexpr std::uint32_t kFuncCntl3 = 456;

// A board of the family at reference clock 100 MHz; the delays take one counter latch per
// 100 us.
template <typename Board>
bool StartPllBoard(std::uint16_t deviceId)
{
    Board board(deviceId);
    board.block = {{"counter_mhz", 10000}};
    return board.Start() != 0;
}

// A family's board and what its control reports of a search.
struct UpllFamily {
    const char* name;
    bool (*start)();
    CGraphicsDevice& (*device)();
    // The clocks reached are read before the PLL is programmed: the first search reports 0 for
    // a PLL that was not the source yet, a second search for the same targets reports them.
    bool reportsBeforeProgramming;
};

const UpllFamily kTamselUpll = {"Tamsel", [] { return StartPllBoard<TamselBoard>(kOrlinId); },
                                []() -> CGraphicsDevice& { return TamselBoard::Device(); }, false};
const UpllFamily kFennicUpll = {"Fennic", [] { return StartPllBoard<SorlenBoard>(kIlvarId); },
                                []() -> CGraphicsDevice& { return SorlenBoard::Device(); }, true};
const UpllFamily kSorlenUpll = {"Sorlen", [] { return StartPllBoard<SorlenBoard>(kJostraId); },
                                []() -> CGraphicsDevice& { return SorlenBoard::Device(); }, true};

struct SearchCase {
    const char* name;
    const UpllFamily* family;
    std::uint32_t maxVCO;
    std::uint32_t vclk;
    std::uint32_t dclk;
    std::uint32_t mode;
    std::uint32_t feedback;  // of 456 afterwards
    std::uint32_t dividers;  // 455 afterwards: sources 2 and the family's post-divider fields
    std::uint32_t vclkReached;
    std::uint32_t dclkReached;
};

void PrintTo(const SearchCase& test, std::ostream* out)
{
    *out << test.family->name << test.name;
}

class UpllSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(UpllSearch, SetClocksProgramsTheBestVCOAndPostDividers)
{
    const SearchCase& test = GetParam();
    const UpllFamily& family = *test.family;
    ASSERT_TRUE(family.start());
    CGraphicsDevice& device = family.device();
    auto* pll = dynamic_cast<CUPLLControl*>(device.GetQVXPLLControl());
    ASSERT_NE(pll, nullptr);
    EXPECT_TRUE(pll->SetMaxVCO(test.maxVCO));
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(pll->SetClocks(test.vclk, &vclk, test.dclk, &dclk, test.mode));
    EXPECT_EQ(device.MMRegRead32(kFuncCntl3), test.feedback);
    EXPECT_EQ(device.MMRegRead32(kFuncCntl2), test.dividers);
    EXPECT_EQ(device.MMRegRead32(kFuncCntl), 0x30000u)
        << "reference divider 3, out of reset and bypass";
    EXPECT_EQ(RegisterWrites(kFuncCntl2).back(), test.dividers);
    if (family.reportsBeforeProgramming) {
        EXPECT_EQ(vclk, 0u);
        EXPECT_EQ(dclk, 0u);
        EXPECT_TRUE(pll->SetClocks(test.vclk, &vclk, test.dclk, &dclk, test.mode));
    }
    EXPECT_EQ(vclk, test.vclkReached);
    EXPECT_EQ(dclk, test.dclkReached);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UpllSearch,
    testing::Values(
        // 150000 / 3 and / 4 (37500 the first DCLK not above its target).
        SearchCase{"LeastShortfall", &kTamselUpll, 150000, 53000, 40000, 0, 0xF0000, 0x04200403,
                   50000, 37500},
        SearchCase{"LeastShortfall", &kFennicUpll, 150000, 53000, 40000, 0, 0xF0000, 0x04200403,
                   50000, 37500},
        // VCLK lengths 0 and 1, DCLK 1 and 1.
        SearchCase{"LeastShortfall", &kSorlenUpll, 150000, 53000, 40000, 0, 0xF0000, 0x04231110,
                   50000, 37500},
        // Mode 1 takes the exact DCLK (120000 / 3) though the VCLK falls short.
        SearchCase{"FavourDclk", &kTamselUpll, 150000, 53000, 40000, 1, 0xC0000, 0x04200303, 40000,
                   40000},
        SearchCase{"FavourDclk", &kFennicUpll, 150000, 53000, 40000, 1, 0xC0000, 0x04200303, 40000,
                   40000},
        SearchCase{"FavourDclk", &kSorlenUpll, 150000, 53000, 40000, 1, 0xC0000, 0x04231010, 40000,
                   40000},
        SearchCase{"FavourVclk", &kTamselUpll, 150000, 53000, 40000, 2, 0xA9999, 0x04200302, 52999,
                   35333},
        SearchCase{"FavourVclk", &kFennicUpll, 150000, 53000, 40000, 2, 0xA9999, 0x04200302, 52999,
                   35333},
        SearchCase{"FavourVclk", &kSorlenUpll, 150000, 53000, 40000, 2, 0xA9999, 0x04231000, 52999,
                   35333},
        // Below 80000 / 126 no candidate counts: the highest VCO, VCLK divided by 126.
        SearchCase{"VclkBelowEveryCandidate", &kTamselUpll, 150000, 600, 40000, 0, 0xF0000,
                   0x0420047E, 1190, 37500},
        SearchCase{"VclkBelowEveryCandidate", &kFennicUpll, 150000, 600, 40000, 0, 0xF0000,
                   0x0420047E, 1190, 37500},
        // Below 150000 / 32 every candidate is dropped: the maximum VCO with divider 32.
        SearchCase{"VclkBelowEveryCandidate", &kSorlenUpll, 150000, 600, 40000, 0, 0xF0000,
                   0x042311FF, 4687, 37500},
        // Clocks between the dividers' steps, in every mode and below a lower maximum.
        SearchCase{"UnevenClocks", &kTamselUpll, 150000, 27123, 19999, 0, 0xAD851, 0x04200604,
                   27112, 18074},
        SearchCase{"UnevenClocksMode1", &kTamselUpll, 150000, 27123, 19999, 1, 0xBFEB8, 0x04200605,
                   23989, 19991},
        SearchCase{"UnevenClocksMode2", &kTamselUpll, 150000, 27123, 19999, 2, 0xD8F5C, 0x04200805,
                   27119, 16949},
        SearchCase{"LowClocksBelowALowerMaximum", &kTamselUpll, 97000, 1333, 2501, 0, 0x80000,
                   0x0420203C, 1333, 2500},
        SearchCase{"ClocksAboveTheVCO", &kTamselUpll, 150000, 200000, 160000, 0, 0xF0000,
                   0x04200101, 150000, 150000},
        // A target at the VCO needs no divider: enable and both lengths 0.
        SearchCase{"DividerOne", &kSorlenUpll, 150000, 150000, 40000, 0, 0xF0000, 0x04221100,
                   150000, 37500},
        // Divider 7 is 2 + 3, divider 8 is 3 + 3; both exact at 150000.
        SearchCase{"OddAndEvenDividers", &kSorlenUpll, 150000, 21428, 18750, 0, 0xF0000, 0x04233332,
                   21428, 18750},
        // A maximum below the minimum VCO is raised to it where the layout floors it: one
        // candidate.
        SearchCase{"MaximumRaisedToTheMinimum", &kTamselUpll, 0, 53000, 40000, 0, 0x80000,
                   0x04200202, 40000, 40000},
        SearchCase{"MaximumRaisedToTheMinimum", &kFennicUpll, 0, 53000, 40000, 0, 0x80000,
                   0x04200202, 40000, 40000},
        // Else it stands: no candidate, the PLL runs at the maximum.
        SearchCase{"MaximumBelowTheMinimum", &kSorlenUpll, 50000, 53000, 40000, 0, 0x50000,
                   0x04220000, 50000, 25000}),
    [](const testing::TestParamInfo<SearchCase>& param) {
        return std::string(param.param.family->name) + param.param.name;
    });

}  // namespace
}  // namespace pravik::test
