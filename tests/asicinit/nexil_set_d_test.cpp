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
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using pravik::test::RegisterAccess;
using testing::ElementsAre;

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

// Slots of set D's installer (initialisation entries so far; slot 16 is set A's tile-mode
// entry again), and set A's slots that stay.
constexpr int kSetDSlots[] = {5, 10, 18, 19, 20, 21, 51, 52, 53, 54, 72, 73, 74, 75, 76, 77, 78};
constexpr int kDiscreteSetDSlots[] = {7, 8};
constexpr int kSetASlotsKept[] = {0, 1, 4, 9, 12, 14, 23, 24, 27, 48, 49, 64, 66};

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
    for (const int slot : kDiscreteSetDSlots) {
        EXPECT_NE(discrete[slot], setA[slot]) << slot;
        EXPECT_NE(discrete[slot], defaults[slot]) << slot;
        EXPECT_EQ(integrated[slot], defaults[slot]) << "integrated parts keep the default " << slot;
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

}  // namespace
