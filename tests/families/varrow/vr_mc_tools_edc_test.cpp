// The Varrow memory-controller control's EDC test line through PRAVIK_MC_Gddr5Functions on a
// simulated eight-channel GDDR5 board: one value for each MCD, its half chosen by the test log.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/files.h"
#include "tests/families/varrow/vr_mc_control_board.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kEdcMonitorIds = 0xA291A291;

// Per MCD: reads and read errors of half 0 in 0xA79/0xA7B, of half 1 in 0xA7A/0xA7C; writes
// and write errors in 0xAD9/0xADB and 0xADA/0xADC. MCD 1 counts no reads on half 0.
const nlohmann::json kCounters = {{"0xA78", kEdcMonitorIds},
                                  {"0xA79", {2000000, 0, 1000000, 4000000, 0, 0}},
                                  {"0xA7A", {1000000, 500000, 1, 1, 0, 0}},
                                  {"0xA7B", {3, 7, 2, 8, 0, 0}},
                                  {"0xA7C", {5, 1, 1, 1, 0, 0}},
                                  {"0xAD9", {1000000, 1000000, 1000000, 1000000, 0, 0}},
                                  {"0xADA", {0, 0, 0, 0, 0, 0}},
                                  {"0xADB", {1, 2, 3, 4, 0, 0}},
                                  {"0xADC", {9, 9, 9, 9, 0, 0}}};

class VrMcEdcLine : public VrMcTest {
protected:
    void SetUp() override { std::filesystem::current_path(MakeScratchDir()); }
    void StartBoard(nlohmann::json counters = kCounters)
    {
        Start(VrMcBoard(kVrGddr5Misc0, nlohmann::json::object(), nlohmann::json::object(),
                        {{"mcd_registers", counters}}));
    }
    // The line's fields after the offsets, clocks and test-log counts.
    std::string Counts(std::uint32_t code, std::uint32_t selector, bool* answer = nullptr) const
    {
        const std::string out = CapturedStdout([&] {
            const bool done = PRAVIK_MC_Gddr5Functions(handle, code, &selector, nullptr) == 0;
            if (answer != nullptr) {
                *answer = done;
            }
        });
        std::size_t at = 0;
        for (int field = 0; field < 11 && at != std::string::npos; ++field) {
            at = out.find(',', at + 1);
        }
        return at == std::string::npos ? out : out.substr(at + 1);
    }
};

TEST_F(VrMcEdcLine, EachMcdGivesTheCountOrRateOfOneHalf)
{
    StartBoard();
    struct LineCase {
        std::uint32_t code;
        std::uint32_t selector;
        const char* counts;
    };
    // Half 0 without a test log; MCD 1's rate of reads has no base.
    const LineCase cases[] = {
        {5, 2, "3,7,2,8,20\n"},
        {5, 1, "1,2,3,4,10\n"},
        {5, 3, "4,9,5,12,30\n"},
        {16, 2, "1.50000,N/A,2.00000,2.00000,5\n"},
        {16, 1, "1.00000,2.00000,3.00000,4.00000,10\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(Counts(c.code, c.selector), c.counts) << c.code << " " << c.selector;
    }
}

TEST_F(VrMcEdcLine, AnOddFailureCountTakesHalfOne)
{
    StartBoard();
    ASSERT_TRUE(platform::WriteWholeFile("testid.log", "pass 1 Fail x\n", nullptr));
    EXPECT_EQ(Counts(5, 2), "5,1,1,1,8\n");
    EXPECT_EQ(Counts(16, 1), "N/A,N/A,N/A,N/A,0\n");
}

TEST_F(VrMcEdcLine, TheHeaderNamesEveryChannelAndWrongIdsAreRefused)
{
    StartBoard();
    std::uint32_t selector = 0;
    const std::string out = CapturedStdout(
        [&] { EXPECT_TRUE(PRAVIK_MC_Gddr5Functions(handle, 16, &selector, nullptr) == 0); });
    EXPECT_EQ(out.rfind("<txoffset_ch0>,", 0), 0u) << out;
    EXPECT_NE(out.find("<edcerrppm ch_a0>,<edcerrppm ch_a1>,"), std::string::npos) << out;
    EXPECT_NE(out.find("<edcerrppm ch_d1>,<edcerrppm total>\n"), std::string::npos) << out;
    SetReg(0xA78, 0);
    bool answer = true;
    const std::string refused = Counts(5, 2, &answer);
    EXPECT_FALSE(answer);
    EXPECT_NE(refused.find("Expected value of MC_SEQ_PERF_SEQ_CTL is 0xa291a291 but got "
                           "0x00000000"),
              std::string::npos)
        << refused;
}

}  // namespace
}  // namespace pravik::test
