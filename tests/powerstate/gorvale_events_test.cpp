// The Gorvale back end between state changes, on the manager over a simulated Borrak with a
// test-only SMC and a host whose PCIe requests and display count the test sets: event sources,
// alert signals, the SMC resumed by hand within its bound, stutter around low-power mode, the
// PCIe generation requests around a state change, the display gap and the enabled levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_events.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/powerstate/gorvale_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Exercises what the back end does around and between state changes, with a copy of the host's
// function table in which some hooks are replaced by the functions below. The hooks get no pointer
// to the fixture, so they record their calls in globals and take their answers from globals. SetUp
// resets the recordings and answers and installs the copy; TearDown puts the former table back. A
// test sets the answers and registers, calls one function or task, and compares the recorded host
// calls, registers, SMC messages and fields of data.
std::vector<std::uint32_t> g_requests;
std::set<std::uint32_t> g_granted;
std::uint32_t g_displays = 0;

// A refused code is recorded too, so a test sees the order in which generations were tried and not
// just the one granted.
WM_Result Request(KIVO_Context*, std::uint32_t code)
{
    g_requests.push_back(code);
    return g_granted.count(code) != 0 ? WM_Result_OK : WM_Result_Failed;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> g_qvxClocks;
std::vector<std::uint32_t> g_lanes;

WM_Result QvxClocks(KIVO_Context*, std::uint32_t vclk, std::uint32_t dclk)
{
    g_qvxClocks.emplace_back(vclk, dclk);
    return WM_Result_OK;
}

WM_Result Lanes(KIVO_Context*, std::uint32_t lanes)
{
    g_lanes.push_back(lanes);
    return WM_Result_OK;
}

WM_Result Displays(KIVO_Context*, std::uint32_t* count)
{
    *count = g_displays;
    return WM_Result_OK;
}

// Interrupt registrations the host saw: {source, polarity or 0xFF without one}.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_interrupts;
// The record last passed to either registration hook. Tests compare its address with the members
// of data to see which record the back end handed over.
const void* g_record = nullptr;
// The answer of the registration without a polarity; the one with a polarity answers OK at all
// times.
WM_Result g_plainAnswer = WM_Result_Failed;

WM_Result RegisterWithPolarity(KIVO_Context*, const void* record, std::uint32_t source,
                               std::uint32_t polarity)
{
    g_record = record;
    g_interrupts.emplace_back(source, polarity);
    return WM_Result_OK;
}

WM_Result RegisterPlain(KIVO_Context*, const void* record, std::uint32_t source)
{
    g_record = record;
    g_interrupts.emplace_back(source, 0xFF);
    return g_plainAnswer;
}

// 0xDEAD in place of the polarity marks an unregistration, so a single list shows registrations
// and removals in order.
WM_Result Unregister(KIVO_Context*, std::uint32_t source)
{
    g_interrupts.emplace_back(source, 0xDEAD);
    return WM_Result_OK;
}

// The client's callback in the interrupt tests; the context is the int that counts the calls.
void Count(void* context)
{
    ++*static_cast<int*>(context);
}

class GorvaleEvents : public GorvaleSmcManager {
protected:
    void SetUp() override
    {
        StartGorvale(BaseImage());
        // Starting from a copy keeps the hooks that are not replaced below working as before.
        host = *KIVO_GetHost();
        host.pciePerformanceRequest = Request;
        host.getNumberOfActiveDisplays = Displays;
        host.setupQvxClocks = QvxClocks;
        host.setPCIeLaneWidth = Lanes;
        host.registerInterruptWithPolarity = RegisterWithPolarity;
        host.registerInterrupt = RegisterPlain;
        host.unregisterInterrupt = Unregister;
        g_interrupts.clear();
        g_plainAnswer = WM_Result_Failed;
        g_qvxClocks.clear();
        g_lanes.clear();
        // The old table has to be fetched before the copy is installed, or TearDown would put the
        // test's own table back.
        previous = KIVO_GetHost();
        KIVO_SetHost(&host);
        g_requests.clear();
        g_granted.clear();
        g_displays = 0;
        // 0xFFFF means that no generation is forced.
        data.forcedPcieGen = 0xFFFF;
        RunSmc();
    }
    void TearDown() override
    {
        // The installed table is a member of this fixture, so the host must stop using it before
        // the fixture goes away.
        KIVO_SetHost(previous);
        GorvaleSmcManager::TearDown();
    }
    // A state whose levels run the PCIe generation indices given.
    static std::vector<std::uint8_t> State(const std::vector<std::uint16_t>& gens)
    {
        // The buffer starts zeroed and holds the common state with the back end's part directly
        // behind it. The part gets its magic here, as the states that the tasks receive carry it.
        std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylGorvalePowerState));
        auto* part = reinterpret_cast<ZylGorvalePowerState*>(bytes.data() + sizeof(ZYM_PowerState));
        part->magic = ZylGorvale_Magic;
        part->performanceLevelCount = static_cast<std::uint16_t>(gens.size());
        for (std::size_t i = 0; i < gens.size(); ++i) {
            part->performanceLevels[i].pcieGen = gens[i];
        }
        return bytes;
    }
    // Sets the generation the link reports, an index from bit 13 up. The rest of the register
    // becomes 0.
    void SetLinkGen(std::uint32_t gen) { SetReg(0x0F, gen << 13); }

    KIVO_HostFunctions host{};
    const KIVO_HostFunctions* previous = nullptr;
};

TEST_F(GorvaleEvents, EventSourcesProgramTheThrottleSourceAndThermalProtection)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 4));
    // The steps build on each other. Source 0 alone selects 2, both together 4, and source 1 alone
    // 1. With none left the selection stays at 1, so that row differs from the one before just in
    // bit 2 of 0x1E0, which turns thermal protection off.
    const struct {
        std::uint32_t bit;
        bool add;
        std::uint32_t source;
        std::uint32_t protectionOff;
    } steps[] = {{0, true, 2, 0}, {1, true, 4, 0}, {0, false, 1, 0}, {1, false, 1, 4}};
    for (const auto& s : steps) {
        ASSERT_EQ((s.add ? ZylGorvale_AddDPMEventSource : ZylGorvale_RemoveDPMEventSource)(
                      Manager(), s.bit),
                  1u);
        EXPECT_EQ(Reg(0x1C0) & 7, s.source) << data.dpmEventSources;
        EXPECT_EQ(Reg(0x1E0) & 4, s.protectionOff) << data.dpmEventSources;
    }
    EXPECT_EQ(data.dpmEventSources, 0u);
}

TEST_F(GorvaleEvents, AlertSignalsReadTheirPins)
{
    // The rows fit pin 5 for DC, pin 19 for the GPIO alert and pin 17 for the thermal alert, each
    // active when low. In the last two rows capability 3:26 and bit 25 of 0x1C0 are both set, and
    // pins 5 and 19 count as active when high; pin 17 keeps its sense.
    const struct {
        std::uint32_t pins;
        std::uint32_t control;
        bool inverted;
        WM_Result dc;
        WM_Result gpioAlert;
        WM_Result thermalAlert;
    } cases[] = {{0, 0, false, 1, 1, 1},
                 {1u << 5 | 1u << 17, 0, false, 0, 1, 0},
                 {1u << 19, 1u << 25, true, 0, 1, 1},
                 {1u << 5, 1u << 25, true, 1, 0, 1}};
    ZYM_SetCap(Manager(), ZYM_CAP(1, 26));
    for (const auto& c : cases) {
        SetReg(0x5E9, c.pins);
        SetReg(0x1C0, c.control);
        (c.inverted ? ZYM_SetCap : ZYM_ClearCap)(Manager(), ZYM_CAP(3, 26));
        EXPECT_EQ(ZylGorvale_IsHardwareDCActive(Manager()), c.dc) << c.pins;
        EXPECT_EQ(ZylGorvale_IsGPIOAlertActive(Manager()), c.gpioAlert) << c.pins;
        EXPECT_EQ(ZylGorvale_IsThermalAlertActive(Manager()), c.thermalAlert) << c.pins;
    }
    // Pin 17 is still low from the last row, where the alert was active, so the answer 0 comes
    // from the missing capability.
    ZYM_ClearCap(Manager(), ZYM_CAP(1, 26));
    EXPECT_EQ(ZylGorvale_IsThermalAlertActive(Manager()), 0u);
}

// The host calls a record's handler with the record; the handler calls the client's callback.
// Controller types 16 and 141 take the internal high/low thermal interrupts; any other but none
// the external controller's record under 0x80020000, whose client hears at once only with
// capability 1:26 and a registration that worked.
TEST_F(GorvaleEvents, ThermalInterruptSlotsFollowTheController)
{
    for (const std::uint8_t type : {std::uint8_t{16}, std::uint8_t{141}}) {
        Manager()->thermalController.type = type;
        ZylGorvale_FillEventSlots(Manager());
        EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt,
                  ZylGorvale_RegisterInternalThermalInterrupt);
    }
    int calls = 0;
    const ZYM_InterruptCallback callback{Count, &calls};
    Manager()->thermalController.type = 11;
    ZylGorvale_FillEventSlots(Manager());
    ASSERT_EQ(Manager()->functions.registerInternalThermalInterrupt,
              ZylGorvale_RegisterThermalInterrupt);
    g_plainAnswer = WM_Result_OK;
    EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt(Manager(), &callback), 1u);
    EXPECT_EQ(calls, 0) << "without capability 1:26";
    ZYM_SetCap(Manager(), ZYM_CAP(1, 26));
    g_plainAnswer = WM_Result_Failed;
    EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt(Manager(), &callback), 2u);
    EXPECT_EQ(calls, 0) << "a refused registration";
    g_plainAnswer = WM_Result_OK;
    EXPECT_EQ(Manager()->functions.registerInternalThermalInterrupt(Manager(), &callback), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g_record, &data.externalThermalInterrupt);
    EXPECT_EQ(Manager()->functions.unregisterInternalThermalInterrupt(Manager()), 1u);
    // The host was asked in all three tries, the one without the capability and the refused one
    // included. Capability 1:26 thus governs the immediate callback and not the registration.
    EXPECT_THAT(g_interrupts,
                ElementsAre(std::pair{0x80020000u, 0xFFu}, std::pair{0x80020000u, 0xFFu},
                            std::pair{0x80020000u, 0xFFu}, std::pair{0x80020000u, 0xDEADu}));
}

TEST_F(GorvaleEvents, GpioInterruptsRegisterTheirRecordsAndCallTheClientOnce)
{
    int calls = 0;
    EXPECT_EQ(ZylGorvale_RegisterGPIOInterrupt(Manager(), Count, &calls), 1u);
    // The client is called once on registering, before an interrupt has arrived.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(g_record, &data.gpioInterrupt);
    // Calls the handler as the host would, with its own record, which leads to the client's
    // callback and its context.
    data.gpioInterrupt.handler(&data.gpioInterrupt);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ZylGorvale_UnregisterGPIOInterrupt(Manager()), 1u);

    // The alert pin configured unlike the strap: nothing; like it: registered (the host's
    // refusal answered), the callback called all the same.
    SetReg(0x1C0, Reg(0x1C0) | 1u << 26);
    SetReg(0x50, Reg(0x50) & ~(1u << 18));
    EXPECT_EQ(ZylGorvale_RegisterGPIOAlertInterrupt(Manager(), Count, &calls), 1u);
    EXPECT_EQ(ZylGorvale_UnregisterGPIOAlertInterrupt(Manager()), 1u);
    EXPECT_EQ(calls, 2);
    SetReg(0x50, Reg(0x50) | 1u << 18);
    // With both bits set the host is asked. SetUp left its answer at failed, hence the 2, and the
    // client is still called.
    EXPECT_EQ(ZylGorvale_RegisterGPIOAlertInterrupt(Manager(), Count, &calls), 2u);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(g_record, &data.gpioAlertInterrupt);
    EXPECT_EQ(ZylGorvale_UnregisterGPIOAlertInterrupt(Manager()), 1u);
    // The mismatched pair of calls left no entry here; the pin interrupt carries polarity 0, the
    // alert has none.
    EXPECT_THAT(g_interrupts,
                ElementsAre(std::pair{0x80000020u, 0u}, std::pair{0x80000020u, 0xDEADu},
                            std::pair{0xFF00004Eu, 0xFFu}, std::pair{0xFF00004Eu, 0xDEADu}));
}

TEST_F(GorvaleEvents, AHandResumeWaitsForTheAnswerWithinItsBound)
{
    ASSERT_EQ(ZylGorvale_HaltSmc(Manager()), 1u);
    ASSERT_EQ(ZylGorvale_ResumeSmc(Manager()), 1u);
    EXPECT_THAT(RegisterWrites(0x8B), ElementsAre(0x51, 0x52));
    // An SMC that never answers: about three seconds of polls, then 2.
    smc->SetScript(0x52, {sim::Mailbox::Answer::kNever, std::nullopt, {}});
    EXPECT_EQ(ZylGorvale_ResumeSmc(Manager()), 2u);
    EXPECT_THAT(LogLines("The SMC did not resume."), SizeIs(1));
}

TEST_F(GorvaleEvents, LevelLimitsAndPoliciesAnswerBySmcMessage)
{
    // The bit is set beforehand so that a refused call, which leaves it alone, can be told from
    // the accepted one, which clears it.
    SetReg(0x1E0, 1);
    EXPECT_EQ(ZylGorvale_SetPerformanceLevelLimit(Manager(), 1, 2), 2u);
    EXPECT_EQ(Reg(0x1E0), 1u);
    EXPECT_EQ(ZylGorvale_SetPerformanceLevelLimit(Manager(), 2, 1), 1u);
    EXPECT_EQ(Reg(0x1E0), 0u);
    EXPECT_EQ(ZylGorvale_SetPerformanceLevelLimit(Manager(), 3, 0), 3u);
    // Without capability 2:6 the policy call still answers 1, so the answer alone does not show
    // whether anything was done.
    EXPECT_EQ(ZylGorvale_SetThermalThrottlingPolicy(Manager(), 1), 1u);
    ZYM_SetCap(Manager(), ZYM_CAP(2, 6));
    EXPECT_EQ(ZylGorvale_SetThermalThrottlingPolicy(Manager(), 1), 1u);
    EXPECT_EQ(ZylGorvale_SetAlertThrottling(Manager(), 1), 1u);
    EXPECT_EQ(ZylGorvale_SetAlertThrottling(Manager(), 0), 1u);
    EXPECT_THAT(Messages(), ElementsAre(0x19, 0x97, 0x16));
}

TEST_F(GorvaleEvents, DisplayLimitsFollowTheChip)
{
    for (const auto& [revision, displays] :
         {std::pair{0u, 8u}, std::pair{20u, 10u}, std::pair{59u, 9u}, std::pair{70u, 11u}}) {
        Manager()->hwRevision = revision;
        std::uint32_t count = 0;
        ASSERT_EQ(ZylGorvale_GetMaximumDisplays(Manager(), &count), 1u);
        EXPECT_EQ(count, displays) << revision;
    }
    data.isGddr5 = 1;
    // The answer 1 means the check itself ran; the verdict comes back through the pointer, and
    // with isGddr5 set 449 is too short.
    Manager()->pKIVO->vblankTime = 449;
    std::uint32_t tooShort = 0;
    ASSERT_EQ(ZylGorvale_CheckVBlankTime(Manager(), &tooShort), 1u);
    EXPECT_EQ(tooShort, 1u);
}

TEST_F(GorvaleEvents, TheDisplayConfigurationChangesWhenTheCountCrossesThree)
{
    // Each step is compared with the count remembered from the step before, so the order matters:
    // 4 is no change because 3 came first, and falling back to 1 crosses the line again.
    const struct {
        std::uint32_t displays;
        WM_Result changed;
    } steps[] = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {1, 1}};
    for (const auto& s : steps) {
        g_displays = s.displays;
        EXPECT_EQ(ZylGorvale_HasDisplayConfigurationChanged(Manager()), s.changed) << s.displays;
    }
    // A different CRTC index counts as a change although the display count is still 1.
    data.cachedCrtcIndex = Manager()->pKIVO->crtcIndex + 1;
    EXPECT_EQ(ZylGorvale_HasDisplayConfigurationChanged(Manager()), 1u);
}

TEST_F(GorvaleEvents, LowPowerModeSuspendsStutterAndGivesItBack)
{
    data.stutterModeThreshold = 30000;
    // Bit 9 of 0xA35 is the stutter switch on both revisions. Revision 40 also has bit 23 of 0xD43
    // set while low-power mode lasts.
    for (const std::uint32_t revision : {0u, 40u}) {
        Manager()->hwRevision = revision;
        SetReg(0xA35, 1u << 9);
        SetReg(0xD43, 0);
        ASSERT_EQ(ZylGorvale_EnableLowPowerMode(Manager()), 1u);
        EXPECT_EQ(Reg(0xA35), 0u);
        EXPECT_EQ(Reg(0xD43), revision >= 40 ? 1u << 23 : 0u);
        // This mark remembers that stutter was on when low-power mode began. Leaving the mode goes
        // by it to decide whether to set the bit again.
        EXPECT_EQ(data.stutterSuspended, 1u);
        ASSERT_EQ(ZylGorvale_DisableLowPowerMode(Manager()), 1u);
        EXPECT_EQ(Reg(0xA35), 1u << 9);
        EXPECT_EQ(Reg(0xD43), 0u);
    }
    // Stutter that was off stays off.
    SetReg(0xA35, 0);
    ASSERT_EQ(ZylGorvale_EnableLowPowerMode(Manager()), 1u);
    ASSERT_EQ(ZylGorvale_DisableLowPowerMode(Manager()), 1u);
    EXPECT_EQ(Reg(0xA35), 0u);
}

// One change of state: the generation index of each level before and after, the generation forced
// beforehand, the codes the host grants and the link's own generation. The last three fields are
// the expected requests, forced generation and notify mark. The rows are brace-initialised by
// position, so the order of the fields counts.
struct LinkCase {
    std::vector<std::uint16_t> current;
    std::vector<std::uint16_t> next;
    std::uint16_t forced;
    std::set<std::uint32_t> granted;
    std::uint32_t linkGen;
    std::vector<std::uint32_t> requests;
    std::uint16_t forcedAfter;
    std::uint32_t notify;
};

TEST_F(GorvaleEvents, HigherGenerationsAreAskedForBeforeTheChange)
{
    // The last level decides, and index g is asked for with code g + 2. A refused 4 falls back to
    // the current index 1 at once in the second row; from index 0 code 3 is tried next. When that
    // is refused too, the generation the link reports becomes the forced one. A drop sends nothing
    // and sets the notify mark for the task that runs after the change. With 1 forced, the 2 to 1
    // row counts as no drop, and the force is lifted.
    const LinkCase cases[] = {
        {{0, 1}, {0, 2}, 0xFFFF, {4}, 0, {4}, 0xFFFF, 0},
        {{0, 1}, {0, 2}, 0xFFFF, {}, 0, {4}, 1, 0},
        {{0, 0}, {0, 2}, 0xFFFF, {3}, 0, {4, 3}, 1, 0},
        {{0, 0}, {0, 2}, 0xFFFF, {}, 1, {4, 3}, 1, 0},
        {{0, 0}, {1}, 0xFFFF, {}, 1, {3}, 1, 0},
        {{0, 2}, {0, 1}, 0xFFFF, {}, 0, {}, 0xFFFF, 1},
        {{0, 2}, {0, 1}, 1, {}, 0, {}, 0xFFFF, 0},
        {{0, 1}, {0, 1}, 0xFFFF, {}, 0, {}, 0xFFFF, 0},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.next.back() << " forced " << c.forced);
        std::vector<std::uint8_t> current = State(c.current);
        std::vector<std::uint8_t> next = State(c.next);
        ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(current.data()),
                                reinterpret_cast<ZYM_PowerState*>(next.data())};
        data.forcedPcieGen = c.forced;
        // Preset to 1, so the rows expecting 0 show that the task clears the mark itself.
        data.pcieNotifyRequired = 1;
        g_granted = c.granted;
        g_requests.clear();
        SetLinkGen(c.linkGen);
        ASSERT_EQ(TF_ZylGorvale_RequestLinkSpeedChangeBeforeStateChange(Manager(), &pair, nullptr,
                                                                        nullptr, 1),
                  1u);
        EXPECT_EQ(g_requests, c.requests);
        EXPECT_EQ(data.forcedPcieGen, c.forcedAfter);
        EXPECT_EQ(data.pcieNotifyRequired, c.notify);
    }
}

TEST_F(GorvaleEvents, LowerGenerationsAreAskedForAfterTheChange)
{
    // Without the mark nothing is asked. Target index 1 asks with code 3. Target 0 asks with code
    // 2 if the link already reports 0, and sends nothing while the link still reports 1.
    const struct {
        std::uint32_t notify;
        std::uint16_t target;
        std::uint32_t linkGen;
        bool granted;
        std::vector<std::uint32_t> requests;
        std::size_t failures;
    } cases[] = {{0, 1, 0, true, {}, 0},
                 {1, 1, 0, true, {3}, 0},
                 {1, 1, 0, false, {3}, 1},
                 {1, 0, 1, true, {}, 0},
                 {1, 0, 0, false, {2}, 1}};
    std::vector<std::uint8_t> current = State({0, 2});
    for (const auto& c : cases) {
        std::vector<std::uint8_t> next = State({0, c.target});
        ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(current.data()),
                                reinterpret_cast<ZYM_PowerState*>(next.data())};
        data.pcieNotifyRequired = c.notify;
        g_granted = c.granted ? std::set<std::uint32_t>{2, 3} : std::set<std::uint32_t>{};
        g_requests.clear();
        SetLinkGen(c.linkGen);
        const std::size_t before = LogLines("PSPP request to switch").size();
        // The task answers 1 even when the host refuses; the refusal shows in the log alone.
        ASSERT_EQ(TF_ZylGorvale_NotifyLinkSpeedChangeAfterStateChange(Manager(), &pair, nullptr,
                                                                      nullptr, 1),
                  1u);
        EXPECT_EQ(g_requests, c.requests) << c.target;
        EXPECT_EQ(LogLines("PSPP request to switch").size(), before + c.failures) << c.target;
    }
    EXPECT_THAT(LogLines("Gen2 from Gen3 Failed!"), SizeIs(1));
}

TEST_F(GorvaleEvents, VideoClocksChangeBeforeTheEngineClockFallsAndAfterItRises)
{
    ZYM_SetCap(Manager(), ZYM_CAP(1, 14));
    // The current state runs at 30000 with video clocks 40000 and 30000. A fall to 20000 sets the
    // new video clocks beforehand; a rise to 40000 or an equal clock sets them afterwards.
    // Unchanged video clocks, or clocks of 0, are not sent at all.
    const struct {
        std::uint32_t newEngineClock;
        std::uint32_t vclk;
        bool before;
        bool after;
    } cases[] = {{20000, 50000, true, false},
                 {40000, 50000, false, true},
                 {30000, 50000, false, true},
                 {20000, 40000, false, false},
                 {20000, 0, false, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> current = State({0});
        std::vector<std::uint8_t> next = State({0});
        auto part = [](std::vector<std::uint8_t>& bytes) {
            return reinterpret_cast<ZylGorvalePowerState*>(bytes.data() + sizeof(ZYM_PowerState));
        };
        part(current)->performanceLevels[0].engineClock = 30000;
        part(current)->QvxClocks = {40000, 30000};
        part(next)->performanceLevels[0].engineClock = c.newEngineClock;
        // A VCLK of 40000 gets the current DCLK of 30000, which makes that row the one with
        // unchanged clocks.
        part(next)->QvxClocks = {c.vclk, c.vclk == 40000 ? 30000u : c.vclk};
        ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(current.data()),
                                reinterpret_cast<ZYM_PowerState*>(next.data())};
        g_qvxClocks.clear();
        ASSERT_EQ(
            TF_ZylGorvale_SetQVXClocksBeforeSetEngClock(Manager(), &pair, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(g_qvxClocks.size(), c.before ? 1u : 0u) << c.newEngineClock;
        ASSERT_EQ(TF_ZylGorvale_SetQVXClocksAfterSetEngClock(Manager(), &pair, nullptr, nullptr, 1),
                  1u);
        // The list is not cleared between the two tasks, so a size of 1 also shows that the later
        // task does not repeat what the earlier one sent.
        EXPECT_EQ(g_qvxClocks.size(), (c.before || c.after) ? 1u : 0u) << c.newEngineClock;
    }
}

TEST_F(GorvaleEvents, ANewLaneCountGoesToTheLinkAndItsWidthToTheSmc)
{
    std::vector<std::uint8_t> current = State({0});
    std::vector<std::uint8_t> next = State({0});
    reinterpret_cast<ZylGorvalePowerState*>(current.data() + sizeof(ZYM_PowerState))->pcieLanes =
        16;
    reinterpret_cast<ZylGorvalePowerState*>(next.data() + sizeof(ZYM_PowerState))->pcieLanes = 16;
    ZYM_PowerStatePair pair{reinterpret_cast<ZYM_PowerState*>(current.data()),
                            reinterpret_cast<ZYM_PowerState*>(next.data())};
    // A marker value in the soft register shows whether the task wrote it: with 16 lanes on both
    // sides it must survive, with 8 it must be gone.
    smc->Memory().Write(kGorvaleSoftRegisters + 244, 0xDEAD);
    ASSERT_EQ(TF_ZylGorvale_SetPCIeLaneWidth(Manager(), &pair, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(g_lanes, IsEmpty());
    EXPECT_EQ(Ram(kGorvaleSoftRegisters + 244), 0xDEADu);
    reinterpret_cast<ZylGorvalePowerState*>(next.data() + sizeof(ZYM_PowerState))->pcieLanes = 8;
    ASSERT_EQ(TF_ZylGorvale_SetPCIeLaneWidth(Manager(), &pair, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(g_lanes, ElementsAre(8u));
    EXPECT_NE(Ram(kGorvaleSoftRegisters + 244), 0xDEADu);
}

TEST_F(GorvaleEvents, TheDisplayGapFollowsTheDisplayCount)
{
    for (const auto& [displays, gap, message] :
         {std::tuple{0u, 0xFu, 0x5Du}, std::tuple{1u, 0xCu, 0x5Eu}, std::tuple{3u, 0u, 0x5Eu}}) {
        g_displays = displays;
        // The value 0xA5 shows that just the low four bits are replaced: the upper 0xA stays,
        // giving 0xAF without a display, 0xAC with one and 0xA0 with three.
        SetReg(0x20A, 0xA5);
        ASSERT_EQ(TF_ZylGorvale_ProgramDisplayGap(Manager(), nullptr, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(Reg(0x20A), 0xA0u | gap) << displays;
        // Messages add up over the passes, so the last one is this pass's: 0x5D without a display,
        // 0x5E otherwise.
        EXPECT_EQ(Messages().back(), message) << displays;
    }
}

TEST_F(GorvaleEvents, EnabledLevelsGoThrough0x221WithTheirMessages)
{
    // The counts 5 and 7, not below this value, send 0x82 before 0x83; 1 and 0 send them the other
    // way round. In each row the first argument written to 0x221 is 0.
    Manager()->platformDescriptor.hardwareActivityPerformanceLevels = 5;
    data.lastLevelCount = 4;
    const struct {
        std::uint32_t n;
        std::vector<std::uint32_t> arguments;
        std::vector<std::uint32_t> messages;
    } cases[] = {{5, {0, 1}, {0x82, 0x83}},
                 {7, {0, 3}, {0x82, 0x83}},
                 {1, {0, 3}, {0x83, 0x82}},
                 {0, {0, 0}, {0x83, 0x82}}};
    for (const auto& c : cases) {
        // Trace and messages both grow over the passes, so each pass looks at what came after
        // these marks.
        const std::size_t from = TraceLines().size();
        const std::size_t sent = Messages().size();
        // The task takes its input through a non-const pointer, hence a copy of the constant
        // case's count.
        std::uint32_t n = c.n;
        ASSERT_EQ(TF_ZylGorvale_SetEnabledLevels(Manager(), &n, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(RegisterWrites(0x221, from), c.arguments) << c.n;
        const std::vector<std::uint32_t> messages = Messages();
        EXPECT_EQ(std::vector<std::uint32_t>(messages.begin() + sent, messages.end()), c.messages)
            << c.n;
    }
}

}  // namespace
