// The shared DMA copy engine: a started command copies its byte count between the mapped
// addresses, with 40-bit addresses and a wider count on engines that have them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::CopyEngine;
using sim::FrameBufferWindow;

// A copy engine is wired to an 8 MB frame-buffer window through a function that maps GPU addresses
// to offsets in that memory. The tests seed the memory directly, program source, destination and
// command through registers, then look at the memory and the engine's copy count.
constexpr std::uint32_t kSourceLow = 0x2185 * 4;
constexpr std::uint32_t kSourceHigh = 0x2186 * 4;
constexpr std::uint32_t kDestinationLow = 0x2187 * 4;
constexpr std::uint32_t kDestinationHigh = 0x2188 * 4;
constexpr std::uint32_t kCopyEngineCommand = 0x2189 * 4;
// The frame buffer starts at 40-bit address 0xF_0000_0000.
constexpr std::uint64_t kBase = 0xF00000000;

// Members are initialized in the order they are declared, so gpu must stay first and memory must
// come before engine, which is built from both.
struct EngineGpu {
    SimGpu gpu;
    FrameBufferWindow& memory = gpu.Model().AddBlock<FrameBufferWindow>(
        gpu.Model(), FrameBufferWindow::kNoUpperIndex, std::uint64_t{8} << 20);
    CopyEngine& engine = gpu.Model().AddBlock<CopyEngine>(
        gpu.Model(),
        CopyEngine::Layout{kSourceLow, kDestinationLow, kCopyEngineCommand, std::nullopt,
                           kSourceHigh, kDestinationHigh, 0x3FFFFF},
        memory, [](std::uint64_t address) -> std::optional<std::uint64_t> {
            // Only the 8 MB from kBase upwards map to memory, so kBase + 0x100 becomes offset
            // 0x100. Any other address has no offset.
            if (address < kBase || address >= kBase + (std::uint64_t{8} << 20)) {
                return std::nullopt;
            }
            return address - kBase;
        });

    void Start(std::uint64_t from, std::uint64_t to, std::uint32_t command)
    {
        gpu.Write(kSourceLow, static_cast<std::uint32_t>(from));
        gpu.Write(kSourceHigh, static_cast<std::uint32_t>(from >> 32));
        gpu.Write(kDestinationLow, static_cast<std::uint32_t>(to));
        gpu.Write(kDestinationHigh, static_cast<std::uint32_t>(to >> 32));
        // The command goes last because its write starts the copy, which uses the addresses
        // already in the registers.
        gpu.Write(kCopyEngineCommand, command);
    }
};

TEST(CopyEngineBlock, FortyBitAddressesAndAWideCountCopyTheWholeChunk)
{
    EngineGpu e;
    // These are the first and the last dword of the 2 MB chunk, so a copy cut short would miss the
    // second one.
    e.memory.Poke(0, 0x11111111);
    e.memory.Poke(0x1FFFFC, 0x22222222);
    // Bit 31 starts the copy and the count is 0x200000, which fits the layout's count mask
    // 0x3FFFFF. The last dword thus lands at 0x400000 + 0x1FFFFC = 0x5FFFFC.
    e.Start(kBase, kBase + 0x400000, 0xC0200000);
    EXPECT_EQ(e.memory.Peek(0x400000), 0x11111111u);
    EXPECT_EQ(e.memory.Peek(0x5FFFFC), 0x22222222u) << "a 2 MB chunk is bit 21 of the count";
    EXPECT_EQ(e.engine.Copies(), 1u);
    EXPECT_EQ(e.gpu.Read(kSourceHigh), 0xFu);
}

TEST(CopyEngineBlock, ACommandWithoutTheStartBitOrOutsideTheFrameBufferMovesNothing)
{
    EngineGpu e;
    e.memory.Poke(0, 0x33333333);
    e.Start(kBase, kBase + 0x100, 0x40000004);
    EXPECT_EQ(e.memory.Peek(0x100), 0u);
    EXPECT_EQ(e.engine.Copies(), 0u);
    e.Start(0x00000000, kBase + 0x100, 0xC0000004);
    EXPECT_EQ(e.memory.Peek(0x100), 0u) << "a source outside the frame buffer reads 0";
    e.Start(kBase, 0x00000100, 0xC0000004);
    EXPECT_EQ(e.memory.Peek(0x100), 0u) << "a destination outside it is lost";
    // Both started commands count as copies, although neither moved any data from the frame
    // buffer.
    EXPECT_EQ(e.engine.Copies(), 2u);
}

}  // namespace
}  // namespace pravik::test
