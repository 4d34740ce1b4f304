// The Farvale memory-controller control's pads and timings, clock sync, ASIC DLL reset and Vref
// on simulated boards, through the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/farvale/fv_mc_fixture.h"

namespace pravik::test {
namespace {

// One receive adjust goes to all four of these registers, so a test that checked a single one
// would miss a partial update.
constexpr std::uint32_t kRxControls[] = {0xA4C, 0xA4D, 0xA52, 0xA53};
constexpr std::uint32_t kFifoControl = 0xA57;

class FvMcTuning : public FvMcTest {
protected:
    // Reads the word of MCD 0 alone, from the simulated registers and not through an export, so
    // that a setter isn't checked by its own getter.
    std::uint32_t Word(std::uint32_t word)
    {
        return FarvaleBoard::Registers().PeekTrainingWord(0, word);
    }
};

TEST_F(FvMcTuning, SetAdjPutsTheReceiveAdjustInBothNibblesOfEveryReceiveControlThenSyncs)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    std::uint32_t adjust = 5;
    // The clock sync prints its message to standard output. Capturing it keeps the test log tidy
    // and also lets the text be compared, which proves that the sync ran. Each capture must be
    // ended by GetCapturedStdout() before the next one starts.
    testing::internal::CaptureStdout();
    EXPECT_EQ(PRAVIK_MC_SetAdj(handle, nullptr, nullptr, nullptr, &adjust), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    for (const std::uint32_t reg : kRxControls) {
        EXPECT_EQ((Reg(reg) >> 20) & 0xFF, 0x55u) << reg;
    }
    std::uint32_t read = 0;
    EXPECT_EQ(PRAVIK_MC_GetAdj(handle, nullptr, nullptr, nullptr, &read), 0u);
    // The getter gives the raw field, 5 << 4 | 5 = 0x55, and not the 5 that was set, so a value
    // read here isn't in the form the setter was given.
    EXPECT_EQ(read, 0x55u);
    // 32 is refused before anything happens: no sync message is printed and register 0x192 isn't
    // written.
    std::uint32_t tooLarge = 32;
    const std::size_t mark = Mark();
    testing::internal::CaptureStdout();
    EXPECT_NE(PRAVIK_MC_SetAdj(handle, &tooLarge, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(RegisterWrites(0x192, mark).empty());
}

// One write-delay case: whether the pads use Gray codes, the data phase passed in, and the phase
// expected both in the training words and in the caller's variable.
struct GrayCase {
    bool grayPads;
    std::uint32_t data;
    std::uint32_t written;
};

class FvMcWriteDelays : public FvMcTuning, public testing::WithParamInterface<GrayCase> {};

TEST_P(FvMcWriteDelays, PadsWithGrayCodesTakeTheDataPhaseAsOne)
{
    const GrayCase& test = GetParam();
    // Bit 16 of 0xA73 is what tells the control that the pads take Gray codes.
    Start(FvMcBoard(kQuistId, {{"0xA73", test.grayPads ? 0x10000 : 0}}));
    std::uint32_t data = test.data;
    testing::internal::CaptureStdout();
    EXPECT_EQ(
        PRAVIK_MC_SetWdly(handle, nullptr, nullptr, nullptr, &data, nullptr, nullptr, nullptr), 0u);
    testing::internal::GetCapturedStdout();
    // The data argument is both input and output: with Gray pads, 2 comes back as 3. A caller that
    // reuses the variable for a second call would pass the converted phase and not the original
    // one.
    EXPECT_EQ(data, test.written) << "the caller's variable";
    for (const std::uint32_t word : {0x120u, 0x127u, 0x130u, 0x137u, 0x12Au, 0x13Au}) {
        // The multiplication repeats the phase in all four bytes, so 3 becomes 0x03030303.
        EXPECT_EQ(Word(word), test.written * 0x01010101u) << "word 0x" << std::hex << word;
    }
    EXPECT_EQ(Reg(kMcConfig), 0xFu) << "left broadcast";
    EXPECT_EQ(Reg(0x970) & 3, 0u);
    EXPECT_EQ(Reg(0xA9A) & 0xFF, 0x0Au);
}

TEST_F(FvMcTuning, TheClockDelayGoesToTheLowHalvesOfTheClockWords)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    // The pattern in the upper half must survive, as the clock delay 6 belongs in the two low
    // bytes only.
    FarvaleBoard::Registers().PokeTrainingWord(0, 0x12B, 0xABCD0000);
    std::uint32_t clock = 6;
    testing::internal::CaptureStdout();
    EXPECT_EQ(
        PRAVIK_MC_SetWdly(handle, &clock, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0u);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Word(0x12B), 0xABCD0606u);
    EXPECT_EQ(Word(0x13B) & 0xFFFF, 0x0606u);
}

// Both cases pass phase 2. The Gray code of 2 is 2 ^ (2 >> 1) = 3, while pads without Gray codes
// get the 2 unchanged.
INSTANTIATE_TEST_SUITE_P(Pads, FvMcWriteDelays,
                         testing::Values(GrayCase{true, 2, 3}, GrayCase{false, 2, 2}));

TEST_F(FvMcTuning, OffsetsAreSignAndMagnitudeAndTheDbiOffsetTakesSixBits)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    FarvaleBoard::Registers().PokeTrainingWord(0, 0x9F, 0);  // no microcode: no retraining
    // The export takes unsigned variables, so -5 travels as its two's complement pattern. The
    // control splits it into the magnitude 5 in the top byte of word 1 and a clear bit 10 for the
    // negative sign, and the getter joins them again.
    auto tx = static_cast<std::uint32_t>(-5);
    EXPECT_EQ(PRAVIK_MC_SetTRxoffset(handle, &tx, nullptr, nullptr), 0u);
    EXPECT_EQ(Word(1) >> 24, 5u);
    EXPECT_EQ(Word(1) & (1u << 10), 0u);
    std::uint32_t read = 0;
    EXPECT_EQ(PRAVIK_MC_GetTRxoffset(handle, &read, nullptr, nullptr), 0u);
    EXPECT_EQ(static_cast<std::int32_t>(read), -5);

    // 64 is the first value that needs a seventh bit, and it must be refused without a write to
    // the pad register. 63 still fits: 63 << 2 | 3 = 0xFF, with bits 8 and 9 left clear.
    std::uint32_t dbi = 64;
    const std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetTRxoffset(handle, nullptr, &dbi, nullptr), 0u);
    EXPECT_TRUE(RegisterWrites(kPadControlD1, mark).empty());
    dbi = 63;
    EXPECT_EQ(PRAVIK_MC_SetTRxoffset(handle, nullptr, &dbi, nullptr), 0u);
    EXPECT_EQ(Reg(kPadControlD1) & 0x3FF, (63u << 2) | 0x3);

    SetReg(kPadControlD1, 0);
    EXPECT_EQ(PRAVIK_MC_GetTRxoffset(handle, nullptr, &read, nullptr), 0u);
    // The getter still returns success when no DBI offset is in force, so a caller has to compare
    // the value with this marker and cannot rely on the result code.
    EXPECT_EQ(read, 0xFFEEDDCCu) << "no DBI offset";
}

TEST_F(FvMcTuning, DriveTermAndStrengthsTakeTheirGroupsValues)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    // The clock and command arguments share one field, so different values are passed to show
    // which one wins: the field holds the command's 9 and not the clock's 3.
    std::uint32_t clock = 3;
    std::uint32_t command = 9;
    EXPECT_EQ(PRAVIK_MC_SetDrv(handle, &clock, nullptr, &command, nullptr, nullptr), 0u);
    EXPECT_EQ((Reg(0xA4B) >> 16) & 0xF, 9u) << "argument 3 before argument 1";
    EXPECT_EQ((Reg(0xA51) >> 16) & 0xF, 9u);
    // Each strength argument carries two values, one per byte, which are packed into adjoining
    // six-bit fields: 0x0202 becomes 2 << 6 | 2 = 0x082. The address value 0x0101 would have given
    // 0x041.
    std::uint32_t address = 0x0101;
    std::uint32_t commandStrength = 0x0202;
    EXPECT_EQ(PRAVIK_MC_SetStr(handle, nullptr, &address, &commandStrength, nullptr, nullptr), 0u);
    EXPECT_EQ(Reg(0xA97) & 0xFFF, 0x082u) << "argument 3 before argument 2";
    EXPECT_EQ(Reg(0xA98) & 0xFFF, 0x082u);
    // The high byte is 0x40, or 64, which doesn't fit a six-bit field, so the call is refused.
    std::uint32_t strength = 0x4000;
    EXPECT_NE(PRAVIK_MC_SetStr(handle, &strength, nullptr, nullptr, nullptr, nullptr), 0u);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    EXPECT_EQ(PRAVIK_MC_DecodeDrv(handle, 0xF1, &low, &high), 0u);
    EXPECT_EQ(low, 120u);
    EXPECT_EQ(high, 40u);
    EXPECT_NE(PRAVIK_MC_DecodeTerm(handle, 0x100, &low, &high), 0u);
    // This getter reports success without writing its output, so the variable keeps the 77 it had
    // before the call.
    std::uint32_t unchanged = 77;
    EXPECT_EQ(PRAVIK_MC_GetRcvdc(handle, &unchanged, nullptr), 0u);
    EXPECT_EQ(unchanged, 77u);
    std::uint32_t duty = 4;
    EXPECT_NE(PRAVIK_MC_SetDrvdc(handle, &duty, nullptr, nullptr, nullptr, nullptr), 0u);
}

TEST_F(FvMcTuning, CalibrationNeedsTheDataValueAndSwitchesTheImpedanceBits)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    // A strobe value without a data value is refused before any register is touched, which the
    // empty list of writes to 0xA36 shows.
    std::uint32_t strobe = 1;
    const std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, nullptr, &strobe), 0u);
    EXPECT_TRUE(RegisterWrites(0xA36, mark).empty());
    std::uint32_t data = 1;
    EXPECT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &data, &strobe), 0u);
    for (const std::uint32_t reg : {0xA36u, 0xAB9u}) {
        EXPECT_EQ(Reg(reg) >> 29, 7u) << reg;
    }
    // The mask covers bits 29:28 and 25:24. Switching calibration on must set the lower pair and
    // leave the upper pair clear.
    for (const std::uint32_t reg : {0xA4Eu, 0xA54u}) {
        EXPECT_EQ(Reg(reg) & 0x33000000, 0x03000000u) << reg;
    }
    data = 0;
    strobe = 0;
    EXPECT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &data, &strobe), 0u);
    EXPECT_EQ(Reg(0xA36) >> 29, 0u);
}

// What one chip and memory type should cause during a sync. The FIFO writes are counted per MCD
// and multiplied by four in the test, whereas the tile-select writes are the total for the whole
// call.
struct SyncCase {
    std::uint16_t chip;
    std::uint32_t misc0;
    std::size_t fifoWritesPerMcd;
    std::size_t tileSelectWrites;
};

class FvMcSync : public FvMcTuning, public testing::WithParamInterface<SyncCase> {};

TEST_P(FvMcSync, EveryMcdIsSyncedAndTheSelectionGivenBack)
{
    const SyncCase& test = GetParam();
    // Starts from the selection 0x23, which is neither broadcast nor one of the four per-MCD
    // values, so its return as the last write can only come from a restore.
    Start(FvMcBoard(test.chip, {{"0xA80", test.misc0}, {"0x800", 0x23}}));
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_SyncMclkYclk(handle), 0u);
    EXPECT_EQ(RegisterWrites(kFifoControl, mark).size(), 4 * test.fifoWritesPerMcd);
    EXPECT_EQ(RegisterWrites(kTileSelect, mark).size(), test.tileSelectWrites);
    EXPECT_EQ(RegisterWrites(kMcConfig, mark),
              (std::vector<std::uint32_t>{0x01, 0x12, 0x24, 0x38, 0x23}));
    EXPECT_EQ(Reg(kMcConfig), 0x23u);
}

// The memory type sets the FIFO sequence, two writes for GDDR5 and five for DDR3, so 8 or 20 in
// all. The chip decides the tile select: Morvane never writes it here.
INSTANTIATE_TEST_SUITE_P(Boards, FvMcSync,
                         testing::Values(SyncCase{kQuistId, kGddr5Misc0, 2, 5},
                                         SyncCase{kMorvaneId, kGddr5Misc0, 2, 0},
                                         SyncCase{kMorvaneId, kDdr3Misc0, 5, 0}));

TEST_F(FvMcTuning, TheAsicDllResetReplaysTheCurrentMr0WithTheResetBitOnlyInTheSecondCommand)
{
    Start(FvMcBoard(kQuistId, {{"0xA26", 0x1000}}));
    // MR0 is changed after the control exists, so the test fails if the reset replays a value
    // remembered from start-up.
    SetReg(0xA81, 0x0042);  // MR0 after construction
    const std::size_t mark = Mark();
    EXPECT_EQ(PRAVIK_MC_ResetAsicDll(handle), 0u);
    // The low 16 bits of each command are the mode register value. 0x0042 | 0x100 = 0x0142 appears
    // only in the second command, and the later ones go back to 0x0042, so the reset bit isn't
    // left set.
    EXPECT_EQ(RegisterWrites(kModeRegisterCommand, mark),
              (std::vector<std::uint32_t>{0x20042, 0x110142, 0x20042, 0x30042, 0x130042}));
    // Register 0xA26 is cleared for the sequence and then gets its earlier value 0x1000 back.
    EXPECT_EQ(RegisterWrites(0xA26, mark), (std::vector<std::uint32_t>{0, 0x1000}));
}

TEST_F(FvMcTuning, VrefRoundTripsAndRefusesWhatIsNotOneOfItsLevels)
{
    Start(FvMcBoard(kQuistId, nlohmann::json::object()));
    std::uint32_t dqPercent = 70;
    std::int32_t dqOffset = 3;
    std::uint32_t qsPercent = 60;
    std::int32_t qsOffset = 5;
    // Mode 0 selects the internal reference and needs at least one percentage and offset pair.
    // Mode 1, used at the end, selects the external one and accepts null for all four.
    EXPECT_EQ(PRAVIK_MC_SetVref(handle, 0, &dqPercent, &dqOffset, &qsPercent, &qsOffset), 0u);
    std::uint32_t values[4] = {};
    EXPECT_EQ(PRAVIK_MC_GetVrefInt(handle, &values[0], &values[1], &values[2], &values[3]), 0u);
    EXPECT_EQ(std::vector<std::uint32_t>(values, values + 4),
              (std::vector<std::uint32_t>{70, 3, 60, 5}));
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, nullptr, nullptr, nullptr, nullptr), 0u);
    // 60 was accepted above for the strobe with offset 5, but the data pins refuse it with offset
    // 3: a percentage isn't valid by itself.
    dqPercent = 60;
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &dqPercent, &dqOffset, nullptr, nullptr), 0u);
    // This bit pattern matches none of the levels, so the getter must report failure and not
    // invent a percentage.
    SetReg(0xAB7, 0x12);  // bits 0, 1, 4 = 0, 1, 1
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &values[0], &values[1], &values[2], &values[3]), 0u);
    EXPECT_EQ(PRAVIK_MC_SetVref(handle, 1, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(Reg(0xA4C) & (1u << 16), 0u) << "external";
}

}  // namespace
}  // namespace pravik::test
