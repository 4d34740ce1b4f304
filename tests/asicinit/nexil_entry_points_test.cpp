// The library's entry points through its C interface, on a host of the test: argument checks,
// the calling order, identification, options and the five steps with default entries on an
// ASIC of each family group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pravik/asicinit/nexil_asic_table.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_options.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using testing::Contains;
using testing::Not;

struct FamilyCase {
    std::uint16_t deviceId;
    std::uint32_t familyId;
    std::uint32_t generationBit;
};

// One ASIC of each family group and generation.
const FamilyCase kFamilies[] = {
    {0x1300, 95, NEXIL_CAP_SET_B},  {0x6888, 90, NEXIL_CAP_SET_B},  {0x6880, 91, NEXIL_CAP_SET_B},
    {0x6720, 100, NEXIL_CAP_SET_B}, {0x6700, 100, NEXIL_CAP_SET_C}, {0x9900, 105, NEXIL_CAP_SET_C},
    {0x6600, 110, NEXIL_CAP_SET_A}, {0x6640, 120, NEXIL_CAP_SET_D}, {0x9830, 125, NEXIL_CAP_SET_D},
    {0x6900, 130, NEXIL_CAP_SET_D},
};

class NexilFamilies : public testing::TestWithParam<FamilyCase> {};

TEST_P(NexilFamilies, TheFiveEntryPointsAnswerZeroWithDefaultEntries)
{
    FakeAsicHost host(GetParam().deviceId);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(host.AdapterInfo().words);
    EXPECT_EQ(bytes[NEXIL_ADAPTER_INFO_FAMILY_BYTE], GetParam().familyId);
    std::uint32_t caps[NEXIL_CAPABILITY_WORDS];
    std::memcpy(caps, bytes + NEXIL_ADAPTER_INFO_CAPS_BYTE, sizeof caps);
    EXPECT_NE(caps[GetParam().generationBit / 32] & 1u << GetParam().generationBit % 32, 0u);
    EXPECT_TRUE(Nexil_HasCap(host.Context(), NEXIL_CAP_PCIE));
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    ASSERT_EQ(host.AsicInit(), 0u);
    EXPECT_NE(host.Context()->state & NEXIL_STATE_INITIALISED, 0u);
    EXPECT_EQ(host.PostAsicInit(), 0u);
    EXPECT_EQ(host.FinishAsicInit(), 0u);
    EXPECT_EQ(host.Context()->chip.familyId, GetParam().familyId);
}

INSTANTIATE_TEST_SUITE_P(EachGroup, NexilFamilies, testing::ValuesIn(kFamilies));

TEST(NexilEntryPoints, ArgumentRecordsAreChecked)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    host.AdapterInfo().words[0] = 695;
    std::memset(host.Context(), 0x5A, Nexil_GetContextSize());
    EXPECT_EQ(host.InitializeContext(), 2u);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(host.Context())[0], 0x5A) << "left untouched";
    const Nexil_CallbackInfo info{NEXIL_CALLBACK_INFO_SIZE, 0, 0x6600, 1, &host.Table(), 1};
    EXPECT_EQ(Nexil_InitializeContext(host.Context(), nullptr, &info), 5u);

    host.AdapterInfo().words[0] = NEXIL_ADAPTER_INFO_SIZE;
    EXPECT_EQ(host.AsicInit(), 5u) << "the size word is not 3128";
    ASSERT_EQ(host.InitializeContext(), 0u);
    EXPECT_EQ(host.Context()->size, 3128u);
    EXPECT_EQ(host.PostAsicInit(), 3u);
    EXPECT_EQ(host.FinishAsicInit(), 3u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    Nexil_AsicInitRecord record{};
    record.size = NEXIL_ASIC_INIT_SIZE;
    record.format = 0x1FFFE;
    EXPECT_EQ(Nexil_AsicInit(host.Context(), &record), 2u);
    ASSERT_EQ(host.AsicInit(), 0u);
    EXPECT_EQ(host.AsicInit(), 4u) << "a second time";
}

TEST(NexilEntryPoints, AnUnlistedDeviceIdIsRefused)
{
    FakeAsicHost host(0x0FE0);
    host.AddStandardTopology();
    EXPECT_EQ(host.InitializeContext(), 5u);
}

TEST(NexilEntryPoints, TheVideoBiosMustCarryTheTableFormatForwardsOrReversed)
{
    for (const auto& [signature, result] : std::vector<std::pair<std::string, std::uint32_t>>{
             {"VTBL", 0}, {"LBTV", 0}, {"VTBX", 113}, {"", 113}}) {
        FakeAsicHost host(0x6600);
        host.AddStandardTopology();
        host.image = pravik::test::NexilImage(0x6600, signature);
        ASSERT_EQ(host.InitializeContext(), 0u);
        EXPECT_EQ(host.SetupAdapterAccess(), result) << signature;
        EXPECT_EQ(Nexil_HasCap(host.Context(), NEXIL_CAP_TABLE_FORMAT), result == 0) << signature;
    }
}

TEST(NexilEntryPoints, WithoutAnImageTheRomIsCopiedThroughTheHost)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    const Nexil_AdapterAccess access{NEXIL_ADAPTER_ACCESS_SIZE, pravik::test::kFakeMappedBase, 0,
                                     nullptr};
    ASSERT_EQ(Nexil_SetupAdapterAccess(host.Context(), &access), 0u);
    ASSERT_NE(host.Context()->localImage, nullptr);
    EXPECT_EQ(
        std::memcmp(host.Context()->localImage, host.image.data(), host.Context()->bios.romSize),
        0);
    EXPECT_EQ(host.allocations, 2u) << "the ROM copy and the ROM table buffer";
}

TEST(NexilEntryPoints, DebugLevelClearsTheFirstLevelWords)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    host.options["NEXILDebugLevel"] = {2};
    ASSERT_EQ(host.InitializeContext(), 0u);
    const std::uint32_t* levels = host.Context()->debugLevels;
    EXPECT_EQ(std::vector<std::uint32_t>(levels, levels + 4),
              (std::vector<std::uint32_t>{0, 0, 2, 3}));
}

std::uint32_t RevisionTwo(Nexil_Context* /*context*/, NexilChipInfo* chip)
{
    chip->revisionClass = 2;
    return 0;
}

TEST(NexilIdentification, ARevisionClassNotListedTakesTheNewestRow)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    host.Context()->functions.GetRevisionClass = RevisionTwo;
    ASSERT_EQ(host.AsicInit(), 0u);
    EXPECT_EQ(host.Context()->chip.revisionClass, 1u);
    EXPECT_EQ(host.Context()->chip.externalRevision, 0x11u);
    EXPECT_EQ(host.Context()->chip.externalRevisionCopy, 0x11u);
    EXPECT_EQ(Nexil_FindAsicRowForRevision(0x6600, 0)->externalRevision, 0x01u);
}

TEST(NexilIdentification, TheNameTextsTrailingNumberIsKept)
{
    FakeAsicHost host(0x6640);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    EXPECT_EQ(host.Context()->chip.nameNumber, 120u);
    EXPECT_EQ(Nexil_TrailingNumber("ABC-12x"), 0u);
    EXPECT_EQ(Nexil_TrailingNumber("A7B-0042"), 42u);
}

TEST(NexilIdentification, AnIntegratedEndpointCapabilityGivesBit278)
{
    FakeAsicHost host(0x9900);
    host.AddStandardTopology();
    host.AddPcieCapability(1, 0, 0x0092);
    ASSERT_EQ(host.InitializeContext(), 0u);
    EXPECT_TRUE(Nexil_HasCap(host.Context(), 278));
    EXPECT_FALSE(Nexil_HasCap(host.Context(), NEXIL_CAP_PCIE));
}

// Options read in the context's initialisation.
TEST(NexilOptions, QvxClockGatingAndTheGatingSwitches)
{
    struct Case {
        std::vector<std::pair<const char*, std::uint32_t>> options;
        std::uint32_t platformQvxBits;
        std::uint32_t clockGatingDisable;
        std::uint32_t powerGatingDisable;
    };
    // Family 110: clock-gating defaults 0x10, power-gating defaults 0, QVX default 0xC00.
    const std::vector<Case> cases = {
        {{}, 0xC00, 0x10, 0},
        {{{"EnableQvxClockGating", 2}}, 0x800, 0x10, 0},
        {{{"EnableQvxClockGating", 0}}, 0, 0x10, 0},
        {{{"EnableQvxClockGating", 3}, {"DisableAllClockGating", 1}}, 0, 0x7FFFFE, 0},
        {{{"DisableSysClockGating", 1}}, 0, 0x76FCA2 | 0x10, 0},
        {{{"DisableGfxClockGating", 1}}, 0xC00, 0x9035C | 0x10, 0},
        {{{"DisablePowerGating", 1}}, 0xC00, 0x10, 0xFFF},
        {{{"DisableGfxMediumGrainClockGating", 0}, {"DisableMcMGCG", 1}}, 0xC00, 0x800, 0},
        {{{"DisableGDSPowerGating", 1}}, 0xC00, 0x10, 0x400},
    };
    for (const Case& c : cases) {
        FakeAsicHost host(0x6600);
        host.AddStandardTopology();
        for (const auto& [key, value] : c.options) {
            host.options[key] = {value};
        }
        ASSERT_EQ(host.InitializeContext(), 0u);
        EXPECT_EQ(host.Context()->platformOptions & 0x8C00, c.platformQvxBits)
            << testing::PrintToString(c.options);
        EXPECT_EQ(host.Context()->clockGatingDisable, c.clockGatingDisable)
            << testing::PrintToString(c.options);
        EXPECT_EQ(host.Context()->powerGatingDisable, c.powerGatingDisable)
            << testing::PrintToString(c.options);
    }
}

TEST(NexilOptions, OldInfoVersionsDisableAllGatingAndFlagWordsFollowTheirKeys)
{
    FakeAsicHost host(0x1300);  // info version 2
    host.AddStandardTopology();
    host.options["DisablePerEngineReset"] = {0xFFFFFFFF};
    host.options["DisableChipsetFixs"] = {7};
    host.options["DisableQvnLmiReadReqCombine"] = {0};
    host.options["DisableDMA"] = {1};
    host.options["EnableUPLLProgramming"] = {0};
    ASSERT_EQ(host.InitializeContext(), 0u);
    EXPECT_EQ(host.Context()->clockGatingDisable, 0xFFFFFFFFu);
    EXPECT_EQ(host.Context()->powerGatingDisable, 0xFFFFFFFFu);
    EXPECT_EQ(host.Context()->featureDisable, 0x4u | 0x2000u) << "per-engine reset off for set B";
    EXPECT_EQ(host.Context()->busOptions, 0x80u | 0x200u);
    EXPECT_EQ(host.Context()->platformOptions & 0x40, 0u);
    EXPECT_EQ(host.Context()->options[NEXIL_OPTION_CHECK_LINK_STATUS_DELAY], 40u);
}

TEST(NexilOptions, PerEngineResetFollowsTheGenerationByDefault)
{
    for (const auto& [deviceId, expected] : std::vector<std::pair<std::uint16_t, bool>>{
             {0x6600, true}, {0x9900, true}, {0x6700, false}}) {
        FakeAsicHost host(deviceId);
        host.AddStandardTopology();
        ASSERT_EQ(host.InitializeContext(), 0u);
        EXPECT_EQ((host.Context()->featureDisable & 0x400) != 0, expected) << std::hex << deviceId;
    }
}

// The capability overrides of the ASIC initialisation.
struct CapabilityCase {
    const char* name;
    std::vector<std::pair<const char*, std::vector<std::uint32_t>>> options;
    std::vector<std::uint32_t> preset;
    std::vector<std::uint32_t> set;
    std::vector<std::uint32_t> cleared;
};

class NexilCapabilityOverrides : public testing::TestWithParam<CapabilityCase> {};

TEST_P(NexilCapabilityOverrides, OptionKeysChangeTheBits)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    for (const auto& [key, values] : GetParam().options) {
        host.options[key] = values;
    }
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    // Bits the table rows do not carry, set before the overrides by the workstation entry.
    static std::vector<std::uint32_t> preset;
    preset = GetParam().preset;
    host.Context()->functions.DetectWorkstation = [](Nexil_Context* context, NexilChipInfo*) {
        for (const std::uint32_t bit : preset) {
            Nexil_SetCap(context, bit);
        }
        return 0u;
    };
    ASSERT_EQ(host.AsicInit(), 0u);
    for (const std::uint32_t bit : GetParam().set) {
        EXPECT_TRUE(Nexil_HasCap(host.Context(), bit)) << bit;
    }
    for (const std::uint32_t bit : GetParam().cleared) {
        EXPECT_FALSE(Nexil_HasCap(host.Context(), bit)) << bit;
    }
}

const CapabilityCase kCapabilityCases[] = {
    {"DisableAgpClearsItsDependants",
     {{"DisableAGP", {1}}},
     {1, 93, 43, 134},
     {},
     {1, 93, 43, 134}},
    {"AgpLevelZero", {{"AgpLevel", {0}}}, {1, 93, 43, 134}, {}, {1, 93, 43, 134}},
    {"Mode2SetsAndClears",
     {{"Qvx_Dentrel", {1}}, {"CpWriteStrictOrder", {0}}},
     {250},
     {234},
     {250}},
    {"Mode0SetsOnOne", {{"ForceAGPFastWriteON", {1}}}, {}, {93}, {}},
    {"Disable36BitClearsTheApertureBits",
     {{"Disable36BitMcAddressSupport", {1}}},
     {239, 23, 41, 264},
     {},
     {239, 23, 41, 264}},
    {"DisableKwSpIsOnByDefault", {}, {41}, {}, {41}},
    {"PipeChannelsAndBankDowngrade",
     {{"PipeChannels", {2}}, {"MemoryBankDowngrade", {4}}},
     {80},
     {209, 242},
     {80}},
    {"FbcFollowsItsKey", {{"DisableFBCSupport", {0}}}, {}, {219}, {246}},
    {"FbcBlockedByBit300", {{"DisableFBCSupport", {0}}}, {300}, {}, {219}},
    {"SetCapsAfterUnsetCaps",
     {{"AsicUnSetCaps", {0, 0, 0, 0, 0, 0, 0x4}}, {"AsicSetCaps", {0, 0, 0, 0, 0, 0, 0x4, 0x1}}},
     {},
     {194, 224},
     {}},
    {"UnsetCapsClearsTableBits", {{"AsicUnSetCaps", {0, 0, 0x80}}}, {}, {}, {71}},
    {"AspmOptionsOnPciExpress",
     {{"EnableAspmL0s", {0}}, {"EnableAspmL1", {0}}, {"EnableAspmSWL1", {1}}},
     {162},
     {216, 217, 277},
     {162}},
};

INSTANTIATE_TEST_SUITE_P(Keys, NexilCapabilityOverrides, testing::ValuesIn(kCapabilityCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NexilOptions, MaxSamuBootRetryDefaultsByBit302)
{
    for (const auto& [deviceId, expected] :
         std::vector<std::pair<std::uint16_t, std::uint32_t>>{{0x6640, 10}, {0x6600, 0}}) {
        FakeAsicHost host(deviceId);
        host.AddStandardTopology();
        ASSERT_EQ(host.RunAll(), 0u);
        EXPECT_EQ(Nexil_MaxSamuBootRetry(host.Context()), expected);
        EXPECT_EQ(host.optionReads.back(), "MaxSamuBootRetry") << "read last";
    }
}

TEST(NexilOptions, DmaOptionSetsTheSecondRunFlag)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    host.options["DisableDMA"] = {1};
    ASSERT_EQ(host.RunAll(), 0u);
    EXPECT_NE(host.Context()->runFlags2 & NEXIL_RUN2_DMA_DISABLED, 0u);
}

}  // namespace
