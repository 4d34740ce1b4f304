// The Gorvale memory-controller control's pad settings through the PRAVIK_MC_ exports on a
// simulated Lumet board: which argument a shared field takes, the Gray-coded write delays, the
// offsets' ranges, the strengths' packing and the ohms of a code.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

// Calls the pad setters on a started Lumet GDDR5 board, then checks where the values landed and,
// in several tests, what the matching getter returns. Some settings sit in directly addressed
// registers, read with Reg; others sit in words behind an index and data register pair, read with
// IoDebug. Null pointers mark arguments that are not given, which decides both which value a
// shared field takes and which bits keep their old content.
constexpr std::uint32_t kTxAphyD0 = 0xA4B;
constexpr std::uint32_t kTxAphyD1 = 0xA51;
// One termination value is repeated in all four registers, so a change to the setter must keep
// them equal.
constexpr std::uint32_t kTxDphyRegisters[] = {0xA49, 0xA4F, 0xA4A, 0xA50};

class GvMcPads : public GvMcTest {
protected:
    // A fatal failure inside Start makes GoogleTest skip the test body, so the tests need not
    // check the handle themselves.
    void SetUp() override { Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}})); }
    // The index has to be written before the data register is read. It stays selected afterwards,
    // so a later write to kGvIoDebugData would land in this word.
    std::uint32_t IoDebug(std::uint32_t index) const
    {
        SetReg(kGvIoDebugIndex, index);
        return Reg(kGvIoDebugData);
    }
    static std::uint32_t Field(std::uint32_t value, unsigned low) { return (value >> low) & 0xF; }
};

// commandGiven separates an absent command from a command of 0: when it is false a null pointer is
// passed and the command member is ignored.
struct DriveCase {
    std::uint32_t clock;
    std::uint32_t address;
    std::uint32_t command;
    bool commandGiven;
    std::uint32_t field;
};

class GvMcDrive : public GvMcPads, public testing::WithParamInterface<DriveCase> {};

// The address PHY takes command, else clock, else address.
TEST_P(GvMcDrive, AddressPhyTakesTheFirstGiven)
{
    // A copy is needed because GetParam returns a const reference and the export takes pointers,
    // through which setters such as SetWdly also write back.
    DriveCase c = GetParam();
    ASSERT_EQ(PRAVIK_MC_SetDrv(handle, &c.clock, &c.address, c.commandGiven ? &c.command : nullptr,
                               nullptr, nullptr),
              0u);
    EXPECT_EQ(Field(Reg(kTxAphyD0), 16), c.field);
    EXPECT_EQ(Field(Reg(kTxAphyD1), 16), c.field);
}

INSTANTIATE_TEST_SUITE_P(Values, GvMcDrive,
                         testing::Values(DriveCase{3, 5, 7, true, 7},
                                         DriveCase{3, 5, 0, false, 3}));

// Both values compete for bits 11:8 of the same registers; the strobe's 9 is accepted without an
// error and then lost.
TEST_F(GvMcPads, TerminationKeepsTheDataValueWhenBothAreGiven)
{
    std::uint32_t data = 2;
    std::uint32_t strobe = 9;
    ASSERT_EQ(PRAVIK_MC_SetTerm(handle, &data, &strobe), 0u);
    for (const std::uint32_t reg : kTxDphyRegisters) {
        EXPECT_EQ(Field(Reg(reg), 8), 2u) << std::hex << reg;
    }
    std::uint32_t read = 0;
    ASSERT_EQ(PRAVIK_MC_GetTerm(handle, &read, nullptr), 0u);
    EXPECT_EQ(read, 2u);
}

TEST_F(GvMcPads, WriteDelaysTakeGrayCodesAndRefuseWideValues)
{
    // 16 is the first value that does not fit four bits. The refusal has to come before any
    // indexed word is written, which the empty write list shows.
    std::uint32_t data = 16;
    const std::size_t mark = Mark();
    EXPECT_NE(
        PRAVIK_MC_SetWdly(handle, nullptr, nullptr, nullptr, &data, nullptr, nullptr, nullptr), 0u);
    EXPECT_TRUE(RegisterWrites(kGvIoDebugData, mark).empty());
    // Bit 16 of 0xA73 is set before the accepted call, whose output must then be exactly the
    // synchronisation message.
    SetReg(0xA73, 1u << 16);
    data = 15;
    testing::internal::CaptureStdout();
    ASSERT_EQ(
        PRAVIK_MC_SetWdly(handle, nullptr, nullptr, nullptr, &data, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    // The setter replaces the caller's value with the Gray-decoded one: 15 ^ 7 ^ 3 ^ 1 is 10. The
    // words hold that 10 in every byte, so passing the same variable again would convert it twice.
    EXPECT_EQ(data, 10u);
    EXPECT_EQ(IoDebug(0x120), 0x0A0A0A0Au);
    EXPECT_EQ(IoDebug(0x137), 0x0A0A0A0Au);
    EXPECT_EQ(IoDebug(0x13A), 0x0A0A0A0Au);
}

TEST_F(GvMcPads, CommandAndAddressDelaysReachTheSharedWords)
{
    // Both words are filled first to show which bytes the call replaces and which it keeps.
    SetReg(kGvIoDebugIndex, 0x12B);
    SetReg(kGvIoDebugData, 0x000000F1);
    SetReg(kGvIoDebugIndex, 0x12E);
    SetReg(kGvIoDebugData, 0xAB000000);
    std::uint32_t clock = 2;
    std::uint32_t address = 4;
    std::uint32_t command = 6;
    testing::internal::CaptureStdout();
    ASSERT_EQ(
        PRAVIK_MC_SetWdly(handle, &clock, &address, &command, nullptr, nullptr, nullptr, nullptr),
        0u);
    testing::internal::GetCapturedStdout();
    // The clock replaces the whole low byte 0xF1, the command fills the upper two bytes and byte 1
    // keeps its 0. These delays are stored unconverted: Gray decoding would turn the 2 into 3.
    EXPECT_EQ(IoDebug(0x12B), 0x06060002u);
    // The address takes the lower three bytes only; the top byte 0xAB is kept.
    EXPECT_EQ(IoDebug(0x12E), 0xAB040404u);
    EXPECT_EQ(IoDebug(0x12F), 0x06060606u);
    EXPECT_EQ(IoDebug(0x13D), 0x04040404u);
    std::uint32_t read[3] = {};
    ASSERT_EQ(
        PRAVIK_MC_GetWdly(handle, &read[0], &read[1], &read[2], nullptr, nullptr, nullptr, nullptr),
        0u);
    EXPECT_EQ(read[0], 2u);
    EXPECT_EQ(read[1], 4u);
    EXPECT_EQ(read[2], 6u);
}

TEST_F(GvMcPads, OffsetsOutsideTheirFieldsAreRefused)
{
    std::uint32_t txDbi = 0;
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, &txDbi, nullptr), 0u);
    // The getter succeeds although no DBI offset has been set yet, so its result code does not
    // tell this value from a real offset.
    EXPECT_EQ(txDbi, 0xFFEEDDCCu);
    txDbi = static_cast<std::uint32_t>(-64);
    EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, nullptr, &txDbi, nullptr), 0u);
    txDbi = static_cast<std::uint32_t>(-63);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, nullptr, &txDbi, nullptr), 0u);
    // The field is not two's complement, which would give 0xC1 for -63. 0xFD is (63 << 2) | 1: the
    // magnitude from bit 2 up and a set low bit.
    EXPECT_EQ(Reg(0xA75) & 0xFF, 0xFDu);
    std::uint32_t txDq = 200;
    std::uint32_t rxDq = static_cast<std::uint32_t>(-7);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &txDq, nullptr, &rxDq), 0u);
    std::uint32_t read[3] = {};
    ASSERT_EQ(PRAVIK_MC_GetTRxoffset(handle, &read[0], &read[1], &read[2]), 0u);
    EXPECT_EQ(read[0], 200u);
    // The DBI offset survives the second call, which passed null for it. Negative offsets travel
    // as unsigned words and need the cast back.
    EXPECT_EQ(static_cast<std::int32_t>(read[1]), -63);
    EXPECT_EQ(static_cast<std::int32_t>(read[2]), -7);
}

// Each DQ offset sets its control byte (bits 5:3, the sign in bit 2, the rest clear) and keeps
// the other offset's bytes.
TEST_F(GvMcPads, DqOffsetsSetTheirControlBytesAndKeepTheOtherOffset)
{
    // Starting from all ones makes cleared bits visible as well as kept ones.
    SetReg(kGvIoDebugIndex, 1);
    SetReg(kGvIoDebugData, 0xFFFFFFFF);
    std::uint32_t txDq = 5;
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, &txDq, nullptr, nullptr), 0u);
    // 5 goes to the top byte and its control byte becomes 0x3C, with bit 2 set for a positive
    // offset.
    EXPECT_EQ(IoDebug(1), 0x05FF3CFFu);
    std::uint32_t rxDq = static_cast<std::uint32_t>(-3);
    ASSERT_EQ(PRAVIK_MC_SetTRxoffset(handle, nullptr, nullptr, &rxDq), 0u);
    // -3 stores its magnitude 3 in byte 2 and 0x38 in the low byte, with bit 2 clear for a
    // negative offset.
    EXPECT_EQ(IoDebug(1), 0x05033C38u);
}

TEST_F(GvMcPads, StrengthsPackPAndN)
{
    std::uint32_t data = 0x0905;
    std::uint32_t strobe = 0x1F01;
    std::uint32_t command = 0x0203;
    // The upper half, 0x20, is one more than the largest accepted 0x1F. One bad strength refuses
    // the call even though the data strength is valid.
    std::uint32_t wide = 0x2001;
    EXPECT_NE(PRAVIK_MC_SetStr(handle, nullptr, nullptr, nullptr, &data, &wide), 0u);
    ASSERT_EQ(PRAVIK_MC_SetStr(handle, nullptr, nullptr, &command, &data, &strobe), 0u);
    // Each strength holds two values, one per byte, and their fields start six bits apart: 5 and 9
    // from the data at bits 1 and 7, 1 and 0x1F from the strobe at bits 13 and 19. The bit below
    // each field stays 0.
    EXPECT_EQ(Reg(0xA4E) & 0xFFFFFF, (0x1Fu << 19) | (1u << 13) | (9u << 7) | (5u << 1));
    EXPECT_EQ(Reg(0xA4E) >> 28, 0u);
    std::uint32_t read[5] = {};
    ASSERT_EQ(PRAVIK_MC_GetStr(handle, &read[0], &read[1], &read[2], &read[3], &read[4]), 0u);
    // The first output returns the command's strength although only the third argument was given.
    EXPECT_EQ(read[0], 0x0203u);
    EXPECT_EQ(read[3], 0x0905u);
    EXPECT_EQ(read[4], 0x1F01u);
}

TEST_F(GvMcPads, ReadAdjustmentsRoundTrip)
{
    std::uint32_t values[4] = {17, 9, 4, 0xB};
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_MC_SetAdj(handle, &values[0], &values[1], &values[2], &values[3]), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    EXPECT_EQ(IoDebug(0x119), 0x09090909u);
    EXPECT_EQ(IoDebug(0x117), 0x04040404u);
    // 0xB is binary 1011: its low three bits appear as 3 in both 22:20 and 26:24, and bit 28 is
    // set. The getter therefore answers 0xBB, not the 0xB passed in.
    EXPECT_EQ(Reg(0xA53) & 0x17700000, 0x13300000u);
    std::uint32_t read[4] = {};
    ASSERT_EQ(PRAVIK_MC_GetAdj(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    EXPECT_EQ(read[0], 17u);
    EXPECT_EQ(read[1], 9u);
    EXPECT_EQ(read[2], 4u);
    EXPECT_EQ(read[3], 0xBBu);
    // Only the first adjustment may exceed 15 here: 17 was accepted and read back above, while 16
    // is refused for the second.
    values[1] = 16;
    EXPECT_NE(PRAVIK_MC_SetAdj(handle, nullptr, &values[1], nullptr, nullptr), 0u);
}

TEST_F(GvMcPads, GettersWithoutRegistersAnswerWhenAValueIsWanted)
{
    // With no output wanted the call fails; with one pointer it succeeds but leaves the variable
    // alone, so a caller has to initialise it.
    EXPECT_NE(PRAVIK_MC_GetAutocal(handle, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    std::uint32_t value = 0x55;
    EXPECT_EQ(PRAVIK_MC_GetAutocal(handle, nullptr, nullptr, nullptr, &value, nullptr), 0u);
    EXPECT_EQ(value, 0x55u);
    std::uint32_t ohms[2] = {};
    ASSERT_EQ(PRAVIK_MC_DecodeDrv(handle, 0x0F, &ohms[0], &ohms[1]), 0u);
    EXPECT_EQ(ohms[0], 40u);
    // All ones is the answer for a half of the code without an ohm value, so callers must test for
    // it before calculating. Codes must fit one byte, which makes 256 the first one refused.
    EXPECT_EQ(ohms[1], 0xFFFFFFFFu);
    EXPECT_NE(PRAVIK_MC_DecodeDrv(handle, 256, &ohms[0], &ohms[1]), 0u);
}

}  // namespace
}  // namespace pravik::test
