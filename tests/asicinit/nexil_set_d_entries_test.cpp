// Set D's entries that the library does not call, through the function table on the test host:
// clock gating (slot 67), RLC safe mode (70), the integrated-GPU entries, the status, reset and
// window entries, and the video, SAMU and engine entries, with their documented results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint16_t kSetDHost = 0x6640;
constexpr std::uint16_t kSetDIntegratedHost = 0x9830;

// A set-D host after the whole initialisation, whose waits all succeed from then on.
class NexilSetDEntries : public testing::Test {
protected:
    explicit NexilSetDEntries(std::uint16_t deviceId = kSetDHost) : host(deviceId)
    {
        host.AddStandardTopology();
    }

    // Kept out of the constructor so that a test can set options first, which the initialisation
    // then sees. Clearing the log afterwards leaves just the accesses of the entry under test.
    void Start()
    {
        ASSERT_EQ(host.RunAll(), 0u);
        host.waitResult = 0;
        host.accesses.clear();
    }
    // Registers are named by dword index while the host stores them by byte offset, hence the
    // factor 4. Setting one this way bypasses the access log, so a preset value is not counted as
    // a write.
    std::uint32_t& Register(std::uint32_t index) { return host.registers[index * 4]; }
    std::vector<std::uint32_t> Writes(std::uint32_t index) const { return host.WritesTo(index); }
    // The registers written, the SAMU's index register (written by the reads of its space)
    // left out.
    std::vector<std::uint32_t> Written() const
    {
        std::vector<std::uint32_t> registers;
        for (const auto& [reg, value] : host.RegisterWrites()) {
            // Reads of the SAMU's space write this index register, so counting it would make a
            // pure read look like a change.
            if (reg != 0x8800) {
                registers.push_back(reg);
            }
        }
        return registers;
    }
    bool AnyWrite() const { return !Written().empty(); }
    Nexil_Context* Context() { return host.Context(); }
    NexilAsicFunctionTable& Table() { return host.Context()->functions; }

    FakeAsicHost host;
};

// ---- clock gating ----

TEST_F(NexilSetDEntries, ClockGatingOfAnotherBlockAnswers2AndWritesNothing)
{
    Start();
    EXPECT_EQ(Table().SetClockGating(Context(), 5, 0), 2u);
    EXPECT_FALSE(AnyWrite());
    // Blocks 0 and 10 are accepted, whereas block 5 is turned away with 2 before a register is
    // written.
    EXPECT_EQ(Table().SetClockGating(Context(), 0, 0), 0u);
    EXPECT_EQ(Table().SetClockGating(Context(), 10, 0), 0u);
}

// The gfx sequences' RLC writes (0x311F: 0x8000FF the medium grain off, which the ASIC's
// defaults keep disabled, 0x1000FF the coarse grain on) and the video decoder's gating
// (0x3D2C bit 0) by mode: the gfx sequences enable in modes 0 and 3 and leave mode 1, the
// per-block ones enable in modes 0 and 1 and leave mode 3; a block an option disables is
// switched off in mode 0.
struct GatingCase {
    const char* name;
    std::string option;
    std::uint32_t mode;
    std::vector<std::uint32_t> serdes;  // 0x311F
    std::vector<std::uint32_t> qvx;     // 0x3D2C, from 0x2
};

class NexilSetDClockGating : public NexilSetDEntries,
                             public testing::WithParamInterface<GatingCase> {};

TEST_P(NexilSetDClockGating, TheModeChoosesWhatEachSequenceDoes)
{
    if (!GetParam().option.empty()) {
        // The option has to be in place before Start, because the initialisation settles which
        // blocks stay disabled.
        host.options[GetParam().option] = {1};
    }
    Start();
    // Bit 0 starts clear and bit 1 set, so the cases can tell the outcomes apart: 0x3 is gating
    // switched on, 0x2 is a write that leaves it off, and an empty list means the register was not
    // touched.
    Register(0x3D2C) = 0x2;
    host.accesses.clear();
    ASSERT_EQ(Table().SetClockGating(Context(), 10, GetParam().mode), 0u);
    EXPECT_EQ(Writes(0x311F), GetParam().serdes);
    EXPECT_EQ(Writes(0x3D2C), GetParam().qvx);
}

// Modes 1 and 3 mirror each other, each touching one of the two registers. The last case disables
// the coarse grain alone: the 0x1000FF write disappears, while the decoder's gating still goes on.
INSTANTIATE_TEST_SUITE_P(
    Modes, NexilSetDClockGating,
    testing::Values(GatingCase{"Mode0", "", 0, {0x8000FF, 0x1000FF}, {0x3}},
                    GatingCase{"Mode1EnablesOnlyTheBlocks", "", 1, {}, {0x3}},
                    GatingCase{"Mode2", "", 2, {0x8000FF}, {0x2}},
                    GatingCase{"Mode3EnablesOnlyTheGfx", "", 3, {0x8000FF, 0x1000FF}, {}},
                    GatingCase{"DisabledBlocksGoOffInMode0",
                               "DisableGfxCoarseGrainClockGating",
                               0,
                               {0x8000FF},
                               {0x3}}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- RLC safe mode ----

TEST_F(NexilSetDEntries, SafeModeIsEnteredOnceAndLeftWithTheLastLeave)
{
    Start();
    // Even requests enter and odd ones leave, each pair (0 and 1, 2 and 3) for its own requester.
    // Register 0x313A is written with 3 on the first enter and with 1 when the last requester has
    // left. A leave whose requester never entered answers 171.
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 0), 0u);
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 2), 0u);
    EXPECT_THAT(Writes(0x313A), ElementsAre(3u)) << "entered by the first request";
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 1), 0u);
    EXPECT_THAT(Writes(0x313A), ElementsAre(3u)) << "still in safe mode";
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 3), 0u);
    EXPECT_THAT(Writes(0x313A), ElementsAre(3u, 1u)) << "left with the second leave";
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 5), 171u) << "a leave without an enter";
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 9), 171u);
}

TEST_F(NexilSetDEntries, ForcingRunsTheGatingRequestsOutsideSafeMode)
{
    Start();
    // Request 8 sets the forced flag instead of entering safe mode, so 0x313A stays unwritten
    // while the gating request still goes out.
    EXPECT_EQ(Table().RequestRlcSafeMode(Context(), 8), 0u);
    EXPECT_EQ(Context()->setD.safeModeForced, 1u);
    EXPECT_THAT(Writes(0x313A), IsEmpty()) << "not in safe mode";
    EXPECT_THAT(Writes(0x311F), ElementsAre(0x8000FFu))
        << "the block-10 clock-gating request switches the gfx clock gating off";
}

// ---- the integrated-GPU entries ----

class NexilSetDIntegrated : public NexilSetDEntries {
protected:
    NexilSetDIntegrated() : NexilSetDEntries(kSetDIntegratedHost) {}
};

struct RowCase {
    const char* name;
    std::uint32_t a11;
    std::uint32_t a12;
    // The expected code before its shift to bit 11; rowField is the matching two-bit value in bits
    // 28 and 29 of the address configuration.
    std::uint32_t rowCode;
    std::uint32_t rowField;
};

class NexilSetDIntegratedRows : public NexilSetDIntegrated,
                                public testing::WithParamInterface<RowCase> {};

TEST_P(NexilSetDIntegratedRows, ANibbleOf11GivesRowCode5)
{
    Start();
    Register(0xA11) = GetParam().a11;
    Register(0xA12) = GetParam().a12;
    // The configuration was already read during Start, so the entry is called again to pick up the
    // registers set above.
    Table().ReadGfxConfig(Context());
    EXPECT_EQ(Context()->gfx.rowCode, GetParam().rowCode << 11);
    EXPECT_EQ(Context()->gfx.addressConfig >> 28 & 3u, GetParam().rowField);
}

INSTANTIATE_TEST_SUITE_P(Nibbles, NexilSetDIntegratedRows,
                         testing::Values(RowCase{"Eleven", 0x0B, 0x00, 5, 1},
                                         RowCase{"NoneCount", 0x43, 0xDC, 4, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetDIntegrated, TheIntegratedEntriesAnswerFromTheirRegisters)
{
    Start();
    Register(0x809) = 0x12F0;
    // The register counts in units of 16 MB, so 0x12F0 stands for 0x12F000000000. The cast to 64
    // bits has to come before the shift, or the upper bits would be lost.
    EXPECT_EQ(Table().GetFramebufferBase(Context()), 0x12F0ull << 24);
    Register(0x89) = 0x8000;  // the SMC data: 0xC0200000 bit 15
    // The data register holds whatever the test puts there, so one bit switches the answer: set
    // gives 5000, clear gives 10000.
    EXPECT_EQ(Table().GetReferenceClock(Context()), 5000u);
    Register(0x89) = 0;
    EXPECT_EQ(Table().GetReferenceClock(Context()), 10000u);
    EXPECT_EQ(Table().SetPowerGating(Context(), 3, 0), 2u);
    NexilSaveRestoreList list{};
    Table().GetSaveRestoreList(Context(), &list);
    EXPECT_EQ(list.saveAreaSize, 4u * 0x400u);
    EXPECT_EQ(list.listLength, 24u);
}

// ---- status, reset, window ----

TEST_F(NexilSetDEntries, TheBusyMaskAndTheHangTest)
{
    Start();
    // The outputs start at 7, so the zeros show that an idle ASIC makes the entry write both of
    // them.
    std::uint32_t hung = 7;
    std::uint32_t mask = 7;
    ASSERT_EQ(Table().IsGpuHung(Context(), &hung, &mask), 0u);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(hung, 0u);
    Register(0x394) = 0x4000;  // bit 0x40, outside the reset kinds' blocks
    Register(0x2004) = 0x4000;
    ASSERT_EQ(Table().IsGpuHung(Context(), &hung, &mask), 0u);
    // 0x40 comes from register 0x394 and 0x2 from 0x2004, the gfx bit that the block-status cases
    // also use. The mask is still reported in full, although 0x40 belongs to no reset kind.
    EXPECT_EQ(mask, 0x42u);
    EXPECT_EQ(hung, 1u);
    EXPECT_EQ(Table().IsGpuHung(Context(), nullptr, &mask), 2u);
    EXPECT_EQ(Table().ProbeReadbackActivity(Context(), nullptr), 2u);
}

struct BusyCase {
    const char* name;
    std::uint32_t kind;
    std::uint32_t result;
    std::uint32_t status;
    std::uint32_t flags;
};

class NexilSetDBlockStatus : public NexilSetDEntries,
                             public testing::WithParamInterface<BusyCase> {};

TEST_P(NexilSetDBlockStatus, TheKindsBlocksAreTested)
{
    Start();
    Register(0x2004) = 0x4000;  // gfx
    Register(0x393) = 0x20;     // DMA engine 0
    std::uint32_t status = 9;
    // The flags are added to what the caller already has, so 0x1000 survives in each case: with
    // both blocks busy the result is 0x1000 | 0x20 | 0x2 = 0x1022. The status is overwritten with
    // 2 for busy or 0 for idle, except for an unknown kind, which leaves both outputs alone.
    std::uint32_t flags = 0x1000;
    EXPECT_EQ(Table().GetBlockBusyStatus(Context(), GetParam().kind, &status, &flags),
              GetParam().result);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(flags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NexilSetDBlockStatus,
                         testing::Values(BusyCase{"All", 0, 0, 2, 0x1022},
                                         BusyCase{"Gfx", 1, 0, 2, 0x1002},
                                         BusyCase{"DmaEngine0", 5, 0, 2, 0x1020},
                                         BusyCase{"Idle", 6, 0, 0, 0x1000},
                                         BusyCase{"UnknownLeavesBoth", 9, 150, 9, 0x1000}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetDEntries, SoftResetOnAnIdleAsicWritesNothing)
{
    Start();
    NexilResetRequest request{0, 0};
    // The preset 7s prove that the result is filled in even when there is nothing to reset.
    NexilResetResult result{7, 7};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &request, &result), 0u);
    EXPECT_EQ(result.resetMask, 0u);
    EXPECT_EQ(result.stillBusy, 0u);
    EXPECT_FALSE(AnyWrite());
}

TEST_F(NexilSetDEntries, SoftResetKind1WithAValueOnlyWritesItsThreeRegisters)
{
    Start();
    Register(0x2004) = 0x4000;
    // A value other than all ones takes a short path: gfx is busy, yet no reset pulse is given and
    // the value itself ends up in 0x3045. The next test passes 0xFFFFFFFF and gets the full reset.
    NexilResetRequest request{1, 0x1234};
    NexilResetResult result{};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &request, &result), 0u);
    EXPECT_THAT(Written(), ElementsAre(0x391u, 0x30B3u, 0x3045u));
    EXPECT_EQ(Register(0x3045), 0x1234u);
}

TEST_F(NexilSetDEntries, ABlockStillBusyAfterTheResetAnswers151)
{
    Start();
    // The host only stores registers, so the reset cannot clear this busy bit. The second check
    // after the pulse finds it still set, which gives 151 with the same bit in both masks.
    Register(0x2004) = 0x4000;  // stays busy
    NexilResetRequest request{1, 0xFFFFFFFF};
    NexilResetResult result{};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &request, &result), 151u);
    EXPECT_EQ(result.resetMask, 0x2u);
    EXPECT_EQ(result.stillBusy, 0x2u);
    // A pulse is the reset bits written first and 0 afterwards; the order matters, since a block
    // whose bits stay set remains in reset.
    EXPECT_THAT(Writes(0x2008), ElementsAre(0xF0001u, 0u)) << "the gfx reset pulse";
    EXPECT_THAT(Writes(0x398), ElementsAre(0x100u, 0u));
    NexilResetRequest kind2{2, 0};
    EXPECT_EQ(Table().SoftResetBlocks(Context(), &kind2, &result), 151u) << "never reset here";
}

TEST_F(NexilSetDEntries, TheAsicResetReloadsBothDmaEnginesMicrocode)
{
    // The value is a mask over the first capability word: 0x100 takes away bit 8.
    host.options["AsicUnSetCaps"] = {0x100};  // no link (bit 8): the soft-reset path
    Start();
    ASSERT_EQ(Table().ResetAsic(Context()), 0u);
    EXPECT_THAT(Writes(0x3054), testing::Contains(0u));
    EXPECT_THAT(Writes(0x3401), ElementsAre(0x454E4732u)) << "the slice of engine 1's image";
    EXPECT_THAT(Writes(0x3601), ElementsAre(0x454E4732u));
    EXPECT_THAT(Writes(0x3400), ElementsAre(1u, 31u)) << "from its start, then the version";
    EXPECT_EQ(Register(0x5CC) & 0x20000000u, 0x20000000u);
}

TEST_F(NexilSetDEntries, OneMemoryWindowAtATimeAndOnlyItsOwnerClosesIt)
{
    Start();
    // A recognisable old value, which closing the window has to put back.
    Register(0xB05) = 0x55;
    EXPECT_EQ(Table().OpenMemoryWindow(Context(), 0x1000, 0x10, 0x100), 0u);
    EXPECT_EQ(Register(0xB07), 0xC00010u) << "(the frame buffer's 0xC000_0000 + 0x1000) >> 8";
    // The end is inclusive: 0x1000 + 0x100 - 1 = 0x10FF.
    EXPECT_EQ(Register(0xB06), 0x10FFu);
    EXPECT_EQ(Register(0xB09), 3u << 11 | 0x3FFu);
    EXPECT_EQ(Table().OpenMemoryWindow(Context(), 0, 0x20, 0x100), 1u) << "a second window";
    EXPECT_EQ(Table().CloseMemoryWindow(Context(), 0x20), 1u) << "another owner";
    // Neither the refused second open nor the close by the wrong owner may disturb the window, so
    // the register still holds its start.
    EXPECT_EQ(Register(0xB05), 0x1000u) << "nothing restored";
    EXPECT_EQ(Table().CloseMemoryWindow(Context(), 0x10), 0u);
    EXPECT_EQ(Register(0xB05), 0x55u);
    EXPECT_EQ(Table().CloseMemoryWindow(Context(), 0x10), 1u) << "no window open";
}

TEST_F(NexilSetDEntries, TheLinkWidthAndPowerGatingSwitches)
{
    Start();
    EXPECT_EQ(Table().SetGfxPowerGatingState(Context(), 1), 0u);
    EXPECT_EQ(Register(0x30D9) & 1u, 1u);
    EXPECT_EQ(Table().SetGfxPowerGatingState(Context(), 0), 0u);
    EXPECT_EQ(Register(0x30D9) & 1u, 0u);
    EXPECT_EQ(Table().IsGfxIdle(Context()), 0u) << "0x394 does not show the idle value";
    // Idle needs this exact state of 0x394; the register as the initialisation leaves it does not
    // count as idle.
    Register(0x394) = 0x20000040;
    EXPECT_EQ(Table().IsGfxIdle(Context()), 1u);
}

// ---- video, SAMU, engines ----

TEST_F(NexilSetDEntries, TheSamuClockIsSetOnlyWhenItChanges)
{
    Start();
    // The entry compares the request with this remembered clock, so an equal value ends the call
    // before the hardware is touched.
    Context()->setD.samuClock = 20000;
    EXPECT_EQ(Table().SetSamuClock(Context(), 20000), 0u);
    EXPECT_FALSE(AnyWrite());
    EXPECT_EQ(Table().SamuNoOp(Context()), 0u);
}

TEST_F(NexilSetDEntries, TheSamuStatusIsBit3OfSamuRegister0x28)
{
    Start();
    // 0x8802 takes the index in the SAMU's space and 0x8803 returns the data. The host keeps a
    // single data value whatever the index, so the index written is checked separately. The status
    // is both returned and stored in the context.
    Register(0x8803) = 0x8;
    EXPECT_EQ(Table().QuerySamuStatus(Context()), 1u);
    EXPECT_EQ(Context()->setD.samuStatus, 1u);
    EXPECT_THAT(Writes(0x8802), ElementsAre(0x28u));
}

TEST_F(NexilSetDEntries, TheDecoderStartWithoutBypassLeavesTheClocks)
{
    host.options["DisableQvxBypassMode"] = {1};
    Start();
    Register(0x3DAF) = 0x2;
    NexilVideoRequest request{};
    request.count = 1;
    request.base = 0x12'3000'0000ull;
    // The address is programmed in units of 8 bytes and cut to 25 bits: 0x30000800 >> 3 is
    // 0x6000100, and the mask leaves 0x100. The upper part comes from the base, whose high dword
    // 0x12 appears in the write to 0x3D26.
    request.windows[0] = {0x3000'0800u, 0, 0x1000, 0};
    ASSERT_EQ(Table().StartQvx(Context(), &request), 0u);
    EXPECT_THAT(Writes(0x89), IsEmpty()) << "no clock through the SMC";
    EXPECT_THAT(Writes(0x3D26), ElementsAre(0x80090012u));
    EXPECT_THAT(Writes(0x3D82), ElementsAre((0x3000'0800u >> 3) & 0x1FFFFFFu));
    Register(0x3D67) = 0x24F;
    Register(0x3DAF) = 0;
    ASSERT_EQ(Table().StopQvx(Context()), 0u);
    EXPECT_THAT(Writes(0x89), IsEmpty()) << "nor on the stop";
    // The count is checked before the windows are used, so a request with too many fails with 1.
    request.count = 9;
    EXPECT_EQ(Table().StartQvx(Context(), &request), 1u) << "more windows than there are";
}

struct EngineCase {
    const char* name;
    std::uint32_t engine;
    std::uint32_t operation;
    std::uint32_t result;
};

class NexilSetDInitEngine : public NexilSetDEntries,
                            public testing::WithParamInterface<EngineCase> {};

TEST_P(NexilSetDInitEngine, TheRequestIsChecked)
{
    Start();
    NexilEngineRequest request{};
    // Word 1 selects the engine and word 2 the operation; the remaining words stay 0, which is
    // what the case without a base depends on.
    request.words[1] = GetParam().engine;
    request.words[2] = GetParam().operation;
    std::uint32_t out[NEXIL_ENGINE_QUERY_WORDS] = {};
    EXPECT_EQ(Table().InitEngine(Context(), &request, out), GetParam().result);
}

// The two error codes differ in meaning: 1 is for an engine or operation that does not exist, 2
// for a known engine that cannot be started, because its capability bit or its ring base is
// missing. Running the gfx ring needs no base.
INSTANTIATE_TEST_SUITE_P(Requests, NexilSetDInitEngine,
                         testing::Values(EngineCase{"Engine5", 5, 0, 1},
                                         EngineCase{"Operation4", 0, 4, 1},
                                         EngineCase{"SecondDmaWithoutBit275", 1, 0, 2},
                                         EngineCase{"StartWithoutBase", 0, 0, 2},
                                         EngineCase{"GfxRingRun", 2, 1, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetDEntries, TheGfxRingQueryAnswers28AndTheVersions4Then3Then5)
{
    Start();
    NexilEngineRequest request{};
    request.words[1] = 2;
    request.words[2] = 3;
    std::uint32_t out[NEXIL_ENGINE_QUERY_WORDS] = {};
    ASSERT_EQ(Table().InitEngine(Context(), &request, out), 0u);
    // The first word is the length of the answer. Pairs of an identifier and its version follow,
    // in the order 44, 43, 45, so a caller cannot assume ascending identifiers.
    EXPECT_THAT(std::vector<std::uint32_t>(out, out + 7),
                ElementsAre(28u, 44u, 0x100u, 43u, 0x100u, 45u, 0x100u));
}

struct RingCase {
    const char* name;
    std::uint32_t readPointer;
    std::uint32_t control;  // 0x3041, from all ones
};

class NexilSetDGfxRing : public NexilSetDEntries, public testing::WithParamInterface<RingCase> {};

TEST_P(NexilSetDGfxRing, TheReadPointerAddressChoosesTheControlBits)
{
    Start();
    // Starting from all ones shows which bits the entry clears and which it keeps.
    Register(0x3041) = 0xFFFFFFFF;
    NexilEngineRequest request{};
    request.words[1] = 2;
    request.words[4] = 0x1000;  // base
    request.words[6] = GetParam().readPointer;
    request.words[8] = 0x1000;  // ring 4 KB: log2 12
    request.words[9] = 0x40;    // block: log2 (0x40 >> 3) = 3
    // The ring size goes in as log2 minus 1, so 4 KB gives 12 - 1 = 11, and the block size as 3 <<
    // 8. The cases then expect 0x7FFCC3CB without a read-pointer address and 0x77FCC3CB with one:
    // the address decides bit 0x8000000.
    ASSERT_EQ(Table().InitEngine(Context(), &request, nullptr), 0u);
    EXPECT_EQ(Register(0x3041), GetParam().control);
    // The base is stored in units of 256 bytes: 0x1000 >> 8 = 0x10.
    EXPECT_EQ(Register(0x3040), 0x10u);
}

INSTANTIATE_TEST_SUITE_P(Pointers, NexilSetDGfxRing,
                         testing::Values(RingCase{"None", 0,
                                                  0x7FFCC0C0u | 0x8000000u | 11u | 3u << 8},
                                         RingCase{"Given", 0x2000, 0x77FCC0C0u | 11u | 3u << 8}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NexilSetDEntries, AWindowWithoutAGpuAddressIsRefusedAndNothingWritten)
{
    Start();
    // Offsets past the frame-buffer region (the 1 GB aperture here) have no GPU address.
    EXPECT_EQ(Table().OpenMemoryWindow(Context(), 0x1000, 0x1000000, 0x100), 1u);
    EXPECT_THAT(Written(), IsEmpty());
    EXPECT_EQ(Table().OpenMemoryWindow(Context(), 0x1000, 0, 0x100), 1u) << "owner 0 is no window";
    // An owner of 0 is how the context records that no window is open, which is why a caller may
    // not pass it.
    EXPECT_EQ(Context()->setD.windowOwner, 0u);
}

// The encoder's start programs its windows relative to the base and sets the encoder clock
// through the SMC; the stop waits with a timeout of 0 for 0x8504 and puts the clock at 10000.
TEST_F(NexilSetDEntries, TheEncoderStartsAndStops)
{
    Start();
    Register(0x8001) = 0x2;  // running
    NexilVideoRequest request{};
    request.count = 2;
    request.base = 0x4000'0000ull;
    // Both addresses lie above the base, and the registers receive the differences: 0x40001000 -
    // 0x40000000 = 0x1000 and 0x40100000 - 0x40000000 = 0x100000. The base itself goes to 0x8517
    // in units of 256 bytes, as 0x400000.
    request.windows[0] = {0x4000'1000u, 0, 0x100, 0};
    request.windows[1] = {0x4010'0000u, 0, 0x200, 0};
    // One requested clock is enough: after the start both current clocks are 40000.
    Context()->gfx.encoderClocks.requested[0] = 40000;
    ASSERT_EQ(Table().StartQvn(Context(), &request), 0u);
    EXPECT_THAT(Writes(0x8517), ElementsAre(0x40'0000u));
    EXPECT_THAT(Writes(0x8009), ElementsAre(0x1000u));
    EXPECT_THAT(Writes(0x800B), ElementsAre(0x10'0000u));
    EXPECT_THAT(Writes(0x800C), ElementsAre(0x200u));
    EXPECT_THAT(Context()->gfx.encoderClocks.current, ElementsAre(40000u, 40000u));
    EXPECT_EQ(Register(0x8001) & 1u, 0u) << "the start bit cleared again";
    ASSERT_EQ(Table().StopQvn(Context()), 0u);
    EXPECT_THAT(Writes(0x8001), testing::Contains(0u));
    EXPECT_THAT(Context()->gfx.encoderClocks.current, ElementsAre(10000u, 10000u));
}

TEST_F(NexilSetDEntries, ASamuResetWakesItAndPulsesItsResetBit)
{
    Start();
    const NexilSamuReset request{0, 0};
    ASSERT_EQ(Table().ResetSamu(Context(), &request), 0u);
    EXPECT_THAT(Writes(0x398), ElementsAre(0x8000000u, 0u));
    EXPECT_EQ(Table().ResetSamu(Context(), nullptr), 1u);
    // From here on the host's waits fail, and with 0x8801 at 0 the SAMU also looks asleep. The
    // same request that succeeded above therefore fails while waking it.
    host.waitResult = 101;
    Register(0x8801) = 0;  // asleep
    EXPECT_EQ(Table().ResetSamu(Context(), &request), 1u) << "the SAMU does not wake";
}

TEST_F(NexilSetDEntries, TheFirstDmaEngineStartsFromItsRingAndStops)
{
    Start();
    NexilEngineRequest request{};
    request.words[1] = 0;
    request.words[4] = 0x12'3400;  // ring base, low word
    request.words[5] = 0x1;
    request.words[8] = 0x10000;  // 64 KB: log2 16
    ASSERT_EQ(Table().InitEngine(Context(), &request, nullptr), 0u);
    // The ring base is 0x1'0012'3400, made of words 5 and 4. Shifted right by 8 it fits into the
    // first register as 0x01001234, which leaves 0 for the second.
    EXPECT_THAT(Writes(0x3481), ElementsAre(0x0100'1234u));
    EXPECT_THAT(Writes(0x3482), ElementsAre(0u));
    // The size field holds log2 shifted up by one bit: 16 << 1 = 32. Contains is used because the
    // register is written more than once.
    EXPECT_THAT(Writes(0x3480), testing::Contains(32u));
    EXPECT_THAT(Writes(0x3401), ElementsAre(0x454E4731u, 0x454E4732u)) << "the whole image";
    EXPECT_EQ(Register(0x3485), 0x401000u);
    request.words[2] = 2;
    ASSERT_EQ(Table().InitEngine(Context(), &request, nullptr), 0u);
    EXPECT_EQ(Register(0x3412) & 1u, 1u) << "halted";
    // The log still holds the writes of the start, so the matcher asks just for the reset bit and
    // the 0 among them, without an order or a count.
    EXPECT_THAT(Writes(0x398), testing::IsSupersetOf({0x100000u, 0u}));
}

TEST_F(NexilSetDEntries, AComputeQueueStartsWithItsQueueSelected)
{
    Start();
    NexilEngineRequest request{};
    request.words[1] = 3;
    request.words[9] = 0x100;  // log2 (0x100 >> 2) - 1 = 5
    request.words[22] = 1;
    request.words[23] = 0x10;
    request.words[24] = 0x77;
    request.words[25] = 1;
    request.words[26] = 2;
    request.words[27] = 3;
    ASSERT_EQ(Table().InitEngine(Context(), &request, nullptr), 0u);
    // 0x306 is 3 << 8 | 1 << 2 | 2, built from words 27, 25 and 26. The queue registers are
    // reached through this selection, so it has to be in place before they are written and go back
    // to 0 afterwards, or later accesses would hit this queue.
    EXPECT_THAT(Writes(0x391), ElementsAre(0x306u, 0u)) << "the queue selected, then 0";
    EXPECT_EQ(Register(0x3244) & 0x3Fu, 5u);
    // Word 23 is shifted up by two bits, 0x10 << 2 = 0x40, and word 22 sets bit 30.
    EXPECT_EQ(Register(0x3254), 0x40000040u);
    EXPECT_EQ(Register(0x3248), 0x77u);
    EXPECT_EQ(Register(0x3247), 1u);
    // The request's write-pointer address was left at 0, and this bit, 0x8000000, marks that case
    // just as it does for the gfx ring's read pointer.
    EXPECT_EQ(Register(0x3256) & 0x8000000u, 0x8000000u) << "no write-pointer address";
}

// With capability bit 160 (and no link, bit 8) the reset goes through the own configuration
// space: bus mastering off, the reset request at dword 0x7C, bus mastering on again; the
// displays stay blanked.
TEST_F(NexilSetDEntries, TheAsicResetThroughTheConfigurationSpace)
{
    host.options["AsicUnSetCaps"] = {0x100};
    // The option lists capability words of 32 bits, so bit 160 is bit 0 of the sixth one (160 / 32
    // = 5).
    host.options["AsicSetCaps"] = {0, 0, 0, 0, 0, 1u << (160 - 160)};
    Start();
    // The low half of this dword is the PCI command register. 7 has bus mastering (0x4) set, so
    // the check after the reset can tell whether the bit was put back.
    host.SetConfig32(host.Bus(), 0, 4, 0x00100007);
    ASSERT_EQ(Table().ResetAsic(Context()), 0u);
    EXPECT_NE(host.Config32(host.Bus(), 0, 0x7C), 0u) << "the reset request";
    EXPECT_EQ(host.Config32(host.Bus(), 0, 4) & 0x4u, 0x4u) << "bus mastering back on";
    // The DMA microcode is reloaded by the soft-reset path alone, so the absence of these writes
    // shows which path was taken.
    EXPECT_THAT(Writes(0x3401), IsEmpty()) << "no soft reset";
}

}  // namespace
