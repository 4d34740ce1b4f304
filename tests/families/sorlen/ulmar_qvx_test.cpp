/*
 * Drives the QVX control of a simulated Sorlen board through its status register. A test fills the
 * board's register table, starts the device, then fetches the control, since the control belongs
 * to the started device. Results are checked three ways: return values, the log lines the control
 * leaves, and the values it wrote to the register. Both tests depend on the error bit staying
 * latched until the control clears it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pravik/families/shared/engines/qvx_status_control.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The same index as the "15791" key in the register tables, here as a number for peeks and write
// records.
constexpr std::uint32_t kStatus = 15791;

// Call it after Start(). The cast to a reference throws std::bad_cast for a control of another
// class, so a wrong device fails the test at once.
CUlmarQVXControl& UlmarQvx()
{
    return dynamic_cast<CUlmarQVXControl&>(*SorlenBoard::Device().GetQVXControl());
}

TEST(UlmarQVX, StatusBitsOfTheDecoder)
{
    SorlenBoard board;
    board.registers = {{"15791", "0xA"}, {"15780", "0x1234"}};
    ASSERT_NE(board.Start(), 0u);
    CUlmarQVXControl& control = UlmarQvx();
    EXPECT_TRUE(control.GetQVXStatus());
    EXPECT_FALSE(control.IsQVXPoweredOff());
    EXPECT_TRUE(control.IsQVXActive());
    EXPECT_EQ(LogLines(" CUlmarQVXControl::IsQVXActive = 0xa").size(), 1u);
    EXPECT_EQ(LogLines(" CUlmarQVXControl::QVX_RBC_RB_RPTR = 0x1234").size(), 1u);
    EXPECT_TRUE(control.IsDecodeErrorDetected());
    EXPECT_TRUE(control.ClearDecodeError());
    EXPECT_EQ(LogLines(" CGlentQVXControl::ClearDecodeError() QVX_STATUS = 0xa").size(), 1u);
    // 0xA is bits 1 and 3. Clearing the error drops bit 3 and keeps bit 1, which leaves 0x2.
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kStatus), 0x2u);
    // Nothing latched: nothing written.
    EXPECT_TRUE(control.ClearDecodeError());
    // Two calls, one recorded write: the second call found bit 3 already clear.
    EXPECT_EQ(RegisterWrites(kStatus), std::vector<std::uint32_t>{0x2});
    EXPECT_FALSE(control.IsDecodeErrorDetected());
}

TEST(UlmarQVX, CountsEachLatchedErrorOnceWhileCounting)
{
    SorlenBoard board;
    board.registers = {{"15791", "0x8"}};
    ASSERT_NE(board.Start(), 0u);
    CUlmarQVXControl& control = UlmarQvx();
    // Baseline taken after start-up, so that lines logged while starting do not count against the
    // check below.
    const std::size_t lines = LogLines("QVX_STATUS").size();
    EXPECT_FALSE(control.CountDecodeError());
    EXPECT_EQ(LogLines("QVX_STATUS").size(), lines) << "nothing read while counting is off";
    ASSERT_TRUE(control.EnableErrorCount(1));
    EXPECT_EQ(control.IsErrorCountEnabled(), 1u);
    EXPECT_TRUE(control.CountDecodeError());
    // The second call still succeeds but finds no new error, so the counter stays at 1.
    EXPECT_TRUE(control.CountDecodeError());
    EXPECT_EQ(control.GetCounter(), 1u);
    ASSERT_TRUE(control.EnableErrorCount(0));
    EXPECT_EQ(control.GetCounter(), 1u) << "disabling keeps the count";
    EXPECT_TRUE(control.ResetCounter());
    EXPECT_EQ(control.GetCounter(), 0u);
}

}  // namespace
}  // namespace pravik::test
