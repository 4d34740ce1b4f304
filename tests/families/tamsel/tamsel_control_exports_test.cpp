// The small-control, efuse and video-engine exports on a simulated Tamsel GPU: the BACO toggle
// and state, the serial id, the reset branches, efuse bit ranges and the UPLL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// State values as PRAVIK_BACO_Status hands them out. They are separate from the call's own result:
// a board can fail the call and still fill in a state.
constexpr std::uint32_t kNotInBaco = 2;
constexpr std::uint32_t kNotCapable = 3;

TEST(TamselControlExports, BacoToggleEntersWaitsASecondAndLeaves)
{
    // The Kettar board with BACO starts outside the state, so the same value has to come back both
    // before and after the toggle.
    const DeviceHandle handle = KettarBacoBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0;
    ASSERT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kNotInBaco);
    EXPECT_EQ(PRAVIK_BACO_Capable(handle), PRAVIK_RESULT_OK);

    const std::uint64_t start = sim::ActiveMachine()->Clock().Now();
    EXPECT_EQ(PRAVIK_BACO_Toggle(handle), PRAVIK_RESULT_OK);
    // The clock counts virtual ticks and kFrequency is one second of them. The difference has to
    // reach a full second, which shows that the toggle stays in BACO for that time before it
    // leaves.
    EXPECT_GE(sim::ActiveMachine()->Clock().Now() - start, sim::VirtualClock::kFrequency)
        << "one second";
    EXPECT_FALSE(TamselBoard::Registers().ChipPower().Off());
    ASSERT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kNotInBaco);
}

// An entry that fails still ends with the exit, and the toggle reports the failure.
TEST(TamselControlExports, BacoToggleLeavesEvenAfterAFailedEntry)
{
    TamselBoard board = KettarBacoBoard();
    // Config writes to the marker do not stick on this board, and that is what makes the entry
    // fail.
    board.readOnlyConfig = {kConfigMarker};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_BACO_Toggle(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CKettarBacoControl::Enable()").size(), 1u);
    // The result alone can't tell whether the chip was brought out again, so the writes to the
    // control register stand as the evidence.
    EXPECT_FALSE(RegisterWrites(kBacoControl).empty()) << "the exit ran";
}

TEST(TamselControlExports, BoardWithoutBacoIsNotCapable)
{
    const DeviceHandle handle = TamselBoard(kKettarId).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0;
    // The call fails and still writes the state. A caller that looks at the state only after
    // PRAVIK_RESULT_OK would miss the value for not capable.
    EXPECT_EQ(PRAVIK_BACO_Status(handle, &state), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(state, kNotCapable);
    EXPECT_EQ(PRAVIK_BACO_Toggle(handle), PRAVIK_RESULT_FAILED);
}

TEST(TamselControlExports, SerialIdFieldsBytesAndIndicesPastThem)
{
    TamselBoard board;
    // The serial data is put together from two sources, registers 77 and 78 and efuse words 31 and
    // 32, so both are given recognisable values.
    board.registers = {{"77", "0x00000001"}, {"78", "0xFFFFFFFF"}};
    board.block = {{"efuses", {{"31", "0x12345678"}, {"32", "0x9ABCDEF0"}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_OK);
    ASSERT_GT(count, 10u);
    // Seven letters and the terminator fill the buffer completely, so leftovers would show if a
    // shorter text were not terminated.
    char text[8] = "xxxxxxx";
    ASSERT_EQ(PRAVIK_SID_GetFieldName(handle, 10, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "CHECKBI") << "cut to the buffer, terminated";
    // A size of 3 leaves room for two characters and the terminator. The size counts the
    // terminator here just as it does for the name above.
    ASSERT_EQ(PRAVIK_SID_GetFieldValue(handle, 2, text, 3), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "25");
    std::uint32_t size = 0;
    ASSERT_EQ(PRAVIK_SID_GetSerialIdDataSizeInBytes(handle, &size), PRAVIK_RESULT_OK);
    EXPECT_EQ(size, 16u);
    std::uint8_t byte = 0;
    // Sixteen bytes make four 32-bit words, so byte 8 opens the third. It reads 0x78, the lowest
    // byte of efuse word 31 (0x12345678).
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 8, &byte), PRAVIK_RESULT_OK);
    EXPECT_EQ(byte, 0x78u);

    // Valid indices end at count - 1 and size - 1, so count and size themselves are the first ones
    // refused.
    EXPECT_EQ(PRAVIK_SID_GetFieldName(handle, count, text, sizeof text), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SID_GetSerialIDData(handle, size, &byte), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("id out of range"),
                testing::ElementsAre("(Error) CSIDControl::GetFieldName() - id out of range",
                                     "(Error) CSIDControl::GetDataValue() - id out of range"));
}

TEST(TamselControlExports, ResetBranchesOutsideOneToThreeAreRefused)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    // A count of 7 can't be mistaken for an answer: branch 2 must overwrite it with 0, while the
    // refused branch 4 must leave it alone.
    std::uint32_t count = 7;
    // Branch 2 is valid but empty here, which is a success with a count of 0 and not a failure.
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, 2, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0u);
    count = 7;
    EXPECT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, 4, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 7u);
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, 1, &count), PRAVIK_RESULT_OK);
    // Index 0 below exists only if the branch has at least one entry, so an empty branch 1 stops
    // the test here.
    ASSERT_GT(count, 0u);
    char name[PRAVIK_RESET_NAME_SIZE] = "";
    EXPECT_EQ(PRAVIK_RESET_GetControlBranchName(handle, 1, 0, name), PRAVIK_RESULT_OK);
    EXPECT_GT(std::strlen(name), 0u);
    // This is the lower edge: 0 in the branch position is refused, as 4 is at the upper end.
    EXPECT_EQ(PRAVIK_RESET_ResetDevice(handle, 0, 1), PRAVIK_RESULT_FAILED);
}

TEST(TamselControlExports, EfuseBitRangesOfAtMostThirtyTwoBits)
{
    TamselBoard board;
    board.block = {
        {"efuses",
         {{"0", "0xC0000020"}, {"1", "0x87654303"}, {"2", "0x0FEDCBA9"}, {"3", "0xFFFFFF5A"}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    // The range crosses a word boundary. Bits 30 and 31 of word 0 (0xC0000020) are 11, bits 0 and
    // 1 of word 1 (0x87654303) are 11, and joined with the later word on top they give 1111, or
    // 0xF.
    ASSERT_EQ(PRAVIK_ReadEfuseByIndex(handle, 30, 33, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xFu);
    // Both ends are inclusive, so 32 to 63 is exactly 32 bits, the widest range allowed, and
    // returns word 1 whole.
    ASSERT_EQ(PRAVIK_ReadEfuseByIndex(handle, 32, 63, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x87654303u);
    value = 7;
    // One bit more makes 33. The range is refused before the output is touched, so the 7 stays.
    EXPECT_EQ(PRAVIK_ReadEfuseByIndex(handle, 32, 64, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 7u);
    EXPECT_THAT(LogLines("do not fit"),
                testing::ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_ReadEfuseByIndex() - bits 32 "
                                     "to 64 do not fit in 32 bits"));
}

// The decoder's exports reach the UPLL's dividers: feedback 48.0 over reference divider 3 from
// 100 MHz, post dividers 4 and 6.
TEST(TamselControlExports, DecoderClocksFromTheUpll)
{
    TamselBoard board;
    // Register 455 carries 4 in its lowest byte and 6 in the next, the same numbers as the two
    // post dividers.
    board.registers = {{"454", "0x30000"}, {"455", "0x04200604"}, {"456", "0xC0000"}};
    board.block = {{"counter_mhz", 10000}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t vco = 0;
    ASSERT_EQ(PRAVIK_QVX_GetUPLLVCO(handle, &vco), PRAVIK_RESULT_OK);
    EXPECT_EQ(vco, 120000u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    ASSERT_EQ(PRAVIK_QVX_GetQVXCLK(handle, &vclk, &dclk), PRAVIK_RESULT_OK);
    // Each clock is the VCO over its own post divider: 120000 / 4 = 30000 and 120000 / 6 = 20000,
    // in units of 10 kHz.
    EXPECT_EQ(vclk, 30000u);
    EXPECT_EQ(dclk, 20000u);
    std::uint32_t gating = 7;
    // The clock gating query fails on this family and leaves the caller's value as it was.
    EXPECT_EQ(PRAVIK_QVX_GetQVXClockGating(handle, &gating), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(gating, 7u);
}

}  // namespace
}  // namespace pravik::test
