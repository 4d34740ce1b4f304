// The Hirvale state adjust rules on a manager over a simulated Varrow device, with a host whose
// display count, display engine, vblank check and minimum clocks the test sets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/hirvale/hirvale_adjust.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "tests/powerstate/hirvale_dpm_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

struct HostAnswers {
    std::uint32_t displays = 1;
    int dce = 0;
    WM_Result vblankResult = WM_Result_OK;
    std::uint32_t vblankShort = 0;
    KIVO_ConfigDefaults minimum{};
};
HostAnswers g_answers;

WM_Result Displays(KIVO_Context*, std::uint32_t* count)
{
    *count = g_answers.displays;
    return WM_Result_OK;
}

int Dce(KIVO_Context*)
{
    return g_answers.dce;
}

WM_Result Minimum(KIVO_Context*, KIVO_ConfigDefaults* defaults)
{
    *defaults = g_answers.minimum;
    return WM_Result_OK;
}

WM_Result VBlank(ZYM_HwMgr*, std::uint32_t* flag)
{
    *flag = g_answers.vblankShort;
    return g_answers.vblankResult;
}

// {engine clock, memory clock} of the two levels.
struct Clocks {
    std::uint32_t engine0;
    std::uint32_t memory0;
    std::uint32_t engine1;
    std::uint32_t memory1;
};

class HirvaleAdjust : public HirvaleDpmManager {
protected:
    void SetUp() override
    {
        g_answers = HostAnswers{};
        StartHirvale();
        host = *KIVO_GetHost();
        host.getNumberOfActiveDisplays = Displays;
        host.isDCESupport = Dce;
        host.loadConfigDefaults = Minimum;
        previous = KIVO_GetHost();
        KIVO_SetHost(&host);
        Manager()->functions.checkVBlankTime = VBlank;
        Info().maxClockVoltageOnAC = {100000, 120000, 1200, 1000};
        Info().maxClockVoltageOnDC = {50000, 60000, 1100, 1000};
        Manager()->platformDescriptor.uprateLimitEngineClock = 110000;
        Manager()->platformDescriptor.uprateLimitMemoryClock = 130000;
    }
    void TearDown() override
    {
        KIVO_SetHost(previous);
        HirvaleDpmManager::TearDown();
    }
    // The rules on a state of the two levels; its clocks after them.
    Clocks Apply(const Clocks& clocks, std::uint32_t uiLabel = 5, std::uint16_t count = 2)
    {
        state.assign(sizeof(ZYM_PowerState) + sizeof(ZylHirvalePowerState), 0);
        auto* whole = static_cast<ZYM_PowerState*>(static_cast<void*>(state.data()));
        whole->uiLabel = uiLabel;
        part = static_cast<ZylHirvalePowerState*>(
            static_cast<void*>(state.data() + sizeof(ZYM_PowerState)));
        part->magic = ZylHirvale_Magic;
        part->performanceLevelCount = count;
        part->performanceLevels[0].engineClock = clocks.engine0;
        part->performanceLevels[0].memoryClock = clocks.memory0;
        part->performanceLevels[1].engineClock = clocks.engine1;
        part->performanceLevels[1].memoryClock = clocks.memory1;
        EXPECT_EQ(ZylHirvale_ApplyStateAdjustRules(Manager(), whole, whole), 1u);
        return {part->performanceLevels[0].engineClock, part->performanceLevels[0].memoryClock,
                part->performanceLevels[1].engineClock, part->performanceLevels[1].memoryClock};
    }

    KIVO_HostFunctions host{};
    const KIVO_HostFunctions* previous = nullptr;
    std::vector<std::uint8_t> state;
    ZylHirvalePowerState* part = nullptr;
};

void ExpectClocks(const Clocks& actual, const Clocks& expected)
{
    EXPECT_EQ(actual.engine0, expected.engine0);
    EXPECT_EQ(actual.memory0, expected.memory0);
    EXPECT_EQ(actual.engine1, expected.engine1);
    EXPECT_EQ(actual.memory1, expected.memory1);
}

TEST_F(HirvaleAdjust, MemorySwitchingFollowsTheDisplaysAndTheirVblank)
{
    struct Case {
        std::uint32_t displays;
        int dce;
        std::uint32_t vblankShort;
        WM_Result vblankResult;
        std::uint32_t singleDisplayRules;
        bool oneMemoryClock;
    };
    const Case cases[] = {
        {1, 0, 1, 1, 0, false}, {1, 1, 0, 1, 0, false}, {1, 1, 1, 1, 0, true},
        {1, 1, 0, 2, 0, true},  {0, 1, 1, 1, 0, true},  {2, 0, 0, 1, 0, true},
        {2, 0, 0, 1, 1, false}, {2, 1, 1, 1, 1, true},  {3, 1, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displays << c.dce << c.vblankShort << c.vblankResult
                                        << c.singleDisplayRules);
        g_answers.displays = c.displays;
        g_answers.dce = c.dce;
        g_answers.vblankShort = c.vblankShort;
        g_answers.vblankResult = c.vblankResult;
        Manager()->pKIVO->singleDisplayRules = c.singleDisplayRules;
        const Clocks after = Apply({30000, 15000, 60000, 45000});
        ExpectClocks(after, {30000, c.oneMemoryClock ? 45000u : 15000u, 60000, 45000});
    }
}

TEST_F(HirvaleAdjust, MinimumClocksRaiseTheLowLevelWithinTheLimits)
{
    struct Case {
        KIVO_ConfigDefaults minimum;
        ZYM_GfxArbiter arbiter;
        Clocks before;
        Clocks after;
    };
    const Case cases[] = {
        {{40000, 20000, 0, 0}, {}, {30000, 15000, 35000, 45000}, {40000, 20000, 40000, 45000}},
        {{0, 0, 0, 0},
         {45000, 50000, 0, 0},
         {30000, 15000, 60000, 45000},
         {45000, 50000, 60000, 50000}},
        {{150000, 150000, 0, 0},
         {},
         {30000, 15000, 60000, 45000},
         {100000, 120000, 100000, 120000}},
        // Uprates above the arbiter's clocks lift the high level, clamped to their limits.
        {{},
         {20000, 10000, 120000, 20000},
         {30000, 15000, 60000, 45000},
         {30000, 15000, 110000, 20000}},
        {{}, {70000, 10000, 65000, 0}, {30000, 15000, 60000, 45000}, {70000, 15000, 70000, 45000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.engine1);
        g_answers.minimum = c.minimum;
        Manager()->gfxArbiter = c.arbiter;
        ExpectClocks(Apply(c.before), c.after);
    }
    EXPECT_THAT(LogLines("Uprate sclk exceeds limit"), SizeIs(1));
}

TEST_F(HirvaleAdjust, OnBatteryTheLevelsComeDownToTheDcLimitsFirst)
{
    Manager()->onDCPower = 1;
    g_answers.minimum = {55000, 0, 0, 0};
    ExpectClocks(Apply({30000, 15000, 90000, 90000}, 1), {50000, 15000, 50000, 60000});
    EXPECT_EQ(data->isBatteryState, 1u);
    // Another non-zero DC value takes the DC limits for the minimum but caps nothing.
    Manager()->onDCPower = 2;
    ExpectClocks(Apply({30000, 15000, 90000, 90000}), {50000, 15000, 90000, 90000});
    EXPECT_EQ(data->isBatteryState, 0u);
}

TEST_F(HirvaleAdjust, TheStateTakesTheMultimediaRequestsAndOneLevelIsWarnedAbout)
{
    Manager()->mmClockRequest[0] = 41000;
    Manager()->mmClockRequest[1] = 42000;
    g_answers.minimum = {20000, 0, 0, 0};
    const Clocks after = Apply({10000, 15000, 0, 0}, 5, 1);
    EXPECT_EQ(after.engine0, 20000u);
    EXPECT_EQ(part->qvnEvclk, 41000u);
    EXPECT_EQ(part->qvnEcclk, 42000u);
    EXPECT_THAT(LogLines("HV should always have 2 performance levels"), SizeIs(1));
}

}  // namespace
