// The Gorvale reset, video-encoder status, compute-unit and serial-id controls on simulated
// Gorvale boards, through their exports down to the registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/gorvale/gv_sid_control.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/frame/pravik_storage.h"
#include "pravik/frame/pravik_video.h"
#include "pravik/platform/sim/gorvale/gorvale_control_blocks.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/support/reset_status_items.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Checks several Gorvale controls by seeding a simulated board's registers, fuses or block
// parameters, calling the exports or the device's getters, and comparing answers, register writes,
// log lines and traces. Each test starts its own board first, because the device and register
// accessors refer to the one that is running. Behaviour that differs by chip is either worked out
// from the test parameter or given a test of its own, as for Ziben, which has no video-encoder
// status, and Ostrel, which has one shader engine.
constexpr std::uint32_t kGraphicsEngine = 1;
// The dword index of the select register, seeded as "8203" in decimal by the compute-unit tests.
constexpr std::uint32_t kIndexSelect = 0x200B;

// The chips the family's behaviours are checked on.
class GVChips : public testing::TestWithParam<std::uint16_t> {};

// This one instantiation serves the reset, compute-unit, hardware-id and serial-id tests; each
// TEST_P on the fixture runs once per chip.
INSTANTIATE_TEST_SUITE_P(BorrakOstrelZiben, GVChips, testing::ValuesIn(kCheckedGorvaleChips));

// ---- Getters

struct Getter {
    const char* banner;
    const char* member;  // the Debug line after the banner, or null
    // A plain function pointer giving void*, so that getters of unrelated control types fit in one
    // table; the lambdas below capture nothing and therefore convert to it.
    void* (*get)();
};

class GVControlGetters : public testing::TestWithParam<Getter> {};

// The control is built on the first call after its banner, the same one is given after.
TEST_P(GVControlGetters, BuildOnceWithTheBanner)
{
    // Borrak has all the controls in the table. Ziben would fail the null check, as its
    // video-encoder getter gives null.
    ASSERT_NE(StartGorvale(kBorrakId), 0u);
    void* first = GetParam().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParam().get(), first);
    // Counted after the second call, so a control built twice would show up as a second banner.
    EXPECT_EQ(LogLines(GetParam().banner).size(), 1u);
    if (GetParam().member != nullptr) {
        EXPECT_EQ(LogLines(GetParam().member).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, GVControlGetters,
    testing::Values(
        Getter{
            "== Clock Observation Control ==", nullptr,
            [] { return static_cast<void*>(GorvaleBoard::Device().GetClockObservationControl()); }},
        Getter{"== Efuse Control ==", "CGVGraphicsDevice:: instantiating CEfuseControl member",
               [] { return static_cast<void*>(GorvaleBoard::Device().GetEfuseControl()); }},
        Getter{"== HWID Control ==", nullptr,
               [] { return static_cast<void*>(GorvaleBoard::Device().GetHWIDControl()); }},
        Getter{"== PCIE Control ==", nullptr,
               [] { return static_cast<void*>(GorvaleBoard::Device().GetPCIEControl()); }},
        Getter{"== Reset Control ==", nullptr,
               [] { return static_cast<void*>(GorvaleBoard::Device().GetResetControl()); }},
        Getter{"== SID Control ==", "CGVGraphicsDevice:: instantiating CSIDControl member",
               [] { return static_cast<void*>(GorvaleBoard::Device().GetSIDControl()); }},
        Getter{"== QVN Control ==", nullptr,
               [] { return static_cast<void*>(GorvaleBoard::Device().GetQVNControl()); }}));

// The absence has to be remembered apart from the pointer: were null taken to mean "not asked
// yet", the second call would log the banner again.
TEST(GVControlGetters, ZibenHasNoVideoEncoderStatus)
{
    ASSERT_NE(StartGorvale(kZibenId), 0u);
    EXPECT_EQ(GorvaleBoard::Device().GetQVNControl(), nullptr);
    EXPECT_EQ(GorvaleBoard::Device().GetQVNControl(), nullptr);
    EXPECT_EQ(LogLines("== QVN Control ==").size(), 1u) << "the second call logs nothing";
}

// ---- Reset

TEST_P(GVChips, ResetMasksPulseTheirBlocksAndKeep0x2418)
{
    const DeviceHandle handle = StartGorvale(GetParam(), {{"9240", "0x1234"}});
    ASSERT_NE(handle, 0u);
    // Each pair is the mask asked for and the register bits expected. 0xDDFF has fourteen bits
    // set, with gaps at 9 and 13, so from branch 9 on a mask bit no longer equals its register
    // bit: 1 << 9 gives 0x400. All ones is a case of its own and not the sum of the branches,
    // since it leaves out RLC's 0x4: 0xDDFF becomes 0xDDFB.
    const ResetPulse pulses[] = {
        {0xFFFFFFFF, 0xDDFB},  // every block but RLC
        {0x3FFF, 0xDDFF},      // the fourteen blocks named one by one, RLC among them
        {1u << 8, 0x140},      // SPI takes SC with it
        {1u << 2, 0x4},        // RLC alone
        {1u << 9, 0x400},      // SX, past the gap at bit 9
        {1u << 14, 0},         // past the branches
    };
    ExpectResetPulses(handle, pulses, 0x1234);
}

TEST(GVReset, FourteenBlocksAndFiftyStatusItemsByName)
{
    // The seeds set only a few bits in four status words, so the items expected to be 0 are
    // checked next to items that read 1.
    const DeviceHandle handle = StartGorvale(kBorrakId, {{"8196", "0x0084000D"},
                                                         {"8194", "0x100"},
                                                         {"8197", "0x00400000"},
                                                         {"8198", "0x01000000"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, kGraphicsEngine, &count),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 14u);
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, kGraphicsEngine, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 50u);

    char name[PRAVIK_RESET_NAME_SIZE] = {};
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 2, name),
              PRAVIK_RESULT_OK);
    // The branch index is also the bit in the reset mask: RLC is 2 here and 1 << 2 in the pulses
    // above.
    EXPECT_STREQ(name, "RLC");
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, kGraphicsEngine, 14, name),
              PRAVIK_RESULT_OK);

    // Names are not unique: items 8 and 24 are both IA_BUSY_NO_DMA, so an item has to be addressed
    // by its index. The per-engine flags repeat 11 places later, BCI_BUSY being 33 for SE0 and 44
    // for SE1, and the differing values show that the engines are read separately.
    const ResetStatusItem items[] = {
        {0, "CMDFIFO_AVAIL", 0xD}, {8, "IA_BUSY_NO_DMA", 1}, {24, "IA_BUSY_NO_DMA", 1},
        {9, "VGT_BUSY", 0},        {11, "SH_BUSY", 1},       {12, "SPI_BUSY", 0},
        {26, "RLC_BUSY", 1},       {27, "TC_BUSY", 0},       {33, "BCI_BUSY (SE0)", 1},
        {44, "BCI_BUSY (SE1)", 0}, {49, "PA_BUSY (SE1)", 1}, {28, "DB_CLEAN (SE0)", 0},
    };
    ExpectResetStatusItems(handle, items);
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, kGraphicsEngine, 50, name, &value), PRAVIK_RESULT_OK);
    // The index just past the last item is refused and the output keeps its old value.
    EXPECT_EQ(value, 7u);
}

// ---- Video-encoder status

struct QvnCase {
    const char* word;
    std::uint32_t status;  // 2 powered off, 1 active
    const char* logged;
};

class GVQvnStatus : public testing::TestWithParam<QvnCase> {};

// Query 0 tells whether a status can be read at all and answers 1 even for a powered-off encoder;
// query 1 gives the state itself.
TEST_P(GVQvnStatus, TheStatusWordTellsPoweredOffAndActive)
{
    const QvnCase& c = GetParam();
    const DeviceHandle handle = StartGorvale(kOstrelId, {{"32769", c.word}});
    ASSERT_NE(handle, 0u);
    std::uint32_t status = 9;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u) << "the status can be read";
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(LogLines(std::string(" CGVQVNControl::IsQVNPoweredOff = ") + c.logged).empty());
    // Power is looked at first, and the active check is made only if the encoder is not off, so
    // its log line is missing for state 2.
    EXPECT_EQ(LogLines(std::string(" CGVQVNControl::IsQVNActive = ") + c.logged).size(),
              c.status == 1 ? 1u : 0u);
}

// Bits 0 and 8 do not count as activity: 0x101 is still powered off, while 0x2 is active. The word
// is logged in lower-case hex, so 0x1FE is looked for as 0x1fe.
INSTANTIATE_TEST_SUITE_P(Words, GVQvnStatus,
                         testing::Values(QvnCase{"0", 2, "0x0"}, QvnCase{"0x2", 1, "0x2"},
                                         QvnCase{"0x101", 2, "0x101"},
                                         QvnCase{"0x1FE", 1, "0x1fe"}));

// Without the control, query 0 still succeeds and answers 0, so a caller can ask it first; query 1
// fails.
TEST(GVQvn, ZibenAnswersNoStatus)
{
    const DeviceHandle handle = StartGorvale(kZibenId);
    ASSERT_NE(handle, 0u);
    std::uint32_t status = 9;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_NE(PRAVIK_QVN_GetQVNStatus(handle, 1, &status), PRAVIK_RESULT_OK);
}

// ---- Compute units

// Inactive-CU masks of the four shader arrays (engine 0 array 0, 0/1, 1/0, 1/1): 12, 14, 0 and
// 15 active units; Ostrel has engine 0 only.
DeviceHandle StartWithInactiveUnits(std::uint16_t deviceId)
{
    // An array has 16 units and its inactive ones are the set bits from bit 16 up: 0x000F0000
    // leaves 12, 0xFFFF0000 none and 0x00010000 leaves 15. The select register gets a recognisable
    // value that must be put back after the count.
    const DeviceHandle handle = StartGorvale(
        deviceId, {{"8203", "0xFF0000FF"}},
        {{"inactive_cus", {{"0", "0x000F0000"}, {"2", "0xFFFF0000"}, {"3", "0x00010000"}}}});
    // The second array's mask, 0x00030000 for 14 active units, is not among the block parameters
    // but is poked in afterwards, which needs a board that did start.
    if (handle != 0) {
        GorvaleBoard::Registers().Blocks<sim::GorvaleControlBlocks>().InactiveCUs().Poke(
            1, 0x226F * 4, 0x00030000);
    }
    return handle;
}

TEST_P(GVChips, ComputeUnitsCountPerEngineAndArray)
{
    const bool ostrel = GetParam() == kOstrelId;
    const DeviceHandle handle = StartWithInactiveUnits(GetParam());
    ASSERT_NE(handle, 0u);
    // 26 units on Ostrel and 41 on the others. At 64 stream processors a unit that makes 1664 and
    // 2624.
    const std::uint32_t units = ostrel ? 12 + 14 : 12 + 14 + 0 + 15;
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_GetHWInfo(handle, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, units);
    ASSERT_EQ(PRAVIK_GetHWInfo(handle, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, units * 64) << "stream processors";
    EXPECT_NE(PRAVIK_GetHWInfo(handle, 1, &value), PRAVIK_RESULT_OK) << "no SIMD count";

    // The array number is in bits 15:8 and the engine number in bits 23:16, so 0x5F010100 selects
    // engine 1, array 1. Ostrel must not be asked for engine 1 at all.
    std::vector<std::uint32_t> selects = {0x5F000000, 0x5F000100};
    if (!ostrel) {
        selects.insert(selects.end(), {0x5F010000, 0x5F010100});
    }
    selects.push_back(0xFF0000FF);
    std::vector<std::uint32_t> writes = RegisterWrites(kIndexSelect);
    // Keeps only the tail of the history, as long as the expected list, so that writes from
    // earlier queries do not disturb the comparison.
    writes.erase(writes.begin(), writes.end() - static_cast<std::ptrdiff_t>(selects.size()));
    EXPECT_EQ(writes, selects) << "every array, then the saved select";
}

TEST(GVComputeUnits, TheConfigTextGoesInWhenItFitsWithItsTerminator)
{
    const DeviceHandle handle = StartWithInactiveUnits(kBorrakId);
    ASSERT_NE(handle, 0u);
    char text[32] = "untouched";
    ASSERT_EQ(PRAVIK_GetCUConfig(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "41 Active CUs");

    // "41 Active CUs" would need 14 bytes with its terminator. The call has to fail and leave the
    // buffer alone, not cut the text short.
    char tight[13] = "untouched";  // the text's 13 characters, no room for the terminator
    EXPECT_NE(PRAVIK_GetCUConfig(handle, tight, sizeof tight), PRAVIK_RESULT_OK);
    EXPECT_STREQ(tight, "untouched");
}

TEST_P(GVChips, OnlyZibenGivesItsHardwareIdWord)
{
    const DeviceHandle handle = StartGorvale(GetParam(), {{"6104", "0xABCD1234"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    const ExportResult result = PRAVIK_GetHWInfo(handle, 4, &value);
    if (GetParam() != kZibenId) {
        EXPECT_NE(result, PRAVIK_RESULT_OK);
        return;
    }
    ASSERT_EQ(result, PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xABCD1234u);
}

// ---- Serial id

// Identifier R: 77 = 0 (a lot of one blank), 78 = wafer 5 and x 7. Identifier F (fuse words 31
// and 32): y 18, foundry 17, fab 3, year 9, week 40, revision code 324, check bit 0 set.
nlohmann::json SerialIdBlock()
{
    // Fields may cross from one fuse word into the next: foundry 17 is binary 10001, made of 0001
    // from the top of word 31 and the 1 in bit 0 of word 32.
    return {{"efuses", {{"31", "0x11200000"}, {"32", "0x22894487"}}}};
}

std::string FieldValue(DeviceHandle handle, std::uint32_t field)
{
    char text[32] = {};
    // EXPECT and not ASSERT, because a googletest ASSERT can only be used in a function returning
    // void.
    EXPECT_EQ(PRAVIK_SID_GetFieldValue(handle, field, text, sizeof text), PRAVIK_RESULT_OK);
    return text;
}

TEST_P(GVChips, SerialIdFieldsFromTheRegistersAndFuses)
{
    // 0xE5 holds the wafer in its low five bits, 00101 or 5, and x above them, 111 or 7.
    const DeviceHandle handle = StartGorvale(GetParam(), {{"78", "0xE5"}}, SerialIdBlock());
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_OK);
    ASSERT_EQ(count, 11u);
    // Numbers are padded with zeros to a width fixed by the field, two digits for the wafer and
    // three for x and y. Blanks count too, in the lot and at the end of the revision code.
    const char* const values[] = {" ", "05", "007", "018", "17", "03", "09", "40", "A1 ", "1", "0"};
    for (std::uint32_t field = 0; field < count; ++field) {
        EXPECT_EQ(FieldValue(handle, field), values[field]) << field;
    }
    std::uint8_t byte = 0;
    // The bytes run from the lowest of register 77 upwards, so byte 4 is the lowest of register 78
    // and byte 11 the highest of fuse word 31.
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 4, &byte), PRAVIK_RESULT_OK);
    EXPECT_EQ(byte, 0xE5u);
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 11, &byte), PRAVIK_RESULT_OK);
    EXPECT_EQ(byte, 0x11u);
}

TEST(GVSerialId, AReadIsKeptUntilARefreshIsAsked)
{
    const DeviceHandle handle = StartGorvale(kBorrakId, {{"78", "0xE5"}}, SerialIdBlock());
    ASSERT_NE(handle, 0u);
    // Offset 0x134 is register 77 times 4. Its reads stand for a read of the whole identifier,
    // although the fields checked here come from register 78.
    const std::string identifierRead = " READ direct offset=0x134 ";
    EXPECT_EQ(FieldValue(handle, 1), "05");
    const std::size_t reads = TraceLines(identifierRead).size();
    EXPECT_EQ(FieldValue(handle, 2), "007");
    EXPECT_EQ(TraceLines(identifierRead).size(), reads) << "answered from the first read";

    // 0x21 is wafer 1 and x 1. The change alone would go unseen, since fields are answered from
    // the kept copy until ReadSerialID(true) reads the registers again.
    GorvaleBoard::Registers().PokeIndex(78, 0x21);
    ASSERT_TRUE(GorvaleBoard::Device().GetSIDControl()->ReadSerialID(true));
    EXPECT_EQ(TraceLines(identifierRead).size(), reads + 1);
    EXPECT_EQ(FieldValue(handle, 1), "01");
    EXPECT_EQ(FieldValue(handle, 2), "001");
}

TEST(GVSerialId, RevisionCodesInMixedRadix)
{
    ASSERT_NE(StartGorvale(kBorrakId), 0u);
    // The revision-code methods are called on the family's own class, so the device's control has
    // to be cast to it.
    auto* sid = dynamic_cast<CGVSIDControl*>(GorvaleBoard::Device().GetSIDControl());
    ASSERT_NE(sid, nullptr);
    EXPECT_EQ(sid->GetFieldName(0), "LOT");
    EXPECT_EQ(sid->GetFieldValue(0), "") << "before any read";
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // A code is letter * 297 + digit * 27 + letter, where 0 is a blank, letters count from A = 1,
    // and digits 1 to 9 stand for themselves with 10 for '0'. So 324 is 1 * 297 + 1 * 27 + 0, "A1
    // ", and 4095 is 13 * 297 + 8 * 27 + 18, "M8R".
    for (const Case c : {Case{0, "   "}, Case{28, " 1A"}, Case{324, "A1 "}, Case{4095, "M8R"}}) {
        EXPECT_EQ(sid->DecodeAsicRevCode(c.code), c.text) << c.code;
    }
    // Has to come before the direct lookups below, which log such lines on purpose. Decoding
    // itself keeps its remainders below 27 and 11, and 4095 gives a first letter of only 13.
    EXPECT_TRUE(LogLines("Unvalid").empty());

    // 27 and 11 are the first values past the two alphabets; each gives '#' and one log line.
    EXPECT_EQ(sid->LookupAsicRevCodeChar(27), '#');
    EXPECT_EQ(sid->LookupAsicRevCodeNum(11), '#');
    EXPECT_EQ(sid->LookupAsicRevCodeNum(10), '0');
    EXPECT_EQ(LogLines("CGVSIDControl::LookupAsicRevCodeChar Unvalid Char27").size(), 1u);
    EXPECT_EQ(LogLines("CGVSIDControl::LookupAsicRevCodeNum Unvalid Num11").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
