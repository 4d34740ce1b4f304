// The Moxen device's memory-controller and display-counter controls through the PRAVIK_MC_ and
// PRAVIK_DC_ exports on a simulated Moxen board: the "mcl0ad.txt" round trip of the first
// 16 KB of video memory, and the counter list of the Varrow-style controllers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "pravik/families/moxen/moxen_dc_counter_control.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/blocks/apu_video_memory.h"
#include "tests/families/moxen/moxen_board.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/scratch_dir.h"

namespace pravik::test {
namespace {

class MXMc : public McBoardTest<MoxenBoard> {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        Start(MoxenApuBoard());
    }
    static sim::FrameBufferWindow& Video()
    {
        return MoxenBoard::Registers().Blocks<sim::ApuVideoMemory>().VideoMemory();
    }
    bool Misc(std::uint32_t command) const
    {
        std::uint32_t value = 0;
        return PRAVIK_MC_MiscFunctions(handle, command, &value, nullptr) == 0u;
    }
};

// Command 1 writes the 4096 words in lowercase hexadecimal, command 2 puts them back; the word
// beyond the 16 KB is not part of it.
TEST_F(MXMc, FrameBufferFileRoundTrip)
{
    Video().Poke(0, 0xABCDEF01);
    Video().Poke(0x3FFC, 0x87654321);
    Video().Poke(0x4000, 0x77);
    ASSERT_TRUE(Misc(1));
    const std::string text = ReadFile("mcl0ad.txt");
    EXPECT_EQ(text.substr(0, 11), "abcdef01\n0\n");
    EXPECT_EQ(text.substr(text.size() - 9), "87654321\n");
    Video().Poke(0, 0);
    Video().Poke(0x3FFC, 0);
    Video().Poke(0x4000, 0);
    ASSERT_TRUE(Misc(2));
    EXPECT_EQ(Video().Peek(0), 0xABCDEF01u);
    EXPECT_EQ(Video().Peek(0x3FFC), 0x87654321u);
    EXPECT_EQ(Video().Peek(0x4000), 0u);
}

TEST_F(MXMc, RestoreWithoutAFileTouchesNothing)
{
    Video().Poke(0x10, 0x5);
    EXPECT_FALSE(Misc(2));
    EXPECT_EQ(Video().Peek(0x10), 0x5u);
}

// The list comes from the construction's six controllers; the Moxen enumeration, run later,
// keeps controllers 0 to 3.
TEST(MXCounters, CounterListIsTheBaseEnumerationUntilTheMoxenOneRuns)
{
    MoxenBoard board = MoxenApuBoard();
    board.registers = {{"0x1E9C", 1}, {"0x449C", 1}, {"0x479C", 1}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t controllers = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 3u);
    auto& counters =
        dynamic_cast<CMoxenDCCounterControl&>(*MoxenBoard::Device().GetDCCounterControl());
    counters.EnumerateControllers();
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 2u);
}

}  // namespace
}  // namespace pravik::test
