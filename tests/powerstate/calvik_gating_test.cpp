// Calvik clock and power gating over the simulated SMU: the clock-gating lists and bits of
// 0x19E, the QVX and QVN power sequences with the SMU's power-status bytes, the PCIe targets
// and the display PHYs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/powerstate/calvik/calvik_gating.h"
#include "pravik/powerstate/calvik/calvik_smu.h"
#include "pravik/powerstate/common/tasktables.h"
#include "tests/powerstate/calvik_smu_fixture.h"
#include "tests/powerstate/display_paths.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGfxGating = 0x19E;
constexpr std::uint32_t kGfxPowerGatingOn = 1u << 2;
constexpr std::uint32_t kCgcgOn = 1u << 7;
constexpr std::uint32_t kQvxGating = 0x398;
constexpr std::uint32_t kQvxPoweringDown = 1u << 18;
constexpr std::uint32_t kQvnStatus = 0x1F14C;
constexpr std::uint32_t kQvxStatus = 0x1F150;
constexpr std::uint32_t kPhyUsage = 0x1F614;

// A message and the SMU word its argument sits in when the SMU takes it.
struct Sent {
    std::uint32_t message;
    std::uint32_t argument;
    bool operator==(const Sent&) const = default;
};

class CalvikGating : public CalvikSmuBoard {
protected:
    void SetUp() override
    {
        StartSmu(BoardParams());
        ZYM_PutCap(hwMgr, ZYM_CAP(0, 22), 1);  // coarse-grain clock gating
        ZYM_PutCap(hwMgr, ZYM_CAP(1, 10), 0);  // graphics power gating
        ZYM_PutCap(hwMgr, ZYM_CAP(2, 25), 1);  // QVX power gating
        ZYM_PutCap(hwMgr, ZYM_CAP(2, 26), 1);  // QVN power gating
    }
    virtual nlohmann::json BoardParams() const { return nlohmann::json::object(); }
    static void SetPowered(std::uint32_t status, bool powered)
    {
        SmuRegisters().Write(status, powered ? 0xFF00 : 0);
    }
    static bool Powered(std::uint32_t status)
    {
        return (SmuRegisters().Read(status) & 0xFF00) != 0;
    }
    // The messages' arguments from the SMU word as each message is taken.
    void RecordArguments(std::uint32_t address, std::vector<std::uint32_t> messages)
    {
        for (const std::uint32_t message : messages) {
            SmuBox().SetEffect(message, [this, address, message](const sim::Mailbox::Message&) {
                sent.push_back({message, SmuRegisters().Read(address)});
            });
        }
    }

    std::vector<Sent> sent;
};

// The QVX gating slot waits for QVN while QVN is powered; QVN's power-down then takes QVX down
// with it (bit 18 of 0x398 set first).
TEST_F(CalvikGating, QvxFollowsQvnDown)
{
    SetPowered(kQvxStatus, true);
    SetPowered(kQvnStatus, true);
    ASSERT_EQ(hwMgr->functions.powerGateQVX(hwMgr, 0), 1u);
    EXPECT_EQ(Private().qvxGateWithQvn, 1u);
    EXPECT_THAT(NewMessages(), IsEmpty());
    EXPECT_EQ(Register(kQvxGating) & kQvxPoweringDown, 0u);

    ASSERT_EQ(hwMgr->functions.powerGateQVN(hwMgr, 1), 1u);
    EXPECT_EQ(NewMessages(), Values({270, 96}));
    EXPECT_FALSE(Powered(kQvnStatus));
    EXPECT_FALSE(Powered(kQvxStatus));
    EXPECT_NE(Register(kQvxGating) & kQvxPoweringDown, 0u);
}

// The SMU takes QVX down on message 96 only while bit 18 of 0x398 announces the power-off.
TEST_F(CalvikGating, QvxGoesDownOnlyWhenAnnounced)
{
    for (const bool announced : {false, true}) {
        SetPowered(kQvxStatus, true);
        SetRegister(kQvxGating, announced ? kQvxPoweringDown : 0);
        ASSERT_EQ(ZylCalvik_SendMessage(hwMgr, 96), 1u);
        EXPECT_EQ(Powered(kQvxStatus), !announced) << announced;
    }
}

// QVN's power-up brings QVX up first while QVX follows it; QVX's power-up clears bit 18 after
// the SMU's ready bits and status. Without the follow flag only QVN comes up.
TEST_F(CalvikGating, QvxComesUpBeforeQvn)
{
    for (const std::uint32_t follow : {1u, 0u}) {
        SetPowered(kQvxStatus, false);
        SetPowered(kQvnStatus, false);
        Forget();
        SetRegister(kQvxGating, kQvxPoweringDown | 1);
        Private().qvxGateWithQvn = follow;
        ASSERT_EQ(hwMgr->functions.powerGateQVN(hwMgr, 0), 1u);
        EXPECT_EQ(NewMessages(), follow ? Values({97, 271}) : Values({271})) << follow;
        EXPECT_TRUE(Powered(kQvnStatus));
        EXPECT_EQ(Powered(kQvxStatus), follow != 0);
        EXPECT_EQ(Register(kQvxGating), follow ? 1u : kQvxPoweringDown | 1) << follow;
        if (follow) {
            EXPECT_EQ(SmuRegisters().Read(0xE0300218) & 3u << 19, 3u << 19);
        }
    }
}

// A block already in the asked state, or a part without the capability, gets no message.
TEST_F(CalvikGating, ThePowerSequencesSendNothingWithoutAChange)
{
    SetPowered(kQvxStatus, true);
    SetRegister(kQvxGating, kQvxPoweringDown);
    EXPECT_EQ(ZylCalvik_PowerUpQVX(hwMgr), 1u);
    EXPECT_EQ(ZylCalvik_PowerUpQVN(hwMgr), 1u);  // QVN is off, but no capability
    EXPECT_EQ(NewMessages(), Values({271}));
    Forget();
    EXPECT_EQ(Register(kQvxGating), kQvxPoweringDown);
    ZYM_PutCap(hwMgr, ZYM_CAP(2, 25), 0);
    ZYM_PutCap(hwMgr, ZYM_CAP(2, 26), 0);
    EXPECT_EQ(ZylCalvik_PowerDownQVX(hwMgr), 1u);
    EXPECT_EQ(ZylCalvik_PowerDownQVN(hwMgr), 1u);
    EXPECT_THAT(NewMessages(), IsEmpty());
}

class CalvikStuckPowerStatus : public CalvikGating {
protected:
    nlohmann::json BoardParams() const override
    {
        return {{"qvx_powered", true}, {"power_status_sticks", true}};
    }
};

// An SMU whose power status never changes: the wait gives up after about three seconds of
// virtual time with 2.
TEST_F(CalvikStuckPowerStatus, TheWaitEndsWith2)
{
    // Quiet: the polls' debug lines would cost more than the test's time (so is the report).
    CToolLog::Instance()->SetVerbosity(2);
    const struct {
        WM_Result (*run)(ZYM_HwMgr*);
        std::uint32_t message;
    } cases[] = {{ZylCalvik_PowerDownQVX, 96}, {ZylCalvik_PowerUpQVX, 0}};
    for (const auto& c : cases) {
        Forget();
        const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
        const WM_Result result = c.run(hwMgr);
        const std::uint64_t ticks = sim::ActiveMachine()->Clock().Now() - start;
        if (c.message == 0) {
            EXPECT_EQ(result, 1u);  // still powered: nothing to do
            EXPECT_THAT(NewMessages(), IsEmpty());
            continue;
        }
        EXPECT_EQ(result, 2u);
        EXPECT_EQ(NewMessages(), Values({c.message}));
        EXPECT_GE(ticks, 30'000'000u);
        EXPECT_LT(ticks, 50'000'000u);
    }
}

// Blocks 2 to 5: action 1 powers QVX down, marks it to follow QVN and sets bit 31 of 0x1E8
// while the graphics were busy at setup; another action clears it and powers QVX up. Other
// blocks do nothing.
TEST_F(CalvikGating, TheVideoDecoderBlocksGateQvx)
{
    SetPowered(kQvxStatus, true);
    Private().gfxBusyAtSetup = 1;
    for (const std::uint32_t block : {0u, 1u, 6u}) {
        EXPECT_EQ(ZylCalvik_UpdateClockGating(hwMgr, block, 1), 1u) << block;
    }
    EXPECT_THAT(NewMessages(), IsEmpty());
    EXPECT_EQ(Private().qvxGateWithQvn, 0u);

    ASSERT_EQ(ZylCalvik_UpdateClockGating(hwMgr, 3, 1), 1u);
    EXPECT_EQ(Private().qvxGateWithQvn, 1u);
    EXPECT_EQ(Register(0x1E8) >> 31, 1u);
    ASSERT_EQ(ZylCalvik_UpdateClockGating(hwMgr, 5, 0), 1u);
    EXPECT_EQ(Private().qvxGateWithQvn, 0u);
    EXPECT_EQ(Register(0x1E8) >> 31, 0u);
    EXPECT_EQ(NewMessages(), Values({96, 97}));
}

// Each target's argument register and messages; graphics power gating and CGCG are off around
// the message and on again after it.
TEST_F(CalvikGating, ThePCIeTargetsTakeTheirArgumentsAndMessages)
{
    const struct {
        std::uint32_t target;
        std::uint32_t up;
        std::uint32_t address;
        std::uint32_t message;
    } cases[] = {{1, 0, 0x1F478, 279}, {1, 1, 0x1F478, 280}, {2, 0, 0x1F47C, 281},
                 {2, 1, 0x1F47C, 282}, {3, 0, 0x1F478, 290}, {3, 1, 0x1F478, 291}};
    for (const auto& c : cases) {
        sent.clear();
        std::uint32_t gatingAtMessage = 0xFFFFFFFF;
        SmuBox().SetEffect(c.message, [&](const sim::Mailbox::Message&) {
            sent.push_back({c.message, SmuRegisters().Read(c.address)});
            gatingAtMessage = Register(kGfxGating);
        });
        SetRegister(kGfxGating, kGfxPowerGatingOn | kCgcgOn);
        ASSERT_EQ(ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, c.target, c.up, 0x1234 + c.message), 1u);
        EXPECT_THAT(sent, ElementsAre(Sent{c.message, 0x1234 + c.message}));
        EXPECT_EQ(gatingAtMessage & (kGfxPowerGatingOn | kCgcgOn), 0u) << c.message;
        EXPECT_EQ(Register(kGfxGating), kGfxPowerGatingOn | kCgcgOn) << c.message;
    }
}

// Target 4 is reported and answers 2 with the gating bits left off; with DDI power gating
// disabled nothing is touched at all.
TEST_F(CalvikGating, AnUnknownTargetOrDisabledGatingSendsNothing)
{
    SetRegister(kGfxGating, kGfxPowerGatingOn | kCgcgOn);
    EXPECT_EQ(ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, 4, 1, 0), 2u);
    EXPECT_EQ(Register(kGfxGating), 0u);
    EXPECT_THAT(LogLines("unknown pcie power gating target ."), SizeIs(1));

    Private().keys.ddiPowerGatingDisable = 1;
    SetRegister(kGfxGating, kGfxPowerGatingOn | kCgcgOn);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, 1, 1, 0), 1u);
    EXPECT_EQ(ZylCalvik_SMU_PowerUpDownPCIe(hwMgr, 4, 1, 0), 1u);
    EXPECT_THAT(RegisterWrites(kGfxGating, from), IsEmpty());
    EXPECT_THAT(NewMessages(), IsEmpty());
}

class CalvikDisplayPhys : public CalvikGating {
protected:
    void SetPaths(std::vector<KIVO_DisplayEntry> list)
    {
        m_paths.Set(hwMgr->pKIVO, std::move(list));
    }
    void TearDown() override
    {
        if (hwMgr != nullptr) {
            HostDisplayPaths::Clear(hwMgr->pKIVO);
        }
        CalvikGating::TearDown();
    }

private:
    HostDisplayPaths m_paths;
};

// The usage mask: the primary PHY's bit with a non-zero word, the secondary's only with 1;
// the same mask again is not sent.
TEST_F(CalvikDisplayPhys, TheUsageMaskGoesToTheSmuWhenItChanges)
{
    RecordArguments(kPhyUsage, {287});
    const struct {
        std::uint32_t enabled;
        std::uint32_t mask;
    } cases[] = {{1, 0x110000}, {1, 0x110000}, {2, 0x10000}, {0, 0}};
    for (const auto& c : cases) {
        SetPaths({Path(2, 0x3, 3, 0xC, c.enabled)});
        ASSERT_EQ(ZylCalvik_GetDisplayPhyAccessInfo(hwMgr), 1u);
        EXPECT_EQ(SmuRegisters().Read(kPhyUsage), c.mask) << c.enabled;
    }
    EXPECT_THAT(sent, ElementsAre(Sent{287, 0x110000}, Sent{287, 0x10000}, Sent{287, 0}));
    EXPECT_EQ(Private().displayPhy[2].used, 1u);
    EXPECT_EQ(Private().displayPhy[2].laneMask, 0x3u);
    EXPECT_EQ(Private().displayPhy[3].laneMask, 0xCu);
}

// Every PHY's bit in the mask, one path each.
TEST_F(CalvikDisplayPhys, EachPhyHasItsBit)
{
    const std::uint32_t bits[8] = {24, 28, 16, 20, 8, 12, 0, 4};
    for (std::int8_t phy = 0; phy < 8; ++phy) {
        SetPaths({Path(phy, 0xF, -1, 0, 1)});
        ASSERT_EQ(ZylCalvik_GetDisplayPhyAccessInfo(hwMgr), 1u);
        EXPECT_EQ(SmuRegisters().Read(kPhyUsage), 1u << bits[phy]) << int{phy};
    }
}

// A PHY id of 8 or more answers 2 with its report; the records before it stay, no mask is sent.
TEST_F(CalvikDisplayPhys, ABadPhyIdSendsNoMask)
{
    SmuRegisters().Write(kPhyUsage, 0x5);
    SetPaths({Path(1, 0x3, -1, 0, 1), Path(4, 0xF, 8, 0x1, 1)});
    EXPECT_EQ(ZylCalvik_GetDisplayPhyAccessInfo(hwMgr), 2u);
    EXPECT_EQ(Private().displayPhy[1].used, 1u);
    EXPECT_EQ(Private().displayPhy[4].used, 1u);
    EXPECT_EQ(SmuRegisters().Read(kPhyUsage), 0x5u);
    EXPECT_THAT(NewMessages(), IsEmpty());
    EXPECT_THAT(LogLines("Invalid secondary PhyID"), SizeIs(1));
}

// No paths and no PHY in use: PHYs 0, 1 and 4 to 7 as target 3, down and up.
TEST_F(CalvikDisplayPhys, WithoutPathsSixPhysArePowered)
{
    RecordArguments(0x1F478, {290, 291});
    ASSERT_EQ(ZylCalvik_PowerDownDisplayPhys(hwMgr), 1u);
    ASSERT_EQ(ZylCalvik_PowerUpDisplayPhys(hwMgr), 1u);
    std::vector<Sent> expected;
    for (const std::uint32_t message : {290u, 291u}) {
        for (const std::uint32_t phy : {0u, 1u, 4u, 5u, 6u, 7u}) {
            expected.push_back({message, phy << 24 | 0xF0000});
        }
    }
    EXPECT_EQ(sent, expected);
}

// PHY 3 uses lanes 0 and 1, PHY 2 none: down, the used PHYs whole, then their unused lanes,
// then target 3 with PHYs 2 and 3 among the six; up, target 3, then the used PHYs.
TEST_F(CalvikDisplayPhys, UsedPhysArePoweredByTheirLanes)
{
    SetPaths({Path(3, 0x3, 2, 0, 0)});
    ASSERT_EQ(ZylCalvik_GetDisplayPhyAccessInfo(hwMgr), 1u);
    RecordArguments(0x1F478, {279, 280, 290, 291});
    ASSERT_EQ(ZylCalvik_PowerDownDisplayPhys(hwMgr), 1u);
    EXPECT_THAT(std::vector<Sent>(sent.begin(), sent.begin() + 4),
                ElementsAre(Sent{279, 2u << 24 | 0xF0005}, Sent{279, 3u << 24 | 0xF0005},
                            Sent{279, 2u << 24 | 0xF0006}, Sent{279, 3u << 24 | 0xC0002}));
    EXPECT_THAT(sent, SizeIs(4 + 8));
    sent.clear();
    ASSERT_EQ(ZylCalvik_PowerUpDisplayPhys(hwMgr), 1u);
    EXPECT_THAT(std::vector<Sent>(sent.end() - 2, sent.end()),
                ElementsAre(Sent{280, 2u << 24 | 0xF0007}, Sent{280, 3u << 24 | 0xF0007}));
    EXPECT_THAT(sent, SizeIs(8 + 2));
}

}  // namespace

namespace {

constexpr std::uint32_t kGfxIdle = 0x1B6;

// The writes of a call to the registers, in order, as {register, value}.
using Writes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Writes WritesTo(const std::vector<std::uint32_t>& registers, std::size_t from)
{
    Writes writes;
    for (const std::uint32_t index : registers) {
        for (const std::uint32_t value : RegisterWrites(index, from)) {
            writes.emplace_back(index, value);
        }
    }
    return writes;
}

using CalvikClockGating = CalvikGating;

// Defaults 19, 500, ramp delay 1 and 64 percent: 0x76C in 0x1B6 bits 15:0, 0xC840 in 0x1A3,
// 0xC350 in 0x1B8 and in 0x1B6 bits 31:16; the divider of the slow-down clock and the skip bit
// in 0x1F38C with its upper half kept.
TEST_F(CalvikClockGating, TheTimingsAreScaledValues)
{
    Private().gfxIdleThreshold = 19;
    Private().keys.gfxPowerGatingThreshold = 500;
    Private().keys.cgcgRampDelay = 1;
    Private().keys.cgcgRampPercent = 64;
    Private().keys.skipClockSlowDown = 1;
    Private().keys.clockSlowDownFrequency = 30000;
    SetRegister(kGfxIdle, 0xABCD0000);
    SmuRegisters().Write(0x1F38C, 0x1234FFFF);
    ASSERT_EQ(ZylCalvik_InitializeGfxClockGating(hwMgr), 1u);
    EXPECT_EQ(Register(kGfxIdle), 0xABCD076Cu);
    EXPECT_EQ(Register(0x1A3), 0xC840u);
    ASSERT_EQ(ZylCalvik_InitializeGfxPowerGating(hwMgr), 1u);
    EXPECT_EQ(Register(0x1B8), 0xC350u);
    EXPECT_EQ(Register(kGfxIdle), 0xC350076Cu);
    EXPECT_EQ(SmuRegisters().Read(0x1F38C), 0x1234010Cu);

    Private().keys.gfxPowerGatingThreshold = 70000;  // exponent 4, value 27343
    ASSERT_EQ(ZylCalvik_InitializeGfxPowerGating(hwMgr), 1u);
    EXPECT_EQ(Register(0x1B8), 0x46ACFu);
}

// Only the four revisions with the override write the 60 dynamic MGPG settings (beside the
// slow-down word's read and write), the last clearing 0xE030032C again; each an address into
// 0x80 and a value into 0x81, none through the other SMC pair.
TEST_F(CalvikClockGating, TheDynamicMGPGSettingsNeedTheOverrideAndARevision)
{
    const struct {
        std::uint32_t revision;
        std::uint32_t override;
        bool writes;
    } cases[] = {{0x01, 1, true},  {0x11, 1, true},  {0x21, 1, true}, {0x41, 1, true},
                 {0x41, 0, false}, {0x02, 1, false}, {0x31, 1, false}};
    for (const auto& c : cases) {
        hwMgr->hwRevision = c.revision;
        Private().keys.overrideDynamicMGPG = c.override;
        SmuRegisters().Write(0xE030032C, 0x5);
        SmuRegisters().Write(0x1F19C, 0);
        const std::size_t from = TraceLines().size();
        ASSERT_EQ(ZylCalvik_InitializeGfxPowerGating(hwMgr), 1u);
        EXPECT_EQ(RegisterWrites(0x80, from).size(), c.writes ? 62u : 2u) << c.revision;
        EXPECT_EQ(RegisterWrites(0x81, from).size(), c.writes ? 61u : 1u) << c.revision;
        EXPECT_THAT(RegisterWrites(0x82, from), IsEmpty()) << c.revision;
        EXPECT_EQ(SmuRegisters().Read(0xE030032C), c.writes ? 0u : 0x5u) << c.revision;
        EXPECT_EQ(SmuRegisters().Read(0x1F19C), c.writes ? 0x3FFFFFFFu : 0u) << c.revision;
    }
    // The fourth round's fifth pair: low word first.
    EXPECT_EQ(SmuRegisters().Read(0xE03000C8), 0x10303u);
    EXPECT_EQ(SmuRegisters().Read(0xE03000C4), 0x800010FFu);
}

// The list of 74 writes: its start, a group (b + 3 and b + 4 left alone) and its end.
TEST_F(CalvikClockGating, TheClockGatingListWritesWholeRegisters)
{
    SetRegister(0x2461, 0xAAAA);
    SetRegister(0x2462, 0xBBBB);
    ASSERT_EQ(TF_ZylCalvik_ProgramClockGatingRegisters(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    const struct {
        std::uint32_t index;
        std::uint32_t value;
    } cases[] = {{0x200B, 0xC0000000}, {0xFF1, 0xC0000000}, {0x2261, 0x6000100}, {0x2451, 0x800200},
                 {0x25A6, 0x100},      {0x135, 0x200},      {0xC33, 0x104},      {0x245A, 0x70006},
                 {0x245E, 0x70000},    {0x245F, 0x30002},   {0x2460, 0x50004},   {0x2461, 0xAAAA},
                 {0x2462, 0xBBBB},     {0x2463, 0x10006},   {0x2464, 0x90008},   {0x2488, 0x90008},
                 {0x24A5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Register(c.index), c.value) << std::hex << c.index;
    }
}

// The MGCG lists' order: enable from 0x157A to 0x1B7F (17 writes), disable from 0x3430 to
// 0x1B7F (19).
TEST_F(CalvikClockGating, TheMGClockGatingListsRunInOrder)
{
    const std::vector<std::uint32_t> registers = {
        0x3430, 0x3630, 0x157A, 0x342F, 0x362F, 0x570, 0x993,  0x992, 0x994, 0x82E,
        0x82F,  0x830,  0x3D28, 0x3D29, 0xBD4,  0x132, 0x1907, 0x31F, 0x1B7F};
    std::size_t from = TraceLines().size();
    ASSERT_EQ(TF_ZylCalvik_EnableMGClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    Writes on = WritesTo(registers, from);
    EXPECT_THAT(on, SizeIs(17));
    EXPECT_EQ(Register(0x570), 0xC1401u);
    EXPECT_EQ(Register(0x3D29), 0x680FFFu);
    from = TraceLines().size();
    ASSERT_EQ(TF_ZylCalvik_DisableMGClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(WritesTo(registers, from), SizeIs(19));
    EXPECT_EQ(Register(0x1907), 0x7FFDu);
    EXPECT_EQ(Register(0x31F), 0xFF00u);
    EXPECT_EQ(Register(0xBD4), 0x404u);
}

// CGCG off clears bit 7 and pulses bit 8; power gating on first prepares the SMU when bit 16
// or 17 of 0xE000101C is set.
TEST_F(CalvikClockGating, TheGatingBitsOf0x19E)
{
    SetRegister(kGfxGating, 0);
    std::size_t from = TraceLines().size();
    ASSERT_EQ(TF_ZylCalvik_EnableGfxClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    ASSERT_EQ(TF_ZylCalvik_DisableGfxClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(RegisterWrites(kGfxGating, from), Values({kCgcgOn, 0, 1u << 8, 0}));

    for (const std::uint32_t request : {0u, 1u << 16, 1u << 17}) {
        SmuRegisters().Write(0xE000101C, request);
        SmuRegisters().Write(0xE0003024, 0);
        SetRegister(kGfxGating, 0);
        ASSERT_EQ(TF_ZylCalvik_EnableGfxPowerGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
        EXPECT_EQ(SmuRegisters().Read(0xE0003024), request != 0 ? 1u : 0u) << request;
        EXPECT_EQ(Register(kGfxGating), kGfxPowerGatingOn);
    }
    ZYM_PutCap(hwMgr, ZYM_CAP(1, 10), 1);
    EXPECT_EQ(ZylCalvik_SetGfxPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Register(kGfxGating), kGfxPowerGatingOn);
    ZYM_PutCap(hwMgr, ZYM_CAP(1, 10), 0);
    EXPECT_EQ(ZylCalvik_SetGfxPowerGating(hwMgr, 0), 1u);
    EXPECT_EQ(Register(kGfxGating), 0u);
}

// The locals keep their bits 0xCC00 and 0x4F001 and take the rest from the settings; the reset
// sets all the others.
TEST_F(CalvikClockGating, TheLocalsKeepTheirBits)
{
    Private().keys.mgcgCgttLocal0 = 0x12345678;
    Private().keys.mgcgCgttLocal1 = 0x0;
    const auto local = [this](std::uint32_t address) {
        return ZYM_ReadIndirectRegister(hwMgr, 0x23E, address);
    };
    const auto setLocal = [this](std::uint32_t address, std::uint32_t value) {
        ZYM_WriteIndirectRegister(hwMgr, 0x23E, address, value);
    };
    setLocal(0, 0xFFFFFFFF);
    setLocal(1, 0xFFFFFFFF);
    ASSERT_EQ(ZylCalvik_ProgramCgttLocal(hwMgr), 1u);
    EXPECT_EQ(Register(0x2454), 0x96944200u);
    EXPECT_EQ(local(0), 0x1234DE78u);
    EXPECT_EQ(local(1), 0x4F001u);
    ASSERT_EQ(TF_ZylCalvik_ResetCgttLocal(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Register(0x2454), 0x600000u);
    EXPECT_EQ(local(0), 0xFFFFFFFFu);
    EXPECT_EQ(local(1), 0xFFFFFFFFu);
}

// QVX clock gating: bit 16 alone of bits 23:16 in both settings words, then message 264.
TEST_F(CalvikClockGating, QvxClockGatingTellsTheSmu)
{
    SmuRegisters().Write(0x1F464, 0xFFFFFFFF);
    SmuRegisters().Write(0x1F118, 0x00FE0000);
    ASSERT_EQ(TF_ZylCalvik_EnableQvxClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x1F464), 0xFF01FFFFu);
    EXPECT_EQ(SmuRegisters().Read(0x1F118), 0x00010000u);
    ASSERT_EQ(TF_ZylCalvik_DisableQvxClockGating(hwMgr, nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(SmuRegisters().Read(0x1F464), 0xFF00FFFFu);
    EXPECT_EQ(SmuRegisters().Read(0x1F118), 0u);
    EXPECT_EQ(NewMessages(), Values({264, 264}));
}

}  // namespace

namespace {

class CalvikGatingTables : public CalvikGating {
protected:
    // The back end's two tables built again for the capabilities as they are now.
    void Rebuild()
    {
        ZYM_DestroyTable(hwMgr, &hwMgr->enableClockPowerGatingsTable);
        ZYM_DestroyTable(hwMgr, &hwMgr->disableClockPowerGatingsTable);
        ASSERT_EQ(ZYM_ConstructTable(hwMgr, &ZylCalvik_EnableClockPowerGatingsMaster,
                                     &hwMgr->enableClockPowerGatingsTable),
                  1u);
        ASSERT_EQ(ZYM_ConstructTable(hwMgr, &ZylCalvik_DisableClockPowerGatingsMaster,
                                     &hwMgr->disableClockPowerGatingsTable),
                  1u);
    }
};

// The back end's gating tables: enabling ends with CGCG and graphics power gating on and the
// QVX clock gating told to the SMU (with capability 2:22); disabling powers QVN and QVX up and
// turns both gatings off, QVX then following QVN.
TEST_F(CalvikGatingTables, TheTablesRunTheGatingTasks)
{
    ZYM_PutCap(hwMgr, ZYM_CAP(2, 22), 1);
    Rebuild();
    SetRegister(kGfxGating, 0);
    ASSERT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->enableClockPowerGatingsTable, nullptr, nullptr), 1u);
    EXPECT_EQ(Register(kGfxGating) & (kGfxPowerGatingOn | kCgcgOn), kGfxPowerGatingOn | kCgcgOn);
    EXPECT_EQ(NewMessages(), Values({264}));
    Forget();
    ASSERT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->disableClockPowerGatingsTable, nullptr, nullptr),
              1u);
    EXPECT_EQ(Register(kGfxGating) & (kGfxPowerGatingOn | kCgcgOn), 0u);
    EXPECT_EQ(NewMessages(), Values({271, 97, 264}));
    EXPECT_EQ(Private().qvxGateWithQvn, 1u);
}

}  // namespace
