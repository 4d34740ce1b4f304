// The Ulmar parts' decoder PLL (the 504/505 UPLL with an integer feedback divider) and its
// Lorvik form on simulated Ravo-device boards: the rows that build them, the feedback
// arithmetic, the divider search with its register trace, the single-clock dividers, the clock
// gating of the Lorvik parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/shared/clocks/gated_handshake_upll_control.h"
#include "pravik/families/shared/clocks/handshake_upll_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Handshake;

// These are register indices. The byte offset is four times as much, so 504 is 0x1F8 as an index
// and 0x7E0 as an offset, and 3120 has the offset 0x30C0. Both notations occur in the logged
// trace.
constexpr std::uint32_t kUlmarFuncCntl = 504;
constexpr std::uint32_t kUlmarFuncCntl2 = 505;
constexpr std::uint32_t kLorvikControl = 3120;
constexpr std::uint32_t kGatingMode = 15660;
constexpr std::uint32_t kGatingFields = 15658;

// Reference clock 27 MHz; the delays take few timer reads.
RavoBoard UlmarPllBoard(std::uint16_t deviceId,
                        const nlohmann::json& registers = nlohmann::json::object())
{
    // The board is returned unstarted, so the caller chains Start() and keeps the handle if it
    // needs one. Registers passed here are presets for that start.
    RavoBoard board(deviceId);
    board.registers = registers;
    board.block = {{"counter_mhz", 10000}};
    return board;
}

CUlmarQVXPLLControl& UlmarPll()
{
    // The Lorvik control passes this cast too, as the row test below shows, so the helper serves
    // both kinds of part. It must not be used on Halvo, where GetQVXPLLControl() returns null.
    return dynamic_cast<CUlmarQVXPLLControl&>(*RavoBoard::Device().GetQVXPLLControl());
}

std::uint32_t UlmarRegister(std::uint32_t index)
{
    return RavoBoard::Device().MMRegRead32(index);
}

struct RowCase {
    const char* name;
    std::uint16_t id;
    bool lorvik;
};

void PrintTo(const RowCase& test, std::ostream* out)
{
    *out << test.name;
}

class UlmarUpllRows : public testing::TestWithParam<RowCase> {};

TEST_P(UlmarUpllRows, TheRavoDeviceBuildsBothDecoderControls)
{
    const RowCase& test = GetParam();
    ASSERT_NE(UlmarPllBoard(test.id).Start(), 0u);
    CQVXPLLControl* pll = RavoBoard::Device().GetQVXPLLControl();
    EXPECT_NE(dynamic_cast<CUlmarQVXPLLControl*>(pll), nullptr);
    EXPECT_EQ(dynamic_cast<CLorvikQVXPLLControl*>(pll) != nullptr, test.lorvik);
    EXPECT_NE(dynamic_cast<CUlmarQVXControl*>(RavoBoard::Device().GetQVXControl()), nullptr);
    EXPECT_TRUE(LogLines("UPLL_CONTROL = 0").empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, UlmarUpllRows,
                         testing::Values(RowCase{"Dulmo", kDulmoId, false},
                                         RowCase{"Fasko", kFaskoId, false},
                                         RowCase{"Lorvik", kLorvikId, true}),
                         [](const testing::TestParamInfo<RowCase>& param) {
                             return std::string(param.param.name);
                         });

struct FeedbackCase {
    const char* name;
    std::uint16_t id;
    const char* refDivLine;
    const char* multiplierLine;
    std::uint32_t feedback;
};

void PrintTo(const FeedbackCase& test, std::ostream* out)
{
    *out << test.name;
}

class UlmarUpllFeedback : public testing::TestWithParam<FeedbackCase> {};

// 150000 at reference 2700: the feedback divider is rounded down, so the VCO lands 150 below.
TEST_P(UlmarUpllFeedback, TheFeedbackDividerCarriesTheMultiplier)
{
    // One step of the feedback divider is reference / (RefDiv + 1) * multiplier. Dulmo: 2700 / 4 =
    // 675. Fasko: 2700 / 8 * 2 = 675. Lorvik: 2700 / 8 = 337.5. 150000 / 675 = 222.2 becomes 222,
    // and 150000 / 337.5 = 444.4 becomes 444; either way the VCO is 149850.
    const FeedbackCase& test = GetParam();
    ASSERT_NE(UlmarPllBoard(test.id).Start(), 0u);
    EXPECT_EQ(LogLines(test.refDivLine).size(), 1u);
    EXPECT_EQ(LogLines(test.multiplierLine).size(), 1u);
    EXPECT_TRUE(UlmarPll().SetUPLLVCO(150000));
    std::uint32_t vco = 0;
    EXPECT_TRUE(UlmarPll().GetUPLLVCO(&vco));
    EXPECT_EQ(vco, 149850u);
    EXPECT_EQ(LogLines("FB_DIV = " + std::to_string(test.feedback)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Parts, UlmarUpllFeedback,
                         testing::Values(FeedbackCase{"Dulmo", kDulmoId, "RefDiv  = 3",
                                                      "m_ulFBDIVMultiplier  = 1", 222},
                                         FeedbackCase{"LaterChip", kFaskoId, "RefDiv  = 7",
                                                      "m_ulFBDIVMultiplier  = 2", 222},
                                         FeedbackCase{"Lorvik", kLorvikId, "RefDiv  = 7",
                                                      "m_ulFBDIVMultiplier  = 1", 444}),
                         [](const testing::TestParamInfo<FeedbackCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(UlmarUpll, HalvoHasNoDecoderControls)
{
    ASSERT_NE(UlmarPllBoard(kHalvoId).Start(), 0u);
    // Callers must expect null from both getters on this part. The log line checked below is
    // written here and is absent on the parts that do have a decoder PLL.
    EXPECT_EQ(RavoBoard::Device().GetQVXPLLControl(), nullptr);
    EXPECT_EQ(RavoBoard::Device().GetQVXControl(), nullptr);
    EXPECT_EQ(LogLines("UPLL_CONTROL = 0").size(), 1u);
}

// The feedback divider starts at bit 4 of 504: 222 is 0xDE, hence the DE0 at the end of the
// expected value. A post divider is held as two lengths whose sum plus 2 is the divider. The
// second byte of 505 is thus 0x11 for DCLK / 4 and 0x10 for DCLK / 3.
struct SearchCase {
    const char* name;
    std::uint32_t mode;
    std::uint32_t control;   // 504 afterwards
    std::uint32_t dividers;  // 505 afterwards
    std::uint32_t vclkReached;
    std::uint32_t dclkReached;
    std::uint32_t vcoReadBack;
};

void PrintTo(const SearchCase& test, std::ostream* out)
{
    *out << test.name;
}

class UlmarUpllSearch : public testing::TestWithParam<SearchCase> {};

// Targets 53000 and 40000 on a Dulmo (reference divider 3, multiplier 1), in steps of 500. The
// feedback field keeps bit 4 cleared, so an odd divider reads back one lower.
TEST_P(UlmarUpllSearch, SetClocksProgramsBothRegisters)
{
    // Mode 0 misses the two targets by 3050 and 2538. Mode 1 brings DCLK within 175 but leaves
    // VCLK 13175 short, because 119475 / 3 = 39825 serves both.
    const SearchCase& test = GetParam();
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    std::uint32_t vclk = 1;
    std::uint32_t dclk = 1;
    EXPECT_TRUE(UlmarPll().SetClocks(53000, &vclk, 40000, &dclk, test.mode));
    EXPECT_EQ(vclk, 0u) << "not from the UPLL before programming";
    EXPECT_EQ(UlmarRegister(kUlmarFuncCntl), test.control);
    EXPECT_EQ(UlmarRegister(kUlmarFuncCntl2), test.dividers);
    // A call reports the clocks that held before it programs, so the same targets are set again to
    // learn what the first call reached.
    EXPECT_TRUE(UlmarPll().SetClocks(53000, &vclk, 40000, &dclk, test.mode));
    EXPECT_EQ(vclk, test.vclkReached);
    EXPECT_EQ(dclk, test.dclkReached);
    EXPECT_TRUE(UlmarPll().UpdateUPLL(0));
    std::uint32_t vco = 0;
    // After UpdateUPLL(0) the VCO follows the register and not the search result. In the second
    // case that is 176 * 675 = 118800, while the reached clocks above came from 119475.
    EXPECT_TRUE(UlmarPll().GetUPLLVCO(&vco));
    EXPECT_EQ(vco, test.vcoReadBack);
    EXPECT_TRUE(LogLines("VCO STEP").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UlmarUpllSearch,
    testing::Values(
        // Feedback 222 (VCO 149850), VCLK / 3, DCLK / 4.
        SearchCase{"LeastShortfall", 0, 0x20030DE0, 0x04231110, 49950, 37462, 149850},
        // Feedback 177 (VCO 119475), both / 3; it reads back as 176.
        SearchCase{"FavourDclk", 1, 0x20030B00, 0x04231010, 39825, 39825, 118800}),
    [](const testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

TEST(UlmarUpll, TheProgrammingSequenceIsTracedByIndexAndByOffset)
{
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    EXPECT_TRUE(UlmarPll().SetClocks(53000, &vclk, 40000, &dclk, 0));
    // A handshake opens and closes the sequence: bit 3 is set, the acknowledge shows in bits 31:30
    // of the value read, and bit 3 is dropped. In between, bit 0 goes up before the dividers are
    // written and down after them, so they change while it is set. Bits 4 and 2 are cleared next.
    // Bit 4 is also the lowest feedback bit, which is why an odd feedback divider loses 1.
    EXPECT_EQ(LoggedRegisterTrace(), (std::vector<std::string>{
                                         "REGW : 0x000001f8 = 0x20000014",
                                         "REGW : 0x000001f8 = 0x2000001c",
                                         "REGR : 0x000001f8 = 0xe000001c",
                                         "REGW : 0x000007e0 = 0x20000014",
                                         "REGR : 0x000007e0 = 0x20000014",
                                         "REGW : 0x000007e0 = 0x20000015",
                                         "REGW : 0x000007e0 = 0x20030df5",
                                         "REGW : 0x000007e4 = 0x04231110",
                                         "REGW : 0x000007e0 = 0x20030df4",
                                         "REGW : 0x000007e0 = 0x20030de0",
                                         "REGW : 0x000001f8 = 0x20030de8",
                                         "REGR : 0x000001f8 = 0xe0030de8",
                                         "REGW : 0x000007e0 = 0x20030de0",
                                         "REGR : 0x000007e0 = 0x20030de0",
                                     }));
    EXPECT_EQ(UlmarRegister(kLorvikControl), 0u) << "not a Lorvik part";
}

TEST(UlmarUpll, ALorvikPartClearsItsControlBitBeforeTheLastHandshake)
{
    ASSERT_NE(UlmarPllBoard(kLorvikId, {{"3120", "0xFF"}}).Start(), 0u);
    EXPECT_TRUE(UlmarPll().UpdateUPLL(1));
    EXPECT_EQ(UlmarRegister(kLorvikControl), 0xFDu);
    const std::vector<std::string> trace = LoggedRegisterTrace();
    // One entry more than the 14 of a Dulmo part. Entry 10 stands where the closing handshake
    // begins there, so bit 1 of 3120 (0xFF to 0xFD) is cleared just before it.
    ASSERT_EQ(trace.size(), 15u);
    EXPECT_EQ(trace[10], "REGW : 0x000030c0 = 0x000000fd");
}

TEST(UlmarUpll, AnAcknowledgeThatNeverComesFailsSilently)
{
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    RavoBoard::Registers().UpllControlAck().SetFault(Handshake::Fault::kNever);
    // The sequence is not cut short: the trace has 14 entries, as many as a good run, and no
    // timeout is logged. The false return is what tells the caller.
    EXPECT_FALSE(UlmarPll().UpdateUPLL(1));
    EXPECT_EQ(LoggedRegisterTrace().size(), 14u) << "the sequence goes on";
    EXPECT_TRUE(LogLines("Time out").empty());
}

TEST(UlmarUpll, ThePllCannotBeTurnedOff)
{
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    EXPECT_FALSE(UlmarPll().TurnOffUPLL());
    EXPECT_EQ(LogLines("CUlmarQVXPLLControl::TurnOffUPLL() - Not Implemented!!!").size(), 1u);
    EXPECT_TRUE(RegisterWrites(kUlmarFuncCntl).empty());
    EXPECT_TRUE(RegisterWrites(kUlmarFuncCntl2).empty());
}

// With setVco false the VCO stays and a divider is fitted to it; with setVco true the given
// divider stays and the VCO moves. Divider 7 leaves 7 - 2 = 5 for the two lengths, and the odd one
// goes to LOLEN, giving 2 and 3. Retuning for 25000 with divider 5 asks for 125000; 125000 / 675 =
// 185.2, so the VCO becomes 185 * 675 = 124875.
struct DividerCase {
    const char* name;
    std::uint32_t dclk;
    UPLL_POST_DIV given;
    bool setVco;
    // When the VCO is retuned, an enable of 0 counts as a divider of 1 whatever the lengths:
    // 100000 / 675 = 148.1, so the VCO is 148 * 675 = 99900.
    UPLL_POST_DIV held;
    std::uint32_t vco;
};

void PrintTo(const DividerCase& test, std::ostream* out)
{
    *out << test.name;
}

class UlmarUpllDivider : public testing::TestWithParam<DividerCase> {};

// From a held VCO of 149850 (feedback 222 on a Dulmo); the registers stay untouched.
TEST_P(UlmarUpllDivider, SetDCLKFitsTheDividerOrTheVCO)
{
    const DividerCase& test = GetParam();
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    // The VCO has to be held first, since the divider is chosen against it.
    EXPECT_TRUE(UlmarPll().SetUPLLVCO(150000));
    EXPECT_TRUE(UlmarPll().SetDCLK(test.dclk, &test.given, test.setVco));
    std::uint32_t dclk = 0;
    UPLL_POST_DIV held;
    EXPECT_TRUE(UlmarPll().GetDCLK(&dclk, &held));
    EXPECT_EQ(held.DIV_EN, test.held.DIV_EN);
    EXPECT_EQ(held.HILEN, test.held.HILEN);
    EXPECT_EQ(held.LOLEN, test.held.LOLEN);
    std::uint32_t vco = 0;
    EXPECT_TRUE(UlmarPll().GetUPLLVCO(&vco));
    EXPECT_EQ(vco, test.vco);
    EXPECT_TRUE(RegisterWrites(kUlmarFuncCntl).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dividers, UlmarUpllDivider,
    testing::Values(
        // 149850 is at most twice 80000: the divider goes off, the caller's lengths stay.
        DividerCase{"AtMostTwiceTheClock", 80000, {1, 5, 6, 0, 0}, false, {0, 5, 6, 0, 0}, 149850},
        // 149850 / 40000 = 3.75: divider 4.
        DividerCase{"NearestDivider", 40000, {0, 9, 9, 0, 0}, false, {1, 1, 1, 0, 0}, 149850},
        // 149850 / 21407 = 7.0: divider 7 as 2 + 3.
        DividerCase{"OddDivider", 21407, {0, 0, 0, 0, 0}, false, {1, 2, 3, 0, 0}, 149850},
        // Divider 5 at 25000: VCO 125000, feedback 185.
        DividerCase{"RetunedVCO", 25000, {1, 1, 2, 0, 0}, true, {1, 1, 2, 0, 0}, 124875},
        // The caller's enable 0 stays: VCO 100000, feedback 148.
        DividerCase{
            "RetunedKeepsTheEnable", 100000, {0, 3, 3, 0, 0}, true, {0, 3, 3, 0, 0}, 99900}),
    [](const testing::TestParamInfo<DividerCase>& param) { return std::string(param.param.name); });

TEST(UlmarUpll, SetVCLKLogsItsLabelAndAClockOfZeroIsRefused)
{
    ASSERT_NE(UlmarPllBoard(kDulmoId).Start(), 0u);
    const UPLL_POST_DIV divider{1, 1, 2, 0, 0};
    // Lengths 1 and 2 make divider 5, so the log shows 30000 * 5 = 150000, the VCO asked for and
    // not the 149850 that the feedback steps allow.
    EXPECT_TRUE(UlmarPll().SetVCLK(30000, &divider, true));
    EXPECT_EQ(LogLines("SetVCLK  = 30000, VCO = 150000, diven = 1, hilen = 1, lolen = 2").size(),
              1u);
    const UPLL_POST_DIV other{0, 7, 7, 0, 0};
    // A clock of 0 has to be refused before the VCO is divided by it. The lengths of 7 let the
    // last check see whether the refused call changed the record.
    EXPECT_FALSE(UlmarPll().SetDCLK(0, &other, false));
    EXPECT_EQ(LogLines("CUlmarQVXPLLControl::SetDCLK - a clock of 0 cannot be set").size(), 1u);
    std::uint32_t dclk = 0;
    UPLL_POST_DIV held;
    EXPECT_TRUE(UlmarPll().GetDCLK(&dclk, &held));
    EXPECT_NE(held.HILEN, 7u) << "the record is left as it was";
}

// Flag 0x8 is the value, and 0x20 and 0x10 choose where it goes: bits 2:0 or bits 13:0 of 15658.
// 0xC000 with 0x20 | 0x8 becomes 0xC007; 0xFFFF with 0x20 alone becomes 0xFFF8, so leaving 0x8 out
// clears the chosen bits. Flags 0x2 and 0x4 set bits 1:0 of 15660 to 01 and 00; with neither,
// those bits stay.
struct GatingCase {
    const char* name;
    std::uint32_t mode;    // 15660 before and after
    std::uint32_t fields;  // 15658 before and after
    std::uint32_t flags;
    std::uint32_t modeAfter;
    std::uint32_t fieldsAfter;
};

void PrintTo(const GatingCase& test, std::ostream* out)
{
    *out << test.name;
}

class LorvikGating : public testing::TestWithParam<GatingCase> {};

TEST_P(LorvikGating, SetQVXClockGatingThroughTheExport)
{
    const GatingCase& test = GetParam();
    const DeviceHandle handle =
        UlmarPllBoard(kLorvikId, {{std::to_string(kGatingMode), test.mode},
                                  {std::to_string(kGatingFields), test.fields}})
            .Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_QVX_SetQVXClockGating(handle, test.flags), PRAVIK_RESULT_OK);
    EXPECT_EQ(UlmarRegister(kGatingMode), test.modeAfter);
    EXPECT_EQ(UlmarRegister(kGatingFields), test.fieldsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LorvikGating,
    testing::Values(GatingCase{"FieldSet", 0xF2, 0xC000, 0x20 | 0x8, 0xF2, 0xC007},
                    GatingCase{"FieldCleared", 0xF2, 0xFFFF, 0x20, 0xF2, 0xFFF8},
                    // All of bits 13:0 take the value of 0x8 after the single fields.
                    GatingCase{"AllFieldsAfterTheSingleOnes", 0x0, 0x3FFF, 0x10 | 0x20 | 0x8, 0x0,
                               0x3FFF},
                    GatingCase{"AllFieldsCleared", 0x0, 0x3FFF, 0x10 | 0x20, 0x0, 0x0},
                    // Mode 00 wins over mode 01.
                    GatingCase{"ModeZeroFirst", 0xF3, 0x0, 0x6, 0xF0, 0x0},
                    GatingCase{"ModeOne", 0xF3, 0x0, 0x2, 0xF1, 0x0}),
    [](const testing::TestParamInfo<GatingCase>& param) { return std::string(param.param.name); });

TEST(LorvikGatingFlags, GetReportsTheModeAndTheFieldsThatAreSet)
{
    const DeviceHandle handle =
        UlmarPllBoard(kLorvikId, {{std::to_string(kGatingMode), 1}}).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_QVX_SetQVXClockGating(handle, 0x10 | 0x8), PRAVIK_RESULT_OK);
    std::uint32_t flags = 0;
    EXPECT_EQ(PRAVIK_QVX_GetQVXClockGating(handle, &flags), PRAVIK_RESULT_OK);
    // Get does not echo the flags given to Set. 0x2 stands for mode 01 from the preset register,
    // and the six flags from 0x20 to 0x400 for the fields that 0x10 | 0x8 filled.
    EXPECT_EQ(flags, 0x2u | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400);
    // These writes bypass the control, so the second result shows that Get works from the
    // registers and not from what was last set. Bit 11 alone gives 0x80.
    RavoBoard::Device().MMRegWrite32(kGatingMode, 2);
    RavoBoard::Device().MMRegWrite32(kGatingFields, 0x800);
    EXPECT_EQ(PRAVIK_QVX_GetQVXClockGating(handle, &flags), PRAVIK_RESULT_OK);
    EXPECT_EQ(flags, 0x80u) << "mode 10 adds no mode flag";
}

}  // namespace
}  // namespace pravik::test
