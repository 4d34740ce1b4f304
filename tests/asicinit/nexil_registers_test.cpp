// The register primitives and waits over the test host's window, and the shared routines of
// the function table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_gating.h"
#include "pravik/asicinit/nexil_registers.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using pravik::test::RegisterAccess;
using testing::ElementsAre;

// A context initialised and given the mapped window, with the 64 KB aperture of an
// ASIC-init record.
class NexilRegisters : public testing::Test {
protected:
    // AsicInit is not run, so the aperture length is set by hand. The access log is cleared last,
    // which lets a test compare it with just its own accesses. The checks are EXPECT because
    // ASSERT cannot be used in a constructor.
    explicit NexilRegisters(std::uint16_t deviceId = 0x6600) : host(deviceId)
    {
        host.AddStandardTopology();
        EXPECT_EQ(host.InitializeContext(), 0u);
        EXPECT_EQ(host.SetupAdapterAccess(), 0u);
        Context()->chip.registerApertureLength = 0x10000;
        host.accesses.clear();
    }

    Nexil_Context* Context() { return host.Context(); }

    FakeAsicHost host;
};

TEST_F(NexilRegisters, TheApertureSplitsDirectFromIndirectRegisters)
{
    host.registers[0x3FFF * 4] = 0x11;
    host.registers[0x4000 * 4] = 0x22;
    // A non-zero index is put in place first, so the log can show that an indirect read saves and
    // restores it.
    host.WriteWindow(0, 0x1234);
    host.accesses.clear();
    EXPECT_EQ(Nexil_ReadRegister(Context(), 0x3FFF), 0x11u);
    EXPECT_EQ(Nexil_ReadRegister(Context(), 0x4000), 0x22u);
    // Register 0x3FFF is at byte 0xFFFC, the last dword inside the 64 KB, and is read directly.
    // 0x4000 is at 0x10000 and takes four accesses: save the index at offset 0, write the new one,
    // read the data at offset 4, put the old index back.
    EXPECT_THAT(host.accesses,
                ElementsAre(RegisterAccess{false, 0xFFFC, 0x11}, RegisterAccess{false, 0, 0x1234},
                            RegisterAccess{true, 0, 0x10000}, RegisterAccess{false, 4, 0x22},
                            RegisterAccess{true, 0, 0x1234}));
    Nexil_WriteRegister(Context(), 0x4001, 0x33);
    EXPECT_EQ(host.ReadWindow(0), 0x10004u) << "the index is not restored after a write";
    EXPECT_EQ(host.registers[0x10004], 0x33u);
}

TEST_F(NexilRegisters, WithBit283EveryIndexWriteIsReadBack)
{
    Nexil_SetCap(Context(), NEXIL_CAP_INDEX_READBACK);
    (void)Nexil_ReadRegister(Context(), 0x5000);
    Nexil_WriteRegister(Context(), 0, 7);
    // Both index writes of the read, the new index and the restored one, are followed by a read of
    // offset 0. The direct write of register 0 is read back too, since that register is the index
    // itself.
    EXPECT_THAT(host.accesses,
                ElementsAre(RegisterAccess{false, 0, 0}, RegisterAccess{true, 0, 0x14000},
                            RegisterAccess{false, 0, 0x14000}, RegisterAccess{false, 4, 0},
                            RegisterAccess{true, 0, 0}, RegisterAccess{false, 0, 0},
                            RegisterAccess{true, 0, 7}, RegisterAccess{false, 0, 7}));
}

TEST_F(NexilRegisters, WithoutAMappedBaseNothingIsReached)
{
    Context()->chip.mappedRegisterBase = 0;
    Nexil_WriteRegister(Context(), 5, 1);
    EXPECT_EQ(Nexil_ReadRegister(Context(), 5), 0u);
    EXPECT_TRUE(host.accesses.empty());
}

TEST_F(NexilRegisters, PairsSelectorsAndStraps)
{
    host.registers[65 * 4] = 1u << 5;
    // Bit 37 is bit 5 of the data dword (37 % 32), and the 513 left in the index register is 0x200
    // plus the dword number 37 / 32 = 1.
    EXPECT_EQ(Nexil_ReadStrapBit(Context(), 37), 1u);
    EXPECT_EQ(host.registers[64 * 4], 513u);
    Nexil_WriteSelectedRegister(Context(), 2, 24, 0x100);
    EXPECT_EQ(host.registers[(0x1000 + 24) * 4], 0x100u);
    EXPECT_EQ(host.registers[0x1513 * 4], 0u) << "selector put back to 0";
    host.registers[0x3D28 * 4] = 0xAB;
    host.registers[0x3D29 * 4] = 0xFF00FF00;
    // The mask names the bits to replace: 0xFF00FF00 loses its low half and takes 0x1234 there.
    // The index register held 0xAB before and has to hold it again afterwards.
    Nexil_UpdateIndexedRegister3D28(Context(), 0x44, 0x0000FFFF, 0x1234);
    EXPECT_EQ(host.registers[0x3D29 * 4], 0xFF001234u);
    EXPECT_EQ(host.registers[0x3D28 * 4], 0xABu) << "index restored";
    // The list consists of register, mask and value. Register 10 becomes (0xFF & ~0xF0) | 0x5 =
    // 0x0F. All ones ends the list just in the register position: as the mask of register 11 it
    // means a full overwrite.
    const std::uint32_t list[] = {10, 0xF0, 0x5, 11, 0xFFFFFFFF, 0x77, 0xFFFFFFFF};
    host.registers[10 * 4] = 0xFF;
    host.registers[11 * 4] = 0xFF;
    Nexil_WriteRegisterList(Context(), list);
    EXPECT_EQ(host.registers[10 * 4], 0x0Fu);
    EXPECT_EQ(host.registers[11 * 4], 0x77u);
}

TEST_F(NexilRegisters, AnAsicWithoutGenerationBitsUsesTheHooks)
{
    // With the capability words zeroed no generation is recognised, so the indexed read goes to
    // the hook and the window stays untouched.
    std::memset(Context()->chip.caps, 0, sizeof Context()->chip.caps);
    static std::vector<std::uint32_t> hooked;
    hooked.clear();
    Context()->functions.ReadIndexedRegisterHook = [](Nexil_Context*, std::uint32_t address) {
        hooked.push_back(address);
        return 0x99u;
    };
    EXPECT_EQ(Nexil_ReadIndexedRegister12(Context(), 0x30), 0x99u);
    EXPECT_THAT(hooked, ElementsAre(0x30u));
    EXPECT_TRUE(host.accesses.empty());
}

TEST_F(NexilRegisters, FramebufferWindowMovesWholeAndPartialDwords)
{
    host.framebuffer[0x1000] = 0x44332211;
    host.framebuffer[0x1004] = 0x88776655;
    std::uint8_t bytes[6] = {};
    // Six bytes are one whole dword and the two low bytes of the next, lowest byte first.
    Nexil_ReadFramebuffer(Context(), 0x1000, bytes, sizeof bytes);
    EXPECT_THAT(bytes, ElementsAre(0x11, 0x22, 0x33, 0x44, 0x55, 0x66));
    const std::uint8_t two[2] = {0xAA, 0xBB};
    Nexil_WriteFramebuffer(Context(), 0x1004, two, 2);
    EXPECT_EQ(host.framebuffer[0x1004], 0x8877BBAAu) << "the rest of the dword kept";

    // An address from 4 GB up needs the high-address register at 0x18. It may be in use by someone
    // else, so the test gives it a value that must survive the write.
    host.WriteWindow(0x18, 5);
    host.accesses.clear();
    const std::uint32_t value = 0xCAFE;
    Nexil_WriteFramebuffer(Context(), 0x180000000ull, &value, 4);
    EXPECT_EQ(host.framebuffer[0x180000000ull], 0xCAFEu);
    EXPECT_EQ(host.ReadWindow(0x18), 5u) << "the high-address register restored";
}

TEST_F(NexilRegisters, FramebufferDwordsNeedAPlacedBase)
{
    // Writes to a region without a base are dropped silently, and so is the one with index 5. Once
    // region 2 is at 0x2000, offset 8 lands at 0x2008.
    Nexil_WriteFramebufferDword(Context(), 0, 1, 2);
    Nexil_WriteFramebufferDword(Context(), 0, 1, 5);
    EXPECT_TRUE(host.framebuffer.empty()) << "region 2 is not placed";
    Context()->chip.regionBase[2] = 0x2000;
    Nexil_WriteFramebufferDword(Context(), 8, 0x5A, 2);
    EXPECT_EQ(host.framebuffer[0x2008], 0x5Au);
}

TEST_F(NexilRegisters, WaitsMatchSkipAndMapTheHostsResult)
{
    host.registers[0x100 * 4] = 0x3;
    NexilWaitDescriptor wait{};
    wait.reg = 0x100;
    wait.mask = 0x2;
    wait.expected = 0x2;
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1, NEXIL_WAIT_EQUAL, 10, 0), 0u);
    // The value kept is the masked one: the register holds 0x3, and 0x3 & 0x2 is 0x2.
    EXPECT_EQ(wait.lastValue, 0x2u);
    wait.expected = 0;
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1, NEXIL_WAIT_EQUAL, 10, 0), 101u)
        << "118 after 101 polls";

    // The last argument picks a bit of the skip mask: bit 3 skips the first call, and the flag of
    // the second lets any set bit skip it. A skipped wait answers 0 without reaching the host, so
    // the call count stands still.
    const std::uint32_t calls = host.waitCalls;
    Context()->waitSkipMask = 1u << 3;
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1, NEXIL_WAIT_EQUAL, 10, 3), 0u);
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1,
                                     NEXIL_WAIT_EQUAL | NEXIL_WAIT_SKIPPED_BY_ANY, 10, 0),
              0u);
    EXPECT_EQ(host.waitCalls, calls);
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1,
                                     NEXIL_WAIT_EQUAL | NEXIL_WAIT_NEVER_SKIPPED, 10, 3),
              101u);
    // The mask is cleared so that the run flag alone explains the next skip. The one counted call
    // is the wait that is never skipped.
    Context()->waitSkipMask = 0;
    Context()->runFlags |= NEXIL_RUN_SKIP_WAITS;
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1, NEXIL_WAIT_EQUAL, 10, 0), 0u);
    EXPECT_EQ(host.waitCalls, calls + 1);
    Context()->runFlags &= ~NEXIL_RUN_SKIP_WAITS;
    // The host's answers are translated: 117 counts as success, 2 passes through, 115 and 116
    // become 101 like the 118 above, and the unlisted 9 becomes 1.
    for (const auto& [answer, result] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {117, 0}, {2, 2}, {115, 101}, {116, 101}, {9, 1}}) {
        host.waitResult = answer;
        EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 1, NEXIL_WAIT_EQUAL, 10, 0), result)
            << answer;
    }
}

TEST_F(NexilRegisters, ARepeatedNotEqualWaitCountsChanges)
{
    // The register changes on every read: with mode 2 and repeat 3 the wait needs three
    // changes, so it reads the register four times.
    static std::uint32_t reads;
    reads = 0;
    // The counter stands in for the register and yields 1, 2, 3 and so on, so each value differs
    // from the expected 0 and from the value before it.
    host.Table().readMapped32 = [](std::uint32_t, std::uint64_t) { return ++reads; };
    NexilWaitDescriptor wait{};
    wait.reg = 0x100;
    wait.mask = 0xFFFFFFFF;
    wait.expected = 0;
    EXPECT_EQ(Nexil_WaitForRegisters(Context(), &wait, 1, 3, NEXIL_WAIT_NOT_EQUAL, 10, 0), 0u);
    EXPECT_EQ(reads, 3u);
}

TEST_F(NexilRegisters, UnitMapSharesSlotsFromTheHighestUnit)
{
    Context()->chip.enabledUnitMask = 0xB;  // units 0, 1 and 3 of 4
    Context()->chip.enabledUnitCount = 3;
    // The argument 3 means 2^3 = 8 slots of one nibble. Three units get two slots each, and the
    // two left over go to the highest units: 3 and 1 have three slots, 0 has two.
    EXPECT_EQ(Nexil_BuildUnitMap(Context(), 3), 0x33311100u);
    EXPECT_EQ(Nexil_BuildUnitMap(Context(), 1), 0xFFFFFFFFu) << "2 slots for 3 units";
    Context()->chip.unitLimit = 0xFFFFFFFF;
    // Mask 0x4 takes unit 2 out of the four units: 0xF & ~0x4 = 0xB.
    Nexil_ComputeEnabledUnits(Context(), 0, 0x4);
    EXPECT_EQ(Context()->chip.enabledUnitMask, 0xBu);
    EXPECT_EQ(Context()->chip.enabledUnitCount, 3u);
}

TEST_F(NexilRegisters, EffectiveGatingAndLinkSpeeds)
{
    Context()->clockGatingDisable = 0x2;
    Context()->platformOptions &= ~0x8C00u;
    EXPECT_EQ(Nexil_GetEffectiveClockGating(Context()), 0x1u) << "0x1801 without 0x1800";
    Context()->clockGatingDisable = 0x10;
    EXPECT_EQ(Nexil_GetEffectiveClockGating(Context()), 0x800u)
        << "0x1000 removed, mask 0x10 removes 0x1";
    Context()->powerGatingDisable = 0x4;
    EXPECT_EQ(Nexil_GetEffectivePowerGating(Context()), 0u);
    EXPECT_EQ(Nexil_GetAllowedLinkSpeeds(Context()), 0x7u);
    Context()->options[45] = 2;
    EXPECT_EQ(Nexil_GetAllowedLinkSpeeds(Context()), 0x2u);
    // The bus option outranks option 45, which is still 2 here: the answer changes from 0x2 to
    // 0x5.
    Context()->busOptions = 0x1;
    EXPECT_EQ(Nexil_GetAllowedLinkSpeeds(Context()), 0x5u);
}

TEST_F(NexilRegisters, DefaultEntriesAnswerAsAGenerationThatReplacesNothing)
{
    // Without its generation bit the set-A ASIC keeps the defaults.
    Nexil_ClearCap(Context(), NEXIL_CAP_SET_A);
    Nexil_InstallFunctionTable(Context());
    NexilAsicFunctionTable& table = Context()->functions;
    // The outputs start with recognisable values. The default busy query has to overwrite the 7
    // with 0, not just return success.
    std::uint8_t pin = 0;
    std::uint32_t status = 7;
    EXPECT_EQ(table.GetMemorySize(Context()), ~0ull);
    EXPECT_EQ(table.GetFramebufferBase(Context()), ~0ull);
    EXPECT_EQ(table.SetupEcc(Context()), 1u);
    EXPECT_EQ(table.ReadGpioPin(Context(), 21, &pin), 1u);
    EXPECT_EQ(table.GetClientAperture(Context()), 2u);
    EXPECT_EQ(table.RequestRlcSafeMode(Context(), 0), 0xAAu);
    std::uint32_t flags = 0;
    EXPECT_EQ(table.GetBlockBusyStatus(Context(), 0, &status, &flags), 0u);
    EXPECT_EQ(status, 0u);
    // The default entry reports the memory size as all ones, which means unknown, so this wait
    // runs into its timeout.
    EXPECT_EQ(Nexil_WaitAfterReset(Context(), 1), 101u) << "the size never becomes known";
}

TEST_F(NexilRegisters, SecondaryBusResetPulsesTheBridgeControl)
{
    // The upstream bridge of the standard topology is the root port at 0:1.0.
    EXPECT_EQ(Nexil_ResetBusSecondary(Context()), 1u);
    // The upper half of dword 0x3C is the bridge control register, and its bit 0x40 holds the
    // secondary bus in reset. It has to be clear again at the end, or the device would stay in
    // reset.
    EXPECT_EQ(host.Config32(0, 0x08, 0x3C) >> 16 & 0x40, 0u);
    std::uint8_t saved[512] = {};
    EXPECT_EQ(Nexil_SaveConfigSpace(Context(), saved), 0u);
    EXPECT_EQ(std::memcmp(saved, host.Config(1, 0).data(), 256), 0);
}

// The gating requests, on a set-A ASIC (through the table's entries) and on set B.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_clockGating;

TEST_F(NexilRegisters, GatingRequestsReachTheEntries)
{
    g_clockGating.clear();
    Context()->functions.SetClockGating = [](Nexil_Context*, std::uint32_t block,
                                             std::uint32_t mode) {
        g_clockGating.emplace_back(block, mode);
        return 0u;
    };
    EXPECT_EQ(Nexil_RequestGating(Context(), 11, 0x4), 1u);
    // The two requests for block 3 reach the entry as mode 3 and mode 2, in that order. Block 11
    // and the unknown request 0x12345 are refused with 1, and the power-gating request for block 5
    // answers 0; none of these reaches the clock-gating entry.
    EXPECT_EQ(Nexil_RequestGating(Context(), 3, 0x20000000u), 0u);
    EXPECT_EQ(Nexil_RequestGating(Context(), 3, 0x4), 0u);
    EXPECT_EQ(Nexil_RequestGating(Context(), 5, 0x8), 0u)
        << "graphics power gating is for blocks 0 and 10";
    EXPECT_EQ(Nexil_RequestGating(Context(), 5, 0x12345), 1u);
    EXPECT_THAT(g_clockGating, ElementsAre(std::pair{3u, 3u}, std::pair{3u, 2u}));
    EXPECT_EQ(Nexil_BlockGatingMode(Context(), 3, 0), 0);
    Context()->gating[3].state = 0x20;
    Context()->gating[3].overrides[0] = -1;
    EXPECT_EQ(Nexil_BlockGatingMode(Context(), 3, 0), -1);
}

TEST(NexilGating, AnAsicOfSetBOnlyAnswersZero)
{
    FakeAsicHost host(0x1300);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    EXPECT_EQ(Nexil_RequestGating(host.Context(), 0, 0x40000000u), 0u);
    // An unknown request is still refused on set B; the 0 above is given for a request that is
    // valid but has nothing to do.
    EXPECT_EQ(Nexil_RequestGating(host.Context(), 0, 0x3), 1u);
}

NexilSaveRecord g_saveList[3] = {{{0, 0}, 0x10, 0}, {{0, 0}, 0x11, 0}, {{0, 0}, 0, 0}};

TEST(NexilGating, TheSaveListIsCapturedOnce)
{
    FakeAsicHost host(0x6640);
    host.AddStandardTopology();
    ASSERT_EQ(host.InitializeContext(), 0u);
    ASSERT_EQ(host.SetupAdapterAccess(), 0u);
    // The entry hands out a pointer to the global list, and the capture stores the register values
    // in those records. That is why the list is neither const nor local.
    host.Context()->functions.GetPowerGatingRegisterList = [](Nexil_Context*, NexilSaveList* list) {
        list->records = g_saveList;
        list->count = 3;
    };
    host.registers[0x10 * 4] = 0xA;
    host.registers[0x11 * 4] = 0xB;
    Nexil_CaptureSaveList(host.Context());
    // The register changes between the two captures, so the 0xA that remains in the record shows
    // that the second call stored nothing.
    host.registers[0x10 * 4] = 0xC;
    Nexil_CaptureSaveList(host.Context());
    EXPECT_EQ(g_saveList[0].value, 0xAu);
    EXPECT_EQ(g_saveList[1].value, 0xBu);
    EXPECT_EQ(g_saveList[2].value, 0xFFFFFFFFu);
}

}  // namespace
