// The Farvale GPU's clock-gating and CAC space behind 0x23E/0x23F: what the machine seeds and
// what a read-modify-write through the pair changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/machine.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace {

using pravik::sim::Machine;
using pravik::test::SimGpu;

constexpr std::uint64_t Register(std::uint32_t index)
{
    return SimGpu::kBar + index * 4u;
}

TEST(FarvalePowerTuneBlocks, TheIndexedSpaceKeepsEachIndexsValue)
{
    auto machine = Machine::FromJson(
        SimGpu::Description({{"cg_indexed", {{"0x83", "0xFFFC0000"}}}}, "farvale_registers"));
    pravik::sim::AddressSpace& memory = machine->Memory();
    const auto readIndexed = [&memory](std::uint32_t index) {
        memory.Write(Register(0x23E), 4, index);
        return memory.Read(Register(0x23F), 4);
    };
    EXPECT_EQ(readIndexed(0x83), 0xFFFC0000u);
    memory.Write(Register(0x23F), 4, 0xFFFC0000u | 21u);
    memory.Write(Register(0x23E), 4, 0x10);
    memory.Write(Register(0x23F), 4, 0xFFFFFFFFu);
    EXPECT_EQ(readIndexed(0x83), 0xFFFC0015u);
    EXPECT_EQ(readIndexed(0x10), 0xFFFFFFFFu);
    EXPECT_EQ(readIndexed(0x8E), 0u);
    // The index register reads back the index; the data register is no plain register.
    EXPECT_EQ(memory.Read(Register(0x23E), 4), 0x8Eu);
}

}  // namespace
