// The Hirvale back end's tables on a simulated Varrow board, through the manager's entry
// points: the SMC DPM table, the MC register table, the arbiter table and the PM fuse table the
// enable list uploads where the firmware header puts them, their update at a memory-clock
// switch, and the adjust rules on a table state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kHirvaleDpmBoardDpm = HirvaleImage_DpmTable;
constexpr std::uint32_t kMc = HirvaleImage_McRegisterTable;
constexpr std::uint32_t kArb = HirvaleImage_ArbTable;
constexpr std::uint32_t kFuses = HirvaleImage_PmFuseTable;

class HirvaleDpmBoard : public HirvaleBoardBackEnd, public testing::Test {
protected:
    void SetUp() override
    {
        Start();
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    }
    static std::vector<std::uint32_t> Words(std::uint32_t address, std::uint32_t count)
    {
        std::vector<std::uint32_t> words;
        for (std::uint32_t i = 0; i < count; ++i) {
            words.push_back(Ram(address + 4 * i));
        }
        return words;
    }
};

TEST_F(HirvaleDpmBoard, EnableUploadsTheDpmTableFromByte108)
{
    // Level counts: graphics 2, memory 2, link 6, QVX 1 | QVN 1, ACP 0, SAMU 1.
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 268), 0x02020601u);
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 272) >> 8, 0x010001u);
    // The graphics levels of 300 and 800 MHz at 900 and 1100 mV, the top one with the display
    // watermark; the memory levels of 150 and 600 MHz.
    EXPECT_THAT(Words(kHirvaleDpmBoardDpm + 296, 4), ElementsAre(0u, 3600u, 0u, 30000u));
    EXPECT_THAT(Words(kHirvaleDpmBoardDpm + 296 + 56, 4), ElementsAre(0u, 4400u, 0u, 80000u));
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 296 + 56 + 44) >> 16 & 0xFFu, 1u);
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 816 + 16), 15000u);
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 816 + 72 + 16), 60000u);
    // ULV 850 mV, 50 below the first engine voltage: VID 8 on SVI2; its SMC parameter.
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 1748 + 8), 8u << 8);
    EXPECT_EQ(SmcWord(0xC020015C), 0x40035u);
    // SVI2, the regulator-hot and AC/DC pins, the thermal GPIO.
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 1928),
              0x01000000u | kHirvaleVrHotPin << 16 | kHirvaleAcDcPin << 8 | 17u);
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 1764), 0x4000u);
    // BAPM gradient of the 0x6640 record.
    EXPECT_EQ(Ram(kHirvaleDpmBoardDpm + 2016), 262144u);
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

TEST_F(HirvaleDpmBoard, EnableUploadsTheMcArbiterAndFuseTables)
{
    // The changing registers of table 28 and the two derived from 0xA81 on GDDR5, with their
    // low-power registers; 0xA50 keeps its value and is left out.
    EXPECT_THAT(Words(kMc, 5),
                ElementsAre(4u << 24, 0x0A9B0A28u, 0x0A810A81u, 0x0AA10A83u, 0x0AA20AABu));
    EXPECT_EQ(Ram(kMc + 68), 0x100u);       // 150 MHz: the set up to 200 MHz
    EXPECT_EQ(Ram(kMc + 68 + 64), 0x200u);  // 600 MHz: the set up to 600 MHz
    // Record [i][j] of the arbiter table holds the memory clock command 63 left in 0x9DD; the
    // first byte says set F1 is in use.
    EXPECT_EQ(Ram(kArb), 0x0B000000u | 15000u);
    EXPECT_EQ(Ram(kArb + 72 + 12), 60000u);
    // VIDs of the leakage table's vddc (950, 1150 mV) and leakage (900, 1100 mV), of the VDDC
    // voltages (900, 1000 mV), the load line, the largest and smallest VID.
    EXPECT_EQ(Ram(kFuses), 0x60400000u);
    EXPECT_EQ(Ram(kFuses + 8), 0x68480000u);
    EXPECT_EQ(Ram(kFuses + 16), 0x68580000u);
    EXPECT_EQ(Ram(kFuses + 24), 0x010F0300u);
    EXPECT_EQ(Ram(kFuses + 68) >> 16, 0x6840u);
}

TEST_F(HirvaleDpmBoard, AMemoryClockSwitchUploadsTheLevelsMcSetsAndArbiterTableAgain)
{
    for (const std::uint32_t address : {kMc + 68, kMc + 68 + 64, kArb + 72 + 12}) {
        Smc().Ram().Write(address, 0);
    }
    Smc().Ram().Write(kMc, 0xDEAD);
    // A new host minimum engine clock makes the change rebuild the levels.
    KIVO_SetDisplayConfigOverride(0, 20000, 0);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    KIVO_ClearDisplayConfigOverride();
    EXPECT_EQ(Ram(kMc), 0xDEADu);  // the addresses stay
    EXPECT_EQ(Ram(kMc + 68), 0x100u);
    EXPECT_EQ(Ram(kMc + 68 + 64), 0x200u);
    EXPECT_EQ(Ram(kArb + 72 + 12), 60000u);
}

TEST_F(HirvaleDpmBoard, TheRulesShapeATableState)
{
    // The performance state, 300/150 and 800/600 MHz: with no display and no minimum clocks
    // it stays; the multimedia requests go into it.
    hwMgr->mmClockRequest[0] = 30000;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
    const ZylHirvalePowerState* state = cast_ZylHirvalePowerState(ZYM_BackEndPartOf(State(1)));
    EXPECT_EQ(state->performanceLevels[0].engineClock, 30000u);
    EXPECT_EQ(state->performanceLevels[0].memoryClock, 15000u);
    EXPECT_EQ(state->performanceLevels[1].memoryClock, 60000u);
    EXPECT_EQ(state->qvnEvclk, 30000u);
    // On battery the DC limits, the table's highest clocks, bound both levels.
    hwMgr->onDCPower = 1;
    hwMgr->dynamicStateInformation.maxClockVoltageOnDC = {50000, 40000, 1000, 900};
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
    EXPECT_EQ(state->performanceLevels[1].engineClock, 50000u);
    EXPECT_EQ(state->performanceLevels[1].memoryClock, 40000u);
}

}  // namespace
