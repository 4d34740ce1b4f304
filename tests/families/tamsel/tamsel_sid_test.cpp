// The Tamsel serial-id control on a simulated Tamsel GPU: the die id from registers 77 and 78,
// the fuse word from fuse words 31 and 32, and the Sorlen fields decoded from both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tamsel/tamsel_sid_control.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Checks how the serial id is put together from two registers and two fuse words, and how fields
// and bytes are cut from the results. SidBoard() supplies fixed values, a test starts that board,
// and Sid() then casts the device's control to its concrete type; a control of another type would
// throw std::bad_cast.
CTamselSIDControl& Sid()
{
    return dynamic_cast<CTamselSIDControl&>(*TamselBoard::Device().GetSIDControl());
}

TamselBoard SidBoard()
{
    TamselBoard board;
    board.registers = {{"77", "0x00000001"}, {"78", "0xFFFFFFFF"}};
    board.block = {{"efuses", {{"31", "0x12345678"}, {"32", "0x9ABCDEF0"}}}};
    return board;
}

TEST(TamselSid, TheIdComesFromTheRegistersAndTheFuses)
{
    ASSERT_NE(SidBoard().Start(), 0u);
    std::uint64_t id = 0;
    EXPECT_TRUE(Sid().ReadSIDFromRegisters(&id));
    // Register 77 gives the low half and 78 the high half, of which 18 bits are kept: 0xFFFFFFFF
    // becomes 0x0003FFFF.
    EXPECT_EQ(id, 0x0003FFFF00000001u) << "bits 63:50 clear whatever 78 holds";
    EXPECT_TRUE(Sid().ReadSIDFromFuses(&id));
    EXPECT_EQ(id, 0x9ABCDEF012345678u);
    // Each fuse read first writes its word number plus 512: 31 gives 543 and 32 gives 544.
    EXPECT_EQ(RegisterWrites(64), (std::vector<std::uint32_t>{543, 544}));
}

TEST(TamselSid, FieldsAndBytesOfBothWords)
{
    ASSERT_NE(SidBoard().Start(), 0u);
    ASSERT_TRUE(Sid().ReadSerialID(true));
    EXPECT_EQ(Sid().GetFieldName(0), "LOT");
    EXPECT_EQ(Sid().GetFieldName(10), "CHECKBIT1");
    // Digit 1 stands for "A", and register 77 holds 1.
    EXPECT_EQ(Sid().GetFieldValue(0), "A") << "register 77 in base 37";
    EXPECT_EQ(Sid().GetFieldValue(1), "31") << "bits 36:32 of the register word";
    EXPECT_EQ(Sid().GetFieldValue(2), "255") << "bits 44:37 of the register word";
    // The bits are 0x23, which is 35, padded to three digits.
    EXPECT_EQ(Sid().GetFieldValue(3), "035") << "bits 27:20 of the fuse word";
    EXPECT_EQ(Sid().GetDataValue(0), 0x01u);
    // Bytes 0 to 7 come from the register word and 8 to 15 from the fuse word, lowest byte first.
    EXPECT_EQ(Sid().GetDataValue(8), 0x78u);
    EXPECT_EQ(Sid().GetDataValue(15), 0x9Au);
}

}  // namespace
}  // namespace pravik::test
