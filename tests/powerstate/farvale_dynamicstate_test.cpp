// The Farvale state adjust rules on the manager of a simulated device: the engine clocks every
// 50 MHz and the NORDO voltages the back end installs, forbidden clock pairs, the ratio of 3
// and the gap of 12500, several displays on a state of any level count, the dependency tables,
// the VDDC-VDDCI rule with an empty voltage table, the PCIe gen 2 floor and the clock margins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/farvale/farvale_dynamicstate.h"
#include "tests/powerstate/jostra_fixture.h"

namespace {

using namespace pravik::test;

struct Clocks {
    std::uint32_t engine;
    std::uint32_t memory;
    std::uint16_t vddc = 1000;
    std::uint16_t vddci = 1000;
};

// The Farvale record in the back end's place while a test runs; AC limits 1200 MHz and
// 1300 mV, DC limits 600 MHz and 1000 mV.
class FarvaleAdjustRules : public JostraServices {
protected:
    void SetUp() override
    {
        StartJostra(BaseImage());
        saved = Manager()->dynamicStateInformation;
        savedPrivate = Manager()->pBackEndPrivateData;
        Manager()->pBackEndPrivateData = &data;
        Info().ValidSclkValues = nullptr;
        Info().VddcDependencyOnNORDOPWRL = nullptr;
        ASSERT_EQ(ZylFarvale_InitializeDynamicStateAdjustmentRuleSettings(Manager()), 1u);
        Info().ValidMclkValues = nullptr;
        Info().VddcDependencyOnSCLK = nullptr;
        Info().VddciDependencyOnMCLK = nullptr;
        Info().VddcDependencyOnMCLK = nullptr;
        Info().maxClockVoltageOnAC = {120000, 120000, 1300, 1300};
        Info().maxClockVoltageOnDC = {60000, 60000, 1000, 1000};
        Manager()->NORDOPowerLevel = 1;
    }
    void TearDown() override
    {
        KIVO_ReleaseMemory(Manager()->pKIVO, Info().ValidSclkValues);
        KIVO_ReleaseMemory(Manager()->pKIVO, Info().VddcDependencyOnNORDOPWRL);
        Manager()->dynamicStateInformation = saved;
        Manager()->pBackEndPrivateData = savedPrivate;
        KIVO_ClearDisplayConfigOverride();
        JostraServices::TearDown();
    }
    ZYM_DynamicStateInformation& Info() { return Manager()->dynamicStateInformation; }
    ZylFarvalePowerState Adjust(std::initializer_list<Clocks> levels)
    {
        ZylFarvalePowerState state{};
        state.magic = ZylFarvale_Magic;
        for (const Clocks& c : levels) {
            state.performanceLevels[state.performanceLevelCount++] = {c.memory, c.engine, c.vddc,
                                                                      c.vddci,  0,        1};
        }
        ZylFarvale_AdjustLevels(Manager(), &state);
        return state;
    }

    ZylFarvalePrivateData data{};
    ZYM_DynamicStateInformation saved{};
    void* savedPrivate = nullptr;
};

TEST_F(FarvaleAdjustRules, TheBackEndsListsAreInstalled)
{
    const auto* clocks = reinterpret_cast<const std::uint32_t*>(Info().ValidSclkValues);
    EXPECT_EQ(clocks[0], 40u);
    EXPECT_EQ(clocks[1], 5000u);
    EXPECT_EQ(clocks[40], 200000u);
    const auto* nordo = reinterpret_cast<const std::uint32_t*>(Info().VddcDependencyOnNORDOPWRL);
    EXPECT_EQ(std::vector<std::uint32_t>(nordo, nordo + 9),
              (std::vector<std::uint32_t>{4, 1, 0, 2, 720, 3, 810, 4, 900}));
}

TEST_F(FarvaleAdjustRules, ClockRulesOnTheLowestLevel)
{
    struct Case {
        Clocks in;
        std::uint32_t engine;
        std::uint32_t memory;
    };
    const Case cases[] = {
        // Forbidden: 20000/30000 goes to 25000, still forbidden, then 30000.
        {{20000, 30000}, 30000, 30000},
        {{25000, 30000}, 30000, 30000},
        // ceil(120000 / 30000) = 4 > 3: the engine clock goes to ceil(120000 / 3).
        {{30000, 120000}, 40000, 120000},
        // 80000 is more than 12500 above 60000: the memory clock goes to 67500.
        {{80000, 60000}, 80000, 67500},
        {{72500, 60000}, 72500, 60000},
        {{50000, 50000}, 50000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.engine << "/" << c.in.memory);
        const ZylFarvalePowerState state = Adjust({c.in});
        EXPECT_EQ(state.performanceLevels[0].engineClock, c.engine);
        EXPECT_EQ(state.performanceLevels[0].memoryClock, c.memory);
    }
}

TEST_F(FarvaleAdjustRules, SeveralDisplaysGiveEveryLevelTheTopMemoryClock)
{
    const std::initializer_list<Clocks> levels = {{30000, 20000, 950, 900},
                                                  {40000, 40000, 1000, 950},
                                                  {45000, 45000, 1050, 980},
                                                  {50000, 50000, 1100, 1000}};
    KIVO_SetDisplayConfigOverride(2, 0, 0);
    ZylFarvalePowerState state = Adjust(levels);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(state.performanceLevels[i].memoryClock, 50000u) << i;
        EXPECT_EQ(state.performanceLevels[i].vddci, 1000) << i;
    }
    KIVO_SetDisplayConfigOverride(1, 0, 0);
    state = Adjust(levels);
    EXPECT_EQ(state.performanceLevels[0].memoryClock, 20000u);
    EXPECT_EQ(state.performanceLevels[2].memoryClock, 45000u);
}

TEST_F(FarvaleAdjustRules, VoltagesFloorsAndBattery)
{
    // A clock above the last dependency entry raises the voltage to the limit.
    std::vector<std::uint32_t> bySclk = {2, 40000, 1000, 80000, 1150};
    Info().VddcDependencyOnSCLK = reinterpret_cast<ZYM_ClockVoltageDependencyTable*>(bySclk.data());
    ZylFarvalePowerState state =
        Adjust({{30000, 30000, 850, 900}, {50000, 50000, 900, 900}, {90000, 90000, 900, 900}});
    EXPECT_EQ(state.performanceLevels[0].vddc, 1000);
    EXPECT_EQ(state.performanceLevels[1].vddc, 1150);
    EXPECT_EQ(state.performanceLevels[2].vddc, 1300);
    EXPECT_EQ(state.dcCompatible, 0u);
    Info().VddcDependencyOnSCLK = nullptr;

    // 850 mV loses PCIe gen 2, 900 mV keeps it.
    state = Adjust({{30000, 30000, 850, 900}, {40000, 40000, 900, 900}});
    EXPECT_EQ(state.performanceLevels[0].pcieGen2, 0u);
    EXPECT_EQ(state.performanceLevels[1].pcieGen2, 1u);
    EXPECT_EQ(state.dcCompatible, 1u);

    // VDDCI more than 200 above VDDC with no VDDC table: VDDC becomes 0.
    state = Adjust({{30000, 30000, 900, 1150}});
    EXPECT_EQ(state.performanceLevels[0].vddc, 0);

    // On battery the levels are clamped to the DC limits.
    Manager()->onDCPower = 1;
    state = Adjust({{30000, 30000, 950, 950}, {90000, 90000, 1200, 1000}});
    EXPECT_EQ(state.performanceLevels[1].engineClock, 60000u);
    EXPECT_EQ(state.performanceLevels[1].vddc, 1000);
    Manager()->onDCPower = 0;
}

TEST_F(FarvaleAdjustRules, ClockMarginsAreAddedToEveryLevel)
{
    data.engineClockMargin = -500;
    data.memoryClockMargin = 1000;
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylFarvalePowerState));
    auto* state = reinterpret_cast<ZYM_PowerState*>(bytes.data());
    ZylFarvalePowerState* part = reinterpret_cast<ZylFarvalePowerState*>(ZYM_BackEndPartOf(state));
    part->performanceLevelCount = 2;
    part->performanceLevels[0] = {10000, 20000, 900, 900, 0, 0};
    part->performanceLevels[1] = {30000, 40000, 900, 900, 0, 0};
    ASSERT_EQ(ZylFarvale_ApplyClockMargins(Manager(), state), 1u);
    EXPECT_EQ(part->performanceLevels[0].engineClock, 19500u);
    EXPECT_EQ(part->performanceLevels[1].memoryClock, 31000u);
}

}  // namespace
