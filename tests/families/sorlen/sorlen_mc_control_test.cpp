// The Sorlen-family memory-controller controls on simulated boards: which control each part
// builds, the channel map, the configuration items and the pad and timing operations of the
// Jostra and Ilvar controls, down to the simulated registers and IO-debug words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "pravik/families/sorlen/belgo_mc_control.h"
#include "pravik/families/sorlen/fennic_mc_control.h"
#include "pravik/families/sorlen/sorlen_mc_control.h"
#include "tests/families/sorlen/sorlen_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Values = std::vector<std::uint32_t>;

// Needs a board started by StartSorlenMc. The reference cast throws std::bad_cast for an unrelated
// control; the Ilvar control passes it, so the Fennic test can use this helper too.
CSorlenMcControl& Jostra()
{
    return dynamic_cast<CSorlenMcControl&>(SorlenMc());
}

struct PartCase {
    std::uint16_t deviceId;
    const char* control;
};

class SorlenMcPart : public testing::TestWithParam<PartCase> {};

TEST_P(SorlenMcPart, BuildsItsControlAfterTheBanner)
{
    const PartCase& test = GetParam();
    ASSERT_NE(StartSorlenMc({}, test.deviceId), 0u);
    CMcControl* control = SorlenBoard::Device().GetMCControl();
    ASSERT_NE(control, nullptr);
    // The order of the casts matters: the Fennic control also casts to CSorlenMcControl, so asking
    // for Sorlen first would report Ilvar as "Sorlen".
    const std::string kind = dynamic_cast<CFennicMcControl*>(control) != nullptr   ? "Fennic"
                             : dynamic_cast<CSorlenMcControl*>(control) != nullptr ? "Sorlen"
                             : dynamic_cast<CBelgoMcControl*>(control) != nullptr  ? "Belgo"
                                                                                   : "other";
    EXPECT_EQ(kind, test.control);
    const std::unique_ptr<CMcControl> copy = control->Clone();
    const CMcControl& copied = *copy;
    EXPECT_EQ(typeid(copied), typeid(*control));
    EXPECT_EQ(LogLines("== MC control ==").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Parts, SorlenMcPart,
                         testing::Values(PartCase{kJostraId, "Sorlen"},
                                         PartCase{kKelmoId, "Sorlen"}, PartCase{kIlvarId, "Fennic"},
                                         PartCase{kHemroId, "Belgo"}, PartCase{kGorloId, "Belgo"}));

TEST(SorlenMcControl, SetChannelWritesTheMapsAndGetChannelReadsThemBack)
{
    // Bank code 1, row code 3, column code 1: with two 32-bit channels 1 << 8 MB.
    ASSERT_NE(StartSorlenMc({{std::to_string(kRamConfigIndex), 0x59}}), 0u);
    // A pair maps to letter index * 2 + digit: A0 is entry 0 and B1 is 1 * 2 + 1 = 3. The remap
    // register holds eight such entries of three bits.
    ASSERT_TRUE(SorlenMc().SetChannel("A0B1"));
    EXPECT_EQ(McRegister(kBankMapIndex), 0x54321u);
    EXPECT_EQ(McRegister(kChannelMapIndex), 0x1FE0u);
    // Entries 0, 3, then the smallest free ones.
    EXPECT_EQ(McRegister(kChannelRemapIndex),
              0u | 3u << 3 | 1u << 6 | 2u << 9 | 4u << 12 | 5u << 15 | 6u << 18 | 7u << 21);
    EXPECT_EQ(McRegister(kMcConfigIndex), 15u);
    // The size in MB shifted by 20, from the geometry: codes 1 + 3 + 1, plus 1 for two channels,
    // plus 2 for 32-bit channels make 8, and 1 << 8 is 256.
    EXPECT_EQ(McRegister(0x150A), 256u << 20);
    // Sixteen characters and a terminator hold eight channels of two characters. The x filling
    // exposes a GetChannel that forgets to terminate its text.
    char text[17] = "xxxxxxxxxxxxxxxx";
    ASSERT_TRUE(SorlenMc().GetChannel(text));
    EXPECT_STREQ(text, "A0B1");

    ASSERT_TRUE(SorlenMc().SetChannel("a0b0")) << "either case";
    ASSERT_TRUE(SorlenMc().GetChannel(text));
    EXPECT_STREQ(text, "A0B0");
    SorlenBoard::Registers().PokeIndex(kRamConfigIndex, 0x159);
    ASSERT_TRUE(SorlenMc().GetChannel(text));
    EXPECT_STREQ(text, "") << "64-bit channels";
}

TEST(SorlenMcControl, SetChannelRefusesMalformedTextsAndAChannelCountChangesOnlyTheCount)
{
    ASSERT_NE(StartSorlenMc({{std::to_string(kChannelMapIndex), 0x1FE0}}), 0u);
    // Among the refused texts are a channel given twice, a missing digit, a digit above 1, a
    // letter above D, three channels (as a list and as a count) and nine channels, one more than
    // the map has entries.
    for (const char* text : {"", "A0A0", "A0B", "A2", "E0", "A0B0C0", "3", "A0B0C0D0A1B1C1D1E0"}) {
        EXPECT_FALSE(SorlenMc().SetChannel(text)) << text;
    }
    EXPECT_EQ(RegisterWrites(kChannelRemapIndex), Values{}) << "nothing remapped";
    // A lone digit is a channel count. 8 puts code 3 in bits 13:12, turning 0x1FE0 into 0x3FE0,
    // and the bank map is not written.
    ASSERT_TRUE(SorlenMc().SetChannel("8"));
    EXPECT_EQ(McRegister(kChannelMapIndex), 0x3FE0u);
    EXPECT_EQ(RegisterWrites(kBankMapIndex), Values{});
}

TEST(SorlenMcControl, ConfigurationItemsReadAndSetTheirFields)
{
    ASSERT_NE(StartSorlenMc({{"2057", 0x30002}, {std::to_string(kSeqMisc0Index), 0x30000A00}}), 0u);
    // readBack is kept apart from value because item 8 takes the two-bit code 3 but reads back as
    // the count 1 << 3 = 8.
    struct Case {
        std::uint32_t item;
        std::uint32_t value;
        std::uint32_t reg;
        std::uint32_t regValue;
        std::uint32_t readBack;
    };
    // Set in this order; each register holds the fields set before.
    const Case accepted[] = {
        {6, 10, kRamConfigIndex, 0x80, 10},     {7, 14, kRamConfigIndex, 0xA0, 14},
        {9, 4, kRamConfigIndex, 0xA2, 4},       {10, 1, kRamConfigIndex, 0xA6, 1},
        {11, 64, kRamConfigIndex, 0x1A6, 64},   {8, 3, kChannelMapIndex, 0x3000, 8},
        {13, 11, kChannelMapIndex, 0x3030, 11}, {19, 23, kBankMapIndex, 0xF0000, 23},
        {1, 2048, 0x150A, 0x80000000, 2048},
    };
    // The entries build on each other, so their order matters. Item 6 stores 10 as code 2 in bits
    // 7:6 (0x80), item 7 adds 14 as code 4 in bits 5:3 (0xA0), item 9 adds 4 as code 2 in bits 1:0
    // (0xA2), then item 10 sets bit 2 and item 11 bit 8.
    for (const Case& test : accepted) {
        EXPECT_TRUE(SorlenMc().SetConfig(test.item, test.value)) << test.item;
        EXPECT_EQ(McRegister(test.reg), test.regValue) << test.item;
        std::uint32_t value = 0;
        EXPECT_TRUE(SorlenMc().GetConfig(test.item, &value));
        EXPECT_EQ(value, test.readBack) << test.item;
    }
    EXPECT_EQ(McRegister(0xA25), 0xAu) << "column and bank codes copied";
    const std::pair<std::uint32_t, std::uint32_t> refused[] = {
        {1, 100}, {6, 11}, {7, 9}, {8, 4},  {9, 5},  {10, 2}, {11, 16}, {12, 12},
        {15, 24}, {2, 0},  {3, 1}, {20, 0}, {21, 0}, {0, 0},  {22, 0}};
    for (const auto& [item, value] : refused) {
        EXPECT_FALSE(SorlenMc().SetConfig(item, value)) << item << " " << value;
    }
    // Item 3 adds the codes set above, 2 + 4 + 2 + 1, to 3 for eight channels and 3 for the 64-bit
    // width. Items 4 and 5 come from 0x30002 at index 2057: the low half 2 shifted by 24, and the
    // high half 3 shifted by 24 with the lower 24 bits set. Item 2 gives 0 here, while the Belgo
    // control probes the memory for it.
    const std::pair<std::uint32_t, std::uint32_t> read[] = {
        {2, 0},  {3, 1u << (2 + 4 + 2 + 1 + 3 + 3)}, {4, 0x02000000}, {5, 0x03FFFFFF}, {20, 0xA},
        {21, 49}};
    for (const auto& [item, expected] : read) {
        std::uint32_t value = 7;
        EXPECT_TRUE(SorlenMc().GetConfig(item, &value));
        EXPECT_EQ(value, expected) << item;
    }
    std::uint32_t untouched = 7;
    EXPECT_FALSE(SorlenMc().GetConfig(22, &untouched));
    EXPECT_EQ(untouched, 7u);
}

TEST(SorlenMcControl, MemoryTypeCodes)
{
    // The type is the top nibble. 1, 2, 4 and 5 map to themselves, 3 splits on bit 27 into 48
    // (set) and 49 (clear), and 0 and 6 give 0.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0x10000000, 1}, {0x20000000, 2}, {0x38000000, 48}, {0x30000000, 49},
        {0x40000000, 4}, {0x50000000, 5}, {0x60000000, 0},  {0x00000000, 0}};
    ASSERT_NE(StartSorlenMc(), 0u);
    for (const auto& [misc0, code] : cases) {
        SorlenBoard::Registers().PokeIndex(kSeqMisc0Index, misc0);
        std::uint32_t value = 0;
        ASSERT_TRUE(SorlenMc().GetConfig(21, &value));
        EXPECT_EQ(value, code) << std::hex << misc0;
    }
}

TEST(SorlenMcControl, DriverCodesDecodeToOhms)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ASSERT_TRUE(SorlenMc().DecodeDrv(0x0F, &low, &high));
    EXPECT_EQ(low, 40u);
    EXPECT_EQ(high, 0xFFFFFFFFu);
    ASSERT_TRUE(SorlenMc().DecodeTerm(0x21, &low, &high));
    EXPECT_EQ(low, 120u);
    EXPECT_EQ(high, 240u);
    EXPECT_FALSE(SorlenMc().DecodeDrv(256, &low, &high));
    EXPECT_FALSE(SorlenMc().DecodeDrv(1, nullptr, nullptr));
}

TEST(SorlenMcControl, DriveTerminationAndStrengthShareTheirPhyFields)
{
    ASSERT_NE(StartSorlenMc({{"2633", 0xF0000000}}), 0u);
    std::uint32_t cmd = 9;
    ASSERT_TRUE(Jostra().SetDrv(nullptr, nullptr, &cmd, nullptr, nullptr));
    EXPECT_EQ(McRegister(0xA4B), 0x90000u);
    EXPECT_EQ(McRegister(0xA51), 0x90000u);
    EXPECT_EQ(McRegister(0xA49), 0xF0000000u) << "the data PHY is untouched";
    std::uint32_t dq = 3;
    std::uint32_t qs = 16;
    // dq alone would be valid, but the range check covers both values before the first write.
    EXPECT_FALSE(Jostra().SetDrv(nullptr, nullptr, nullptr, &dq, &qs));
    EXPECT_EQ(RegisterWrites(0xA49), Values{}) << "a value above 15 writes nothing";
    qs = 4;
    // Data and strobe have one field between them, so the strobe value 4 is dropped and GetDrv
    // reports 3 for it.
    ASSERT_TRUE(Jostra().SetDrv(nullptr, nullptr, nullptr, &dq, &qs));
    for (const std::uint32_t reg : {0xA49u, 0xA4Au, 0xA4Fu, 0xA50u}) {
        EXPECT_EQ(Bits(McRegister(reg), 19, 16), 3u) << "the first given of the two";
    }
    std::uint32_t strobe = 0;
    ASSERT_TRUE(Jostra().GetDrv(nullptr, nullptr, nullptr, nullptr, &strobe));
    EXPECT_EQ(strobe, 3u);

    ASSERT_TRUE(Jostra().SetTerm(&dq, &qs));
    EXPECT_EQ(Bits(McRegister(0xA50), 11, 8), 3u) << "data wins over strobe";

    // A strength is two six-bit halves, one per byte. 0x4000 has 0x40 in the high byte, one above
    // the limit 0x3F.
    std::uint32_t big = 0x4000;
    EXPECT_FALSE(Jostra().SetStr(nullptr, nullptr, nullptr, &big, nullptr));
    // The halves are packed into twelve bits: 0x3F3F becomes 0x3F << 6 | 0x3F = 0xFFF, and 0x0102
    // becomes 1 << 6 | 2 = 0x42.
    std::uint32_t clk = 0x3F3F;
    std::uint32_t add = 0x0102;
    ASSERT_TRUE(Jostra().SetStr(&clk, &add, nullptr, nullptr, nullptr));
    for (const std::uint32_t reg : {0xA97u, 0xA98u}) {
        EXPECT_EQ(McRegister(reg), 0xFFF042u) << "clock in 23:12, address in 11:0";
    }
    // The update strobes 29:28 pulse on all four strength registers.
    EXPECT_EQ(RegisterWrites(0xA4E), (Values{0x30000000, 0}));
    // The address field is written first, then the clock field, then the strobes are set and
    // cleared in two further writes, so the pulse comes with both values in place.
    EXPECT_EQ(RegisterWrites(0xA98), (Values{0x42, 0xFFF042, 0x30FFF042, 0xFFF042}));
    std::uint32_t clkRead = 0;
    std::uint32_t cmdRead = 0;
    ASSERT_TRUE(Jostra().GetStr(&clkRead, nullptr, &cmdRead, nullptr, nullptr));
    // GetStr returns the packed field, not the byte pair that SetStr takes. The command reads 0x42
    // because it shares the address field.
    EXPECT_EQ(clkRead, 0xFFFu);
    EXPECT_EQ(cmdRead, 0x42u);
}

TEST(SorlenMcControl, GettersAndSettersRefuseCallsWithoutValues)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    std::uint32_t wck = 0;
    // wck does not count as a value on this control, so a call with nothing else is refused; the
    // Fennic control reads it.
    EXPECT_FALSE(Jostra().GetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, &wck, nullptr));
    EXPECT_FALSE(Jostra().SetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, &wck, nullptr));
    EXPECT_FALSE(Jostra().GetAdj(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(Jostra().GetTRxoffset(nullptr, nullptr, nullptr));
    EXPECT_FALSE(Jostra().SetStr(nullptr, nullptr, nullptr, nullptr, nullptr));
    std::uint32_t duty = 3;
    std::uint32_t tooMuch = 4;
    EXPECT_TRUE(Jostra().SetRcvdc(&duty, nullptr));
    EXPECT_FALSE(Jostra().SetRcvdc(&duty, &tooMuch));
    EXPECT_TRUE(Jostra().SetDrvdc(nullptr, nullptr, &duty, nullptr, nullptr));
    EXPECT_FALSE(Jostra().SetDrvdc(nullptr, nullptr, nullptr, nullptr, nullptr));
    std::uint32_t untouched = 7;
    // Both getters succeed without storing anything, so a true result alone does not mean that the
    // caller's variable was filled.
    EXPECT_TRUE(Jostra().GetAutocal(nullptr, nullptr, nullptr, &untouched, nullptr));
    EXPECT_TRUE(Jostra().GetRcvdc(&untouched, nullptr));
    EXPECT_EQ(untouched, 7u) << "nothing stored";
    EXPECT_FALSE(Jostra().Gddr5Functions(1, &untouched, nullptr));
}

TEST(SorlenMcControl, PhasesGoToBothSubChannelsThenTheClocksSyncAndTheDllResets)
{
    // Index 2689 is 0xA81. Its 0x1234 turns up in the low half of the five DLL-reset commands
    // checked below; the second one adds bit 8, giving 0x1334.
    ASSERT_NE(StartSorlenMc({{"2689", 0x1234}}), 0u);
    SorlenBoard::Registers().McIoDebug().Write(0x12E, 0xAAAAAAAA);
    std::uint32_t clk = 1;
    std::uint32_t add = 2;
    std::uint32_t cmd = 3;
    std::uint32_t dq = 4;
    std::uint32_t qs = 5;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Jostra().SetWdly(&clk, &add, &cmd, &dq, &qs, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    // A phase is repeated in byte lanes, so 4 reads as 0x04040404, while the clock fills just the
    // low two bytes. Partner words of the two sub-channels are not a fixed distance apart: 0x128
    // goes with 0x138 but 0x120 with 0x137.
    const std::pair<std::uint32_t, std::uint32_t> words[] = {
        {0x12B, 0x101},      {0x13B, 0x101},      {0x12F, 0x03030303}, {0x13F, 0x03030303},
        {0x12C, 0x02020202}, {0x13D, 0x02020202}, {0x12E, 0x03030202}, {0x13E, 0x03030202},
        {0x120, 0x04040404}, {0x137, 0x04040404}, {0x129, 0x04040404}, {0x13A, 0x04040404},
        {0x128, 0x05050505}, {0x138, 0x05050505}};
    for (const auto& [index, value] : words) {
        EXPECT_EQ(IoDebugWord(index), value) << std::hex << index;
    }
    std::uint32_t read[5] = {};
    ASSERT_TRUE(
        Jostra().GetWdly(&read[0], &read[1], &read[2], &read[3], &read[4], nullptr, nullptr));
    EXPECT_EQ(Values(std::begin(read), std::end(read)), (Values{1, 2, 3, 4, 5}));
    // The FIFO steps of every channel and the mode-register commands of the DLL reset, after
    // the EDC control's start, which selects each tile and then none.
    EXPECT_EQ(RegisterWrites(kMcConfigIndex),
              (Values{0x01, 0, 0x12, 0, 0x24, 0, 0x38, 0, 0x01, 0x12, 0x24, 0x38, 0}));
    EXPECT_EQ(RegisterWrites(0xA31), (Values{0x21234, 0x111334, 0x21234, 0x31234, 0x131234}));
    // The reset clears bit 12 and later puts the old value back. The register starts at 0 here, so
    // both writes are 0; the busy test shows the same steps with 0x5000.
    EXPECT_EQ(RegisterWrites(0xA26), (Values{0, 0}));
    std::uint32_t tooBig = 16;
    EXPECT_FALSE(Jostra().SetWdly(&clk, nullptr, nullptr, nullptr, &tooBig, nullptr, nullptr));
}

TEST(SorlenMcControl, AdjustmentsWriteEveryLaneAndTheReceivers)
{
    // Index 402 is 0x192. The DLL value fills bits 4:0 and the ones above must survive: 0xFFFFFFE0
    // with 31 becomes all ones. 32 no longer fits.
    ASSERT_NE(StartSorlenMc({{"402", 0xFFFFFFE0}}), 0u);
    std::uint32_t dll = 31;
    std::uint32_t edc = 2;
    std::uint32_t dq = 3;
    std::uint32_t rx = 15;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Jostra().SetAdj(&dll, &edc, &dq, &rx));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(McRegister(0x192), 0xFFFFFFFFu);
    EXPECT_EQ(IoDebugWord(0x11A), 0x02020202u);
    EXPECT_EQ(IoDebugWord(0x117), 0x03030303u);
    // The receiver value goes into two neighbouring nibbles, bits 27:24 and 23:20, and GetAdj
    // returns them together: 15 written reads back as 0xFF.
    EXPECT_EQ(McRegister(0xA53), 0x0FF00000u);
    std::uint32_t read[4] = {};
    ASSERT_TRUE(Jostra().GetAdj(&read[0], &read[1], &read[2], &read[3]));
    EXPECT_EQ(Values(std::begin(read), std::end(read)), (Values{31, 2, 3, 0xFF}));
    dll = 32;
    EXPECT_FALSE(Jostra().SetAdj(&dll, nullptr, nullptr, nullptr));
}

TEST(SorlenMcControl, TransmitAndReceiveOffsetsAreSignedMagnitudes)
{
    ASSERT_NE(StartSorlenMc(), 0u);
    std::uint32_t first = static_cast<std::uint32_t>(-5);
    std::uint32_t second = 63;
    std::uint32_t third = 200;
    ASSERT_TRUE(Jostra().SetTRxoffset(&first, &second, &third));
    // The top byte is the magnitude 5, not the two's complement of -5, and the next byte is 200
    // (0xC8).
    EXPECT_EQ(IoDebugWord(0x001), 0x05C8383Cu);
    EXPECT_EQ(McRegister(0xA75), 0xFFu);
    EXPECT_EQ(RegisterWrites(0xA32), (Values{5, 1}));
    std::uint32_t read[3] = {};
    ASSERT_TRUE(Jostra().GetTRxoffset(&read[0], &read[1], &read[2]));
    EXPECT_EQ(static_cast<std::int32_t>(read[0]), -5);
    EXPECT_EQ(read[1], 63u);
    EXPECT_EQ(read[2], 200u);
    // With 0xA75 cleared the stored offset no longer counts: GetTRxoffset returns kOffsetDisabled
    // instead of 63.
    SorlenBoard::Registers().PokeIndex(0xA75, 0);
    ASSERT_TRUE(Jostra().GetTRxoffset(nullptr, &read[1], nullptr));
    EXPECT_EQ(read[1], CSorlenMcControl::kOffsetDisabled);
    // 256 for the first and 64 for the second (a six-bit field) are refused before any write.
    for (const auto& [a, b] : {std::pair{256u, 0u}, std::pair{0u, 64u}}) {
        first = a;
        second = b;
        EXPECT_FALSE(Jostra().SetTRxoffset(&first, &second, nullptr));
    }
    EXPECT_EQ(RegisterWrites(0xA32).size(), 2u);
}

TEST(SorlenMcControl, AutocalibrationDrivesTheDataPhyOnly)
{
    ASSERT_NE(StartSorlenMc({{"2638", 0x11000000}}), 0u);
    std::uint32_t dq = 0;
    std::uint32_t qs = 1;
    ASSERT_TRUE(Jostra().SetAutocal(0, 0, 0, &dq, &qs));
    // The three flags are inverted in the register: 0, 0, 0 sets bits 31:29 and 1, 1, 1 clears
    // them.
    EXPECT_EQ(McRegister(0xA36), 0xE0000000u);
    EXPECT_EQ(McRegister(0xA4E), 0x02000000u);
    EXPECT_EQ(McRegister(0xA54), 0x02000000u);
    EXPECT_EQ(RegisterWrites(0xAB9), Values{}) << "no second impedance register here";
    qs = 0;
    ASSERT_TRUE(Jostra().SetAutocal(1, 1, 1, &dq, &qs));
    EXPECT_EQ(McRegister(0xA36), 0u);
    EXPECT_FALSE(Jostra().SetAutocal(1, 1, 1, nullptr, nullptr)) << "nothing to drive";
}

TEST(SorlenMcControl, VrefSelectsExternalOrInternalLevels)
{
    ASSERT_NE(StartSorlenMc({{"2636", 0x10000}, {"2743", 0x100013}}), 0u);
    ASSERT_TRUE(Jostra().SetVref(1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(McRegister(0xA4C), 0u);
    EXPECT_EQ(McRegister(0xAB7), 0x3u);
    std::uint32_t dqPercent = 50;
    std::int32_t dqOffset = 9;
    std::uint32_t qsPercent = 60;
    std::int32_t qsOffset = 4;
    ASSERT_TRUE(Jostra().SetVref(0, &dqPercent, &dqOffset, &qsPercent, &qsOffset));
    EXPECT_EQ(Bits(McRegister(0xA4F), 4, 4), 1u);
    // The data offset 9 lies in bits 11:8 and the strobe offset 4 in bits 15:12.
    EXPECT_EQ(McRegister(0xA53), 0x14900u);
    EXPECT_EQ(McRegister(0xAB7), 0x1111u);
    qsPercent = 55;
    dqPercent = 70;
    // The data pair is handled first: 70 percent clears the bit that 50 set. The strobe's 55 then
    // fails the call, so a false result does not mean unchanged registers.
    EXPECT_FALSE(Jostra().SetVref(0, &dqPercent, &dqOffset, &qsPercent, &qsOffset));
    EXPECT_EQ(Bits(McRegister(0xA4F), 4, 4), 0u) << "the data pair stays written";
    qsPercent = 70;
    qsOffset = 16;
    const std::size_t writes = RegisterWrites(0xAB7).size();
    EXPECT_FALSE(Jostra().SetVref(0, nullptr, nullptr, &qsPercent, &qsOffset));
    EXPECT_EQ(RegisterWrites(0xAB7).size(), writes) << "an offset beyond four bits";
    EXPECT_FALSE(Jostra().SetVref(0, nullptr, nullptr, nullptr, nullptr));
}

TEST(SorlenMcControl, ADllResetGivesUpWhenTheControllerStaysBusy)
{
    ASSERT_NE(StartSorlenMc({{"2598", 0x5000}}, kJostraId, {{"mc_busy", true}}), 0u);
    EXPECT_FALSE(Jostra().ResetAsicDll());
    // Index 2598 is 0xA26. Bit 12 is cleared for the reset (0x5000 to 0x4000) and restored on the
    // way out, even though the wait fails and no mode-register command is sent.
    EXPECT_EQ(RegisterWrites(0xA26), (Values{0x4000, 0x5000}));
    EXPECT_EQ(RegisterWrites(0xA31), Values{});
    EXPECT_EQ(LogLines("CSorlenMcControl - the memory controller stays busy, DLL not reset").size(),
              1u);
}

TEST(FennicMcControl, WriteDelaysOfWckAndWdqAndTheSecondImpedanceRegister)
{
    ASSERT_NE(StartSorlenMc({{"2709", 0xABCDE}}, kIlvarId), 0u);
    CSorlenMcControl& fennic = Jostra();
    std::uint32_t wck = 0;
    ASSERT_TRUE(fennic.GetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, &wck, nullptr));
    // wck is bits 19:16 of 0xA95 (index 2709) and wdq bits 15:12: setting wdq to 15 below turns
    // 0xABCDE into 0xAFCDE and leaves wck at 0xA.
    EXPECT_EQ(wck, 0xAu);
    std::uint32_t wdq = 16;
    EXPECT_FALSE(fennic.SetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &wdq));
    EXPECT_EQ(RegisterWrites(0xA95), Values{});
    wdq = 15;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(fennic.SetWdly(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &wdq));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nMCLK and YCLK Synchronized !\n\n");
    EXPECT_EQ(McRegister(0xA95), 0xAFCDEu);
    EXPECT_EQ(RegisterWrites(0xA31).size(), 5u) << "the DLL reset after the delays";
    std::uint32_t dq = 1;
    // A null strobe is accepted as long as data is given. This control repeats the three flag bits
    // in 0xAB9, which stays unwritten in the Jostra test.
    ASSERT_TRUE(fennic.SetAutocal(0, 0, 0, &dq, nullptr));
    EXPECT_EQ(McRegister(0xAB9), 0xE0000000u);
    EXPECT_EQ(McRegister(0xA36), 0xE0000000u);
}

}  // namespace
}  // namespace pravik::test
