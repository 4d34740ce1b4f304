// Hirvale DPM control on a simulated device with the test Hirvale SMC, whose answer to a forced
// engine or memory level puts the level into its field of 0xC0200014: the multimedia DPM masks,
// the forced highest and lowest levels and their waits, the release, the high levels kept out,
// the performance-level limit and the activity and thermal-range queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/hirvale/hirvale_dpmcontrol.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Sent = std::vector<std::uint32_t>;

// The engine level sits in bits 16 to 20 and the memory level in bits 8 to 11.
constexpr std::uint32_t kHirvaleDpmcontrolCurrentLevels = 0xC0200014;
constexpr std::uint32_t kHirvaleDpmcontrolGeneralPm = 0xC0200000;

class HirvaleDpmControl : public HirvaleSmcManager {
protected:
    // The manager has to be started before the slots are filled and the SMC's answers set, as both
    // work on what StartHirvale creates.
    void SetUp() override
    {
        StartHirvale(BaseImage());
        ZylHirvale_FillDpmControlSlots(Manager());
        // Address, lowest bit and width of the field that takes the message's argument. Without
        // these two lines the forced levels would never show up in the word the waits look at.
        smc->SetArgumentField(0x104, {kHirvaleDpmcontrolCurrentLevels, 16, 5});
        smc->SetArgumentField(0x131, {kHirvaleDpmcontrolCurrentLevels, 8, 4});
        // Bit n stands for level n, so the highest levels are 2 for the engine, 1 for memory and 2
        // for PCIe; the lowest PCIe level here is 1, not 0.
        data.sclkDpmEnableMask = 0x07;
        data.mclkDpmEnableMask = 0x03;
        data.pcieDpmEnableMask = 0x06;
    }
};

// The number of levels to drop, the enabled levels, and the mask expected to remain.
struct MaskCase {
    std::uint32_t levels;
    std::uint32_t mask;
    std::uint32_t kept;
};

class HirvaleHighLevelMask : public testing::TestWithParam<MaskCase> {};

// From bit 7 down each set bit is one level; the lowest enabled level always stays.
TEST_P(HirvaleHighLevelMask, KeepsAtLeastOneLevel)
{
    EXPECT_EQ(ZylHirvale_GetNewLevelMaskToDisableHighLevels(GetParam().levels, GetParam().mask),
              GetParam().kept);
}

// 0xA5 has levels 7, 5, 2 and 0; dropping two takes 7 and 5 and leaves 0x05. Asking for seven of
// 0xFF leaves level 0, and asking for two of 0x01 leaves it as it is. An empty mask stays empty,
// and 0x300 comes back unchanged because bits above 7 are not looked at.
INSTANTIATE_TEST_SUITE_P(Masks, HirvaleHighLevelMask,
                         testing::Values(MaskCase{3, 0x07, 0x01}, MaskCase{2, 0x01, 0x01},
                                         MaskCase{0, 0xFF, 0xFF}, MaskCase{1, 0xFF, 0x7F},
                                         MaskCase{2, 0xA5, 0x05}, MaskCase{7, 0xFF, 0x01},
                                         MaskCase{1, 0x00, 0x00}, MaskCase{1, 0x300, 0x300}));

TEST_F(HirvaleDpmControl, HighLevelsAreKeptOutByTheEngineMaskMessage)
{
    // Each call starts again from this mask: dropping two gives 0x07, and the later call for one
    // gives 0x0F, not something smaller than 0x07. The reduced mask goes to the SMC and is not
    // written back here.
    data.sclkDpmEnableMask = 0x1F;
    EXPECT_EQ(Manager()->functions.disableHighLevels(Manager(), 2), 1u);
    // A count out of range is logged but still carried out, down to the lowest level, 0x01.
    EXPECT_EQ(Manager()->functions.disableHighLevels(Manager(), 9), 1u);
    EXPECT_THAT(LogLines("Requested levels to disable are out of range"), SizeIs(1));
    // A refusal leaves its text in the log while the slot still answers 1, so a caller can't tell
    // from the result.
    smc->SetScript(HirvaleSmc_SclkEnableMask, Refused());
    EXPECT_EQ(Manager()->functions.disableHighLevels(Manager(), 1), 1u);
    EXPECT_THAT(LogLines("Could not restrict sclk levels."), SizeIs(1));
    // With no engine level enabled nothing is sent, which is why the list below ends after three
    // messages.
    data.sclkDpmEnableMask = 0;
    EXPECT_EQ(Manager()->functions.disableHighLevels(Manager(), 1), 1u);
    EXPECT_THAT(MessagesWithArguments(),
                ElementsAre(Sent{0x145, 0x07}, Sent{0x145, 0x01}, Sent{0x145, 0x0F}));
}

// Engine 2 and memory 1 forced and reported in 0xC0200014; PCIe's highest level 2 forced too.
TEST_F(HirvaleDpmControl, ForcingTheHighestLevelsWaitsForTheEngineAndMemoryReports)
{
    // All bits outside the two level fields are set, so the comparison below also shows that
    // writing 2 and 1 leaves the neighbouring bits alone.
    SetSmc(kHirvaleDpmcontrolCurrentLevels, 0xFFE0F0FF);
    ASSERT_EQ(Manager()->functions.forceDPMHighest(Manager()), 1u);
    EXPECT_THAT(MessagesWithArguments(),
                ElementsAre(Sent{0x104, 2}, Sent{0x131, 1}, Sent{0x147, 2}));
    EXPECT_EQ(Smc(kHirvaleDpmcontrolCurrentLevels), 0xFFE2F1FFu);

    // Single levels and disabled DPM are left alone.
    data.sclkDpmEnableMask = 0x01;
    data.mclkDpmDisabled = 1;
    data.pcieDpmEnableMask = 0;
    ASSERT_EQ(Manager()->functions.forceDPMHighest(Manager()), 1u);
    // Still the three messages of the first call, since the log isn't cleared in between.
    EXPECT_THAT(Messages(), SizeIs(3));
}

TEST_F(HirvaleDpmControl, ARefusedForceStopsWithItsText)
{
    // The order is engine, memory, PCIe. A refused memory force ends the call, so 0x147 is missing
    // from the messages although PCIe has levels to force.
    smc->SetScript(0x131, Refused());
    EXPECT_EQ(Manager()->functions.forceDPMHighest(Manager()), 2u);
    EXPECT_THAT(LogLines("force highest mclk dpm state failed!"), SizeIs(1));
    EXPECT_THAT(Messages(), ElementsAre(0x104, 0x131));
    smc->SetScript(0x104, Refused());
    EXPECT_EQ(Manager()->functions.forceDPMLowest(Manager()), 2u);
    EXPECT_THAT(LogLines("force sclk dpm state failed!"), SizeIs(1));
}

// The lowest engine level is forced even when it is level 0; a level the SMC never reports ends
// its wait, and the force still answers 1.
TEST_F(HirvaleDpmControl, ForcingTheLowestLevelSendsOnlyTheEngineLevel)
{
    // Levels 2 and 3 are enabled, so the lowest one is 2, the lowest set bit of the mask.
    data.sclkDpmEnableMask = 0x0C;
    SetSmc(kHirvaleDpmcontrolCurrentLevels, 0);
    ASSERT_EQ(Manager()->functions.forceDPMLowest(Manager()), 1u);
    EXPECT_EQ(SmcField(kHirvaleDpmcontrolCurrentLevels, 16, 0x1F), 2u);
    data.sclkDpmEnableMask = 0x07;
    ASSERT_EQ(Manager()->functions.forceDPMLowest(Manager()), 1u);
    EXPECT_EQ(SmcField(kHirvaleDpmcontrolCurrentLevels, 16, 0x1F), 0u);
    EXPECT_THAT(MessagesWithArguments(), ElementsAre(Sent{0x104, 2}, Sent{0x104, 0}));

    // The argument of 0x104 now lands in another word, so level 4 never appears in the current
    // levels. The field keeps the 0 of the force before, and the wait runs out.
    smc->SetArgumentField(0x104, {0xC0200018, 0, 1});
    data.sclkDpmEnableMask = 0x10;
    EXPECT_EQ(Manager()->functions.forceDPMLowest(Manager()), 1u);
    EXPECT_EQ(SmcField(kHirvaleDpmcontrolCurrentLevels, 16, 0x1F), 0u);
    // An empty mask has no lowest level: the call succeeds without a message and the count stays
    // at three.
    data.sclkDpmEnableMask = 0;
    EXPECT_EQ(Manager()->functions.forceDPMLowest(Manager()), 1u);
    EXPECT_THAT(Messages(), SizeIs(3));
}

TEST_F(HirvaleDpmControl, ReleasingTheLevelsAndTheRestoreCapability)
{
    // An argument of 0 forces the highest levels and sets the capability; 1 releases them and
    // clears it.
    ASSERT_EQ(Manager()->functions.forceHighestOrRestore(Manager(), 0), 1u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(3, 18)));
    ASSERT_EQ(Manager()->functions.forceHighestOrRestore(Manager(), 1), 1u);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(3, 18)));
    EXPECT_THAT(Messages(), ElementsAre(0x104, 0x131, 0x147, 0x41, 0x132, 0x148));

    // The release above cleared the capability, so it is set by hand to show that a failing
    // release leaves it set. It goes away only once the release has succeeded.
    ZYM_SetCap(Manager(), ZYM_CAP(3, 18));
    smc->SetScript(0x132, Refused());
    EXPECT_EQ(Manager()->functions.forceHighestOrRestore(Manager(), 1), 2u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(3, 18)));
    EXPECT_THAT(LogLines("unforce mclk dpm state failed!"), SizeIs(1));
    // The refusal of 0x132 is still in force. The answer 1 therefore shows that disabled memory
    // DPM skips the message, and the release goes straight from 0x41 to 0x148, which the refused
    // call never reached.
    data.mclkDpmDisabled = 1;
    EXPECT_EQ(Manager()->functions.unforceDPMLevels(Manager()), 1u);
    EXPECT_THAT(Messages(),
                ElementsAre(0x104, 0x131, 0x147, 0x41, 0x132, 0x148, 0x41, 0x132, 0x41, 0x148));
}

// The limit and flag passed in, then the expected answer, messages and value of 0xC0200000, which
// starts as 0x5 in every case.
struct LimitCase {
    std::uint32_t limit;
    std::uint32_t flag;
    WM_Result result;
    std::vector<std::uint32_t> messages;
    std::uint32_t generalPm;
};

class HirvalePerformanceLimit : public HirvaleDpmControl,
                                public testing::WithParamInterface<LimitCase> {};

TEST_P(HirvalePerformanceLimit, SendsItsMessageAfterTheFlagsGlobalBit)
{
    SetSmc(kHirvaleDpmcontrolGeneralPm, 0x5);
    EXPECT_EQ(
        Manager()->functions.setPerformanceLevelLimit(Manager(), GetParam().limit, GetParam().flag),
        GetParam().result);
    EXPECT_EQ(Messages(), GetParam().messages);
    EXPECT_EQ(Smc(kHirvaleDpmcontrolGeneralPm), GetParam().generalPm);
}

// Limit 1 sends 0x18 and limit 2 sends 0x19; 0 and 3 answer 3 and send nothing. Flag 1 clears bit
// 0, turning 0x5 into 0x4, and does so before the limit is looked at: limit 3 is turned down with
// the bit already cleared. Flag 2 answers 2 and leaves the register alone, even with a limit that
// would be accepted.
INSTANTIATE_TEST_SUITE_P(Limits, HirvalePerformanceLimit,
                         testing::Values(LimitCase{1, 0, 1, {0x18}, 0x5},
                                         LimitCase{2, 1, 1, {0x19}, 0x4},
                                         LimitCase{3, 1, 3, {}, 0x4}, LimitCase{1, 2, 2, {}, 0x5},
                                         LimitCase{0, 0, 3, {}, 0x5}));

TEST_F(HirvaleDpmControl, WithoutEngineDpmTheLimitIsAccepted)
{
    data.sclkDpmDisabled = 1;
    // Limit 3 and flag 7 would both be turned down with engine DPM running, so the answer 1 shows
    // that the disabled state is checked before either.
    EXPECT_EQ(Manager()->functions.setPerformanceLevelLimit(Manager(), 3, 7), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    smc->SetScript(0x19, Refused());
    data.sclkDpmDisabled = 0;
    EXPECT_EQ(Manager()->functions.setPerformanceLevelLimit(Manager(), 2, 0), 2u);
}

TEST_F(HirvaleDpmControl, ActivityIsTheSoftRegisterIn256thsRoundedAndClamped)
{
    const std::uint32_t activity =
        std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_AverageActivity;
    // 0x327F is 50 * 256 + 127, just under a half, and gives 50; 0x3280 is 50 * 256 + 128 and
    // rounds up to 51. 0x6400 is exactly 100 and must not count as too high.
    for (const auto& [value, percent] :
         {std::pair{0x327Fu, 50u}, std::pair{0x3280u, 51u}, std::pair{0x6400u, 100u}}) {
        SetSmc(activity, value);
        std::uint32_t read = 0;
        ASSERT_EQ(Manager()->functions.getCurrentActivityPercent(Manager(), &read), 1u);
        EXPECT_EQ(read, percent) << value;
    }
    EXPECT_THAT(LogLines("activityPercent exceeds 100!"), IsEmpty());
    SetSmc(activity, 0x6500);
    std::uint32_t read = 0;
    ASSERT_EQ(Manager()->functions.getCurrentActivityPercent(Manager(), &read), 1u);
    EXPECT_EQ(read, 100u);
    EXPECT_THAT(LogLines("activityPercent exceeds 100!"), SizeIs(1));
    // With the soft registers placed at the end of the RAM the read fails: the slot answers 2 but
    // still writes 50 over the 100 left from the call before.
    data.softRegistersStart = HirvaleSmc_RamEnd;
    EXPECT_EQ(Manager()->functions.getCurrentActivityPercent(Manager(), &read), 2u);
    EXPECT_EQ(read, 50u);
}

TEST_F(HirvaleDpmControl, TheThermalRangeIsThePrivateLimits)
{
    data.thermalLowLimit = 99500;
    data.thermalHighLimit = 100000;
    data.thermalCriticalLimit = 104000;
    // The slot fills three words in the order low, high, critical.
    std::uint32_t range[3] = {};
    ASSERT_EQ(Manager()->functions.getThermalTemperatureRange(Manager(), range), 1u);
    EXPECT_THAT(range, ElementsAre(99500u, 100000u, 104000u));
    Manager()->pBackEndPrivateData = nullptr;
    EXPECT_EQ(Manager()->functions.getThermalTemperatureRange(Manager(), range), 2u);
    EXPECT_THAT(LogLines("Invalid pPrivate"), SizeIs(1));
}

// Tables of a count and entries whose voltage ends each entry.
class HirvaleMultimediaDpm : public HirvaleDpmControl {
protected:
    // The base has to run first, as it starts the manager whose limits and table pointers are set
    // here. The voltage limit is 1100 mV on AC and 950 mV on DC, and onDCPower selects between
    // them.
    void SetUp() override
    {
        HirvaleDpmControl::SetUp();
        Manager()->dynamicStateInformation.maxClockVoltageOnAC.vddc = 1100;
        Manager()->dynamicStateInformation.maxClockVoltageOnDC.vddc = 950;
        Manager()->dynamicStateInformation.qvxClockVoltageTable =
            reinterpret_cast<ZYM_CountedTable*>(qvx.data());
        Manager()->dynamicStateInformation.acpClockVoltageTable =
            reinterpret_cast<ZYM_MMClockVoltageTable*>(acp.data());
    }

    // Four entries of three words. Voltages 900, 1000 and 1050 fit under 1100, giving mask 0x7,
    // while 1200 doesn't; under 950 just the first fits, giving 0x1. The manager points into these
    // vectors, so they must not be resized during a test.
    std::vector<std::uint32_t> qvx{4,   100, 200,  900, 110, 210, 1000,
                                   120, 220, 1050, 130, 230, 1200};
    // Three entries of two words. The last one, at 1100, equals the AC limit and still counts, so
    // the mask is 0x7.
    std::vector<std::uint32_t> acp{3, 300, 900, 400, 1000, 500, 1100};
};

TEST_F(HirvaleMultimediaDpm, WithoutItsCapabilityOnlyTheHighestLevelWithinTheLimitIsEnabled)
{
    // Without the capability the three levels that fit shrink to the highest, 0x4; with it all of
    // 0x7 is sent. Each enable builds the QVX mask anew, so going to DC brings it down to 0x1.
    ZYM_ClearCap(Manager(), ZYM_CAP(2, 28));
    ASSERT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 1), 1u);
    ZYM_SetCap(Manager(), ZYM_CAP(2, 28));
    ASSERT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 1), 1u);
    Manager()->onDCPower = 1;
    ASSERT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 1), 1u);
    EXPECT_EQ(data.multimediaDpmMasks[ZylHirvale_Qvx], 0x1u);
    // Switching off sends 0x155 alone, with no new mask message before it.
    ASSERT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 0), 1u);
    EXPECT_THAT(MessagesWithArguments(),
                ElementsAre(Sent{0x12D, 0x4}, Sent{0x154, 0x4}, Sent{0x12D, 0x7}, Sent{0x154, 0x7},
                            Sent{0x12D, 0x1}, Sent{0x154, 0x1}, Sent{0x155, 0x1}));
}

TEST_F(HirvaleMultimediaDpm, TheAcpMaskKeepsTheBitsOfEarlierEnables)
{
    ZYM_ClearCap(Manager(), ZYM_CAP(2, 31));
    // Starting from zero makes the 0x7 below the work of this enable alone.
    data.multimediaDpmMasks[ZylHirvale_Acp] = 0;
    ZYM_SetCap(Manager(), ZYM_CAP(2, 31));
    ASSERT_EQ(ZylHirvale_EnableAcpDPM(Manager(), 1), 1u);
    EXPECT_EQ(data.multimediaDpmMasks[ZylHirvale_Acp], 0x7u);
    Manager()->onDCPower = 1;
    ZYM_ClearCap(Manager(), ZYM_CAP(2, 31));
    // On DC without the capability this enable by itself would choose level 0, 0x1. It is OR-ed
    // into the 0x7 already there, so the mask sent doesn't shrink, unlike the QVX one.
    ASSERT_EQ(ZylHirvale_EnableAcpDPM(Manager(), 1), 1u);
    EXPECT_EQ(data.multimediaDpmMasks[ZylHirvale_Acp], 0x7u);
    EXPECT_THAT(MessagesWithArguments(), ElementsAre(Sent{0x12F, 0x7}, Sent{0x158, 0x7},
                                                     Sent{0x12F, 0x7}, Sent{0x158, 0x7}));
}

TEST_F(HirvaleMultimediaDpm, TheAnswerIsThatOfTheLastMessage)
{
    // The refused mask message doesn't show in the result as long as 0x154 after it is accepted;
    // once that is refused too, the answer becomes 2.
    smc->SetScript(0x12D, Refused());
    EXPECT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 1), 1u);
    smc->SetScript(0x154, Refused());
    EXPECT_EQ(ZylHirvale_EnableQvxDPM(Manager(), 1), 2u);
    // 0x157 ends the SAMU enable and 0x156 the disable, so this refusal fails UpdateSamuDPM with 1
    // but not with 0, and gating still answers 1.
    smc->SetScript(0x157, Refused());
    EXPECT_EQ(Manager()->functions.setSAMUPowerGating(Manager(), 1), 1u);
    EXPECT_EQ(ZylHirvale_UpdateSamuDPM(Manager(), 1), 2u);
    EXPECT_EQ(ZylHirvale_UpdateSamuDPM(Manager(), 0), 1u);
    EXPECT_EQ(Messages().back(), 0x156u);
    EXPECT_EQ(data.multimediaDpmMasks[ZylHirvale_Samu], 0u);
}

}  // namespace
