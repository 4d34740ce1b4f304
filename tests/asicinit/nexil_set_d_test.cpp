// Function set D through the library's C interface on the test host: the table it lays over
// set A for each of its families, the adapter set-up's golden list and tile tables, and the
// initialisation entries' reads (reference clock, bus width, configuration mirror, unit status
// and harvest flags).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using pravik::test::RegisterAccess;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::uint16_t kSetA = 0x6600;
constexpr std::uint16_t kSetD = 0x6640;
constexpr std::uint16_t kSetD130 = 0x6900;
constexpr std::uint16_t kSetDIntegrated = 0x9830;
constexpr std::uint16_t kDefaults = 0x6700;  // set C installs nothing

using Slots = std::vector<const void*>;

Slots TableOf(std::uint16_t deviceId)
{
    FakeAsicHost host(deviceId);
    host.AddStandardTopology();
    EXPECT_EQ(host.InitializeContext(), 0u);
    Slots slots(NEXIL_FUNCTION_TABLE_ENTRIES);
    std::memcpy(slots.data(), &host.Context()->functions, sizeof(NexilAsicFunctionTable));
    return slots;
}

// Slots of set D's installer that replace set A's (16 and 22 are set A's entries again), the
// two it writes only for discrete parts, the integrated installer's, and set A's slots that
// stay.
constexpr int kSetDSlots[] = {2,  3,  5,  6,  18, 19, 20, 21, 25, 26, 28, 29, 30, 32,
                              33, 34, 38, 39, 42, 43, 44, 45, 46, 47, 50, 51, 52, 53,
                              54, 67, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78};
constexpr int kIntegratedSlots[] = {7, 10, 11, 13, 17, 65, 68, 79};
constexpr int kSetASlotsKept[] = {0, 1, 4, 9, 12, 14, 16, 22, 23, 24, 27, 48, 49, 64, 66};

TEST(NexilSetDTable, SetDIsLaidOverSetAForEachOfItsFamilies)
{
    static_assert(sizeof(NexilAsicFunctionTable) == NEXIL_FUNCTION_TABLE_ENTRIES * sizeof(void*));
    const Slots setA = TableOf(kSetA);
    const Slots defaults = TableOf(kDefaults);
    const Slots discrete = TableOf(kSetD);
    const Slots integrated = TableOf(kSetDIntegrated);
    EXPECT_EQ(TableOf(kSetD130), discrete) << "family 130 gets the table of family 120";
    for (const int slot : kSetDSlots) {
        EXPECT_NE(discrete[slot], setA[slot]) << slot;
        EXPECT_EQ(integrated[slot], discrete[slot]) << slot;
    }
    for (const int slot : {7, 8}) {
        EXPECT_NE(discrete[slot], setA[slot]) << slot;
        EXPECT_NE(discrete[slot], defaults[slot]) << slot;
    }
    EXPECT_EQ(integrated[8], defaults[8]) << "integrated parts keep the default bus-width read";
    for (const int slot : kIntegratedSlots) {
        EXPECT_NE(integrated[slot], discrete[slot]) << slot;
        EXPECT_NE(integrated[slot], defaults[slot]) << slot;
    }
    for (const int slot : kSetASlotsKept) {
        EXPECT_EQ(discrete[slot], setA[slot]) << slot;
        EXPECT_NE(discrete[slot], defaults[slot]) << slot;
    }
}

class NexilSetD : public testing::Test {
protected:
    explicit NexilSetD(std::uint16_t deviceId = kSetD) : host(deviceId)
    {
        host.AddStandardTopology();
    }

    std::uint32_t& Register(std::uint32_t index) { return host.registers[index * 4]; }
    void RunToPost()
    {
        ASSERT_EQ(host.InitializeContext(), 0u);
        ASSERT_EQ(host.SetupAdapterAccess(), 0u);
        ASSERT_EQ(host.AsicInit(), 0u);
        ASSERT_EQ(host.PostAsicInit(), 0u);
    }
    Nexil_Context* Context() { return host.Context(); }

    FakeAsicHost host;
};

TEST_F(NexilSetD, TheAdapterSetUpWritesTheGoldenListAndTheTileTables)
{
    Register(0x9D8) = 0x40;  // row size 1: tile modes of type 1 take 5 << 11
    Register(0x3108) = 0x12345678;
    RunToPost();
    EXPECT_EQ(Register(0x3108), 0xFFFFFFFCu) << "the first triple";
    EXPECT_EQ(Register(0x31E6), 0x7FBFu);
    EXPECT_EQ(Register(0x31E7), 0x7FAFu) << "the last triple";
    EXPECT_EQ(Register(0x2644), 0x00800150u) << "type 0 unchanged";
    EXPECT_EQ(Register(0x2645), 0x00800150u)
        << "type 1: bits 13:11 are the row code, not read yet at the adapter set-up";
    EXPECT_EQ(Register(0x2644 + 31), 0x0080015Cu);
    EXPECT_EQ(Context()->functions.GetTileModeValue(Context(), 1), 0x00802950u)
        << "slot 16 with the row code of the initialisation";
    EXPECT_EQ(Context()->functions.GetTileModeValue(Context(), 32), 0u) << "past the table";
    EXPECT_EQ(Register(0x2664), 0xE8u);
    EXPECT_EQ(Register(0x2664 + 15), 0x1u);
    EXPECT_EQ(Context()->gfx.addressConfig & 0x30000000u, 0x10000000u);
    EXPECT_EQ(Context()->rasterConfig[1], 0x2Au);
    EXPECT_EQ(Context()->gfx.unitTotal, 20u) << "units x arrays x fourth count x engines";
}

struct ClockCase {
    const char* name;
    std::uint32_t smcData;
    std::uint32_t divisor;
};

class NexilSetDReferenceClock : public testing::TestWithParam<ClockCase> {};

TEST_P(NexilSetDReferenceClock, Smc1A0Bit1QuartersTheAdapterClock)
{
    FakeAsicHost host(kSetD);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    host.Context()->bios.referenceClock = 10000;
    host.registers[0x89 * 4] = GetParam().smcData;
    host.accesses.clear();
    EXPECT_EQ(host.Context()->functions.GetReferenceClock(host.Context()),
              10000u / GetParam().divisor);
    EXPECT_EQ(host.registers[0x88 * 4], 0xC05001A0u) << "the SMC register behind 0x88/0x89";
}

INSTANTIATE_TEST_SUITE_P(Bits, NexilSetDReferenceClock,
                         testing::Values(ClockCase{"Clear", 0xFFFFFFFD, 1},
                                         ClockCase{"Set", 0x2, 4}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetD, TheBusWidthIsTheChannelsOfTheCodeTimesTheChannelWidth)
{
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    Register(0x9D8) = 0x100;
    Register(0x801) = 0x2000;
    Context()->functions.ReadMemoryBusWidth(Context());
    EXPECT_EQ(Context()->gfx.busWidth, 4u * 64u);
    EXPECT_THAT(Context()->gfx.channelIndex, ElementsAre(2u, 2u));
}

TEST_F(NexilSetD, TheMirrorSelectsTheFunctionAndPutsTheSelectBack)
{
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    Register(0x1000 + 0x22) = 0x5;
    Context()->chip.registerApertureLength = 0x10000;  // both registers direct
    NexilAsicFunctionTable& table = Context()->functions;
    host.accesses.clear();
    EXPECT_EQ(table.ReadSelectedRegisterHook(Context(), 0, 0x22), 0x5u);
    EXPECT_EQ(table.ReadSelectedRegisterHook(Context(), 2, 0x22), 0x5u);
    table.WriteSelectedRegisterHook(Context(), 1, 0x22, 0x3);
    const std::uint32_t select = 0x144C * 4;
    const std::uint32_t data = (0x1000 + 0x22) * 4;
    EXPECT_THAT(host.accesses,
                ElementsAre(RegisterAccess{true, select, 0}, RegisterAccess{false, data, 5},
                            RegisterAccess{true, select, 0x40}, RegisterAccess{false, data, 5},
                            RegisterAccess{true, select, 0}, RegisterAccess{true, select, 0x30},
                            RegisterAccess{true, data, 3}, RegisterAccess{true, select, 0}))
        << "function 0 leaves the select without a second write";
}

TEST_F(NexilSetD, TheUnitStatusHoldsTheUnitsPresentPerEngineAndArray)
{
    for (std::uint32_t k = 0; k < 10; ++k) {
        Register(0x31E6 + k) = k % 3 == 0 ? 1u : 0x2u;
    }
    RunToPost();
    // Units 0 and 1 are the golden list's 0x7FBF and 0x7FAF.
    EXPECT_EQ(Context()->setD.unitStatus[0][0], 0b1001001011u);
    EXPECT_EQ(Context()->setD.unitStatus[1][0], 0b1001001011u);
    EXPECT_EQ(Register(0xC200), 0xE0000000u) << "all engines selected at the end";
}

struct HarvestCase {
    const char* name;
    std::uint32_t f003;
    std::uint32_t f004;
    std::uint32_t flags;
};

class NexilSetDHarvest : public testing::TestWithParam<HarvestCase> {};

TEST_P(NexilSetDHarvest, TheFusedBackEndsMarkTheAsicHarvested)
{
    FakeAsicHost host(kSetD);
    host.AddStandardTopology();
    host.registers[0xF003 * 4] = GetParam().f003;
    host.registers[0xF004 * 4] = GetParam().f004;
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    ASSERT_EQ(host.AsicInit(), 0u);
    EXPECT_EQ(host.Context()->gfx.harvestFlags & 0x20u, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Registers, NexilSetDHarvest,
                         testing::Values(HarvestCase{"None", 0, 0, 0},
                                         HarvestCase{"FusedAndEnabled", 0x00040001, 0, 0x20},
                                         HarvestCase{"FusedButNotEnabled", 0x00040000, 0, 0},
                                         HarvestCase{"UserDisabled", 0, 0x00080000, 0x20}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the final list ----

// Capability words with the bits set, for "AsicSetCaps".
std::vector<std::uint32_t> CapsWith(std::initializer_list<std::uint32_t> bits)
{
    std::vector<std::uint32_t> words(16, 0);
    for (const std::uint32_t bit : bits) {
        words[bit / 32] |= 1u << (bit % 32);
    }
    return words;
}

// A copy of the ASIC's row, data and record that a test may change, put in the context.
struct RecordCopy {
    explicit RecordCopy(Nexil_Context* context)
        : row(*context->chip.row), data(*row.data), record(*data.record)
    {
        data.record = &record;
        row.data = &data;
        context->chip.row = &row;
    }

    NexilAsicRow row;
    NexilAsicData data;
    NexilAsicRecord record;
};

class NexilSetDFinal : public NexilSetD {
protected:
    std::uint32_t RunToFinish()
    {
        RunToPost();
        host.accesses.clear();
        return host.FinishAsicInit();
    }
    std::vector<std::uint32_t> Writes(std::uint32_t index) const { return host.WritesTo(index); }
};

TEST_F(NexilSetDFinal, TheListStreamsTheRlcImageBetweenTheStopAndTheStart)
{
    ASSERT_EQ(RunToFinish(), 0u);
    EXPECT_THAT(Writes(0x30C0), ElementsAre(0u, 1u)) << "stopped, then started";
    EXPECT_THAT(Writes(0x30E2), ElementsAre(0u));
    EXPECT_THAT(Writes(0x30E3), ElementsAre(0x52430001u, 0x8u, 0x11111111u, 0x22222222u,
                                            0x33333333u, 0x44444444u, 0x55555555u, 0x66666666u));
    EXPECT_THAT(Writes(0xB02), ElementsAre(0x82u));
    EXPECT_THAT(Writes(0x2008), ElementsAre(0x4u, 0u)) << "the reset pulse";
    EXPECT_THAT(Writes(0xA0D4), ElementsAre(0x16000012u, 0x16000012u)) << "one per engine";
    EXPECT_THAT(Writes(0xA0D5), ElementsAre(0x2Au, 0x2Au));
    EXPECT_THAT(Writes(0x3111), testing::IsEmpty()) << "no dynamic threshold without bit 291";
}

struct MissingImageCase {
    const char* name;
    bool directory;
};

class NexilSetDMissingImage : public NexilSetDFinal,
                              public testing::WithParamInterface<MissingImageCase> {};

TEST_P(NexilSetDMissingImage, TheListStopsAtTheLoadWithOne)
{
    static const NexilMicrocode kEmpty[NEXIL_MICROCODE_ENGINES] = {};
    RunToPost();
    RecordCopy copy(Context());
    copy.record.microcodeDirectory = GetParam().directory ? kEmpty : nullptr;
    host.accesses.clear();
    EXPECT_EQ(host.FinishAsicInit(), 1u);
    EXPECT_THAT(Writes(0x30C0), ElementsAre(0u)) << "stopped and not started again";
    EXPECT_THAT(Writes(0x30E2), testing::IsEmpty());
    EXPECT_THAT(Writes(0xB02), testing::IsEmpty()) << "later steps do not run";
}

INSTANTIATE_TEST_SUITE_P(Records, NexilSetDMissingImage,
                         testing::Values(MissingImageCase{"NoDirectory", false},
                                         MissingImageCase{"EmptyDescriptor0", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetDFinal, AThreeMegabyteClearIsOneFillAndOneCopyFromTheStart)
{
    Register(0x150A) = 3;
    RunToPost();
    // ECC memory (the ECC set-up of the initialisation keeps the bit only for workstation
    // boards with more memory than the aperture) and a clear asked for.
    Nexil_SetCap(Context(), 288);
    Context()->gfx.eccReserve = 0x100000;
    host.accesses.clear();
    ASSERT_EQ(host.FinishAsicInit(), 0u);
    EXPECT_THAT(Writes(0xC0E8), ElementsAre(0x180000u | 0x14000000u, 0x180000u | 0x40000000u));
    // From the frame buffer's base, 0xC000_0000 on this host.
    EXPECT_THAT(Writes(0xC064), ElementsAre(0x00030100u, 0xC0000000u))
        << "the fill word, then the copy's source";
    EXPECT_THAT(Writes(0xC065), ElementsAre(0u, 0u));
    EXPECT_THAT(Writes(0xC066), ElementsAre(0xC0000000u, 0xC0180000u))
        << "the start, then the second chunk";
    EXPECT_THAT(Writes(0xC067), ElementsAre(0u, 0u));
    EXPECT_THAT(Writes(0xC040), ElementsAre(0u));
    EXPECT_THAT(Writes(0x391), testing::Contains(0u));
}

TEST_F(NexilSetDFinal, WithoutAClearRequestTheDmaRegistersStayUnwritten)
{
    RunToPost();
    Nexil_SetCap(Context(), 288);
    ASSERT_EQ(host.FinishAsicInit(), 0u);
    EXPECT_THAT(Writes(0xC0E8), testing::IsEmpty());
}

struct EccCase {
    const char* name;
    std::uint32_t mode;
    std::uint32_t eccControl;  // 0x9C9 after the list, from 0x3
    bool programmed;           // 0x7D4 bits 25:24 set
};

class NexilSetDEcc : public NexilSetDFinal, public testing::WithParamInterface<EccCase> {};

TEST_P(NexilSetDEcc, OnlyModes0And2ChangeTheMemoryController)
{
    host.options["ECCMode"] = {GetParam().mode};
    Register(0x9C9) = 0x3;
    RunToPost();
    Nexil_SetCap(Context(), 288);
    ASSERT_EQ(host.FinishAsicInit(), 0u);
    EXPECT_EQ(Register(0x9C9), GetParam().eccControl);
    EXPECT_EQ(Register(0x7D4) == 0x3000000u, GetParam().programmed);
}

INSTANTIATE_TEST_SUITE_P(Modes, NexilSetDEcc,
                         testing::Values(EccCase{"Mode0", 0, 0x2, false},
                                         EccCase{"Mode1", 1, 0x3, false},
                                         EccCase{"Mode2", 2, 0x20100B, true},
                                         EccCase{"Default", 0xFF, 0x3, false}),
                         [](const auto& test) { return std::string(test.param.name); });

class NexilSetDThreshold : public NexilSetDFinal,
                           public testing::WithParamInterface<std::uint32_t> {};

TEST_P(NexilSetDThreshold, ThresholdsZeroAndFourGiveTheSameControl)
{
    host.options["AsicSetCaps"] = CapsWith({291});
    host.options["GfxDynamicMGPGThreshold"] = {GetParam()};
    ASSERT_EQ(RunToFinish(), 0u);
    EXPECT_THAT(Writes(0x3111), ElementsAre(0x600408u));
    EXPECT_EQ(Register(0x30D9) & 1u, 1u) << "set after the RLC load";
}

INSTANTIATE_TEST_SUITE_P(Values, NexilSetDThreshold, testing::Values(0u, 4u));

// The disabled back ends of 0xF003/0xF004 bits 31:16 against the harvest table: a listed mask
// gives its map in 0x2B03; another puts 0x2B05 back after the reduced count.
struct HarvestMapCase {
    const char* name;
    std::uint32_t disabled;
    std::vector<std::uint32_t> countWrites;  // 0x2B05, from 0xF
    std::vector<std::uint32_t> mapWrites;    // 0x2B03
};

class NexilSetDHarvestMap : public NexilSetDFinal,
                            public testing::WithParamInterface<HarvestMapCase> {};

TEST_P(NexilSetDHarvestMap, TheMaskChoosesTheBackEndMap)
{
    Register(0xF004) = GetParam().disabled << 16;
    Register(0x2B05) = 0xF;
    ASSERT_EQ(RunToFinish(), 0u);
    EXPECT_THAT(Writes(0x2B05), ElementsAreArray(GetParam().countWrites));
    EXPECT_THAT(Writes(0x2B03), ElementsAreArray(GetParam().mapWrites));
}

INSTANTIATE_TEST_SUITE_P(Masks, NexilSetDHarvestMap,
                         testing::Values(HarvestMapCase{"Listed", 0x84, {0xD}, {0x08654310}},
                                         HarvestMapCase{"AnotherListed", 0x0A, {0xD}, {0x00000020}},
                                         HarvestMapCase{"NotListed", 0x3, {0xD, 0xF}, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Family 130's multimedia clocks: each set through command table 60 (the host answers the
// clock asked for, post divider 0) between two ready waits, and cached, so that the same
// clocks again change nothing.
TEST(NexilSetDClocks, TheClocksAreSetOnceAndCached)
{
    FakeAsicHost host(kSetD130);
    host.AddStandardTopology();
    ASSERT_EQ(host.RunAll(), 0u);
    Nexil_Context* context = host.Context();
    const NexilClockPair& decoder = context->gfx.decoderClocks;
    EXPECT_EQ(decoder.current[0], decoder.requested[0]);
    EXPECT_EQ(decoder.current[1], decoder.requested[1]);
    EXPECT_NE(decoder.current[0], 0u);
    EXPECT_EQ(context->gfx.encoderClocks.current[1], context->gfx.encoderClocks.requested[0]);
    EXPECT_EQ(context->setD.samuClock, 10000u);
    EXPECT_EQ(context->setD.acpClock, 10000u);
    EXPECT_EQ(host.commandTableRuns, 5u) << "one run per clock";
    host.accesses.clear();
    EXPECT_EQ(Nexil_SetDSetDecoderClocks(context, decoder.current[0], decoder.current[1]), 0u);
    EXPECT_THAT(host.accesses, testing::IsEmpty());
}

// With capability bit 284 the gfx configuration programs 0x325 from the memory configuration:
// channel code 5 (0x801 bits 15:12) gives 2 in bits 7:5, 0x9D8 bits 7:6 go to bits 13:12 and
// its bits 1:0 (2) give 3 in bits 10:8; 0x801 bits 3:0 of 1 set bit 11; bit 14 is cleared.
TEST_F(NexilSetDFinal, TheMemoryRowsComeFromTheMemoryConfiguration)
{
    host.options["AsicSetCaps"] = CapsWith({284});
    Register(0x801) = 0x5001;
    Register(0x9D8) = 0xC2;
    Register(0x325) = 0x4000001F;
    ASSERT_EQ(RunToFinish(), 0u);
    EXPECT_EQ(Register(0x325), (0x4000001Fu & ~0x4000u) | 0x40u | 0x3000u | 0x300u | 0x800u);
}

}  // namespace
