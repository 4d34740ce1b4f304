// The Hirvale back end's multimedia boot levels, power gating and current-level query on a
// simulated Varrow board with three QVX and three QVN levels, through the manager's slots and
// its set-power-state list: the boot-level bytes of the SMC DPM table written into SMC RAM
// before the block's DPM comes on, the QVX power-down message, and the levels the SMC reports
// in 0xC0200014 read back as clocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_dpmcontrol.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The QVX, QVN, ACP and SAMU boot levels, one byte each, first byte highest.
constexpr std::uint32_t kBootLevels = HirvaleImage_DpmTable + 1896;
constexpr std::uint32_t kHirvaleMultimediaBoardCurrentLevels = 0xC0200014;
constexpr std::uint32_t kPowerGateQvx = 0x183;
const sim::Mailbox::Script kRefused{sim::Mailbox::Answer::kNotOk, std::nullopt, {}};

// QVN EVCLKs of 100, 200 and 300 MHz and three QVX levels, all at 900 mV.
sim::WattmodeTable MultimediaTable()
{
    sim::WattmodeTable table = HirvaleBoardTable();
    const sim::WattmodeVideoEngineBlock three{{{10000, 10000}, {20000, 20000}, {30000, 30000}},
                                              {{900, 0}, {900, 1}, {900, 2}}};
    table.extendedHeader->qvn = three;
    table.extendedHeader->qvx = three;
    return table;
}

class HirvaleMultimediaBoard : public HirvaleBoardBackEnd, public testing::Test {
protected:
    void SetUp() override
    {
        Start(HirvalePowerBoard(nlohmann::json::object(), MultimediaTable()));
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
        Smc().Ram().Write(kBootLevels, kUnwritten);
        started = Messages().size();
    }
    std::vector<std::uint32_t> NewMessages()
    {
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(started), all.end()};
    }
    // The QVN mask, enable and disable messages since the last call.
    std::vector<std::uint32_t> QvnMessages()
    {
        std::vector<std::uint32_t> qvn;
        for (const std::uint32_t message : NewMessages()) {
            if (message == 0x12E || message == 0x15A || message == 0x15B) {
                qvn.push_back(message);
            }
        }
        started = Messages().size();
        return qvn;
    }
    ZylHirvalePowerState* Hirvale(std::size_t index)
    {
        return cast_ZylHirvalePowerState(ZYM_BackEndPartOf(State(index)));
    }
    static void SetSmcWord(std::uint32_t address, std::uint32_t value)
    {
        VarrowBoard::Registers().Blocks<sim::VarrowSmcBlocks>().Space().Write(address, value);
    }

    static constexpr std::uint32_t kUnwritten = 0xA5A5A5A5;
    std::size_t started = 0;
};

// Ungating writes only the QVX byte: level 0 while every level is used, else the last level;
// gating sends no boot level but turns DPM off and powers QVX down.
TEST_F(HirvaleMultimediaBoard, QvxUngatesFromItsBootLevelAndGatesWithThePowerDown)
{
    ASSERT_EQ(hwMgr->functions.setQVXPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Ram(kBootLevels), 0x00A5A5A5u);
    ZYM_ClearCap(hwMgr, ZYM_CAP(2, 28));
    ASSERT_EQ(hwMgr->functions.setQVXPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Ram(kBootLevels), 0x02A5A5A5u);
    Smc().Ram().Write(kBootLevels, kUnwritten);
    ASSERT_EQ(hwMgr->functions.setQVXPowerGating(hwMgr, 1), 1u);
    EXPECT_EQ(Ram(kBootLevels), kUnwritten);
    ASSERT_EQ(hwMgr->functions.powerGateQVX(hwMgr, 7), 1u);
    EXPECT_THAT(NewMessages(),
                ElementsAre(0x12D, 0x154, 0x12D, 0x154, 0x155, kPowerGateQvx, kPowerGateQvx));
}

TEST_F(HirvaleMultimediaBoard, AcpUngatesFromLevelZeroAndGatesWithoutTheTable)
{
    ASSERT_EQ(hwMgr->functions.setACPPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Ram(kBootLevels), 0xA5A500A5u);
    Smc().Ram().Write(kBootLevels, kUnwritten);
    ASSERT_EQ(hwMgr->functions.setACPPowerGating(hwMgr, 1), 1u);
    EXPECT_EQ(Ram(kBootLevels), kUnwritten);
    EXPECT_THAT(NewMessages(), ElementsAre(0x12F, 0x158, 0x159));
}

// A boot level the SMC RAM cannot take: the message, 2, and the block's DPM left alone.
TEST_F(HirvaleMultimediaBoard, AnUnwritableBootLevelKeepsTheBlocksDpmOff)
{
    Private().sramEnd = HirvaleImage_DpmTable;
    EXPECT_EQ(ZylHirvale_UpdateQvxDPM(hwMgr, 0), 2u);
    EXPECT_EQ(ZylHirvale_UpdateAcpDPM(hwMgr, 0), 2u);
    EXPECT_EQ(hwMgr->functions.setACPPowerGating(hwMgr, 0), 1u);
    EXPECT_THAT(LogLines("Could not set SMC dpm table!"), SizeIs(3));
    EXPECT_EQ(ZylHirvale_UpdateQvxDPM(hwMgr, 1), 1u);
    EXPECT_THAT(NewMessages(), ElementsAre(0x155));
    EXPECT_EQ(Ram(kBootLevels), kUnwritten);
}

struct MultimediaQvnCase {
    std::uint32_t requestedEvclk;
    std::uint32_t bootLevel;
};

// The QVN boot level is the first level whose EVCLK reaches the request, else the last; the
// four boot levels go to the SMC together.
TEST_F(HirvaleMultimediaBoard, AStateThatMakesQvnActiveStartsItsDpmFromTheRequestedLevel)
{
    const MultimediaQvnCase cases[] = {{0, 0},     {10000, 0}, {15000, 1},
                                       {20000, 1}, {30000, 2}, {45000, 2}};
    Hirvale(1)->qvnEvclk = 30000;
    for (const MultimediaQvnCase& c : cases) {
        hwMgr->mmClockRequest[0] = c.requestedEvclk;
        ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
        EXPECT_EQ(Ram(kBootLevels), c.bootLevel << 16) << c.requestedEvclk;
        EXPECT_THAT(QvnMessages(), ElementsAre(0x12E, 0x15A)) << c.requestedEvclk;
    }
}

TEST_F(HirvaleMultimediaBoard, QvnDpmFollowsOnlyAChangeOfItsActivity)
{
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_THAT(QvnMessages(), IsEmpty());
    Hirvale(0)->qvnEvclk = 20000;
    Hirvale(1)->qvnEvclk = 30000;
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_THAT(QvnMessages(), IsEmpty());
    Hirvale(1)->qvnEvclk = 0;
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_THAT(QvnMessages(), ElementsAre(0x15B));
    EXPECT_EQ(Ram(kBootLevels), kUnwritten);
}

// Without QVN levels the boot level is 0 and the mask empty.
TEST_F(HirvaleMultimediaBoard, QvnWithoutLevelsStartsFromLevelZero)
{
    ZYM_CountedTable* levels = hwMgr->dynamicStateInformation.qvnClockVoltageTable;
    hwMgr->dynamicStateInformation.qvnClockVoltageTable = nullptr;
    Hirvale(1)->qvnEvclk = 30000;
    hwMgr->mmClockRequest[0] = 30000;
    const WM_Result result = ZYM_SetPowerState(hwMgr, State(0), State(1));
    hwMgr->dynamicStateInformation.qvnClockVoltageTable = levels;
    ASSERT_EQ(result, 1u);
    EXPECT_EQ(Ram(kBootLevels), 0u);
    EXPECT_EQ(Private().multimediaDpmMasks[ZylHirvale_Qvn], 0u);
    EXPECT_THAT(QvnMessages(), ElementsAre(0x12E, 0x15A));
}

// A refused QVN enable fails the state change.
TEST_F(HirvaleMultimediaBoard, ARefusedQvnEnableFailsTheStateChange)
{
    Hirvale(1)->qvnEvclk = 30000;
    Smc().Smc().SetScript(0x15A, kRefused);
    EXPECT_NE(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
}

// Blocks 2 to 5 gated (action 1) power QVX down; other blocks and actions send nothing.
TEST_F(HirvaleMultimediaBoard, GatingAQvxClockBlockPowersQvxDown)
{
    for (std::uint32_t block = 1; block <= 6; ++block) {
        for (std::uint32_t action = 0; action <= 2; ++action) {
            started = Messages().size();
            ASSERT_EQ(hwMgr->functions.updateClockGating(hwMgr, block, action), 1u);
            const bool gated = block >= 2 && block <= 5 && action == 1;
            EXPECT_EQ(NewMessages(), gated ? std::vector<std::uint32_t>{kPowerGateQvx}
                                           : std::vector<std::uint32_t>{})
                << block << " " << action;
        }
    }
    Smc().Smc().SetScript(kPowerGateQvx, kRefused);
    EXPECT_EQ(hwMgr->functions.updateClockGating(hwMgr, 3, 1), 2u);
    EXPECT_EQ(hwMgr->functions.powerGateQVX(hwMgr, 0), 2u);
}

// Engine 1, memory 1 and PCIe 3 read back as the tables' 800 and 600 MHz; levels the tables do
// not have answer 2 with their message.
TEST_F(HirvaleMultimediaBoard, TheReportedLevelsGiveTheCurrentClocks)
{
    ZYM_PerformanceLevel level{};
    std::uint32_t flag = 9;
    std::uint32_t pcie = 0;
    SetSmcWord(kHirvaleMultimediaBoardCurrentLevels, 1u << 16 | 1u << 8 | 3u << 4);
    ASSERT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                             &level, &flag, &pcie),
              1u);
    EXPECT_EQ(level.engineClock, 80000u);
    EXPECT_EQ(level.memoryClock, 60000u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(pcie, 3u);

    SetSmcWord(kHirvaleMultimediaBoardCurrentLevels, 2u << 16);
    EXPECT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                             &level, &flag, &pcie),
              2u);
    EXPECT_THAT(LogLines("Hardware reported an impossible sclk level index"), SizeIs(1));
    SetSmcWord(kHirvaleMultimediaBoardCurrentLevels, 1u << 16 | 2u << 8);
    EXPECT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                             &level, &flag, &pcie),
              2u);
    EXPECT_THAT(LogLines("Hardware reported an impossible mclk level index"), SizeIs(1));
    EXPECT_EQ(level.engineClock, 80000u);
}

}  // namespace
