// The Orlin memory-controller control's pad and timing tuning on a simulated Orlin board: each
// setter writes its fields (training words into every MCD under the all-MCD selection), refuses
// an out-of-range value before writing anything, and settles the clocks where it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The clock sync writes this register, so its writes tell whether a setter has settled the clocks
// and on how many MCDs.
constexpr std::uint32_t kFifoControl = 2647;

// A GDDR5 board with every MCD selected, as construction leaves it.
DeviceHandle StartAllMcds(nlohmann::json registers = nlohmann::json::object())
{
    // These three keys replace whatever the caller passed for them; other registers of the caller
    // are kept. With 0xF in both selection registers the board begins with all four MCDs selected.
    registers["2688"] = kGddr5Misc0;
    registers["2048"] = 0xF;
    registers["2088"] = 0xF;
    return OrlinMcBoard(std::move(registers)).Start();
}

std::uint32_t TrainingWord(std::uint32_t mcd, std::uint32_t word)
{
    return TamselBoard::Registers().PeekTrainingWord(mcd, word);
}

// Uses EXPECT, so one run lists each word and MCD that differs instead of stopping at the first.
void ExpectTrainingWords(const std::vector<std::uint32_t>& words, std::uint32_t value)
{
    for (const std::uint32_t word : words) {
        for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
            EXPECT_EQ(TrainingWord(mcd, word), value) << "word " << word << " of MCD " << mcd;
        }
    }
}

TEST(OrlinMcTuning, SetAdjWritesTheDllAdjustPhasesAndReceiveAdjustThenSyncsTheClocks)
{
    ASSERT_NE(StartAllMcds({{"402", 0xFFFFFFE0}, {"2636", 0xF00FFFFF}}), 0u);
    // The DLL adjust takes five bits and the phases four. 0x15 replaces the low five bits of
    // 0xFFFFFFE0 and gives 0xFFFFFFF5, which shows that the other bits are kept.
    std::uint32_t dll = 0x15, edc = 3, dq = 0xA, rx = 0x6;
    ASSERT_TRUE(OrlinMc().SetAdj(&dll, &edc, &dq, &rx));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(402), 0xFFFFFFF5u);
    ExpectTrainingWords({265, 281}, 0x03030303);
    std::vector<std::uint32_t> rxWords;
    // Each byte lane has two words 16 apart, one for each half of the channel pair: 256 to 263 and
    // 272 to 279. The value 0xA is repeated in all four bytes of a word.
    for (std::uint32_t lane = 0; lane < 8; ++lane) {
        rxWords.push_back(256 + lane);
        rxWords.push_back(272 + lane);
    }
    ExpectTrainingWords(rxWords, 0x0A0A0A0A);
    // The receive adjust 6 is written to two neighbouring nibbles, bits 27:24 and 23:20, and the
    // rest of the register survives. That is why GetAdj below returns 0x66 and not the 6 that was
    // passed in.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2636), 0xF66FFFFFu);
    for (const std::uint32_t reg : {2637u, 2642u, 2643u}) {
        EXPECT_EQ(TamselBoard::Registers().PeekIndex(reg), 0x06600000u) << reg;
    }
    std::uint32_t got[4] = {};
    ASSERT_TRUE(OrlinMc().GetAdj(&got[0], &got[1], &got[2], &got[3]));
    EXPECT_EQ((std::vector<std::uint32_t>{got, got + 4}),
              (std::vector<std::uint32_t>{0x15, 3, 0xA, 0x66}));
    EXPECT_EQ(RegisterWrites(kFifoControl).size(), 4u * 3) << "GDDR5: three steps on every MCD";
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0xFu)
        << "the sync gives the selection back";
}

TEST(OrlinMcTuning, SetAdjRefusesAnOutOfRangeValueBeforeWritingAnything)
{
    ASSERT_NE(StartAllMcds(), 0u);
    // 32 is one more than five bits can hold, while dq is valid. A setter that checked each value
    // just before writing it could leave a partial change; here nothing may be written.
    std::uint32_t dll = 32, dq = 1;
    EXPECT_FALSE(OrlinMc().SetAdj(&dll, nullptr, &dq, nullptr));
    std::uint32_t phase = 16;
    EXPECT_FALSE(OrlinMc().SetAdj(nullptr, &phase, nullptr, nullptr));
    // With no value at all there is nothing to set, and the call reports failure.
    EXPECT_FALSE(OrlinMc().SetAdj(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(RegisterWrites(402).empty());
    EXPECT_TRUE(RegisterWrites(2705).empty());
    EXPECT_TRUE(RegisterWrites(kFifoControl).empty());
}

TEST(OrlinMcTuning, SetWdlyWritesThePhaseWordsAndTheWriteClockDelays)
{
    ASSERT_NE(StartAllMcds(), 0u);
    // Fills the word with a pattern of which no byte may survive: commands take the upper half and
    // addresses the lower one, 0x0303 over 0x0202.
    TamselBoard::Registers().PokeTrainingWord(0, 302, 0x12345678);
    std::uint32_t clk = 1, add = 2, cmd = 3, dq = 4, qs = 5, wck = 6, wdq = 7;
    ASSERT_TRUE(OrlinMc().SetWdly(&clk, &add, &cmd, &dq, &qs, &wck, &wdq));
    ExpectTrainingWords({299, 315}, 0x01010101);
    ExpectTrainingWords({303, 319}, 0x03030303);
    ExpectTrainingWords({300, 316, 301, 317}, 0x02020202);
    ExpectTrainingWords({288, 304, 295, 311, 298, 314}, 0x04040404);
    ExpectTrainingWords({296, 312, 297, 313}, 0x05050505);
    EXPECT_EQ(TrainingWord(0, 302), 0x03030202u) << "command half over address half";
    // The two write clock delays share one register: 6 << 16 plus 7 << 12 is 0x67000.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2709), 0x67000u);
    std::uint32_t got[7] = {};
    ASSERT_TRUE(OrlinMc().GetWdly(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5], &got[6]));
    EXPECT_EQ((std::vector<std::uint32_t>{got, got + 7}),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    std::uint32_t tooLarge = 16;
    EXPECT_FALSE(
        OrlinMc().SetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, &tooLarge, nullptr));
}

// The offsets are signed here, but the setter takes them as unsigned words in two's complement and
// stores magnitude and sign separately.
struct OffsetCase {
    const char* name;
    std::int32_t txDq;
    std::int32_t txDbi;
    std::int32_t rxDq;
    // The top byte is the TX magnitude and the next one the RX magnitude. Bit 2 in each of the two
    // low bytes means plus, so they are 0x3C for positive offsets and 0x38 for negative ones: -3
    // and -255 give 0x03FF3838.
    std::uint32_t word1;  // training word 1 afterwards, from 0
    // Bit 0 marks the DBI offset valid, bit 1 means plus, and the magnitude starts at bit 2: 63 *
    // 4 + 3 = 0xFF for +63 and 5 * 4 + 1 = 0x15 for -5. The upper half starts as 0xFFFF to show
    // that it is left alone.
    std::uint32_t pads;   // register 2677 afterwards, from 0xFFFF0000
};

class OrlinMcOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(OrlinMcOffsets, SetTRxoffsetWritesMagnitudeAndSignAndReadsBack)
{
    const OffsetCase& test = GetParam();
    ASSERT_NE(StartAllMcds({{"2677", 0xFFFF0000}}), 0u);
    auto tx = static_cast<std::uint32_t>(test.txDq);
    auto dbi = static_cast<std::uint32_t>(test.txDbi);
    auto rx = static_cast<std::uint32_t>(test.rxDq);
    ASSERT_TRUE(OrlinMc().SetTRxoffset(&tx, &dbi, &rx));
    EXPECT_EQ(TrainingWord(1, 1), test.word1);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2677), test.pads);
    std::uint32_t got[3] = {};
    ASSERT_TRUE(OrlinMc().GetTRxoffset(&got[0], &got[1], &got[2]));
    EXPECT_EQ(static_cast<std::int32_t>(got[0]), test.txDq);
    EXPECT_EQ(static_cast<std::int32_t>(got[1]), test.txDbi);
    EXPECT_EQ(static_cast<std::int32_t>(got[2]), test.rxDq);
}

// The positive and negative cases reach the limits, 255 for DQ and 63 for DBI. Zero is stored with
// the plus sign and, for DBI, as valid, hence 3 and not 0 in the pad register.
INSTANTIATE_TEST_SUITE_P(
    Offsets, OrlinMcOffsets,
    testing::Values(OffsetCase{"Zero", 0, 0, 0, 0x00003C3C, 0xFFFF0003},
                    OffsetCase{"Positive", 255, 63, 17, 0xFF113C3C, 0xFFFF00FF},
                    OffsetCase{"Negative", -3, -5, -255, 0x03FF3838, 0xFFFF0015}),
    [](const testing::TestParamInfo<OffsetCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST(OrlinMcTuning, SetTRxoffsetRefusesAMagnitudeTooLargeAndWritesNothing)
{
    ASSERT_NE(StartAllMcds(), 0u);
    // The limits apply to the magnitude: 256 no longer fits in eight bits and 64 no longer in six,
    // whatever the sign. The valid dbi passed with tx must not be written either.
    std::uint32_t tx = 256, dbi = 0;
    EXPECT_FALSE(OrlinMc().SetTRxoffset(&tx, &dbi, nullptr));
    std::uint32_t negativeDbi = static_cast<std::uint32_t>(-64);
    EXPECT_FALSE(OrlinMc().SetTRxoffset(nullptr, &negativeDbi, nullptr));
    EXPECT_TRUE(RegisterWrites(2705).empty());
    EXPECT_TRUE(RegisterWrites(2677).empty());
}

TEST(OrlinMcTuning, ADbiOffsetThatIsNotValidReadsAsTheMarker)
{
    // 0xFE has the sign and all magnitude bits set but not bit 0, so it would read as +63 if the
    // valid bit were ignored. The call still succeeds and returns the marker as the value.
    ASSERT_NE(StartAllMcds({{"2677", 0xFE}}), 0u);
    std::uint32_t dbi = 0;
    ASSERT_TRUE(OrlinMc().GetTRxoffset(nullptr, &dbi, nullptr));
    EXPECT_EQ(dbi, COrlinMcControl::kNoDbiOffset);
}

TEST(OrlinMcTuning, RetrainingWaitsForEachMcdOfTheChannelsWhenMicrocodeRuns)
{
    // Word 159 holds the microcode id; since it is not zero here, the setter starts a retraining
    // after writing the offset.
    TamselBoard board = OrlinMcBoard(
        {{"2688", kGddr5Misc0}, {"2049", 0x2000}, {"2610", 0x2}},
        {{"training_words", {{"159", 0x123}}}, {"mcd_registers", {{"2696", 0x20000}}}});
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t rx = 1;
    ASSERT_TRUE(OrlinMc().SetTRxoffset(nullptr, nullptr, &rx));
    // Bits 0 and 2 are raised and then bit 2 alone is dropped, while bit 1, set before the call,
    // is kept: 0x2, 0x7, 0x3.
    EXPECT_EQ(RegisterWrites(2610), (std::vector<std::uint32_t>{0x7, 0x3}));
    EXPECT_EQ(RegisterWrites(2091), (std::vector<std::uint32_t>{1, 0}));
    // Four channels: MCD 0 and 1, then the caller's selection.
    EXPECT_EQ(RegisterWrites(kMcConfig), (std::vector<std::uint32_t>{0xF, 0, 0x01, 0x12, 0}));
}

TEST(OrlinMcTuning, WithoutMicrocodeRetrainingDoesNothing)
{
    ASSERT_NE(StartAllMcds(), 0u);
    std::uint32_t rx = 1;
    // Skipping the retraining is no failure: word 159 reads 0 on this board, and the offset itself
    // is still set.
    ASSERT_TRUE(OrlinMc().SetTRxoffset(nullptr, nullptr, &rx));
    EXPECT_TRUE(RegisterWrites(2610).empty());
}

TEST(OrlinMcTuning, StrengthsAreBoundedPerByteAndLatched)
{
    ASSERT_NE(StartAllMcds({{"2711", 0xC0000000}}), 0u);
    // Each byte is one strength of at most 0x3F. The upper byte 0x3F is allowed but the lower one,
    // 0x40, is too large, so the whole pair is refused.
    std::uint32_t bad = 0x3F40;
    EXPECT_FALSE(OrlinMc().SetStr(nullptr, nullptr, nullptr, &bad, nullptr));
    EXPECT_TRUE(RegisterWrites(2638).empty());
    std::uint32_t dq = 0x3F3F, qs = 0x0102, add = 0x0A0B, cmd = 0x1111, clk = 0x2021;
    ASSERT_TRUE(OrlinMc().SetStr(&clk, &add, &cmd, &dq, &qs));
    // The two bytes of a pair are packed as six bits each: 0x3F3F becomes 0xFFF, and 0x0102
    // becomes 1 * 64 + 2 = 0x42, placed at bit 12.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2638), 0x00042FFFu);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2711), 0xC082128Bu)
        << "add before cmd; bits 31:30 kept";
    // The strobe pair goes in first and the data pair second; bits 29:28 are then raised and
    // dropped to latch both. Latching any earlier would take over a half-written register.
    EXPECT_EQ(RegisterWrites(2644),
              (std::vector<std::uint32_t>{0x00042000, 0x00042FFF, 0x30042FFF, 0x00042FFF}));
    std::uint32_t got[5] = {};
    ASSERT_TRUE(OrlinMc().GetStr(&got[0], &got[1], &got[2], &got[3], &got[4]));
    // Address and command share one field, so both read back 0x28B, the packed form of 0x0A0B, and
    // the command value 0x1111 is not stored.
    EXPECT_EQ((std::vector<std::uint32_t>{got, got + 5}),
              (std::vector<std::uint32_t>{0x821, 0x28B, 0x28B, 0xFFF, 0x42}));
}

TEST(OrlinMcTuning, DriveTakesTheFirstGivenValueOfEachPadGroup)
{
    ASSERT_NE(StartAllMcds(), 0u);
    // Clock, address and command share one drive value, and so do data and strobe. With no clock
    // given the address value 5 is used and the command's 9 dropped; with no data given the
    // strobe's 12 is used.
    std::uint32_t add = 5, cmd = 9, qs = 12;
    ASSERT_TRUE(OrlinMc().SetDrv(nullptr, &add, &cmd, nullptr, &qs));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2635), 0x50000u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2641), 0x50000u);
    for (const std::uint32_t reg : {2633u, 2639u, 2634u, 2640u}) {
        EXPECT_EQ(TamselBoard::Registers().PeekIndex(reg), 0xC0000u) << reg;
    }
    std::uint32_t clk = 0, dq = 0;
    ASSERT_TRUE(OrlinMc().GetDrv(&clk, nullptr, nullptr, &dq, nullptr));
    EXPECT_EQ(clk, 5u);
    EXPECT_EQ(dq, 12u);
    std::uint32_t tooLarge = 16;
    EXPECT_FALSE(OrlinMc().SetDrv(&tooLarge, nullptr, nullptr, nullptr, nullptr));
}

TEST(OrlinMcTuning, TerminationWritesTheStrobeThenTheDataValue)
{
    ASSERT_NE(StartAllMcds(), 0u);
    std::uint32_t dq = 3, qs = 7;
    ASSERT_TRUE(OrlinMc().SetTerm(&dq, &qs));
    // Both values go to the same field, so the order decides: the strobe's 7 is overwritten and
    // the data's 3 stays.
    EXPECT_EQ(RegisterWrites(2640), (std::vector<std::uint32_t>{0x700, 0x300}));
    std::uint32_t got = 0;
    ASSERT_TRUE(OrlinMc().GetTerm(nullptr, &got));
    EXPECT_EQ(got, 3u);
    EXPECT_FALSE(OrlinMc().GetTerm(nullptr, nullptr));
}

TEST(OrlinMcTuning, AutocalSwitchesTheImpedanceCalibrationAndSetsTheFlags)
{
    ASSERT_NE(StartAllMcds({{"2638", 0x33000000}}), 0u);
    // The data flags are bits 0 and 4 of the value and land on bits 24 and 28; the strobe flags
    // land one bit higher. So 0x10 sets bit 28, and the zero for the strobe clears its two flags,
    // turning 0x33000000 into 0x10000000.
    std::uint32_t dq = 0x10, qs = 0;
    ASSERT_TRUE(OrlinMc().SetAutocal(0, 0, 0, &dq, &qs));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2614), 0xE0000000u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2745), 0xE0000000u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2638), 0x10000000u);
    // With the data flags at zero and no strobe value given, the calibration is switched off
    // again.
    dq = 0;
    ASSERT_TRUE(OrlinMc().SetAutocal(0, 0, 0, &dq, nullptr));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2614), 0u);
    std::uint32_t neighbours = 0x2;
    EXPECT_FALSE(OrlinMc().SetAutocal(0, 0, 0, &neighbours, nullptr))
        << "bits other than 0 and 4 would reach the strength fields";
    std::uint32_t code = 4;
    EXPECT_FALSE(OrlinMc().SetRcvdc(&code, nullptr));
    code = 3;
    EXPECT_TRUE(OrlinMc().SetDrvdc(nullptr, nullptr, nullptr, nullptr, &code));
}

TEST(OrlinMcTuning, DecodeDrvGivesOhmsPerNibble)
{
    ASSERT_NE(StartAllMcds(), 0u);
    std::uint32_t first = 0, second = 0;
    // The low nibble gives the first result and the high nibble the second. 0 stands for an open
    // driver and gives 0xFFFFFFFF; 3 gives 240 / 3 = 80 ohm.
    ASSERT_TRUE(OrlinMc().DecodeDrv(0x30, &first, &second));
    EXPECT_EQ(first, 0xFFFFFFFFu);
    EXPECT_EQ(second, 80u);
    ASSERT_TRUE(OrlinMc().DecodeTerm(0xF5, &first, nullptr));
    EXPECT_EQ(first, 60u);  // 240 / (2 + 0 + 2 + 0)
    // A value above one byte is refused, and so is a call that passes no place for either result.
    EXPECT_FALSE(OrlinMc().DecodeDrv(0x100, &first, &second));
    EXPECT_FALSE(OrlinMc().DecodeDrv(0x11, nullptr, nullptr));
}

TEST(OrlinMcTuning, SetVrefProgramsTheInternalReferencesAndRefusesUnknownLevels)
{
    ASSERT_NE(StartAllMcds({{"2743", 0x100313}, {"2636", 0x0}}), 0u);
    // The data reference does not accept 60 %, though the strobe reference below does, so the two
    // need separate checks.
    std::uint32_t dqLevel = 60;
    std::int32_t dqOffset = 3;
    EXPECT_FALSE(OrlinMc().SetVref(0, &dqLevel, &dqOffset, nullptr, nullptr));
    EXPECT_TRUE(RegisterWrites(2633).empty()) << "refused before the data fields";
    dqLevel = 50;
    std::uint32_t qsLevel = 60;
    std::int32_t qsOffset = 9;
    ASSERT_TRUE(OrlinMc().SetVref(1, &dqLevel, &dqOffset, &qsLevel, &qsOffset));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2633), 0x10u);
    // The offsets sit side by side, 3 in bits 11:8 and 9 in bits 15:12, which makes 0x9300 of the
    // 0x19300.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2636), 0x19300u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(2743), 0x1111u)
        << "external clears 20 and 4, 60 % sets";
    // An offset has four bits, so 16 is the first value too large. The last call passes neither a
    // level nor an offset and is refused as well.
    std::int32_t tooLarge = 16;
    EXPECT_FALSE(OrlinMc().SetVref(0, &dqLevel, &tooLarge, nullptr, nullptr));
    EXPECT_FALSE(OrlinMc().SetVref(0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace pravik::test
