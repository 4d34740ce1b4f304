// The Moxen power-management control through the PM exports on a simulated Moxen board: the SMC
// gating setup, QVN clock gating, the power-gating status, switches and states per block, the
// polled gating counters, and what the BAPM and power-number exports get.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/moxen/moxen_power_management_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "tests/families/moxen/moxen_board.h"
#include "tests/support/hex_key.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Export indexes of the blocks.
constexpr std::uint32_t kQvnClockIndex = 8;
constexpr std::uint32_t kMcPowerIndex = 2;
constexpr std::uint32_t kDcePipe2Index = 9;
// The string is a prefix that leaves the last hex digit of the offset open, so it finds writes to
// four neighbouring registers at once.
const std::string kMcPairWrites = " WRITE direct offset=0x350";

sim::IndexedStore& Smc()
{
    return MoxenBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu();
}

std::uint32_t Mm(std::uint32_t index)
{
    return MoxenBoard::Registers().PeekIndex(index);
}

class MXPowerManagement : public ::testing::Test {
protected:
    // The assertion lives in a helper, so a failed start ends this function but not the test that
    // called it. Whatever a test puts on the board has to be there before this call.
    void Start(MoxenBoard board = MoxenApuBoard())
    {
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    // Needs a started board. The cast is to a reference, so a device that built another control
    // class throws std::bad_cast here instead of handing back null.
    static CMoxenPowerManagementControl& Control()
    {
        return dynamic_cast<CMoxenPowerManagementControl&>(
            *MoxenBoard::Device().GetPowerManagementControl());
    }
    std::uint32_t PowerStatus(std::uint32_t index)
    {
        // 7 is neither of the two expected answers, so an export that returned OK without storing
        // a status would show up in the comparison.
        std::uint32_t status = 7;
        EXPECT_EQ(PRAVIK_PM_GetPowerGatingStatus(m_handle, index, &status), PRAVIK_RESULT_OK);
        return status;
    }
    std::uint32_t PowerState(std::uint32_t index)
    {
        std::uint32_t state = 7;
        EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(m_handle, index, &state), PRAVIK_RESULT_OK);
        return state;
    }

    DeviceHandle m_handle = 0;
};

TEST_F(MXPowerManagement, CreatingTheControlSetsTheSmcGatingBits)
{
    MoxenBoard board = MoxenApuBoard();
    // The seeds are chosen to show which bits change. In 0xC0200124 bit 20 is added and bit 0
    // survives. From bit 6 up, 0xC0200178 goes from all ones to 4 in each three-bit group, with
    // bits 30 and 31 cleared. In 0xC0200170 bits 12 and 13 start set and end clear, while bits 0
    // to 11 and 14 to 18 go the other way.
    board.block["smu"][HexKey(0xC0200124)] = 0x1;
    board.block["smu"][HexKey(0xC0200178)] = 0xFFFFFFFF;
    board.block["smu"][HexKey(0xC0200170)] = 0xFFF83000;
    Start(board);
    std::uint32_t capabilities = 0;
    ASSERT_EQ(PRAVIK_PM_QueryClockGating(m_handle, kQvnClockIndex, &capabilities),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(capabilities, 3u);
    EXPECT_EQ(Smc().Read(0xC0200124), 0x1u | (1u << 20));
    EXPECT_EQ(Smc().Read(0xC0200178), 0x2492493Fu);
    EXPECT_EQ(Smc().Read(0xC0200170), 0xFFFFCFFFu);
}

TEST_F(MXPowerManagement, QvnClockGatingIsBit1ClearOf81E8)
{
    MoxenBoard board = MoxenApuBoard();
    // 6 has bit 1 set, which reads as gating off. Enabling clears that bit and must keep bit 2, so
    // 6 becomes 4.
    board.registers[HexKey(0x81E8)] = "0x00000006";
    Start(board);
    std::uint32_t status = 7;
    ASSERT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, kQvnClockIndex, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kQvnClockIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Mm(0x81E8), 0x4u);
    ASSERT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, kQvnClockIndex, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);
}

TEST_F(MXPowerManagement, PowerGatingStatusPerBlock)
{
    MoxenBoard board = MoxenApuBoard();
    // Status bits clear for QVN (1), MC (13), SAMU (3) and pipe 2 (7); GFX coarse grain on.
    board.block["smu"][HexKey(0xC020029C)] = ~((1u << 1) | (1u << 13) | (1u << 3) | (1u << 7));
    // GFX coarse grain does not follow the SMC status word like the other gated blocks here: its 1
    // comes from this register, where a set bit means on. In the SMC word a clear bit means gated.
    board.registers[HexKey(0x3103)] = "0x00000001";
    Start(board);
    // Export index: QVN, QVX, MC, DRMDMA, GFX CG, DMG, SMG, pipes 0-5, SDMA, SAMU, ACP.
    const std::uint32_t expected[16] = {1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // The ones fall at 0 (QVN), 2 (MC), 4 (GFX CG), 9 (pipe 2, as pipes start at 7) and 14 (SAMU).
    // Seeding the other SMC bits with ones keeps the remaining blocks at 0.
    for (std::uint32_t index = 0; index < 16; ++index) {
        EXPECT_EQ(PowerStatus(index), expected[index]) << index;
    }
}

TEST_F(MXPowerManagement, PipeSwitchesStayOffWhileFusedOrPending)
{
    MoxenBoard board = MoxenApuBoard();
    board.registers[HexKey(0x177F)] = "0x00000004";  // pipe 2 fused
    board.registers[HexKey(0x1760)] = "0x00000001";  // pipe 0 request pending
    Start(board);
    // Indexes 7 to 10 are pipes 0 to 3, whose registers lie 4 apart, so the switch of pipe n is
    // 0x1761 + 4n. A skipped pipe still returns OK; just its switch register shows that nothing
    // was turned on.
    for (std::uint32_t index = 7; index <= 10; ++index) {
        ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, index, 1), PRAVIK_RESULT_OK);
    }
    EXPECT_EQ(Mm(0x1761), 0u);
    EXPECT_EQ(Mm(0x1765), 1u);
    EXPECT_EQ(Mm(0x1769), 0u);
    EXPECT_EQ(Mm(0x176D), 1u);
}

TEST_F(MXPowerManagement, McGatingWritesItsPairInTheOrderOfTheSwitch)
{
    MoxenBoard board = MoxenApuBoard();
    // Bit 8 is there to prove a read-modify-write: switching on gives 0x900, which is bit 11 added
    // to 0x100, and switching off returns to 0x100.
    board.registers[HexKey(0xD43)] = "0x00000100";
    Start(board);
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kMcPowerIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Mm(0xD43), 0x900u);
    EXPECT_EQ(Mm(0xD42), 1u);
    // Only 0xD40-0xD43 lie at byte offsets 0x3500-0x350F.
    const std::size_t before = TraceLines(kMcPairWrites).size();
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kMcPowerIndex, 0), PRAVIK_RESULT_OK);
    const auto writes = TraceLines(kMcPairWrites);
    ASSERT_EQ(writes.size(), before + 2);
    // Index 0xD42 is byte offset 0x3508, so switching off writes 0xD42 before 0xD43. The trailing
    // space makes the match cover the whole offset. Using the count taken before the call skips
    // the writes of switching on.
    EXPECT_NE(writes[before].find("offset=0x3508 "), std::string::npos) << writes[before];
    EXPECT_EQ(Mm(0xD43), 0x100u);
    EXPECT_EQ(Mm(0xD42), 0u);
}

TEST_F(MXPowerManagement, McStateIsTheGatingCounterMoving)
{
    Start();
    // A state of 1 means the count stood still since the previous poll, 0 that it moved. Each poll
    // becomes the reference for the next, so the order of writes and reads below matters: the low
    // halves go 5, 5, 6, 6 and give 1, 1, 0, 1.
    Smc().Write(0xC020018C, 0x10005);
    EXPECT_EQ(PowerState(kMcPowerIndex), 1u);  // first poll: no earlier count
    EXPECT_EQ(PowerState(kMcPowerIndex), 1u);
    Smc().Write(0xC020018C, 0x20006);
    EXPECT_EQ(PowerState(kMcPowerIndex), 0u);
    Smc().Write(0xC020018C, 0x30006);  // the high half does not count
    EXPECT_EQ(PowerState(kMcPowerIndex), 1u);
}

TEST_F(MXPowerManagement, CounterOfQvnAndPipeStates)
{
    MoxenBoard board = MoxenApuBoard();
    // Pipe n has its state in 0x1762 + 4n. With bit 31 alone the state is 0, with bits 30 and 31
    // both set it is 1.
    board.registers[HexKey(0x1762 + 4 * 2)] = "0x80000000";
    board.registers[HexKey(0x1762 + 4 * 3)] = "0xC0000000";
    Start(board);
    // This poll sets the reference count for counter 1, so the 9 written next is seen as movement.
    // Counter 3 has not been written and reports none.
    EXPECT_FALSE(Control().PollPowerGatingCounter(1));
    Smc().Write(0xC0200190, 9);
    EXPECT_TRUE(Control().PollPowerGatingCounter(1));
    EXPECT_FALSE(Control().PollPowerGatingCounter(3));
    EXPECT_EQ(PowerState(kDcePipe2Index), 0u);
    EXPECT_EQ(PowerState(kDcePipe2Index + 1), 1u);
}

TEST_F(MXPowerManagement, BapmAndPowerNumbersAreListedButNotRead)
{
    Start();
    double value = -1.0;
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 3, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    // Query accepts the number although reading one fails below, so a successful query is no
    // promise of a value. The failed read leaves the caller's 7 in place.
    EXPECT_EQ(PRAVIK_PM_QueryPowerNumber(m_handle, 18), PRAVIK_RESULT_OK);
    std::uint32_t number = 7;
    EXPECT_EQ(PRAVIK_PM_GetPowerNumber(m_handle, 0, &number), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(number, 7u);

    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(50, 3), 103.5);
    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(0, 9), 0.0);
    EXPECT_EQ(LogLines("CMoxenPowerManagementControl::GetVoltBAPMParameter() : Parameter id is "
                       "not supported for the hardware.")
                  .size(),
              1u);
    // The type picks the scale of the raw word: 0x8000 is 1.0 under type 1, while 256 is already
    // 1.0 under type 2. An unsupported type yields 0.0 and one log line, so the result by itself
    // does not tell an error from a zero reading.
    EXPECT_DOUBLE_EQ(Control().ConvertSMUReg(0x8000, 1), 1.0);
    EXPECT_DOUBLE_EQ(Control().ConvertSMUReg(256, 2), 1.0);
    EXPECT_DOUBLE_EQ(Control().ConvertSMUReg(256, 4), 0.0);
    EXPECT_EQ(LogLines("CMoxenPowerManagementControl::ConvertSMUReg() : Unsupported conversion "
                       "type requested.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
