// The shared frame-buffer window: video memory behind the GPU's register pair with the memory
// bit, the upper index for the bits above 31, and aliasing above the memory's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::FrameBufferWindow;

// Video memory is reached through the index register at 0 and the data register at 4, with a
// second index for the high address bits. Point sets both indexes, and the data access that
// follows goes to that address. The tests compare what lands in memory with what lands in plain
// registers, then cover aliases, a stuck dword and refused sizes.
constexpr std::uint32_t kUpper = 6 * 4;
constexpr std::uint64_t kSize = 0x1000000;  // 16 MB

struct Window {
    SimGpu gpu;
    FrameBufferWindow& memory = gpu.Model().AddBlock<FrameBufferWindow>(gpu.Model(), kUpper, kSize);

    void Point(std::uint64_t address)
    {
        gpu.Write(0, static_cast<std::uint32_t>(address) | FrameBufferWindow::kMemoryBit);
        // The memory bit takes bit 31 of the index, so the upper index carries the address from
        // bit 31 on: 0x3_0000_0080 gives 6.
        gpu.Write(kUpper, static_cast<std::uint32_t>(address >> 31));
    }
};

TEST(FrameBufferWindow, TheMemoryBitReachesVideoMemoryAtTheIndexAndUpperIndex)
{
    Window window;
    window.Point(0x10000);
    window.gpu.Write(4, 0xCAFE);
    EXPECT_EQ(window.memory.Peek(0x10000), 0xCAFEu);
    EXPECT_EQ(window.gpu.Model().Peek(0x10000), 0u)
        << "the register at the same offset keeps still";
    window.Point(0x10000);
    EXPECT_EQ(window.gpu.Read(4), 0xCAFEu);
    // The same offset without the memory bit selects a register, and the video memory keeps its
    // earlier value.
    window.gpu.Write(0, 0x10000);
    window.gpu.Write(4, 0x1234);
    EXPECT_EQ(window.gpu.Model().Peek(0x10000), 0x1234u)
        << "without the bit the pair reaches registers";
    EXPECT_EQ(window.memory.Peek(0x10000), 0xCAFEu);
}

TEST(FrameBufferWindow, MemoryAliasesAboveItsSize)
{
    Window window;
    // 0x1000040 wraps at 16 MB to 0x40.
    window.Point(kSize + 0x40);
    window.gpu.Write(4, 0x11);
    EXPECT_EQ(window.memory.Peek(0x40), 0x11u);
    window.Point((std::uint64_t{3} << 32) + 0x80);  // bits above 31 come from the upper index
    window.gpu.Write(4, 0x22);
    EXPECT_EQ(window.memory.Peek(0x80), 0x22u);
    EXPECT_EQ(window.memory.Peek(0x84), 0u) << "never-written memory reads 0";
}

TEST(FrameBufferWindow, AStuckDwordKeepsItsValueAtEveryAlias)
{
    Window window;
    window.memory.Stick(0x100, 0xDEAD);
    // The write goes through an alias and the read through the plain address, so both must resolve
    // to the one stuck dword.
    window.Point(kSize + 0x100);
    window.gpu.Write(4, 0x1);
    window.Point(0x100);
    EXPECT_EQ(window.gpu.Read(4), 0xDEADu);
    window.Point(0x104);
    window.gpu.Write(4, 0x2);
    EXPECT_EQ(window.gpu.Read(4), 0x2u) << "its neighbour works";
}

TEST(FrameBufferWindow, RefusesASizeThatIsNoPowerOfTwo)
{
    SimGpu gpu;
    EXPECT_THROW(FrameBufferWindow(gpu.Model(), kUpper, 3 * 0x100000), std::invalid_argument);
    // 512 KB is a power of two and is refused all the same, while 3 MB above fails for not being
    // one.
    EXPECT_THROW(FrameBufferWindow(gpu.Model(), kUpper, 0x80000), std::invalid_argument);
}

}  // namespace
}  // namespace pravik::test
