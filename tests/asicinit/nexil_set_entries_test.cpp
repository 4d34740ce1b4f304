// The function sets' entries and steps through the library's C interface on the test host:
// the video-PLL divider search and default clocks, the UPLL and encoder-PLL start-ups, set A's
// closing-list edge cases, set C's save-list word and set B's memory channels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_gating.h"
#include "pravik/asicinit/nexil_shared_gating.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Serves as the search's failure answer, as a seed for a record's vco, and as the mark of a
// captured save list.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// One row of the search table: the inputs, the return value and the record expected afterwards. In
// the rows that succeed, answer equals record.vco; in those that fail it is kNone and the record
// is the test's own seed.
struct DividerCase {
    const char* name;
    std::uint32_t referenceClock;
    std::uint32_t vclk;
    std::uint32_t dclk;
    int highRange;
    std::uint32_t answer;
    NexilDividers record;
};

class FindUpllDividers : public testing::TestWithParam<DividerCase> {};

TEST_P(FindUpllDividers, TheSearchChoosesTheClosestLowestVco)
{
    const DividerCase& test = GetParam();
    Nexil_Context context{};
    context.chip.referenceClock = test.referenceClock;
    // The seed shows which fields were touched: a failed search has to leave kNone and the four
    // sevens in place, as the last two rows expect.
    NexilDividers record{kNone, 7, 7, 7, 7};
    EXPECT_EQ(Nexil_FindUpllDividers(&context, &record, test.vclk, test.dclk, test.highRange),
              test.answer);
    EXPECT_EQ(record.vco, test.record.vco);
    EXPECT_EQ(record.feedback, test.record.feedback);
    EXPECT_EQ(record.first, test.record.first);
    EXPECT_EQ(record.second, test.record.second);
    EXPECT_EQ(record.highRange, test.record.highRange);
}

// The feedback is the whole part of VCO over reference, times 16384: 159900 / 10000 gives 15, and
// 15 * 16384 = 245760. The dividers bring each clock to its request or below it: 159900 / 3 =
// 53300, 159900 / 4 = 39975. For 33333 and 12345 the high range wins, since 466600 / 14 and / 38
// miss by about 4 and 66, while 197500 / 6 and / 16 miss by about 416 and 1. With a reference of
// 30 even 125000 gives 4166 * 16384, more than 26 bits hold.
const DividerCase kDividerCases[] = {
    {"DefaultClocks", 10000, 53300, 40000, 1, 159900, {159900, 245760, 3, 4, 0}},
    {"NoReferenceClockTakes10000", 0, 53300, 40000, 1, 159900, {159900, 245760, 3, 4, 0}},
    {"AnExactMatchStopsAtOnce", 10000, 62500, 62500, 1, 125000, {125000, 196608, 2, 2, 0}},
    {"OddDividersAboveFiveAreRoundedUp",
     10000,
     10000,
     10000,
     1,
     140000,
     {140000, 229376, 14, 14, 0}},
    {"TheHighRangeReaches500000", 10000, 33333, 12345, 1, 466600, {466600, 753664, 14, 38, 1}},
    {"TheLowRangeStopsAt250000", 10000, 33333, 12345, 0, 197500, {197500, 311296, 6, 16, 0}},
    {"AClockAboveTheFirstVcoStoresNothing", 10000, 130000, 40000, 1, kNone, {kNone, 7, 7, 7, 7}},
    {"AFeedbackOverflowGivesAllOnes", 30, 40000, 40000, 1, kNone, {kNone, 7, 7, 7, 7}},
};

// GoogleTest wants these names unique and made of letters, digits and underscores, so a row's name
// can't contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FindUpllDividers, testing::ValuesIn(kDividerCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NexilVideoClocks, TheDefaultsFollowTheGenerationAndTheOptions)
{
    struct Case {
        std::uint16_t deviceId;
        std::vector<std::pair<const char*, std::uint32_t>> options;
        std::uint32_t vclk, dclk, evclk, ecclk;
    };
    // The second row overrides one clock of each pair, which shows that the other one keeps its
    // default.
    const std::vector<Case> cases = {
        {0x6600, {}, 53300, 40000, 53300, 40000},
        {0x1300, {{"VCLKSetting", 27000}, {"ECCLKSetting", 30000}}, 27000, 40000, 53300, 30000},
        {0x6640, {}, 10000, 10000, 10000, 10000},  // set D has none of bits 194, 271, 274
    };
    for (const Case& test : cases) {
        FakeAsicHost host(test.deviceId);
        host.AddStandardTopology();
        for (const auto& [key, value] : test.options) {
            host.options[key] = {value};
        }
        ASSERT_EQ(host.InitializeContext(), 0u);
        std::uint32_t clocks[4] = {};
        Nexil_GetDefaultVideoClocks(host.Context(), &clocks[0], &clocks[1]);
        Nexil_GetDefaultEncoderClocks(host.Context(), &clocks[2], &clocks[3]);
        EXPECT_THAT(clocks, ElementsAre(test.vclk, test.dclk, test.evclk, test.ecclk))
            << std::hex << test.deviceId;
    }
}

// The SMC registers behind the pair at dwords 0x80/0x81 of the test host, by its access log: the
// last value written at the address.
std::uint32_t SmcRegister(const FakeAsicHost& host, std::uint32_t address)
{
    // Replays the log in order: a write of 0x80 selects an address, and writes of 0x81 count while
    // the wanted address is selected. The selection holds across data writes, so 0x80 =
    // 0xC0030601, 0x81 = 5, 0x81 = 6 gives 6 for that address. An address that was not written
    // gives 0.
    std::uint32_t index = 0;
    std::uint32_t value = 0;
    for (const auto& access : host.accesses) {
        if (access.write && access.offset == 0x80 * 4) {
            index = access.value;
        } else if (access.write && access.offset == 0x81 * 4 && index == address) {
            value = access.value;
        }
    }
    return value;
}

// The registers are compared with a new search for the default encoder clocks, not with constants,
// so the test follows the host's reference clock. At a reference of 10000 the dividers are 3 and
// 4, hence 0x403 in 0xC0030601 and 245760 in 0xC0030602.
TEST(NexilSetAVideo, TheEncoderPllIsProgrammedThroughTheSmcAndLeftAsleep)
{
    FakeAsicHost qvn(0x6600);
    qvn.AddStandardTopology();
    qvn.waitResult = 0;
    // Each word of the option holds 32 capability bits, so bit 286 is bit 30 of word 8, behind
    // eight zero words.
    qvn.options["AsicSetCaps"] = {0, 0, 0, 0, 0, 0, 0, 0, 1u << (286 - 256)};
    // The host's register map has one value for 0x81, whatever index was written before. This hook
    // answers a data read with the last value written at the selected address, so
    // read-modify-write steps on different SMC registers do not mix.
    qvn.onRead[0x81 * 4] = [&qvn](std::uint32_t) {
        return SmcRegister(qvn, qvn.registers[0x80 * 4]);
    };
    ASSERT_EQ(qvn.RunAll(), 0u);
    NexilDividers record{kNone, 0, 0, 0, 0};
    ASSERT_NE(Nexil_FindUpllDividers(qvn.Context(), &record, 53300, 40000, 1), kNone);
    EXPECT_THAT(qvn.Context()->gfx.encoderClocks.current, ElementsAre(53300u, 40000u));
    // Two seven-bit fields: the first divider in bits 6:0 and the second in bits 14:8. The mask
    // drops the register's other bits, which this test does not cover.
    EXPECT_EQ(SmcRegister(qvn, 0xC0030601) & 0x7F7Fu, record.second << 8 | record.first);
    EXPECT_EQ(SmcRegister(qvn, 0xC0030602) & 0x3FFFFFFu, record.feedback);
    EXPECT_EQ(SmcRegister(qvn, 0xC0030600) & 0x3u, 0x3u) << "asleep";
    EXPECT_EQ(qvn.registers[0x18F * 4], 0u) << "the decoder's UPLL is left alone without bit 214";
}

// A set-A host whose waits all succeed, with extra capability words.
class NexilSetA : public testing::Test {
protected:
    // Prepares the topology and runs no stage: each test sets its options and calls the stages
    // itself, so it can pass flags or see which stage fails.
    NexilSetA() : host(0x6600) { host.AddStandardTopology(); }

    std::uint32_t Register(std::uint32_t index) { return host.registers[index * 4]; }
    // Gives the values written to one dword register in log order, repeats included. The log holds
    // byte offsets, hence the factor 4. An empty result means no write since the log was last
    // cleared.
    std::vector<std::uint32_t> Writes(std::uint32_t index)
    {
        std::vector<std::uint32_t> values;
        for (const auto& access : host.accesses) {
            if (access.write && access.offset == index * 4) {
                values.push_back(access.value);
            }
        }
        return values;
    }

    FakeAsicHost host;
};

TEST(NexilSetAVideo, TheUpllIsProgrammedForTheDefaultClocksAndLeftAsleep)
{
    for (const bool bypassDisabled : {false, true}) {
        // A new host in each pass, so the second run does not start from the PLL registers the
        // first one left.
        FakeAsicHost upll(0x6600);
        upll.AddStandardTopology();
        upll.waitResult = 0;
        // Bit 214 is bit 22 of word 6, behind six zero words.
        upll.options["AsicSetCaps"] = {0, 0, 0, 0, 0, 0, 1u << (214 - 192)};
        upll.options["DisableQvxBypassMode"] = {bypassDisabled ? 1u : 0u};
        ASSERT_EQ(upll.RunAll(), 0u);
        NexilDividers record{kNone, 0, 0, 0, 0};
        const std::uint32_t vco = Nexil_FindUpllDividers(upll.Context(), &record, 53300, 40000, 1);
        ASSERT_NE(vco, kNone);
        const NexilClockPair& clocks = upll.Context()->gfx.decoderClocks;
        EXPECT_THAT(clocks.current, ElementsAre(53300u, 40000u));
        EXPECT_EQ(upll.registers[0x18E * 4] & 0x7F7Fu, record.second << 8 | record.first);
        EXPECT_EQ(upll.registers[0x18F * 4] & 0x3FFFFFFu, record.feedback);
        // Bits 1:0 and bit 2 change together here: the low three bits read 0x7 after a normal run
        // and 0 with the bypass option set.
        EXPECT_EQ(upll.registers[0x18D * 4] & 0x3u, bypassDisabled ? 0u : 0x3u)
            << "asleep unless bypass is disabled";
        EXPECT_EQ(upll.registers[0x18D * 4] & 0x4u, bypassDisabled ? 0u : 0x4u)
            << "asleep in bypass, or out of it";
    }
}

TEST_F(NexilSetA, SkippingHardwareStepsLeavesStepsThreeToNineUnwritten)
{
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    // The 0x400 flag is passed to AsicInit, but its effect is checked two stages later, in
    // FinishAsicInit.
    ASSERT_EQ(host.AsicInit(1 | 0x400), 0u);
    ASSERT_EQ(host.PostAsicInit(), 0u);
    // Earlier stages may write the same registers, so the log is emptied to leave the finish's own
    // writes.
    host.accesses.clear();
    ASSERT_EQ(host.FinishAsicInit(), 0u);
    for (const std::uint32_t index : {0x2008u, 0x30C0u, 0x30CCu, 0x3105u, 0x30C8u}) {
        EXPECT_THAT(Writes(index), testing::IsEmpty()) << std::hex << index;
    }
    EXPECT_THAT(Writes(0xB02), ElementsAre(0x82u)) << "step 10 still runs";
    EXPECT_THAT(Writes(0x2645), Not(testing::IsEmpty())) << "step 0 still runs";
}

TEST_F(NexilSetA, ABackEndCodeOfZeroStopsTheListInBroadcastMode)
{
    // Engine 0 array 0 keeps one back end; the other arrays' codes are 0.
    host.options["RBMapOverride"] = {0x1};
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    ASSERT_EQ(host.AsicInit(), 0u);
    ASSERT_EQ(host.PostAsicInit(), 0u);
    EXPECT_NE(host.Context()->gfx.harvestFlags & 0x8u, 0u);
    EXPECT_EQ(host.Context()->gfx.backEndCount, 1u);
    // The finish reports the early stop by returning 1. That 0xB02, the register step 10 writes,
    // has no write confirms that the list did not run on.
    EXPECT_EQ(host.FinishAsicInit(), 1u);
    // The last selection written must be the broadcast value, not that of the array at which the
    // list stopped, or later writes would reach that array alone.
    EXPECT_EQ(Writes(0x200B).back(), 0xE0000000u);
    EXPECT_THAT(Writes(0xB02), testing::IsEmpty());
}

TEST_F(NexilSetA, ADisabledBackEndMaskOutsideTheMapRestoresTheArrayCount)
{
    // Each row pairs the disabled mask with the map expected in 0x2B03, where 0 means that no map
    // is written. 0x02490000 has bits 16, 19, 22 and 25 set, so four units are off: 12 - 4 - 1 = 7
    // replaces the low digit of 0xA0 and gives 0xA7.
    for (const auto& [disabled, map] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0x00010000, 0}, {0x02490000, 0x54BA2187}}) {
        FakeAsicHost harvested(0x6600);
        harvested.AddStandardTopology();
        harvested.registers[0x2453 * 4] = disabled;
        harvested.registers[0x2B05 * 4] = 0xA0;
        ASSERT_EQ(harvested.RunAll(), 0u);
        std::vector<std::uint32_t> writes;
        std::vector<std::uint32_t> maps;
        for (const auto& access : harvested.accesses) {
            if (access.write && access.offset == 0x2B05 * 4) {
                writes.push_back(access.value);
            }
            if (access.write && access.offset == 0x2B03 * 4) {
                maps.push_back(access.value);
            }
        }
        if (map == 0) {
            // 2 engines x 2 arrays x 3 units - 1 disabled - 1 = 10, then the value read back.
            EXPECT_THAT(writes, ElementsAre(0xAAu, 0xA0u));
            EXPECT_THAT(maps, testing::IsEmpty());
        } else {
            // A single write: with a map in place the lowered count stays, and 0xA0 is not put
            // back.
            EXPECT_THAT(writes, ElementsAre(0xA7u)) << "four disabled";
            EXPECT_THAT(maps, ElementsAre(map));
        }
    }
}

TEST(NexilSetAGating, ModesABlockDoesNotTakeAreRefused)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    host.options["DisablePowerGating"] = {1};
    ASSERT_EQ(host.RunAll(), 0u);
    NexilAsicFunctionTable& table = host.Context()->functions;
    host.accesses.clear();
    // This call and the check of the empty log come before the clock-gating calls, because an
    // accepted one may access registers.
    EXPECT_EQ(table.SetPowerGating(host.Context(), 0, 3), 0u);
    EXPECT_TRUE(host.accesses.empty()) << "every power-gating feature is disabled";
    // Refusals have two codes: mode 1 gives 160 on blocks 6 and 10, and mode 3 gives 2 on block
    // 11. Block 5 accepts mode 1, so the answer depends on the block as well as the mode.
    EXPECT_EQ(table.SetClockGating(host.Context(), 6, 1), 160u);
    EXPECT_EQ(table.SetClockGating(host.Context(), 10, 1), 160u);
    EXPECT_EQ(table.SetClockGating(host.Context(), 11, 3), 2u);
    EXPECT_EQ(table.SetClockGating(host.Context(), 5, 1), 0u);
}

// Set A's status and reset entries, called through the table after a run.
class NexilSetAEntries : public testing::Test {
protected:
    NexilSetAEntries() : host(0x6600)
    {
        host.AddStandardTopology();
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions can't be used in a
        // constructor. The log is cleared afterwards so that Written sees the test's own calls and
        // not the run's.
        EXPECT_EQ(host.RunAll(), 0u);
        host.accesses.clear();
    }

    Nexil_Context* Context() { return host.Context(); }
    NexilAsicFunctionTable& Table() { return host.Context()->functions; }
    // Returns a reference so that a test can plant a hardware status. This changes the host's
    // register directly and is not a logged access.
    std::uint32_t& Register(std::uint32_t index) { return host.registers[index * 4]; }
    bool Written(std::uint32_t index)
    {
        for (const auto& access : host.accesses) {
            if (access.write && access.offset == index * 4) {
                return true;
            }
        }
        return false;
    }

    FakeAsicHost host;
};

TEST_F(NexilSetAEntries, BlockStatusAndSoftResetByKind)
{
    std::uint32_t status = 7;
    std::uint32_t flags = 0;
    EXPECT_EQ(Table().GetBlockBusyStatus(Context(), 9, &status, &flags), 150u);
    Register(0x2004) = 0x4000;  // a graphics block busy
    EXPECT_EQ(Table().GetBlockBusyStatus(Context(), 1, &status, &flags), 0u);
    EXPECT_EQ(status, 2u);
    EXPECT_EQ(flags, 0x2u);

    NexilResetResult result{};
    // Graphics is still busy at this point but kind 5 is not, so the entry succeeds without
    // writing either reset register.
    const NexilResetRequest dma{5, 0};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &dma, &result), 0u) << "the kind is not busy";
    EXPECT_FALSE(Written(0x2008));
    EXPECT_FALSE(Written(0x398));
    const NexilResetRequest unknown{9, 0};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &unknown, &result), 150u);
    const NexilResetRequest gfx{1, 0};
    // The planted 0x2004 value does not change with the reset, so the pulse is made and the block
    // still reads busy afterwards: the result is 151 and stillBusy repeats the 0x2 seen before.
    // The reset mask 0x6 is wider than the busy mask.
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &gfx, &result), 151u) << "still busy";
    EXPECT_EQ(result.resetMask, 0x6u);
    EXPECT_EQ(result.stillBusy, 0x2u);
    EXPECT_TRUE(Written(0x2008));
    EXPECT_EQ(Register(0x2008) & 0xDDFBu, 0u) << "the pulse ends with the bits cleared";
    Register(0x2004) = 0;
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &gfx, &result), 0u) << "nothing busy";
}

TEST_F(NexilSetAEntries, AHangIsABusyBlockOutsideTheResettableOnes)
{
    std::uint32_t hung = 7;
    std::uint32_t mask = 0;
    // The mask pointer is required: null is answered with 2.
    EXPECT_EQ(Table().IsGpuHung(Context(), &hung, nullptr), 2u);
    EXPECT_EQ(Table().IsGpuHung(Context(), &hung, &mask), 0u);
    EXPECT_EQ(hung, 0u);
    Register(0x394) = 0x4000;  // bit 14: 0x40, outside 0x322007
    // The return value says that the query worked, and the verdict is in hung. Here 0x40 &
    // 0x322007 is 0, so a reset can't clear the block and it counts as a hang.
    EXPECT_EQ(Table().IsGpuHung(Context(), &hung, &mask), 0u);
    EXPECT_EQ(mask, 0x40u);
    EXPECT_EQ(hung, 1u);
}

TEST_F(NexilSetAEntries, TheVideoEntriesLeaveRegistersAloneWhenNothingChanges)
{
    const NexilClockPair& clocks = Context()->gfx.decoderClocks;
    // Repeating the requested pair must return before the first register access, reads included.
    // It has to be checked before SetupQvxMemory, which does write.
    EXPECT_EQ(Table().SetQvxClocks(Context(), clocks.requested[0], clocks.requested[1]), 0u);
    EXPECT_TRUE(host.accesses.empty()) << "the requested clocks already";
    const NexilVideoRequest empty{};
    Table().SetupQvxMemory(Context(), &empty);
    std::vector<std::uint32_t> written;
    for (const auto& access : host.accesses) {
        if (access.write) {
            written.push_back(access.offset / 4);
        }
    }
    EXPECT_THAT(written, ElementsAre(0x3D65u, 0x3D26u)) << "no window";
    EXPECT_EQ(Table().IsQvxIdle(Context()), 1u);
    EXPECT_EQ(Table().IsQvnIdle(Context()), 1u);
}

TEST_F(NexilSetAEntries, QvnStartSkipsTheFirmwareStartWhenItRuns)
{
    host.waitResult = 0;
    Context()->featureDisable |= 0x100;  // the encoder PLL stays as it is
    // A nonzero word here counts as firmware already running. Once it is set to 0 below, the same
    // request writes its start word 0x55.
    Register(0x8386) = 0x1234;
    NexilVideoRequest request{};
    request.startWord = 0x55;
    EXPECT_EQ(Table().StartQvn(Context(), &request), 0u);
    EXPECT_EQ(Register(0x8386), 0x1234u) << "the start word is not written";
    EXPECT_EQ(Register(0x8001) & 0x1u, 0u);
    Register(0x8386) = 0;
    EXPECT_EQ(Table().StartQvn(Context(), &request), 0u);
    EXPECT_EQ(Register(0x8386), 0x55u);
}

TEST_F(NexilSetAEntries, OnlyAControllerWhoseCounterStandsStillIsStalled)
{
    // Controllers 0 and 1 enabled; the first one's counter moves on every read.
    Register(0x1B9C) = 1;
    Register(0x1B9C + 0x300) = 1;
    // Planted registers don't move, so both controllers look stalled. One standing counter is
    // enough for a 1; the answer turns 0 when both counters move. Controller registers repeat
    // every 0x300 dwords.
    EXPECT_EQ(Table().IsDisplayStalled(Context()), 1u);
    host.onRead[(0x1BA8 + 0x300) * 4] = [](std::uint32_t value) { return value + 1; };
    EXPECT_EQ(Table().IsDisplayStalled(Context()), 1u) << "controller 0 still stands";
    host.onRead[0x1BA8 * 4] = [](std::uint32_t value) { return value + 1; };
    EXPECT_EQ(Table().IsDisplayStalled(Context()), 0u);
}

TEST(NexilSetAGating, TheFinishCapturesSetAsSaveListOnce)
{
    FakeAsicHost host(0x6600);  // family 110 disables a clock-gating feature by default
    host.AddStandardTopology();
    host.registers[0x3430 * 4] = 0x123;
    host.registers[0x3630 * 4] = 0x456;
    ASSERT_EQ(host.RunAll(), 0u);
    const NexilSaveRecord* list = host.Context()->gfx.powerGatingList;
    EXPECT_EQ(list[0].value, 0x123u);
    EXPECT_EQ(list[1].value, 0x456u);
    EXPECT_EQ(list[2].value, kNone) << "marked as captured";
    host.registers[0x3430 * 4] = 0x789;
    // The all-ones value in the third record makes this call return without saving. Otherwise the
    // 0x789 planted above would replace the 0x123 saved during the run.
    Nexil_CaptureSaveList(host.Context());
    EXPECT_EQ(list[0].value, 0x123u) << "a second capture keeps the first values";
}

TEST(NexilSetC, TheIntegratedSaveListWordAndTheInstructionCacheOption)
{
    FakeAsicHost host(0x9900);
    host.AddStandardTopology();
    host.options["AsicSetCaps"] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1u << (291 - 288)};
    // 0x47 & 0x3F is 7, which joins the 0xC0 already in 0x230C to give 0xC7. ORing in the unmasked
    // 0x47 would give 0xC7 too, so the check of options[42] is the one that proves the masking.
    host.options["SqInstrCacheInit"] = {0x47};
    // Engine 0 keeps 4 compute units, the record's total, so bit 291 stays.
    host.registers[0x2255 * 4] = 0xFFF00000;
    host.registers[0x230C * 4] = 0xC0;
    ASSERT_EQ(host.RunAll(), 0u);
    EXPECT_TRUE(Nexil_HasCap(host.Context(), 291));
    EXPECT_EQ(host.registers[0xFC0 * 4], 0xC8000381u);
    EXPECT_EQ(host.registers[0x230C * 4], 0xC7u);
    EXPECT_EQ(host.Context()->options[42], 7u) << "the option keeps its low six bits";
    EXPECT_EQ(host.registers[0xFFA * 4], 0x30003u);
}

TEST(NexilSetB, MemChannelsOnlyLowersTheChannelIndex)
{
    struct Case {
        std::uint32_t option;
        std::uint32_t effective;
        std::uint32_t placement;  // dword 0x9D7
    };
    // The fitted index is 1, two channels. Asking for 8 leaves it at 1 and the bus at 32 << 1 =
    // 64; asking for 1 lowers it to 0 and the bus to 32, and that is when the placement word is
    // written.
    for (const Case& test : {Case{8, 1, 0}, Case{1, 0, 0x53210}}) {
        FakeAsicHost host(0x1300);
        host.AddStandardTopology();
        host.options["MemChannels"] = {test.option};
        host.registers[0x801 * 4] = 0x1000;  // channel index 1
        ASSERT_EQ(host.RunAll(), 0u);
        // Entry 0 keeps the index read from the hardware and entry 1 the one in effect, which also
        // goes back into bits 13:12 of 0x801.
        EXPECT_EQ(host.Context()->gfx.channelIndex[0], 1u);
        EXPECT_EQ(host.Context()->gfx.channelIndex[1], test.effective) << test.option;
        EXPECT_EQ(host.Context()->gfx.busWidth, 32u << test.effective);
        EXPECT_EQ(host.registers[0x9D7 * 4], test.placement) << test.option;
        EXPECT_EQ(host.registers[0x801 * 4] >> 12 & 3u, test.effective);
    }
}

}  // namespace
