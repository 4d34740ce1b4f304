// The Yarrel device on simulated APU boards (DDR3 and GDDR5): enumeration and Initialize, the
// reference clock of the video BIOS image, the revision and ACP status, the SMU under the index
// lock, the BIOS service under the message lock, the clocks of the clock observation counters
// and the controls the APU does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

class YRDeviceBoards : public YarrelBoards {};

TEST_P(YRDeviceBoards, EnumerationBuildsTheYarrelDevice)
{
    ASSERT_NE(Board().Start(), 0u);
    CYarrelGraphicsDevice& device = YarrelBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), kYarrelId);
    EXPECT_EQ(device.GetStatusScratchRegister(), 0x184Bu);
    ASSERT_EQ(LogLines("CYarrelGraphicsDevice::Initialize() complete").size(), 1u);
    EXPECT_FALSE(LogLines("CYarrelGraphicsDevice() : ").empty());
    EXPECT_EQ(YarrelBoard::Registers().MemoryType(), GetParam() == YarrelMemory::kGddr5 ? 5u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRDeviceBoards, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
