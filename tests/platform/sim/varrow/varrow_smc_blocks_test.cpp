// The simulated SMC register space of the Varrow GPUs at its registers: both pairs onto one
// space, the DID dividers' current-DID fields and settle bits, the frequency counter, the
// ROM_INDEX/ROM_DATA pair and the GPU clock counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"
#include "pravik/platform/sim/varrow/varrow_smc_blocks.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::sim::VarrowRegisterBlock;
using pravik::sim::VarrowSmcBlocks;
using pravik::test::SimGpu;

// Dword indices of two index/data pairs. The helpers below go through the second pair, so the
// first is used directly only where a test compares the two.
constexpr std::uint32_t kFirstIndex = 0x80;
constexpr std::uint32_t kFirstData = 0x81;
constexpr std::uint32_t kSecondIndex = 0x82;
constexpr std::uint32_t kSecondData = 0x83;

// Registers are named by dword index and reached through the machine's memory at index * 4 bytes
// from the BAR, so 0x30E4 lies at byte 0xC390.
struct VarrowSmcBar {
    explicit VarrowSmcBar(const nlohmann::json& params = nlohmann::json::object())
        : machine(Machine::FromJson(SimGpu::Description(params, "varrow_registers")))
    {
    }
    std::uint32_t Read(std::uint32_t index)
    {
        return static_cast<std::uint32_t>(machine->Memory().Read(SimGpu::kBar + index * 4, 4));
    }
    void Write(std::uint32_t index, std::uint32_t value)
    {
        machine->Memory().Write(SimGpu::kBar + index * 4, 4, value);
    }
    // The index must be written before the data is touched. Reading can change state: a status
    // counts down its settle reads and the ROM data word moves its index on, so each call counts
    // as one access.
    std::uint32_t Word(std::uint32_t address)
    {
        Write(kSecondIndex, address);
        return Read(kSecondData);
    }
    void SetWord(std::uint32_t address, std::uint32_t value)
    {
        Write(kSecondIndex, address);
        Write(kSecondData, value);
    }
    VarrowSmcBlocks& Smc()
    {
        return pravik::sim::FindModel<VarrowRegisterBlock>(*machine, SimGpu::kBar)
            ->Blocks<VarrowSmcBlocks>();
    }
    std::unique_ptr<Machine> machine;
};

TEST(VarrowSmcSpace, BothPairsReachOneSpace)
{
    VarrowSmcBar bar(nlohmann::json::object({{"smc_registers", {{"0x3F080", "0x1234"}}}}));
    EXPECT_EQ(bar.Word(0x3F080), 0x1234u);
    // Written through the first pair and read back through the second, which shows the space is
    // shared in that direction too.
    bar.Write(kFirstIndex, 0xC0200088);
    bar.Write(kFirstData, 0x55);
    EXPECT_EQ(bar.Word(0xC0200088), 0x55u);
}

// The blocks that keep their words in the plain space take start values in the bits they do not
// compute (a value they would hide is refused, as the machine-file tests show).
TEST(VarrowSmcSpace, StartValuesOfTheBlocksPlainBitsReadBack)
{
    VarrowSmcBar bar(nlohmann::json::object({{"smc_registers",
                                              {{"0xC050008C", "0x12"},
                                               {"0xC0500090", "0x100"},
                                               {"0xC050015C", "0x4"},
                                               {"0xC05001C0", "0x3"}}}}));
    EXPECT_EQ(bar.Word(0xC050008C), 0x12u);
    // Bit 0 of this word is computed and already set at rest, so the board's 0x100 reads back as
    // 0x101; the other three words return just what was given.
    EXPECT_EQ(bar.Word(0xC0500090), 0x101u);
    EXPECT_EQ(bar.Word(0xC050015C), 0x4u);
    EXPECT_EQ(bar.Word(0xC05001C0), 0x3u);
}

TEST(VarrowSmcSpace, NotPostedSetsTheSpllBypassBit)
{
    EXPECT_EQ(VarrowSmcBar(nlohmann::json::object({{"not_posted", true}})).Word(0xC0500140), 0x8u);
    EXPECT_EQ(VarrowSmcBar().Word(0xC0500140), 0u);
}

// `current` is the word that holds the clock's seven-bit field and `shift` is the field's lowest
// bit.
struct DividerCase {
    VarrowSmcBlocks::DividedClock clock;
    std::uint32_t control;
    std::uint32_t current;
    unsigned shift;
};

class VarrowDidDivider : public ::testing::TestWithParam<DividerCase> {};

// Bits 6:0 of a control write land in the clock's field; the neighbours' fields stay.
TEST_P(VarrowDidDivider, ControlWriteSetsTheCurrentDidField)
{
    VarrowSmcBar bar;
    // Starting from all ones makes any neighbour bit that gets cleared show up. For shift 8 the
    // expected word is 0xFFFF80FF | 0x2500 = 0xFFFFA5FF.
    bar.SetWord(GetParam().current, 0xFFFFFFFF);
    // 0x1A5 also has bits 7 and 8 set, above the field: only 0x1A5 & 0x7F = 0x25 may reach the
    // current DID, while the control word keeps the whole value.
    bar.SetWord(GetParam().control, 0x1A5);
    EXPECT_EQ(bar.Word(GetParam().current),
              (0xFFFFFFFFu & ~(0x7Fu << GetParam().shift)) | (0x25u << GetParam().shift));
    EXPECT_EQ(bar.Word(GetParam().control), 0x1A5u);
}

// Three clocks share each current-DID word. The fields at shifts 8 and 15 touch without a gap
// (bits 14:8 and 21:15).
INSTANTIATE_TEST_SUITE_P(
    Clocks, VarrowDidDivider,
    ::testing::Values(DividerCase{VarrowSmcBlocks::kSclk, 0xC050008C, 0xC05000B4, 8},
                      DividerCase{VarrowSmcBlocks::kDclk, 0xC050009C, 0xC05000B4, 16},
                      DividerCase{VarrowSmcBlocks::kVclk, 0xC05000A4, 0xC05000B4, 24},
                      DividerCase{VarrowSmcBlocks::kEclk, 0xC05000AC, 0xC05000B8, 0},
                      DividerCase{VarrowSmcBlocks::kAclk, 0xC05000DC, 0xC05000B8, 8},
                      DividerCase{VarrowSmcBlocks::kSamclk, 0xC05000E4, 0xC05000B8, 15}));

TEST(VarrowDidDividerStatus, SettlesAfterItsReadsUnlessHeld)
{
    VarrowSmcBar bar;
    constexpr std::uint32_t kStatus = 0xC05000A0;
    EXPECT_EQ(bar.Word(kStatus) & 1u, 1u);
    // Set before the control write that starts the wait: the next two status reads show 0 and the
    // third shows 1.
    bar.Smc().Divider(VarrowSmcBlocks::kDclk).SetSettleReads(2);
    bar.SetWord(0xC050009C, 0x10);
    EXPECT_EQ(bar.Word(kStatus) & 1u, 0u);
    EXPECT_EQ(bar.Word(kStatus) & 1u, 0u);
    EXPECT_EQ(bar.Word(kStatus) & 1u, 1u);
    // Holding takes effect without another control write, even on a divider that has already
    // settled.
    bar.Smc().Divider(VarrowSmcBlocks::kDclk).HoldUnsettled(true);
    EXPECT_EQ(bar.Word(kStatus) & 1u, 0u);
}

// 27 MHz (2700 x 127 / 100 = 3429) and channel 1 of select 15.
TEST(VarrowFrequencyCounter, CountsTheSelectedClock)
{
    // Clocks are given in units of 10 kHz, so 10000 is 100 MHz and counts 10000 x 127 / 100 =
    // 12700. The count sits from bit 17 up.
    VarrowSmcBar bar(nlohmann::json::object({{"observed_clocks", {{"1", 2700}, {"47", 10000}}}}));
    bar.SetWord(0xC05001C0, 0x3FC01);
    EXPECT_EQ(bar.Word(0xC05001C4) >> 17, 3429u);
    // A second read without a new selection must give the same count.
    EXPECT_EQ(bar.Word(0xC05001C4) >> 17, 3429u);
    bar.SetWord(0xC05001C0, 0x4000F);
    EXPECT_EQ(bar.Word(0xC05001C4) >> 17, 12700u);
    // Same low bits as before but bit 18 clear: this selects a clock the board gave no value for,
    // and the whole word reads 0.
    bar.SetWord(0xC05001C0, 0x0000F);
    EXPECT_EQ(bar.Word(0xC05001C4), 0u);
    bar.Smc().Counter().SetNeverSettles(true);
    EXPECT_NE(bar.Word(0xC05001C4), bar.Word(0xC05001C4));
}

// The ROM answers while 0xC0600000 bit 1 switches it in; switched out, the data reads all ones
// and the index moves on all the same.
TEST(VarrowRomPair, ReadsTheRomByDwordsFromTheIndexWhileSwitchedIn)
{
    VarrowSmcBar bar(nlohmann::json::object({{"rom_address", "0xF1000000"}}));
    // These dwords lie at bytes 0x40, 0x44 and 0x48 of the BAR, and the ROM pair is expected to
    // return them from index 0x40 on.
    bar.Write(0x10, 0x11111111);
    bar.Write(0x11, 0x22222222);
    bar.Write(0x12, 0x33333333);
    bar.SetWord(0xC0600000, 0x2);
    bar.SetWord(0xC0600010, 0x40);
    EXPECT_EQ(bar.Word(0xC0600014), 0x11111111u);
    EXPECT_EQ(bar.Word(0xC0600014), 0x22222222u);
    EXPECT_EQ(bar.Word(0xC0600010), 0x48u);
    // Every bit but bit 1 is set, so bit 1 alone decides whether the ROM answers.
    bar.SetWord(0xC0600000, 0xFFFFFFFD);
    EXPECT_EQ(bar.Word(0xC0600014), 0xFFFFFFFFu);
    EXPECT_EQ(bar.Word(0xC0600010), 0x4Cu);
    bar.SetWord(0xC0600000, 0x2);
    // The switched-out read moved the index from 0x48 to 0x4C, so it is set back to reach the
    // third dword.
    bar.SetWord(0xC0600010, 0x48);
    EXPECT_EQ(bar.Word(0xC0600014), 0x33333333u);
}

// 27 ticks a microsecond of the machine's clock.
TEST(VarrowGpuCounter, LatchesTheCountAndStandsStillWhenStopped)
{
    VarrowSmcBar running;
    // The write latches the count that 0x30E4 then returns, so it is repeated before each later
    // reading.
    running.Write(0x30E6, 1);
    const std::uint32_t first = running.Read(0x30E4);
    running.machine->Clock().Advance(10 * pravik::sim::VirtualClock::kFrequency / 1000000);
    running.Write(0x30E6, 1);
    // Ten microseconds at 27 ticks each give 270, taken as a lower bound. The unsigned difference
    // stays right if the count wraps.
    EXPECT_GE(running.Read(0x30E4) - first, 270u);
    VarrowSmcBar stopped(nlohmann::json::object({{"gpu_counter_stopped", true}}));
    stopped.Write(0x30E6, 1);
    // The stopped count is compared with itself, so its starting value does not matter.
    const std::uint32_t still = stopped.Read(0x30E4);
    stopped.machine->Clock().Advance(10 * pravik::sim::VirtualClock::kFrequency / 1000000);
    stopped.Write(0x30E6, 1);
    EXPECT_EQ(stopped.Read(0x30E4), still);
}

}  // namespace
