// The shared sticky status block: status bits set by events or conditions, each cleared by its
// own write-1-to-clear bit, beside plain bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/sticky_status.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::StickyStatus;

// Raises status bits from the model's side, writes clear bits from the bus side, and checks what
// the register reads after each step. Both tests build the same two registers through one helper,
// and each step starts from the bits the previous one left, so the order matters.
constexpr std::uint32_t kStickyStatus = 0x300;
constexpr std::uint32_t kCommon = 0x304;  // the status bit is its own clear bit

// Each inner pair is a status mask and the mask that clears it: in the first register bit 8 clears
// bit 0 and bit 9 clears bit 1.
StickyStatus& AddStatus(SimGpu& gpu)
{
    return gpu.Model().AddBlock<StickyStatus>(
        gpu.Model(),
        std::vector<StickyStatus::Register>{{kStickyStatus, {{0x1, 1u << 8}, {0x2, 1u << 9}}},
                                            {kCommon, {{1u << 28, 1u << 28}}}});
}

TEST(StickyStatusBlock, EachClearBitClearsItsOwnStatusBits)
{
    SimGpu gpu;
    StickyStatus& status = AddStatus(gpu);
    gpu.Write(kStickyStatus, 0x10000);
    status.Raise(kStickyStatus, 0x3);
    EXPECT_EQ(gpu.Read(kStickyStatus), 0x10003u);
    // Bits 0 and 1 of the value are ignored; bit 8 clears bit 0 and is stored, so 0x10000 + 0x100
    // + the surviving 0x2 is read.
    gpu.Write(kStickyStatus, 0x10103);
    EXPECT_EQ(gpu.Read(kStickyStatus), 0x10102u)
        << "bit 8 cleared bit 0; the written bits are plain";
    gpu.Write(kStickyStatus, 0x10002);
    EXPECT_EQ(gpu.Read(kStickyStatus), 0x10002u) << "writing a status bit does not clear or set it";
    gpu.WriteByIoPair(kStickyStatus, 0x200);
    EXPECT_EQ(gpu.Read(kStickyStatus), 0x200u);
    gpu.Write(kStickyStatus, 0);
    EXPECT_EQ(gpu.Read(kStickyStatus), 0u);
}

TEST(StickyStatusBlock, AConditionKeepsItsBitsSetAndAStatusBitCanBeItsOwnClearBit)
{
    SimGpu gpu;
    StickyStatus& status = AddStatus(gpu);
    status.SetCondition(kStickyStatus, 0x1, true);
    gpu.Write(kStickyStatus, 0x100);
    EXPECT_EQ(gpu.Read(kStickyStatus) & 0x1, 0x1u) << "set while the condition lasts";
    status.SetCondition(kStickyStatus, 0x1, false);
    EXPECT_EQ(gpu.Read(kStickyStatus) & 0x1, 0u) << "cleared while the condition lasted";
    // Raised and dropped without a clearing write: nothing may stay latched, unlike after Raise
    // below.
    status.SetCondition(kStickyStatus, 0x1, true);
    status.SetCondition(kStickyStatus, 0x1, false);
    EXPECT_EQ(gpu.Read(kStickyStatus) & 0x1, 0u) << "a condition is no event";
    status.Raise(kStickyStatus, 0x1);
    EXPECT_EQ(gpu.Read(kStickyStatus) & 0x1, 0x1u);

    status.Raise(kCommon, 1u << 28);
    EXPECT_EQ(gpu.Read(kCommon), 1u << 28);
    // Bit 28 is a status bit too, so it is not stored as a plain bit the way bit 8 is.
    gpu.Write(kCommon, (1u << 28) | 0x10000);
    EXPECT_EQ(gpu.Read(kCommon), 0x10000u);
}

}  // namespace
}  // namespace pravik::test
