// The shared bus-active-chip-off block: the chip powers off after its request, only the ranges
// that stay powered answer while it is off, and it comes back with its registers.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/baco.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Baco;
using sim::Handshake;

constexpr std::uint32_t kBacoControl = 0x100;
constexpr std::uint32_t kBacoPowerOff = 1u << 3;
constexpr std::uint32_t kBacoMode = 1u << 6;
constexpr std::uint32_t kBusRegister = 0x104;
constexpr std::uint32_t kChipRegister = 0x400;

Baco& AddBaco(SimGpu& gpu, const sim::HandshakeDelay& delay = {})
{
    return gpu.Model().AddBlock<Baco>(
        gpu.Model(), gpu.Clock(),
        Baco::Layout{kBacoControl, kBacoPowerOff, kBacoMode, {{0x0, 0x3F}, {0x104, 0x107}}}, delay);
}

TEST(BacoBlock, OnlyTheBusInterfaceAnswersWhileTheChipIsOff)
{
    SimGpu gpu;
    Baco& baco = AddBaco(gpu, {2, 0});
    gpu.Write(kChipRegister, 0x1234);
    gpu.Write(kBacoControl, kBacoPowerOff | 0x1);
    EXPECT_EQ(gpu.Read(kBacoControl), kBacoPowerOff | 0x1) << "the first two reads see the chip on";
    EXPECT_EQ(gpu.Read(kBacoControl), kBacoPowerOff | 0x1);
    EXPECT_EQ(gpu.Read(kBacoControl), kBacoMode | kBacoPowerOff | 0x1);
    EXPECT_TRUE(baco.Off());

    EXPECT_EQ(gpu.Read(kChipRegister), 0u);
    gpu.Write(kChipRegister, 0x5678);
    EXPECT_EQ(gpu.ReadByIoPair(kChipRegister), 0u) << "by every path";
    gpu.Write(kBusRegister, 0xBEEF);
    EXPECT_EQ(gpu.Read(kBusRegister), 0xBEEFu);
    gpu.WriteByMmPair(0x20, 0x77);
    EXPECT_EQ(gpu.Read(0x20), 0x77u);

    gpu.Write(kBacoControl, 0x1);
    EXPECT_FALSE(baco.Off());
    EXPECT_EQ(gpu.Read(kBacoControl), 0x1u);
    EXPECT_EQ(gpu.Read(kChipRegister), 0x1234u) << "writes while off were dropped";
}

TEST(BacoBlock, FaultsOfItsPowerHandshake)
{
    SimGpu gpu;
    Baco& baco = AddBaco(gpu);
    baco.SetFault(Handshake::Fault::kNever);
    gpu.Write(kBacoControl, kBacoPowerOff);
    EXPECT_EQ(gpu.Read(kBacoControl) & kBacoMode, 0u);
    EXPECT_FALSE(baco.Off());

    baco.SetFault(Handshake::Fault::kStuck);
    gpu.Write(kBacoControl, 0);
    EXPECT_EQ(gpu.Read(kBacoControl) & kBacoMode, kBacoMode) << "stuck off whatever is requested";
    EXPECT_EQ(gpu.Read(kChipRegister), 0u);
}

}  // namespace
}  // namespace pravik::test
