// The Gorvale state adjust rules on the manager over a simulated Borrak: the VDDC order from
// the top, the engine-memory gap of 15000 and the ratio of 4, the QVN voltage as the lowest
// VDDC, and the user clock margins, with a host that answers one display and no minimum
// clocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/gorvale/gorvale_adjust.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::SizeIs;

WM_Result OneDisplay(KIVO_Context*, std::uint32_t* count)
{
    *count = 1;
    return WM_Result_OK;
}

WM_Result NoMinimumClocks(KIVO_Context*, KIVO_ConfigDefaults* defaults)
{
    *defaults = {};
    return WM_Result_OK;
}

struct Level {
    std::uint32_t engineClock;
    std::uint32_t memoryClock;
    std::uint16_t vddc;
};

class GorvaleAdjust : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        StartGorvale(BaseImage());
        host = *KIVO_GetHost();
        host.getNumberOfActiveDisplays = OneDisplay;
        host.loadConfigDefaults = NoMinimumClocks;
        previous = KIVO_GetHost();
        KIVO_SetHost(&host);
        Manager()->dynamicStateInformation.maxClockVoltageOnAC = {200000, 200000, 1300, 1300};
        Manager()->dynamicStateInformation.maxClockVoltageOnDC = {200000, 200000, 1300, 1300};
    }
    void TearDown() override
    {
        KIVO_SetHost(previous);
        GorvaleSmcManager::TearDown();
    }
    static ZylGorvalePowerState State(const std::vector<Level>& levels)
    {
        ZylGorvalePowerState state{};
        state.magic = ZylGorvale_Magic;
        state.performanceLevelCount = static_cast<std::uint16_t>(levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            state.performanceLevels[i].engineClock = levels[i].engineClock;
            state.performanceLevels[i].memoryClock = levels[i].memoryClock;
            state.performanceLevels[i].vddc = levels[i].vddc;
            state.performanceLevels[i].vddci = 1000;
        }
        return state;
    }

    KIVO_HostFunctions host{};
    const KIVO_HostFunctions* previous = nullptr;
};

TEST_F(GorvaleAdjust, AHigherLevelsLowerVddcIsTakenDownwards)
{
    ZylGorvalePowerState state =
        State({{30000, 30000, 900}, {40000, 30000, 1000}, {50000, 40000, 950}});
    ZylGorvale_AdjustLevels(Manager(), &state);
    std::vector<std::uint32_t> vddc;
    for (std::uint32_t i = 0; i < 3; ++i) {
        vddc.push_back(state.performanceLevels[i].vddc);
    }
    EXPECT_EQ(vddc, (std::vector<std::uint32_t>{900, 950, 950}));
    EXPECT_THAT(LogLines("High state vddc is replaced with medium state"), SizeIs(1));
    EXPECT_EQ(state.dcCompatible, 1u);
}

TEST_F(GorvaleAdjust, TheMemoryClockFollowsAnEngineClockMoreThan15000Above)
{
    const struct {
        Level level;
        std::uint32_t memoryClock;
        std::uint32_t engineClock;
    } cases[] = {{{80000, 60000, 900}, 65000, 80000},
                 {{75000, 60000, 900}, 60000, 75000},
                 {{20000, 90000, 900}, 90000, 22500},
                 {{30000, 90000, 900}, 90000, 30000}};
    for (const auto& c : cases) {
        ZylGorvalePowerState state = State({c.level});
        ZylGorvale_AdjustLevels(Manager(), &state);
        EXPECT_EQ(state.performanceLevels[0].memoryClock, c.memoryClock) << c.level.engineClock;
        EXPECT_EQ(state.performanceLevels[0].engineClock, c.engineClock) << c.level.engineClock;
    }
}

TEST_F(GorvaleAdjust, ClockMarginsMoveTheClocksAndSaturate)
{
    data.engineClockMarginSigned = -5000;
    data.memoryClockMarginSigned = 2500;
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState));
    auto* part = reinterpret_cast<ZylGorvalePowerState*>(bytes.data() + sizeof(ZYM_PowerState));
    *part = State({{30000, 30000, 900}, {60000, 50000, 1000}});
    ASSERT_EQ(
        ZylGorvale_ApplyClockMargins(Manager(), reinterpret_cast<ZYM_PowerState*>(bytes.data())),
        1u);
    EXPECT_EQ(part->performanceLevels[0].engineClock, 25000u);
    EXPECT_EQ(part->performanceLevels[1].memoryClock, 52500u);
    // A margin below the clock stops at 0, one past the top at the largest clock.
    data.engineClockMarginSigned = -40000;
    data.memoryClockMarginSigned = INT32_MAX;
    part->performanceLevels[1].memoryClock = UINT32_MAX - 10;
    ASSERT_EQ(
        ZylGorvale_ApplyClockMargins(Manager(), reinterpret_cast<ZYM_PowerState*>(bytes.data())),
        1u);
    EXPECT_EQ(part->performanceLevels[0].engineClock, 0u);
    EXPECT_EQ(part->performanceLevels[1].engineClock, 15000u);
    EXPECT_EQ(part->performanceLevels[1].memoryClock, UINT32_MAX);
}

// The QVN clocks' voltage is every level's lowest VDDC, raised after the battery limits: on
// battery it may stand above them (and the state is then not for battery).
TEST_F(GorvaleAdjust, TheQvnVoltageIsRaisedAfterTheBatteryLimits)
{
    const std::uint32_t qvn[] = {1, 50000, 50000, 1100};  // ecclk, evclk, voltage
    ZYM_CountedTable* const given = Manager()->dynamicStateInformation.qvnClockVoltageTable;
    Manager()->dynamicStateInformation.qvnClockVoltageTable =
        reinterpret_cast<ZYM_CountedTable*>(const_cast<std::uint32_t*>(qvn));
    Manager()->dynamicStateInformation.maxClockVoltageOnDC = {200000, 200000, 1000, 1300};
    const struct {
        std::uint32_t onDCPower;
        std::uint32_t qvnClock;
        std::vector<std::uint32_t> vddc;
        std::uint32_t dcCompatible;
    } cases[] = {
        {1, 40000, {1100, 1100}, 0},
        {0, 40000, {1100, 1200}, 0},
        {1, 0, {900, 1000}, 1},
    };
    for (const auto& c : cases) {
        Manager()->onDCPower = c.onDCPower;
        Manager()->mmClockRequest[0] = c.qvnClock;
        Manager()->mmClockRequest[1] = c.qvnClock;
        ZylGorvalePowerState state = State({{30000, 30000, 900}, {40000, 30000, 1200}});
        ZylGorvale_AdjustLevels(Manager(), &state);
        EXPECT_EQ(std::vector<std::uint32_t>(
                      {state.performanceLevels[0].vddc, state.performanceLevels[1].vddc}),
                  c.vddc)
            << c.onDCPower << " " << c.qvnClock;
        EXPECT_EQ(state.dcCompatible, c.dcCompatible) << c.onDCPower << " " << c.qvnClock;
    }
    Manager()->dynamicStateInformation.qvnClockVoltageTable = given;
}

TEST_F(GorvaleAdjust, TheQvnVoltageIsCappedByTheLeakageTable)
{
    EXPECT_EQ(ZylGorvale_AdjustQVNVoltage(Manager(), 1200), 1200u);
    data.leakageVoltage.count = 2;
    data.leakageVoltage.entries[0] = {900, 0xFF01};
    data.leakageVoltage.entries[1] = {1100, 0xFF02};
    EXPECT_EQ(ZylGorvale_AdjustQVNVoltage(Manager(), 1200), 1100u);
    EXPECT_EQ(ZylGorvale_AdjustQVNVoltage(Manager(), 1000), 1000u);
}

}  // namespace
