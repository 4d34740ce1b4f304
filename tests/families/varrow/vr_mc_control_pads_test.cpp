// The Varrow memory-controller control's electrical settings through the PRAVIK_MC_ exports and
// the class on simulated boards: drive, strength and termination codes, impedance calibration,
// the receivers' VREF and offsets, the DRAM VREF code, the DLL resets, the displays' memory
// reads and the DMA copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "pravik/platform/sim/varrow/varrow_mc_config_blocks.h"
#include "tests/families/varrow/vr_mc_control_board.h"

namespace pravik::test {
namespace {

// Each case starts a simulated board with chosen registers preset, calls an export or a method of
// the control, and compares registers, lists of writes and outputs with worked values. Zero from
// an export means success. Registers keep their values between the calls of one test, so later
// steps build on earlier ones, and a mark taken before a call limits a check to the writes made
// after it. Presets with bits set around a field show that the rest of the register survives, and
// the refusal cases check that nothing was written.
constexpr std::uint32_t kTxDphy0D0 = 0xA49;
constexpr std::uint32_t kTxDphy1D0 = 0xA4A;
constexpr std::uint32_t kTxAphyD0 = 0xA4B;
constexpr std::uint32_t kDphyStrD0 = 0xA4E;
constexpr std::uint32_t kTxDphy0D1 = 0xA4F;
constexpr std::uint32_t kTxDphy1D1 = 0xA50;
constexpr std::uint32_t kTxAphyD1 = 0xA51;
constexpr std::uint32_t kDphyStrD1 = 0xA54;
constexpr std::uint32_t kImpCntl = 0xA36;
constexpr std::uint32_t kRx1Dphy0D0 = 0xADF;
constexpr std::uint32_t kPadCntlD0 = 0xA74;
constexpr std::uint32_t kSeqMisc4 = 0xA8C;
constexpr std::uint32_t kSeqDram = 0xA26;
constexpr std::uint32_t kMcBusy = 0x394;
constexpr std::uint32_t kDmaSourceLow = 0xC085;
constexpr std::uint32_t kDmaSourceHigh = 0xC086;
constexpr std::uint32_t kDmaDestinationLow = 0xC087;
constexpr std::uint32_t kDmaCommand = 0xC089;
constexpr std::uint32_t kMegabyte = 0x100000;

constexpr std::uint32_t kTxDphy[] = {kTxDphy0D0, kTxDphy0D1, kTxDphy1D0, kTxDphy1D1};

// Fixture for the tests below. The board is GDDR5 unless a test passes another misc0, and the
// given registers are laid over the defaults of VrMcBoard, so a test lists just the ones it
// depends on.
class VrMcPads : public VrMcTest {
protected:
    void StartBoard(std::uint32_t misc0 = kVrGddr5Misc0, const nlohmann::json& registers = {})
    {
        Start(VrMcBoard(misc0, registers));
    }
};

// One code with the two resistances expected from it; a refused code must leave both outputs at
// the 7 they were given.
struct DecodeCase {
    std::uint32_t code;
    bool answers;
    std::uint32_t low;
    std::uint32_t high;
};

// Each nibble is decoded by itself, the lower one into low and the upper one into high. 0x5F gives
// F = 40 ohms and 5 = 60 ohms; a nibble of 0 gives 0xFFFFFFFF, as 0x20 shows. 0x100 no longer fits
// the two nibbles and is refused. Drive and termination codes share the same table.
TEST_F(VrMcPads, DecodeDrvAndTermTurnCodesIntoOhms)
{
    StartBoard();
    const DecodeCase cases[] = {{0x5F, true, 40, 60},
                                {0x20, true, 0xFFFFFFFF, 240},
                                {0xFF, true, 40, 40},
                                {0x11, true, 120, 120},
                                {0x100, false, 7, 7}};
    for (const DecodeCase& c : cases) {
        for (const auto decode : {PRAVIK_MC_DecodeDrv, PRAVIK_MC_DecodeTerm}) {
            std::uint32_t low = 7;
            std::uint32_t high = 7;
            EXPECT_EQ(decode(handle, c.code, &low, &high) == 0, c.answers) << c.code;
            EXPECT_EQ(low, c.low) << c.code;
            EXPECT_EQ(high, c.high) << c.code;
        }
    }
    EXPECT_NE(PRAVIK_MC_DecodeDrv(handle, 0x5F, nullptr, nullptr), 0u);
}

TEST_F(VrMcPads, SetDrvTakesTheLastGivenAddressCodeAndRefusesAnyCodeAbove15)
{
    StartBoard(kVrGddr5Misc0, {{"0xA4B", 0xFFF0FFFF}, {"0xA51", 0x12345678}});
    // The three address codes share one field, bits 19:16, in a register for each of D0 and D1.
    // With a1 = 3 and a3 = 9 the 9 wins, turning 0xFFF0FFFF into 0xFFF9FFFF.
    std::uint32_t a1 = 3;
    std::uint32_t a3 = 9;
    ASSERT_EQ(PRAVIK_MC_SetDrv(handle, &a1, nullptr, &a3, nullptr, nullptr), 0u);
    EXPECT_EQ(Reg(kTxAphyD0), 0xFFF9FFFFu);
    EXPECT_EQ(Reg(kTxAphyD1), 0x12395678u);
    EXPECT_TRUE(RegisterWrites(kTxDphy0D0).empty());  // no data code given
    std::uint32_t d1 = 2;
    // One code of 16 does not fit the four-bit field and refuses the whole call: neither the valid
    // address code 3 nor the data code 2 may reach a register.
    std::uint32_t d2 = 16;
    const std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetDrv(handle, &a1, nullptr, nullptr, &d1, &d2), 0u);
    EXPECT_TRUE(RegisterWrites(kTxAphyD0, mark).empty());
    EXPECT_TRUE(RegisterWrites(kTxDphy0D0, mark).empty());
    EXPECT_NE(PRAVIK_MC_SetDrv(handle, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    // The data code: d2 before d1, into the four data-pad registers.
    d2 = 5;
    ASSERT_EQ(PRAVIK_MC_SetDrv(handle, nullptr, nullptr, nullptr, &d1, &d2), 0u);
    for (const std::uint32_t reg : kTxDphy) {
        EXPECT_EQ(Reg(reg), 0x50000u) << reg;
    }
    // Reading back gives the code that was stored, not the ones passed in: the single address
    // field answers for all three address outputs and the data field for both data outputs, so d1
    // reads 5 although 2 was given.
    std::uint32_t read[5] = {};
    ASSERT_EQ(PRAVIK_MC_GetDrv(handle, &read[0], &read[1], &read[2], &read[3], &read[4]), 0u);
    EXPECT_EQ(std::vector<std::uint32_t>(read, read + 5),
              (std::vector<std::uint32_t>{9, 9, 9, 5, 5}));
}

// Both codes go to the same bits 11:8, so the order decides the result. Strobe 7 writes 0x700,
// data 4 then replaces it with 0x400, and GetTerm reports 4 for both.
TEST_F(VrMcPads, SetTermWritesTheStrobeCodeThenTheDataCode)
{
    StartBoard(kVrGddr5Misc0, {{"0xA49", 0xFFFFF0FF}});
    std::uint32_t dq = 4;
    std::uint32_t qs = 7;
    ASSERT_EQ(PRAVIK_MC_SetTerm(handle, &dq, &qs), 0u);
    EXPECT_EQ(Reg(kTxDphy0D0), 0xFFFFF4FFu);
    for (const std::uint32_t reg : {kTxDphy0D1, kTxDphy1D0, kTxDphy1D1}) {
        EXPECT_EQ(Reg(reg), 0x400u) << reg;
        EXPECT_EQ(RegisterWrites(reg), (std::vector<std::uint32_t>{0x700, 0x400})) << reg;
    }
    std::uint32_t readDq = 0;
    std::uint32_t readQs = 0;
    ASSERT_EQ(PRAVIK_MC_GetTerm(handle, &readDq, &readQs), 0u);
    EXPECT_EQ(readDq, 4u);
    EXPECT_EQ(readQs, 4u);
    qs = 16;
    EXPECT_NE(PRAVIK_MC_SetTerm(handle, &dq, &qs), 0u);
    EXPECT_EQ(Reg(kTxDphy0D1), 0x400u);
}

// Each strength is a pair of five-bit fields, packed as the upper field in bits 15:8 and the lower
// in bits 7:0: 0x15 and 0x0A become 0x150A. A null output is skipped, which leaves s[1] at 0.
TEST_F(VrMcPads, GetStrPacksTheFieldPairs)
{
    // Address strength 0x15/0x0A, data 0x1F/0x01, strobe 0x03/0x11.
    StartBoard(kVrGddr5Misc0,
               {{"0xA97", (0x15u << 7) | (0x0Au << 1)},
                {"0xA4E", (0x1Fu << 7) | (0x01u << 1) | (0x03u << 19) | (0x11u << 13)}});
    std::uint32_t s[5] = {};
    ASSERT_EQ(PRAVIK_MC_GetStr(handle, &s[0], nullptr, &s[2], &s[3], &s[4]), 0u);
    EXPECT_EQ(s[0], 0x150Au);
    EXPECT_EQ(s[1], 0u);
    EXPECT_EQ(s[2], 0x150Au);
    EXPECT_EQ(s[3], 0x1F01u);
    EXPECT_EQ(s[4], 0x0311u);
}

// One output pointer that is not null is enough for the receiver getter, and the setters accept
// values up to 3. The getters succeed without storing anything, so v still holds 3 at the end,
// which also keeps it valid for the setter calls in between.
TEST_F(VrMcPads, DutyAndAutocalGettersOnlyCheckTheirArguments)
{
    StartBoard();
    std::uint32_t v = 3;
    std::uint32_t big = 4;
    EXPECT_EQ(PRAVIK_MC_GetRcvdc(handle, nullptr, &v), 0u);
    EXPECT_NE(PRAVIK_MC_GetRcvdc(handle, nullptr, nullptr), 0u);
    EXPECT_EQ(PRAVIK_MC_SetRcvdc(handle, &v, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetRcvdc(handle, &v, &big), 0u);
    EXPECT_EQ(PRAVIK_MC_GetDrvdc(handle, nullptr, nullptr, nullptr, nullptr, &v), 0u);
    EXPECT_EQ(PRAVIK_MC_SetDrvdc(handle, &v, &v, &v, &v, &v), 0u);
    EXPECT_NE(PRAVIK_MC_SetDrvdc(handle, nullptr, nullptr, &big, nullptr, nullptr), 0u);
    EXPECT_EQ(PRAVIK_MC_GetAutocal(handle, nullptr, nullptr, nullptr, nullptr, &v), 0u);
    EXPECT_EQ(v, 3u);
}

// Inputs of one SetAutocal call and its result: impCntl holds the bits expected on top of the
// preset 0x1FFFFFFF, and strength is the whole value expected in both strength registers.
struct AutocalCase {
    std::uint32_t data;
    bool strobeGiven;
    std::uint32_t strobe;
    std::uint32_t impCntl;
    std::uint32_t strength;
};

class VrMcAutocal : public VrMcPads, public testing::WithParamInterface<AutocalCase> {};

// Bit 0 of the data enable goes to strength bit 24 and bit 0 of the strobe enable to bit 25.
// Passing an enable also clears its companion, bit 28 for data and bit 29 for strobe. If either
// enable is on, bits 31:29 of the impedance register are set. For data 3 and strobe 2, the preset
// 0x3F000000 loses bits 29, 28 and 25 and becomes 0x0D000000.
TEST_P(VrMcAutocal, SetAutocalTakesBitZeroOfEachEnable)
{
    const AutocalCase& c = GetParam();
    StartBoard(kVrGddr5Misc0,
               {{"0xA36", 0x1FFFFFFF}, {"0xA4E", 0x3F000000}, {"0xA54", 0x3F000000}});
    std::uint32_t data = c.data;
    std::uint32_t strobe = c.strobe;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &data, c.strobeGiven ? &strobe : nullptr), 0u);
    EXPECT_EQ(Reg(kImpCntl), 0x1FFFFFFFu | c.impCntl);
    EXPECT_EQ(Reg(kDphyStrD0), c.strength);
    EXPECT_EQ(Reg(kDphyStrD1), c.strength);
}

INSTANTIATE_TEST_SUITE_P(
    Enables, VrMcAutocal,
    testing::Values(
        // Data off, strobe missing: calibration off, bits 28 and 24 cleared.
        AutocalCase{0, false, 0, 0x00000000, 0x2E000000},
        // A data enable of 2 is off: bit 25 (the strobe) and bit 29 stay as they were.
        AutocalCase{2, false, 0, 0x00000000, 0x2E000000},
        AutocalCase{1, false, 0, 0xE0000000, 0x2F000000},
        AutocalCase{0, true, 1, 0xE0000000, 0x0E000000},
        AutocalCase{3, true, 2, 0xE0000000, 0x0D000000}));

// The data enable is required while the strobe may be missing, so a valid strobe alone does not
// start calibration.
TEST_F(VrMcPads, SetAutocalWithoutDataEnableWritesNothing)
{
    StartBoard();
    std::uint32_t strobe = 1;
    EXPECT_NE(PRAVIK_MC_SetAutocal(handle, 1, 1, 1, nullptr, &strobe), 0u);
    EXPECT_TRUE(RegisterWrites(kImpCntl).empty());
}

TEST_F(VrMcPads, InternalVrefRoundTripsThroughTheExports)
{
    // Mode 0 asks for the internal reference. The register code runs against the offset, code = 15
    // - offset, so the data offset -3 is stored as 18.
    StartBoard();
    std::uint32_t dqLevel = 60;
    std::int32_t dqOffset = -3;
    std::uint32_t qsLevel = 80;
    std::int32_t qsOffset = 5;
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 0, &dqLevel, &dqOffset, &qsLevel, &qsOffset), 0u);
    // Data: internal on (bit 16 / bit 17), select 2 in bits 15:13 and 3:1, code 18 (15 + 3).
    EXPECT_EQ(Reg(kVrRxDphy0D0), 0x00010200u | (0xAu << 12));
    EXPECT_EQ(Reg(kRx1Dphy0D0), 0x00030000u | (2u << 13) | (2u << 1) | (18u << 8) | 1u);
    // Each reaches its copies.
    for (const std::uint32_t copy : {0xA52u, 0xA4Du, 0xA53u}) {
        EXPECT_EQ(Reg(copy), Reg(kVrRxDphy0D0)) << copy;
    }
    for (const std::uint32_t copy : {0xAE0u, 0xAE1u, 0xAE2u}) {
        EXPECT_EQ(Reg(copy), Reg(kRx1Dphy0D0)) << copy;
    }
    std::uint32_t read[4] = {};
    ASSERT_EQ(PRAVIK_MC_GetVrefInt(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    // The offsets come back through unsigned outputs, so a negative one needs the cast before it
    // can be compared.
    EXPECT_EQ(read[0], 60u);
    EXPECT_EQ(static_cast<std::int32_t>(read[1]), -3);
    EXPECT_EQ(read[2], 80u);
    EXPECT_EQ(static_cast<std::int32_t>(read[3]), 5);
    // Offsets at both ends of the range.
    dqOffset = -16;
    qsOffset = 15;
    dqLevel = 50;
    qsLevel = 70;
    // By 15 - offset, -16 becomes code 31 and 15 becomes code 0, the limits of a five-bit code.
    // The levels 50 and 70 join the 60 and 80 used above, so four levels make the round trip.
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 0, &dqLevel, &dqOffset, &qsLevel, &qsOffset), 0u);
    ASSERT_EQ(PRAVIK_MC_GetVrefInt(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    EXPECT_EQ(read[0], 50u);
    EXPECT_EQ(static_cast<std::int32_t>(read[1]), -16);
    EXPECT_EQ(read[2], 70u);
    EXPECT_EQ(static_cast<std::int32_t>(read[3]), 15);
}

TEST_F(VrMcPads, ExternalVrefAndRefusedLevelsAndOffsets)
{
    StartBoard();
    std::uint32_t level = 60;
    std::int32_t offset = 0;
    // Switching both receivers to internal first gives the external mode below something to clear.
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 0, &level, &offset, &level, &offset), 0u);
    std::uint32_t read[4] = {};
    // Mode 1 switches both to external whatever the pointers hold.
    std::uint32_t bad = 55;
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 1, &bad, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(Reg(kVrRxDphy0D0) & 0x10000u, 0u);
    EXPECT_EQ(Reg(kRx1Dphy0D0) & 0x30000u, 0u);
    // There is no internal level to report once both receivers are external, so the getter fails
    // instead of answering with old fields.
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    const std::size_t mark = Mark();
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &bad, &offset, nullptr, nullptr), 0u);
    // One above the highest offset: 15 - 16 would be a negative code.
    offset = 16;
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &level, &offset, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, nullptr, nullptr, nullptr, nullptr), 0u);
    // A failing data part stops before the strobe part.
    offset = 0;
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &bad, &offset, &level, &offset), 0u);
    EXPECT_TRUE(RegisterWrites(kVrRxDphy0D0, mark).empty());
    EXPECT_TRUE(RegisterWrites(kRx1Dphy0D0, mark).empty());
}

// One pad offset: kind chooses the register and the byte, and before and after are the whole
// register around the call.
struct OffsetCase {
    std::int32_t offset;
    std::uint8_t kind;
    std::uint32_t reg;
    std::uint32_t before;
    std::uint32_t after;
};

class VrMcPadOffsets : public VrMcPads, public testing::WithParamInterface<OffsetCase> {};

// The offset takes eight bits: the magnitude in the upper six, then a bit that is set for positive
// values, then a bit that is set in every case here. So 5 becomes 5 * 4 + 2 + 1 = 0x17 and -5
// becomes 0x15. Zero counts as positive and gives 0x03. Kind 3 writes the low byte of the D1
// register, kind 6 bits 23:16 of the D0 register.
TEST_P(VrMcPadOffsets, SetOffsetWritesSignMagnitudePadOffsets)
{
    const OffsetCase& c = GetParam();
    StartBoard(kVrGddr5Misc0, {{"0xA74", c.before}, {"0xA75", c.before}});
    EXPECT_TRUE(VrMc().SetOffset(c.offset, c.kind));
    EXPECT_EQ(Reg(c.reg), c.after);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VrMcPadOffsets,
                         testing::Values(OffsetCase{-5, 3, kVrPadCntlD1, 0xFFFFFFFF, 0xFFFFFF15},
                                         OffsetCase{5, 3, kVrPadCntlD1, 0x0, 0x17},
                                         OffsetCase{0, 6, kPadCntlD0, 0xFFFC0000, 0xFF030000},
                                         OffsetCase{-63, 6, kPadCntlD0, 0x0, 0x00FD0000}));

TEST_F(VrMcPads, SetOffsetOfTheIoDebugWords)
{
    Start(VrMcBoard(kVrGddr5Misc0, {}, nlohmann::json::object(),
                    {{"training_words", {{"0x1", 0xFFFFFFFF}, {"0x9", 0xFFFFFFFF}}}}));
    // Kind 1 puts the magnitude 0x21 in bits 31:24 of word 1 and clears bit 10 for a negative
    // value; the other bits keep their ones, which gives 0x21FFFBFF.
    EXPECT_TRUE(VrMc().SetOffset(-0x21, 1));
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex).back(), 0x1u);
    EXPECT_EQ(RegisterWrites(kVrIoDebugData).back(), 0x21FFFBFFu);
    // Kind 5 first sets bit 0 of word 1, then writes word 9 (positive: sign bit 2 set).
    const std::size_t mark = Mark();
    EXPECT_TRUE(VrMc().SetOffset(0x12, 5));
    // Each word is selected twice, once to read it and once to write it back, so two updated words
    // leave four index writes.
    EXPECT_EQ(RegisterWrites(kVrIoDebugIndex, mark), (std::vector<std::uint32_t>{1, 1, 9, 9}));
    EXPECT_EQ(RegisterWrites(kVrIoDebugData, mark).back() & 0x00FF0004u, 0x00120004u);
    const std::size_t other = Mark();
    // Kind 7 reports success yet does not touch the debug words.
    EXPECT_TRUE(VrMc().SetOffset(3, 7));
    EXPECT_TRUE(RegisterWrites(kVrIoDebugIndex, other).empty());
}

// The lower nibble of 0x3A, A, lands in both bits 11:8 and bits 7:4, and bit 3 ends up set. Bits
// 31:12 and 2:0 read as they did before.
TEST_F(VrMcPads, SetDramVrefCodeWritesBothNibbles)
{
    StartBoard(kVrGddr5Misc0, {{"0xA8C", 0xFFFFF007}});
    EXPECT_TRUE(VrMc().SetDramVrefCode(0x3A));
    EXPECT_EQ(Reg(kSeqMisc4), 0xFFFFFAAFu);
}

TEST_F(VrMcPads, ResetDramDllIsRefusedOnGddr5)
{
    StartBoard(kVrGddr5Misc0, {{"0xA81", 0x0B2A}});
    EXPECT_FALSE(VrMc().ResetDramDll());
    EXPECT_TRUE(RegisterWrites(kVrModeRegisterCommand).empty());
}

// The command carries 0x110000 above the low half of register 0xA81, here 0x0B2A, so the mode
// register value already in use is sent again with it.
TEST_F(VrMcPads, ResetDramDllSendsModeRegisterZeroOnDdr3)
{
    StartBoard(kVrDdr3Misc0, {{"0xA81", 0x0B2A}});
    EXPECT_TRUE(VrMc().ResetDramDll());
    EXPECT_EQ(RegisterWrites(kVrModeRegisterCommand), (std::vector<std::uint32_t>{0x110B2A}));
}

// All five commands take their low 16 bits from register 0xA81 and drop its upper half, the
// 0x1111. Bit 12 of the sequencer register is cleared once and put back afterwards, hence its two
// writes.
TEST_F(VrMcPads, ResetAsicDllSendsTheModeRegisterSequenceAndGivesSeqDramBack)
{
    StartBoard(kVrGddr5Misc0, {{"0xA81", 0x11110B2A}, {"0xA26", 0x1F00}});
    ASSERT_EQ(PRAVIK_MC_ResetAsicDll(handle), 0u);
    EXPECT_EQ(RegisterWrites(kVrModeRegisterCommand),
              (std::vector<std::uint32_t>{0x20B2A, 0x110B2A, 0x20B2A, 0x30B2A, 0x130B2A}));
    EXPECT_EQ(RegisterWrites(kSeqDram), (std::vector<std::uint32_t>{0x0F00, 0x1F00}));
}

TEST_F(VrMcPads, ResetAsicDllGivesUpWhenTheControllerStaysBusy)
{
    StartBoard(kVrGddr5Misc0, {{"0xA26", 0x1F00}});
    // Makes the simulated controller never report idle, so the wait runs out. The reset must then
    // fail before any mode register command, with the sequencer register at its starting value.
    VarrowBoard::Registers().Blocks<sim::VarrowMcConfigBlocks>().McIdle().SetNever(true);
    EXPECT_NE(PRAVIK_MC_ResetAsicDll(handle), 0u);
    EXPECT_TRUE(RegisterWrites(kVrModeRegisterCommand).empty());
    EXPECT_EQ(Reg(kSeqDram), 0x1F00u);
    EXPECT_NE(Reg(kMcBusy) & 0x3F00u, 0u);
}

// Argument 0 stops the controllers: bit 0 of each control register goes off and bit 24 comes on.
// Argument 1 reverses that, and sets bit 0 in 0x479C too, which was not among the registers preset
// to run.
TEST_F(VrMcPads, DisplayHoldStopsAndRestartsTheDisplayControllers)
{
    StartBoard(kVrGddr5Misc0, {{"0xCC", 1}, {"0xF8", 0}, {"0x1B9C", 1}, {"0x4A9C", 1}});
    VrMc().SetDisplayHold(0);
    EXPECT_EQ(Reg(0x1B9C), 0x01000000u);
    EXPECT_EQ(Reg(0x4A9C), 0x01000000u);
    EXPECT_EQ(Reg(0xCC), 0u);
    VrMc().SetDisplayHold(1);
    EXPECT_EQ(Reg(0x1B9C), 1u);
    EXPECT_EQ(Reg(0x479C), 1u);
    EXPECT_EQ(Reg(0xCC), 1u);
    EXPECT_EQ(Reg(0xCE), 1u);
    EXPECT_EQ(Reg(0xF8), 0u);
}

// The other bits are no part of the answer: 0xFFFFFFFE reads as 0 and 3 reads as 1.
TEST_F(VrMcPads, GeccStateIsBitZero)
{
    StartBoard(kVrGddr5Misc0, {{"0x9C9", 0xFFFFFFFE}});
    std::uint32_t state = 7;
    ASSERT_EQ(PRAVIK_MC_GetGECC(handle, &state), 0u);
    EXPECT_EQ(state, 0u);
    SetReg(0x9C9, 3);
    ASSERT_EQ(PRAVIK_MC_GetGECC(handle, &state), 0u);
    EXPECT_EQ(state, 1u);
}

// The arguments are source, chunk size, destination and total size. Register 0x809 holds the frame
// buffer base in units of 16 MB, so 2 adds 0x2000000 to both offsets. Both addresses advance by
// 0x200000 a chunk, the last chunk takes the remaining megabyte, and the command word holds the
// byte count under 0xC0000000. The final writes, 0x11 and 0x22, give the address registers their
// earlier values back.
TEST_F(VrMcPads, DmaCopyOfFiveMegabytesIssuesTwoTwoAndOneMegabyte)
{
    StartBoard(kVrGddr5Misc0, {{"0x809", 0x2}, {"0xC085", 0x11}, {"0xC087", 0x22}});
    ASSERT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0x1000, 2 * kMegabyte, 0x800000, 5 * kMegabyte), 0u);
    EXPECT_EQ(RegisterWrites(kDmaCommand),
              (std::vector<std::uint32_t>{0xC0200000, 0xC0200000, 0xC0100000}));
    EXPECT_EQ(RegisterWrites(kDmaSourceLow),
              (std::vector<std::uint32_t>{0x2001000, 0x2201000, 0x2401000, 0x11}));
    EXPECT_EQ(RegisterWrites(kDmaDestinationLow),
              (std::vector<std::uint32_t>{0x2800000, 0x2A00000, 0x2C00000, 0x22}));
}

TEST_F(VrMcPads, DmaChunksCrossingFourGigabytesCarryIntoTheHighByte)
{
    // Frame buffer at 0xFF000000: the second chunk starts at 4 GB.
    StartBoard(kVrGddr5Misc0, {{"0x809", 0xFF}});
    ASSERT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0xE00000, 2 * kMegabyte, 0, 3 * kMegabyte), 0u);
    // The first chunk starts at 0xFF000000 + 0xE00000 = 0xFFE00000 and the next one 2 MB later at
    // 0x100000000, so the low word wraps to 0 and the high byte becomes 1. The third write in each
    // list restores the initial 0.
    EXPECT_EQ(RegisterWrites(kDmaSourceLow), (std::vector<std::uint32_t>{0xFFE00000, 0x0, 0x0}));
    EXPECT_EQ(RegisterWrites(kDmaSourceHigh), (std::vector<std::uint32_t>{0x0, 0x1, 0x0}));
}

TEST_F(VrMcPads, DmaRefusesChunksOfZeroAndAboveTwoMegabytes)
{
    StartBoard();
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 0, 0x1000, 0x1000), 3u);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 2 * kMegabyte + 4, 0x1000, 0x1000), 3u);
    EXPECT_TRUE(RegisterWrites(kDmaCommand).empty());
    // Copying nothing is a success, unlike a bad chunk size, and issues no command.
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 2 * kMegabyte, 0x1000, 0), 0u);
    EXPECT_TRUE(RegisterWrites(kDmaCommand).empty());
}

TEST_F(VrMcPads, DmaCopyMovesVideoMemory)
{
    // The frame buffer from 0 to its last 16 MB unit, 15.
    StartBoard(kVrGddr5Misc0, {{"0x809", 0x000F0000}});
    auto& video = VarrowBoard::Registers().VideoMemory();
    // Marks the first and last dword of the copy and the dwords on both sides of the 2 MB chunk
    // boundary. Each mark contains its own offset, so a chunk that lands in the wrong place shows
    // up in the comparison.
    for (const std::uint32_t at : {0u, 2 * kMegabyte - 4, 2 * kMegabyte, 5 * kMegabyte - 4}) {
        video.Poke(kMegabyte + at, 0xA0000000 | at);
    }
    ASSERT_EQ(
        PRAVIK_MC_MemoryCopyDMA(handle, kMegabyte, 2 * kMegabyte, 8 * kMegabyte, 5 * kMegabyte),
        0u);
    for (const std::uint32_t at : {0u, 2 * kMegabyte - 4, 2 * kMegabyte, 5 * kMegabyte - 4}) {
        EXPECT_EQ(video.Peek(8 * kMegabyte + at), 0xA0000000 | at) << at;
    }
}

TEST_F(VrMcPads, DmaCopyFailsWhenTheEngineStaysBusy)
{
    StartBoard(kVrGddr5Misc0, {{"0x809", 0x000F0000}});
    // The engine stays busy for good, so the wait after the first chunk times out; the 4 MB asked
    // for would otherwise take two commands.
    VarrowBoard::Registers().Blocks<sim::VarrowMcConfigBlocks>().DmaBusy().SetNever(true);
    EXPECT_EQ(PRAVIK_MC_MemoryCopyDMA(handle, 0, 2 * kMegabyte, 8 * kMegabyte, 4 * kMegabyte), 3u);
    // The timed-out first chunk ends the copy.
    EXPECT_EQ(RegisterWrites(kDmaCommand), (std::vector<std::uint32_t>{0xC0200000}));
}

// The data select is stored twice, in bits 15:13 and 3:1, and both copies must agree before it is
// turned into a level.
TEST_F(VrMcPads, GetVrefIntRefusesLevelPatternsOutsideTheTable)
{
    // Data select 1 in bits 15:13 but 0 in bits 3:1.
    StartBoard(kVrGddr5Misc0, {{"0xA4C", 0x10000}, {"0xADF", 0x2000}});
    std::uint32_t read[4] = {7, 7, 7, 7};
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    // The strobe select 4 is no level: the control keeps the data outputs it wrote (the
    // export gives none back).
    SetReg(kRx1Dphy0D0, 0x2002 | 0x80);
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &read[0], &read[1], &read[2], &read[3]), 0u);
    EXPECT_EQ(read[0], 7u);
    // The method handles the data part before the strobe part. Select 1 in both places is level
    // 70, so read[0] is already written when the strobe select fails, and read[2] stays at 7.
    EXPECT_FALSE(VrMc().GetVrefInt(&read[0], &read[1], &read[2], &read[3]));
    EXPECT_EQ(read[0], 70u);
    EXPECT_EQ(read[2], 7u);
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &read[0], nullptr, &read[2], &read[3]), 0u);
}

// SetVref refuses level 55, but SetVrefInternal accepts it: the receiver is switched to internal
// and the select bits stay as they were. The first argument is 0 for data and 1 for strobe. The
// mask 0x3E0EE picks the two enable bits and the select fields out of the register.
TEST_F(VrMcPads, AnInternalVrefLevelOutsideTheTableKeepsTheLevelSelect)
{
    StartBoard(kVrGddr5Misc0, {{"0xADF", 0x4004 | 0x40}});
    EXPECT_TRUE(VrMc().SetVrefInternal(0, 55, 0));
    EXPECT_TRUE(VrMc().SetVrefInternal(1, 55, 0));
    EXPECT_EQ(Reg(kVrRxDphy0D0) & 0x10000u, 0x10000u);
    EXPECT_EQ(Reg(kRx1Dphy0D0) & 0x3E0EEu, 0x30000u | 0x4004u | 0x40u);
    // Level 0 turns each receiver's internal VREF off.
    EXPECT_TRUE(VrMc().SetVrefInternal(1, 0, 0));
    // Bit 16 of this register belongs to the strobe and bit 17 to the data, so turning the strobe
    // off first must leave 0x20000.
    EXPECT_EQ(Reg(kRx1Dphy0D0) & 0x30000u, 0x20000u);
    EXPECT_TRUE(VrMc().SetVrefInternal(0, 0, 0));
    EXPECT_EQ(Reg(kRx1Dphy0D0) & 0x30000u, 0u);
    EXPECT_EQ(Reg(kVrRxDphy0D0) & 0x10000u, 0u);
}

}  // namespace
}  // namespace pravik::test
