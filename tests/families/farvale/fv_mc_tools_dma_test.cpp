// The Farvale MC DMA copy through its export over the simulated copy engine, and the channel
// lookup, performance counters and replay switch of the control.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik_lifecycle.h"
#include "tests/families/farvale/fv_mc_tools_fixture.h"
#include "tests/support/source_paths.h"

namespace pravik::test {
namespace {

// Runs copies through the export and checks them from both ends: the values written to the
// engine's address and command registers, in order, and the dwords that arrive in simulated video
// memory. A mark taken just before a call limits each comparison to the writes that follow it. The
// fixture seeds one address register with a known value, so that the restore at the end of a copy
// is visible. Later tests call the control directly, and the last one starts the boards of a
// machine file without the fixture.
constexpr std::uint32_t kSourceLow = 0x2185;
constexpr std::uint32_t kSourceHigh = 0x2186;
constexpr std::uint32_t kDestinationLow = 0x2187;
constexpr std::uint32_t kDestinationHigh = 0x2188;
constexpr std::uint32_t kCommand = 0x2189;
constexpr std::uint32_t kMegabyte = 0x100000;
// The frame buffer at 4 GB (16 MB units 0x100 to 0x10F): every engine address has bit 32 set.
constexpr std::uint32_t kLocationAt4Gb = 0x010F0100;

class FvMcDma : public FvMcToolsTest {
protected:
    void SetUp() override
    {
        // Keys are decimal register numbers: 2057 is 0x809, which places the frame buffer, and
        // 8582 is 0x2186, kSourceHigh. The 0x1234 equals no high word these copies produce, so
        // seeing it written proves that the register was saved and put back.
        StartBoard({{"2048", 0xF}, {"2088", 0xF}, {"2057", kLocationAt4Gb}, {"8582", 0x1234}});
    }
    // Offsets count from the start of the frame buffer, as the copy's own arguments do, so the 4
    // GB base is not part of them.
    sim::FrameBufferWindow& Memory() { return FarvaleBoard::Registers().VideoMemory(); }
};

TEST_F(FvMcDma, FiveMegabytesInTwoMegabyteChunksAreThreeTransfersThatAdvanceBothAddresses)
{
    Memory().Poke(0x10, 0xA1);
    Memory().Poke(2 * kMegabyte + 0x10, 0xA2);
    Memory().Poke(4 * kMegabyte + 0x10, 0xA3);
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 2 * kMegabyte, 8 * kMegabyte, 5 * kMegabyte), 0u);
    // The command's low bits carry the chunk's byte count: 0x200000 twice, then 0x100000 for the
    // last 1 MB of the 5.
    EXPECT_EQ(RegisterWrites(kCommand, mark),
              (std::vector<std::uint32_t>{0xC0200000, 0xC0200000, 0xC0100000}));
    EXPECT_EQ(RegisterWrites(kSourceLow, mark),
              (std::vector<std::uint32_t>{0, 2 * kMegabyte, 4 * kMegabyte, 0}))
        << "the saved value last";
    EXPECT_EQ(RegisterWrites(kDestinationLow, mark),
              (std::vector<std::uint32_t>{8 * kMegabyte, 10 * kMegabyte, 12 * kMegabyte, 0}));
    EXPECT_EQ(RegisterWrites(kSourceHigh, mark), (std::vector<std::uint32_t>{1, 1, 1, 0x1234}));
    EXPECT_EQ(Memory().Peek(8 * kMegabyte + 0x10), 0xA1u);
    EXPECT_EQ(Memory().Peek(10 * kMegabyte + 0x10), 0xA2u);
    EXPECT_EQ(Memory().Peek(12 * kMegabyte + 0x10), 0xA3u);
}

// The frame buffer from 0xFF000000: the second chunk's destination crosses 4 GB.
TEST_F(FvMcDma, EachChunksAddressesAreSixtyFourBitSums)
{
    // The low half 0xFF puts the start at 0xFF000000. The first chunk goes to 0xFF000000 +
    // 0xE00000 = 0xFFE00000; 2 MB further is 0x100000000, so the carry has to reach the high
    // register.
    SetReg(0x809, 0x010F00FF);
    Memory().Poke(2 * kMegabyte, 0xB2);
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 2 * kMegabyte, 0xE00000, 4 * kMegabyte), 0u);
    EXPECT_EQ(RegisterWrites(kDestinationLow, mark),
              (std::vector<std::uint32_t>{0xFFE00000, 0x00000000, 0}));
    EXPECT_EQ(RegisterWrites(kDestinationHigh, mark), (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(Memory().Peek(0x1000000), 0xB2u) << "at 4 GB, 16 MB into the frame buffer";
}

TEST_F(FvMcDma, ChunksOfZeroOrAbove2MbAreRefusedAndACountOfZeroOnlyRestores)
{
    // The test above accepts chunks of exactly 2 MB, so one byte more pins the limit.
    for (const std::uint32_t chunk : {0u, 2 * kMegabyte + 1}) {
        const std::size_t mark = Mark();
        EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, chunk, kMegabyte, 4096), 3u) << chunk;
        EXPECT_TRUE(RegisterWrites(kSourceLow, mark).empty());
        EXPECT_TRUE(RegisterWrites(kCommand, mark).empty());
    }
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, kMegabyte, kMegabyte, 0), 0u);
    EXPECT_TRUE(RegisterWrites(kCommand, mark).empty());
    // The single write is the restore: with nothing to copy, no source address is programmed.
    EXPECT_EQ(RegisterWrites(kSourceHigh, mark), (std::vector<std::uint32_t>{0x1234}));
}

TEST_F(FvMcDma, AnEngineThatStaysBusyFailsTheCopyAfterItsFirstChunk)
{
    McToolsBlocks().DmaBusy().SetNever(true);
    const std::size_t mark = Mark();
    // Three 1 MB chunks are asked for, but the wait after the first fails. The result is 3, the
    // same as for a refused chunk size, so only the command list tells the two apart.
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, kMegabyte, 8 * kMegabyte, 3 * kMegabyte), 3u);
    EXPECT_EQ(RegisterWrites(kCommand, mark), (std::vector<std::uint32_t>{0xC0100000}));
}

TEST_F(FvMcDma, TheChannelOfAnAddressFollowsTheRemap)
{
    // Three-bit fields from the low end: 0x13A is binary 100 111 010, which gives 2, 7, 4 and then
    // 0.
    SetReg(0x802, 0x0000013A);  // logical channels 0-3 on 2, 7, 4, 0
    // 9 does not fit a three-bit field, so a lookup that stored nothing would show.
    std::uint32_t first = 9;
    std::uint32_t last = 9;
    ASSERT_TRUE(FvMc().AddressToChannel(0, &first));
    ASSERT_TRUE(FvMc().AddressToChannel(0xFFFFFFFF, &last));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 0u);
    EXPECT_FALSE(FvMc().AddressToChannel(0, nullptr));
}

TEST_F(FvMcDma, ReplayOffThenOnLeavesBit19OfTheReplayRegistersClear)
{
    SetReg(0x992, 0xC0000);
    SetReg(0x993, 0xC0000);
    ASSERT_TRUE(FvMc().SetReplay(0));
    // Off clears bit 0 and sets bits 2 and 5; the check after switching on expects bits 0 and 1
    // set and bit 5 clear.
    EXPECT_EQ(Reg(0x9F3) & 0x25, 0x24u);
    EXPECT_EQ(Reg(0xA99) >> 26 & 1, 1u);
    ASSERT_TRUE(FvMc().SetReplay(1));
    // Both bits were set at the start, so off followed by on is not a round trip: bit 18 remains
    // and bit 19 does not.
    EXPECT_EQ(Reg(0x992) & 0xC0000, 0x40000u);
    EXPECT_EQ(Reg(0x993) & 0xC0000, 0x40000u);
    EXPECT_EQ(Reg(0x9F3) & 0x23, 0x3u);
    EXPECT_EQ(Reg(0xA99) >> 26 & 1, 0u);
}

TEST_F(FvMcDma, PerformanceCountersOfModeOneNeedAnEdcEvent)
{
    ASSERT_TRUE(FvMc().SelectPerfCounterEvent(2));
    std::uint32_t record[26] = {};
    ASSERT_TRUE(FvMc().ReadPerfCounters(1, record));
    // The read succeeds even without a usable event; 99999999 in the record is the only sign that
    // there is no count.
    EXPECT_EQ(record[12], 99999999u);
    ASSERT_TRUE(FvMc().SelectPerfCounterEvent(4));
    std::uint32_t counted[26] = {};
    ASSERT_TRUE(FvMc().ReadPerfCounters(1, counted));
    EXPECT_EQ(counted[12], counted[0] + counted[1] + counted[2] + counted[3]);
    EXPECT_EQ(Reg(kMcConfig), 0xFu) << "the selection is given back";
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

// Each GPU of the family's machine file copies in its video memory.
TEST(FvMcDmaMachine, EveryBoardOfTheMachineFileCopies)
{
    std::ifstream file(SourceDir().string() + "/machines/farvale.json");
    ASSERT_TRUE(file.good());
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), 0u);
    // The exact count makes a board missing from the file fail here instead of quietly shortening
    // the loop.
    ASSERT_EQ(count, 5u);
    for (std::uint32_t index = 0; index < count; ++index) {
        DeviceHandle handle = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), 0u);
        EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0x1000, 0x100000, 0x3000), 0u) << index;
    }
}

}  // namespace
}  // namespace pravik::test
