// The Halvo display I2C engine on a simulated Halvo board: the 50 kHz prescale of every line,
// transfers through the I2C exports to a chip on a DDC line, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kLineArgumentOf1 = 0;
constexpr std::uint32_t kModeWhole = 0;
constexpr std::uint32_t kModeOpen = 1;

// A register-pointer chip at 0xE0 on line 1 whose register r holds r ^ 0xA5.
DeviceHandle StartWithChip()
{
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    RavoBoard board;
    board.i2c = {
        {"1",
         {{"chips",
           {{{"chip", "register_pointer"}, {"address", "0xE0"}, {"registers", registers}}}}}}};
    return board.Start();
}

CI2CControl& RavoI2c()
{
    return *RavoBoard::Device().GetI2CControl();
}

TEST(RavoI2C, EveryLineStartsAt50kHzAndLine3IsSelected)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    for (const std::uint32_t speed : {8021u, 8023u, 8019u}) {
        EXPECT_EQ(RavoBoard::Registers().PeekIndex(speed) >> 16, 540u) << speed;
    }
    EXPECT_EQ(RavoI2c().GetSelectedLine(), 3u);
    EXPECT_EQ(RavoI2c().GetI2CClock(), 50u);

    // The doubled clock doubles the prescale; a prescale field of 0 counts as 1.
    RavoBoard::Registers().PokeIndex(311, 1u << 16);
    EXPECT_EQ(RavoI2c().SetI2CClock(100), 100u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8019) >> 16, 540u);
    RavoBoard::Registers().PokeIndex(8019, 0);
    EXPECT_EQ(RavoI2c().GetI2CClock(), 54000u);
    // 0 kHz is refused and changes nothing.
    RavoBoard::Registers().PokeIndex(8019, 540u << 16);
    EXPECT_EQ(RavoI2c().SetI2CClock(0), 100u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8019) >> 16, 540u);
}

TEST(RavoI2C, ARegisterIsReadWithARepeatedStartThroughTheExports)
{
    const DeviceHandle handle = StartWithChip();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLineArgumentOf1), PRAVIK_RESULT_OK);
    std::uint8_t pointer[] = {0xE0, 0x05};
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_I2C_SetData(handle, 2, pointer, kModeOpen, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    std::uint8_t bytes[2] = {};
    ASSERT_EQ(PRAVIK_I2C_GetData(handle, 0xE1, 2, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(bytes[0], 0x05 ^ 0xA5);
    EXPECT_EQ(bytes[1], 0x06 ^ 0xA5);
    // The open write: one data byte, START without STOP; the read: two bytes, both, on line 1.
    const std::vector<std::uint32_t> transactions = RegisterWrites(8025);
    ASSERT_GE(transactions.size(), 2u);
    EXPECT_EQ(transactions[transactions.size() - 2], 0x00011000u);
    EXPECT_EQ(transactions.back(), 0x00023001u);
    EXPECT_EQ((RegisterWrites(8012).back() >> 8) & 7u, 1u);
}

TEST(RavoI2C, AnAbsentChipReadsAllOnesWithTheNoAcknowledgeBit)
{
    const DeviceHandle handle = StartWithChip();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLineArgumentOf1), PRAVIK_RESULT_OK);
    std::uint8_t bytes[3] = {1, 2, 3};
    std::uint32_t status = 0;
    EXPECT_EQ(PRAVIK_I2C_GetData(handle, 0x51, 3, bytes, kModeWhole, &status),
              PRAVIK_RESULT_FAILED);
    I2CResult result = 0;
    EXPECT_FALSE(RavoI2c().GetData(0x51, 3, bytes, kI2CWholeTransaction, &result));
    EXPECT_EQ(result & kI2CResultNak, kI2CResultNak);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[2], 0xFF);
}

TEST(RavoI2C, ALineOutsideOneToThreeLeavesNoUsableLineAndTransfersFail)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    const std::size_t transactions = RegisterWrites(8025).size();
    EXPECT_FALSE(RavoI2c().SetDDCLine(4));
    std::uint8_t bytes[] = {0xE0, 0x00};
    I2CResult result = 0;
    EXPECT_FALSE(RavoI2c().SetData(2, bytes, kI2CWholeTransaction, &result));
    EXPECT_EQ(result, kI2CResultNoLine);
    EXPECT_FALSE(RavoI2c().FreeBus(&result));
    EXPECT_EQ(result, kI2CResultNoLine);
    EXPECT_EQ(RegisterWrites(8025).size(), transactions);
}

TEST(RavoI2C, CountsTheEngineCannotTakeAreRefusedAndLongReadsStopAtTheBuffer)
{
    ASSERT_NE(StartWithChip(), 0u);
    ASSERT_TRUE(RavoI2c().SetDDCLine(1));
    std::uint8_t bytes[300] = {0xE0};
    const std::size_t transactions = RegisterWrites(8025).size();
    EXPECT_EQ(RavoI2c().WriteI2CData(bytes, 0, kI2CWholeTransaction), kI2CResultNak);
    EXPECT_EQ(RavoI2c().WriteI2CData(bytes, 257, kI2CWholeTransaction), kI2CResultNak);
    EXPECT_EQ(RavoI2c().ReadI2CData(0xE1, bytes, 256, kI2CWholeTransaction), kI2CResultNak);
    EXPECT_EQ(RegisterWrites(8025).size(), transactions);

    std::vector<std::uint8_t> buffer(200, 0x11);
    RavoI2c().ReadI2CData(0xE1, buffer.data(), 200, kI2CWholeTransaction);
    EXPECT_EQ(RegisterWrites(8025).back(), (200u << 16) | 0x3001u);
    EXPECT_EQ(buffer[144], 0x11) << "the engine holds 144 bytes";
    // START only clears STOP, STOP only clears START.
    RavoI2c().WriteI2CData(bytes, 1, kI2COpenTransaction);
    EXPECT_EQ(RegisterWrites(8025).back() & 0x3000u, 0x1000u);
    RavoI2c().WriteI2CData(bytes, 1, kI2CClosingTransaction);
    EXPECT_EQ(RegisterWrites(8025).back() & 0x3000u, 0x2000u);
}

}  // namespace
}  // namespace pravik::test
