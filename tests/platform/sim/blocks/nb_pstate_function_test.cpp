// The shared north-bridge function blocks: configuration dwords that read back, and the NB
// P-state function whose status follows a write of its control to the low or high P-state.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/nb_pstate_function.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::test {
namespace {

using sim::NbPstateFunction;

constexpr std::uint32_t kNbPstateFunctionControl = NbPstateFunction::kControl;
constexpr std::uint32_t kNbPstateFunctionStatus = NbPstateFunction::kStatus;

// P-state 1 at VID 0x58, P-state 3 at VID 0xC8 (bit 7 in bit 21); the status keeps its
// other bits.
NbPstateFunction Function()
{
    return NbPstateFunction({{0x164, 0x58u << 10},
                             {0x16C, (0x48u << 10) | (1u << 21)},
                             {kNbPstateFunctionStatus, 0x00000071}});
}

TEST(NbPstateFunctionBlock, ControlMovesTheStatusToTheLowOrHighState)
{
    sim::PciBus bus;
    NbPstateFunction function = Function();
    ASSERT_TRUE(function.Write(bus, kNbPstateFunctionControl, 4, (1u << 3) | (3u << 6)));
    EXPECT_EQ(function.Read(bus, kNbPstateFunctionStatus, 4), (1u << 19) | (0x58u << 12) | 0x71);
    ASSERT_TRUE(
        function.Write(bus, kNbPstateFunctionControl, 4, (1u << 3) | (3u << 6) | (1u << 14)));
    EXPECT_EQ(function.Read(bus, kNbPstateFunctionStatus, 4),
              (3u << 19) | (0x48u << 12) | (1u << 23) | 0x71);
}

TEST(NbPstateFunctionBlock, HeldStatusNeverMoves)
{
    sim::PciBus bus;
    NbPstateFunction function = Function();
    function.Hold(true);
    ASSERT_TRUE(function.Write(bus, kNbPstateFunctionControl, 4, (3u << 6) | (1u << 14)));
    EXPECT_EQ(function.Read(bus, kNbPstateFunctionStatus, 4), 0x71u);
    EXPECT_EQ(function.Read(bus, kNbPstateFunctionControl, 4), (3u << 6) | (1u << 14));
}

// Only dword accesses are the function's; others fall to the stored bytes.
TEST(NbPstateFunctionBlock, TakesDwordsOnly)
{
    sim::PciBus bus;
    NbPstateFunction function = Function();
    EXPECT_FALSE(function.Read(bus, 0x164, 2).has_value());
    EXPECT_FALSE(function.Write(bus, kNbPstateFunctionControl, 1, 0xFF));
    EXPECT_EQ(function.Read(bus, 0x40, 4), 0u);
}

}  // namespace
}  // namespace pravik::test
