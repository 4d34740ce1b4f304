// The shared command-acknowledge block: the taken command in the acknowledge field, the bit
// changes of a command, and a deaf engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/command_acknowledge.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::CommandAcknowledge;
using testing::ElementsAre;
using testing::SizeIs;

constexpr std::uint32_t kCommandAcknowledgeCommand = 0x2A68;
constexpr std::uint32_t kSetInUse = 0x29F4;

TEST(CommandAcknowledgeBlock, EchoesTheCommandAndAppliesItsChanges)
{
    SimGpu gpu;
    auto& engine = gpu.Model().AddBlock<CommandAcknowledge>(
        gpu.Model(), CommandAcknowledge::Layout{kCommandAcknowledgeCommand, 0xFF, 8});
    engine.SetChanges(6, {{.offset = kSetInUse, .set = 1u << 16}});
    engine.SetChanges(5, {{.offset = kSetInUse, .clear = 1u << 16}});
    gpu.Write(kSetInUse, 0x0000FFFF);

    gpu.Write(kCommandAcknowledgeCommand, 0x12000004);
    EXPECT_EQ(gpu.Read(kCommandAcknowledgeCommand), 0x12000404u)
        << "the strobe byte kept, 4 acknowledged";
    gpu.Write(kCommandAcknowledgeCommand, 0x12000006);
    EXPECT_EQ(gpu.ReadByMmPair(kCommandAcknowledgeCommand), 0x12000606u);
    EXPECT_EQ(gpu.Read(kSetInUse), 0x0001FFFFu);
    gpu.Write(kCommandAcknowledgeCommand, 0x00000005);
    EXPECT_EQ(gpu.Read(kSetInUse), 0x0000FFFFu);
    EXPECT_THAT(engine.Commands(), ElementsAre(4u, 6u, 5u));

    // A deaf engine keeps the last acknowledge and changes nothing.
    engine.SetDeaf(true);
    gpu.Write(kCommandAcknowledgeCommand, 0x00000006);
    EXPECT_EQ(gpu.Read(kCommandAcknowledgeCommand), 0x00000506u);
    EXPECT_EQ(gpu.Read(kSetInUse), 0x0000FFFFu);
    EXPECT_THAT(engine.Commands(), SizeIs(3));
}

}  // namespace
}  // namespace pravik::test
