// Where the library puts things: the GPU address-space regions, the clear-state buffer of each
// family group, and the frame-buffer memory map of the ASIC initialisation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pravik/asicinit/nexil_clear_state.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_memory_map.h"
#include "pravik/asicinit/nexil_regions.h"
#include "tests/asicinit/nexil_host_fixture.h"

namespace {

using pravik::test::FakeAsicHost;
using pravik::test::NexilImage;
using pravik::test::ReservedMemoryTable;

constexpr std::uint64_t kMB = 1ull << 20;
constexpr std::uint64_t kGB = 1ull << 30;

// ---- regions ----

class NexilRegions : public testing::Test {
protected:
    // No initialisation runs here, so the zero fill is the starting state the tests rely on: a
    // region entry of size 0 counts as empty and no capability bit is set. This context is the
    // fixture's own, separate from host.Context().
    NexilRegions() : host(0x6600) { std::memset(&context, 0, sizeof context); }

    NexilRegion Region(std::uint32_t kind, std::uint64_t base, std::uint64_t size,
                       std::uint32_t alignment = 1)
    {
        return NexilRegion{kind, alignment, base, size};
    }

    FakeAsicHost host;
    Nexil_Context context;
};

// The steps share one table, so each successful placement shapes what the next call sees.
// Inserting or reordering a step shifts the bases expected after it.
TEST_F(NexilRegions, PlacementCases)
{
    NexilRegion first = Region(1, 0, 256 * kMB, 16 * kMB);
    ASSERT_EQ(Nexil_PlaceRegion(&context, &first, NEXIL_PLACE_SEARCH), 0u);
    // The sum is 0xF0000000, already a multiple of 16 MB, so the alignment moves nothing.
    EXPECT_EQ(first.base, 0xFFFFFFFFull - 256 * kMB + 1) << "the top of an empty 4 GB space";
    NexilRegion same = Region(1, 0, 16 * kMB);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &same, NEXIL_PLACE_SEARCH), 120u);
    NexilRegion unaligned = Region(2, 0x1000, 0x1000, 0x10000);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &unaligned, NEXIL_PLACE_FIXED_BASE), 121u)
        << "free but unaligned";
    NexilRegion overlapping = Region(2, first.base, 0x1000);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &overlapping, NEXIL_PLACE_FIXED_BASE), 121u);
    // The base that was refused as a fixed one is no error as a preference: the call falls back to
    // a search and answers 0xF0000000 - 0x1000 = 0xEFFFF000.
    NexilRegion preferred = Region(2, first.base, 0x1000);
    ASSERT_EQ(Nexil_PlaceRegion(&context, &preferred, NEXIL_PLACE_PREFER_BASE), 0u);
    EXPECT_EQ(preferred.base, first.base - 0x1000) << "below the lowest region";
    NexilRegion low = Region(3, 0x10000, 0x1000);
    ASSERT_EQ(Nexil_PlaceRegion(&context, &low, NEXIL_PLACE_FIXED_BASE), 0u);
    // The search picks the hole between 0x11000 and 0xEFFFF000, although the 64 KB below the
    // lowest region would also hold 0x1000 bytes.
    NexilRegion gap = Region(4, 0, 0x1000);
    ASSERT_EQ(Nexil_PlaceRegion(&context, &gap, NEXIL_PLACE_SEARCH), 0u);
    EXPECT_EQ(gap.base, 0x11000u) << "the bottom of the highest gap that holds it";
    NexilRegion bad = Region(9, 0, 1);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &bad, NEXIL_PLACE_SEARCH), 2u);
    // The bases now run 0xF0000000, 0xEFFFF000, 0x11000, 0x10000, which are the kinds 1, 2, 4, 3.
    // Kind 3 sits at index 3 because of its base, not its number.
    EXPECT_EQ(context.regions[0].kind, 1u) << "descending by base";
    EXPECT_EQ(context.regions[3].kind, 3u);
    NexilRegion copy;
    EXPECT_EQ(Nexil_GetRegion(&context, &copy, 4), 0u);
    EXPECT_EQ(copy.base, 0x11000u);
    // Both failures are reported even with a null destination: 122 for a valid kind that has no
    // region, 2 for a kind out of range.
    EXPECT_EQ(Nexil_GetRegion(&context, nullptr, 7), 122u);
    EXPECT_EQ(Nexil_GetRegion(&context, nullptr, 9), 2u);
}

TEST_F(NexilRegions, NoRoomBelowTheLowestRegionOrForALargerSpace)
{
    NexilRegion high = Region(1, 0x10000, 0x100000000ull - 0x10000);
    ASSERT_EQ(Nexil_PlaceRegion(&context, &high, NEXIL_PLACE_FIXED_BASE), 0u);
    // The high region leaves just the 64 KB from 0 to 0xFFFF free, half of the 0x20000 asked for.
    NexilRegion below = Region(2, 0, 0x20000);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &below, NEXIL_PLACE_SEARCH), 1u);
    NexilRegion huge = Region(3, 0, ~0ull);
    EXPECT_EQ(Nexil_PlaceRegion(&context, &huge, NEXIL_PLACE_PREFER_BASE), 1u);
    EXPECT_EQ(context.regions[1].size, 0u) << "a failed placement leaves the table";
}

TEST_F(NexilRegions, FramebufferOfAPciExpressPartWith1TBSpace)
{
    for (const std::uint32_t bit :
         {std::uint32_t{NEXIL_CAP_PCIE}, 273u, std::uint32_t{NEXIL_CAP_SET_C}, 214u}) {
        Nexil_SetCap(&context, bit);
    }
    context.chip.frameBufferSize = 2 * kGB;
    context.chip.memoryApertureLength = 256 * kMB;
    EXPECT_EQ(Nexil_FramebufferApertureSize(&context, 2 * kGB), 2 * kGB) << "the larger of the two";
    EXPECT_EQ(Nexil_PlaceFramebufferAperture(&context, 2 * kGB), 0u);
    const NexilRegion* region = Nexil_FindRegion(&context, NEXIL_REGION_FRAMEBUFFER);
    ASSERT_NE(region, nullptr);
    // This is 32 GB below the 1 TB limit (0x10000000000) and a multiple of the 256 MB alignment
    // checked next.
    EXPECT_EQ(region->base, 0xF800000000ull);
    EXPECT_EQ(region->alignment, 0x10000000u);
    EXPECT_EQ(Nexil_PlaceFramebufferRegion(&context, 16 * kMB), 0xF800000000ull) << "placed once";
    std::uint64_t address = 0;
    // The offset is signed and has to lie between 0 and size - 1: 0x100 is added to the base,
    // while -1 and exactly 2 GB are refused with 2.
    EXPECT_EQ(Nexil_FramebufferAddressOfOffset(&context, 0x100, &address), 0u);
    EXPECT_EQ(address, 0xF800000100ull);
    EXPECT_EQ(Nexil_FramebufferAddressOfOffset(&context, -1, &address), 2u);
    EXPECT_EQ(
        Nexil_FramebufferAddressOfOffset(&context, static_cast<std::int64_t>(2 * kGB), &address),
        2u);
}

TEST_F(NexilRegions, AnApertureAbove4GBWithoutPciExpressGoesToTheTop)
{
    context.chip.memoryApertureBase = 0x200000000ull;
    context.chip.frameBufferSize = 256 * kMB;
    ASSERT_EQ(Nexil_PlaceFramebufferAperture(&context, 256 * kMB), 0u);
    EXPECT_EQ(Nexil_FindRegion(&context, 1)->base, 0x100000000ull - 256 * kMB);
    std::uint64_t address = 0;
    // With this flag the translation looks for a different region kind, which the test has not
    // placed, so even offset 0 of the placed kind-1 region gets no address.
    context.state |= NEXIL_STATE_FLAG_40;
    EXPECT_EQ(Nexil_FramebufferAddressOfOffset(&context, 0, &address), 1u)
        << "kind 6 with state bit 10";
}

// The five entry points with the frame-buffer size the generation's entry would give.
std::uint32_t RunWithFramebuffer(FakeAsicHost& host, std::uint64_t framebuffer)
{
    // The table entry set below is a lambda without captures, so the size has to reach it through
    // a static, which each call overwrites.
    static std::uint64_t size;
    size = framebuffer;
    std::uint32_t result = host.InitializeContext();
    result = result != 0 ? result : host.SetupAdapterAccess();
    // The entry is replaced after the set-up and before AsicInit, so the initialisation works with
    // the test's size. The chain keeps the first non-zero result and skips the steps behind it.
    host.Context()->functions.GetMemorySize = [](Nexil_Context*) { return size; };
    result = result != 0 ? result : host.AsicInit();
    result = result != 0 ? result : host.PostAsicInit();
    return result != 0 ? result : host.FinishAsicInit();
}

// ---- clear state ----

struct ClearStateCase {
    std::uint32_t familyId;
    std::uint32_t bytes;
};

class NexilClearState : public testing::TestWithParam<ClearStateCase> {};

TEST_P(NexilClearState, SizeAndStreamOfEachFamilyGroup)
{
    const Nexil_ClearStateRequest request{GetParam().familyId, 0x12, 0x34};
    std::uint32_t size = 0;
    ASSERT_EQ(Nexil_GetClearStateSize(1, &request, 0, &size), 0u);
    EXPECT_EQ(size, GetParam().bytes);
    // The extra dword is a guard. The fill value shows that a size one byte short is refused
    // before the first dword is written, and that a fitting call stops exactly at the size.
    std::vector<std::uint32_t> buffer(size / 4 + 1, 0xDEADBEEF);
    EXPECT_EQ(Nexil_BuildClearState(1, &request, 0, size - 1, buffer.data()), 4u);
    EXPECT_EQ(buffer[0], 0xDEADBEEFu) << "not written";
    ASSERT_EQ(Nexil_BuildClearState(1, &request, 0, size, buffer.data()), 0u);
    EXPECT_EQ(buffer[size / 4], 0xDEADBEEFu) << "nothing past the size";
    // The shift binds tighter than the |, so the sixth dword is 0xC0D46900 for families from 110
    // on (212 is 0xD4) and 0xC1E86900 below (488 is 0x1E8).
    EXPECT_EQ(std::vector<std::uint32_t>(buffer.begin(), buffer.begin() + 7),
              (std::vector<std::uint32_t>{
                  0xC0004A00, 0x20000000, 0xC0012800, 0x80000000, 0x80000000,
                  0xC0006900 | (GetParam().familyId >= 110 ? 212u : 488u) << 16, 0}));
    const bool newer = GetParam().familyId >= 110;
    const std::size_t end = size / 4;
    EXPECT_EQ(buffer[end - 2], 0xC0001200u | (newer ? 0 : 2));
    if (GetParam().familyId >= 120) {
        // buffer.end() lies behind the guard dword, so these are indexes 904 to 909 of 914. They
        // form two groups of header, register and value that carry the request's 0x12 and 0x34;
        // six dwords is also the difference from family 110's 908.
        EXPECT_EQ(std::vector<std::uint32_t>(buffer.end() - 11, buffer.end() - 5),
                  (std::vector<std::uint32_t>{0xC0016900, 0xD4, 0x12, 0xC0016900, 0xD5, 0x34}));
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, NexilClearState,
                         testing::Values(ClearStateCase{120, 914 * 4}, ClearStateCase{125, 914 * 4},
                                         ClearStateCase{110, 908 * 4},
                                         ClearStateCase{100, 1034 * 4},
                                         ClearStateCase{105, 1034 * 4},
                                         ClearStateCase{90, 1033 * 4}, ClearStateCase{91, 1033 * 4},
                                         ClearStateCase{95, 1033 * 4}));

TEST(NexilClearStateChecks, VersionRequestFlagsAndFamily)
{
    const Nexil_ClearStateRequest request{100, 0, 0};
    const Nexil_ClearStateRequest unknown{130, 0, 0};
    std::uint32_t size = 0;
    EXPECT_EQ(Nexil_GetClearStateSize(2, &request, 0, &size), 1u);
    // Cut to 16 bits, 0x10001 is 1, so the call passes where version 2 fails.
    EXPECT_EQ(Nexil_GetClearStateSize(0x10001, &request, 0, &size), 0u) << "a 16-bit version";
    EXPECT_EQ(Nexil_GetClearStateSize(1, nullptr, 0, &size), 2u);
    EXPECT_EQ(Nexil_GetClearStateSize(1, &request, 1, &size), 2u);
    EXPECT_EQ(Nexil_GetClearStateSize(1, &request, -1, &size), 3u);
    EXPECT_EQ(Nexil_GetClearStateSize(1, &unknown, 0, &size), 3u);
}

TEST(NexilClearStateChecks, ThePlacedBufferAndItsNoticeInTheFramebuffer)
{
    FakeAsicHost host(0x6600);
    host.AddStandardTopology();
    ASSERT_EQ(RunWithFramebuffer(host, 256 * kMB), 0u);
    Nexil_Context* context = host.Context();
    ASSERT_EQ(Nexil_PlaceFramebufferAperture(context, 256 * kMB), 0u);
    const std::uint64_t regionBase = Nexil_FindRegion(context, 1)->base;
    const std::uint64_t address = Nexil_PlaceRegisterState(context, nullptr);
    // The result is the address of the notice, not of the buffer. The regionBase entries are
    // frame-buffer offsets: the region's base is added for a GPU address and left out when
    // indexing host.framebuffer.
    EXPECT_EQ(address, regionBase + context->chip.regionBase[3]) << "the notice area in front";
    const std::uint64_t buffer = regionBase + context->chip.regionBase[2];
    const std::uint64_t notice = context->chip.regionBase[3];
    // The notice holds the buffer address as a high and a low dword, the low one with bits 0 and 1
    // cleared, and then the length in dwords, not bytes.
    EXPECT_EQ(host.framebuffer[notice], static_cast<std::uint32_t>(buffer >> 32));
    EXPECT_EQ(host.framebuffer[notice + 4], static_cast<std::uint32_t>(buffer) & ~3u);
    EXPECT_EQ(host.framebuffer[notice + 8], context->chip.clearStateSize / 4);
    EXPECT_EQ(host.framebuffer[context->chip.regionBase[2]], 0xC0004A00u);
}

TEST(NexilClearStateChecks, SetBWritesTheRegisterSaveList)
{
    FakeAsicHost host(0x1300);
    host.AddStandardTopology();
    ASSERT_EQ(RunWithFramebuffer(host, 256 * kMB), 0u);
    Nexil_Context* context = host.Context();
    ASSERT_EQ(Nexil_PlaceFramebufferAperture(context, 256 * kMB), 0u);
    EXPECT_EQ(Nexil_PlaceRegisterState(context, nullptr), ~0ull) << "no table set";
    context->chip.regionBase[2] = 0x10000;
    static const std::uint32_t kValues[] = {7, 8, 9};
    // An extent is a value array, its first register and a count. A null pointer ends the extents,
    // and likewise the list of sections below.
    static const NexilRegisterExtent kExtents[] = {
        {kValues, 0x100, 2}, {kValues + 2, 0x200, 1}, {nullptr, 0, 0}};
    static const NexilRegisterSection kTables[] = {{kExtents, 1}, {nullptr, 0}};
    // Two extents of 12 bytes, 8 bytes around them and three values of 4 bytes make 44, the 11
    // dwords read back below.
    EXPECT_EQ(Nexil_RegisterSaveListSize(kTables), 12u * 2 + 8 + 4 * 3);
    const std::uint64_t gpu = Nexil_FindRegion(context, 1)->base + 0x10000;
    ASSERT_EQ(Nexil_PlaceRegisterState(context, kTables), gpu);
    std::vector<std::uint32_t> words;
    for (std::uint64_t at = 0x10000; at < 0x10000 + 44; at += 4) {
        words.push_back(host.framebuffer[at]);
    }
    const auto low = [&](std::uint64_t offset) { return static_cast<std::uint32_t>(gpu + offset); };
    // The values start at 12 * 2 + 8 = 32. Each extent's entry gives the low address of its
    // values, the register's byte offset (0x100 * 4 = 0x400) and 0x08000000 plus the byte count (2
    // * 4 = 8), so the second extent's values follow at 32 + 8 = 40. The high address dword is
    // shared and comes first.
    EXPECT_EQ(words, (std::vector<std::uint32_t>{static_cast<std::uint32_t>((gpu + 32) >> 32),
                                                 low(32), 0x400, 0x08000008, low(40), 0x800,
                                                 0x08000004, 1, 7, 8, 9}));
}

// ---- the memory map ----

TEST(NexilMemoryMap, ReservationsOfOneKindMerge)
{
    NexilChipInfo chip{};
    for (std::uint64_t i = 0; i < 9; ++i) {
        EXPECT_NE(Nexil_MapAdd(&chip, i * 0x1000, 0x1000, 0), ~0ull) << i;
    }
    EXPECT_EQ(chip.memoryMap[0].size, 9u * 0x1000);
    EXPECT_EQ(Nexil_MapAdd(&chip, 0x20000, 0x1000, 0), 0x20000u);
    EXPECT_EQ(Nexil_MapAdd(&chip, 0x10000, 0x1000, 1), 0x10000u);
    // 0x11000 + 0xF000 touches the kind-0 entry at 0x20000, so both become one entry from 0x11000
    // to 0x21000. The kind-1 entry just below stays separate.
    EXPECT_EQ(Nexil_MapAdd(&chip, 0x11000, 0xF000, 0), 0x11000u);
    // The range closes the hole from 0x9000 to 0x10000. The answer is the start of the entry the
    // range ends up in, here 0, and that entry stops at 0x10000, where kind 1 begins.
    EXPECT_EQ(Nexil_MapAdd(&chip, 0x9000, 0x7000, 0), 0u) << "joins the reservations on both sides";
    EXPECT_EQ(chip.memoryMap[0].size, 0x10000u);
    int blocked = 0;
    EXPECT_EQ(Nexil_MapGapBelow(&chip, 0x10800, &blocked), 0x10000u);
    EXPECT_EQ(blocked, 1);
    // 0x30000 - 0x800 is 0x2F800, which aligns down to 0x2F000; the reservation then reaches up to
    // the limit with 0x1000 bytes instead of 0x800.
    EXPECT_EQ(Nexil_MapPlaceBelow(&chip, 0x800, 2, 0x1000, 0x30000), 0x2F000u)
        << "aligned down, grown";
    // This call answers a status, 0 for success, not a start address. The range is accepted
    // although it overlaps the kind-0 entry that ends at 0x21000; an empty range is an error.
    EXPECT_EQ(Nexil_MapReserveRange(&chip, 0x1F000, 0x4000, 3), 0u);
    EXPECT_EQ(Nexil_MapReserveRange(&chip, 0, 0, 3), 1u);
}

class NexilMemorySetup : public testing::Test {
protected:
    NexilMemorySetup() : host(0x6600) { host.AddStandardTopology(); }

    std::uint32_t Run(std::uint64_t framebuffer, std::uint32_t strap = 0)
    {
        static std::uint64_t size;
        static std::uint32_t straps;
        size = framebuffer;
        straps = strap;
        std::uint32_t result = host.InitializeContext();
        result = result != 0 ? result : host.SetupAdapterAccess();
        host.Context()->functions.GetMemorySize = [](Nexil_Context*) { return size; };
        host.Context()->functions.ReadStrapRegister = [](Nexil_Context*) { return straps; };
        return result != 0 ? result : host.AsicInit();
    }

    const NexilReservation* Reservation(std::uint64_t start)
    {
        for (const NexilReservation& reservation : host.Context()->chip.memoryMap) {
            // An unused slot has size 0. Without that test it could match a search for start 0,
            // which two of the tests make.
            if (reservation.size != 0 && reservation.start == start) {
                return &reservation;
            }
        }
        return nullptr;
    }

    FakeAsicHost host;
};

TEST_F(NexilMemorySetup, FirmwareEntriesAreReservedUpToTheUsableSize)
{
    // Content revision 5: starts in KB, bit 30 the firmware area, second sizes for base 0.
    host.image = NexilImage(
        0x6600, "VTBL",
        {{11, ReservedMemoryTable(5, {{0x40000000u | 0xFFF00, 0x200, 0}, {0x100, 4, 64}})}});
    ASSERT_EQ(Run(1 * kGB), 0u);
    // 0xFFF00 KB is 1 GB less 256 KB, so half of the entry's 0x200 KB (512 KB) lies past the end.
    const NexilReservation* cut = Reservation(0xFFF00ull * 1024);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->size, 256u * 1024) << "cut at the usable size";
    EXPECT_EQ(cut->kind, 1u);
    EXPECT_NE(Reservation(0x100ull * 1024), nullptr);
    EXPECT_EQ(Reservation(0), nullptr) << "the firmware named its own kind-1 area";
    const NexilChipInfo& chip = host.Context()->chip;
    EXPECT_NE(chip.regionBase[0], ~0ull) << "the second size placed base 0";
    EXPECT_EQ(chip.regionBase[2] - chip.regionBase[3], 256u) << "the notice area of set A";
    EXPECT_EQ(chip.regionBase[2] % 0x100, 0u);
    EXPECT_EQ(chip.clearStateSize, 908u * 4);
    EXPECT_EQ(host.Context()->hostWorkingBlock != nullptr, true) << "the plain entry's block";
}

TEST_F(NexilMemorySetup, EightFirmwareEntriesFailTheInitialisation)
{
    host.image = NexilImage(
        0x6600, "VTBL",
        {{11, ReservedMemoryTable(3, std::vector<std::array<std::uint32_t, 3>>(8, {0, 4, 0}))}});
    EXPECT_EQ(Run(1 * kGB), 1u);
}

TEST_F(NexilMemorySetup, StrapAreaCases)
{
    // This is the edge of the check: a usable size equal to 16 MB does not exceed it.
    EXPECT_EQ(Run(16 * kMB, 0x1), 1u) << "bits 7 and 6 clear: the usable size must exceed 16 MB";
}

TEST_F(NexilMemorySetup, StrapAreaAtTheBottomMarksTheFirmwareArea)
{
    ASSERT_EQ(Run(1 * kGB, 0x2), 0u);
    const NexilReservation* strap = Reservation(0);
    ASSERT_NE(strap, nullptr);
    EXPECT_EQ(strap->size, 32 * kMB);
    EXPECT_EQ(strap->kind, 0u);
}

TEST_F(NexilMemorySetup, PeerDataApertureBelowTheApertureLength)
{
    host.options["EnablePeerDataAperture"] = {1};
    ASSERT_EQ(Run(2 * kGB), 0u);
    // The area hangs below the 1 GB aperture, not below the end of the 2 GB frame buffer:
    // 0x40000000 - 0x300000 = 0x3FD00000.
    EXPECT_EQ(host.Context()->chip.peerDataStart, 1 * kGB - 3 * kMB);
    const NexilReservation* peer = Reservation(1 * kGB - 3 * kMB);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->kind, 2u);
}

TEST_F(NexilMemorySetup, AnEmptyReservedBlockPlacesNothingOnSetB)
{
    FakeAsicHost setB(0x1300);
    setB.AddStandardTopology();
    ASSERT_EQ(setB.RunAll(), 0u);
    for (std::uint32_t i = 1; i <= 4; ++i) {
        // All ones marks an unplaced region, because 0 would be a usable frame-buffer offset.
        EXPECT_EQ(setB.Context()->chip.regionBase[i], ~0ull) << "region " << i << " stays unplaced";
    }
    EXPECT_EQ(Nexil_SaveRestoreBufferAddress(setB.Context()), ~0ull);
}

}  // namespace
