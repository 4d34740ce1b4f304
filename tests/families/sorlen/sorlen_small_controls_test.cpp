// The Sorlen reset, serial-id, clock-observation, display-controller counter and EDC counter
// controls on simulated Sorlen boards, through their exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/edc_control.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/frame/pravik_edc.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The board object lives only inside this function. The tests carry on with the returned handle
// and with the static SorlenBoard::Device() and SorlenBoard::Registers(). A call without arguments
// gives a Jostra part with no preset registers. A handle of 0 means the start failed, so it is
// checked before anything else.
DeviceHandle StartControlsBoard(std::uint16_t deviceId = kJostraId,
                                const nlohmann::json& registers = nlohmann::json::object(),
                                const nlohmann::json& block = nlohmann::json::object())
{
    SorlenBoard board(deviceId);
    board.registers = registers;
    board.block = block;
    return board.Start();
}

// ---- Reset

TEST(SorlenReset, TheMaskIsSpreadOntoTheSoftResetBitsAndReleased)
{
    const DeviceHandle handle = StartControlsBoard();
    ASSERT_NE(handle, 0u);
    struct Case {
        std::uint32_t mask;
        std::uint32_t written;
    };
    // Counting from 0, the n-th mask bit goes to the n-th set bit of 0x7F6B, which has gaps at
    // bits 2, 4 and 7. Mask bit 2 therefore lands on bit 3 (0x8) and mask bit 11 on bit 14
    // (0x4000). Mask bit 12 has no target, so 0x1000 writes 0 and the call still succeeds.
    const Case cases[] = {{0xFFF, 0x7F6B}, {0x1000, 0x0}, {0x4, 0x8}, {0x800, 0x4000}};
    std::vector<std::uint32_t> expected;
    for (const Case& c : cases) {
        ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, 1, c.mask), PRAVIK_RESULT_OK);
        // Each reset makes two writes, the spread bits and then 0 to release them. Without the
        // second the reset bits would stay set.
        expected.insert(expected.end(), {c.written, 0});
    }
    EXPECT_EQ(RegisterWrites(8200), expected);
}

TEST(SorlenReset, NamesStatusBitsAndRefusesOtherBranches)
{
    const DeviceHandle handle =
        StartControlsBoard(kJostraId, {{"8196", "0x8000000B"}, {"8197", "0x80000082"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchCount(handle, 1, &count), PRAVIK_RESULT_OK);
    // Twelve branches match the twelve set bits of 0x7F6B, so 11 is the last valid index and 12 is
    // refused.
    EXPECT_EQ(count, 12u);
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, 1, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 49u);
    char name[PRAVIK_RESET_NAME_SIZE] = {};
    ASSERT_EQ(PRAVIK_RESET_GetControlBranchName(handle, 1, 11, name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "VGT");
    EXPECT_NE(PRAVIK_RESET_GetControlBranchName(handle, 1, 12, name), PRAVIK_RESULT_OK);

    struct StatusCase {
        std::uint32_t index;
        const char* name;
        std::uint32_t value;
    };
    const StatusCase statuses[] = {{0, "CMDFIFO_AVAIL", 0xB},  {19, "GUI_ACTIVE", 1},
                                   {20, "SX_CLEAN", 1},        {44, "TA11_BUSY", 1},
                                   {48, "TA15_BUSY", 1},       {45, "TA12_BUSY", 0},
                                   {17, "CP_BUSY", 0}};
    for (const StatusCase& c : statuses) {
        // The preset 7 matches none of the expected values, so a call that returned success
        // without storing anything would be noticed.
        std::uint32_t value = 7;
        ASSERT_EQ(PRAVIK_RESET_GetStatus(handle, 1, c.index, name, &value), PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(value, c.value) << c.name;
    }
    std::uint32_t value = 7;
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, 1, 49, name, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);

    // Branch 2 reaches the control, which refuses it without a register access.
    const std::size_t reads = TraceLines("offset=0x8010 ").size();
    // The trace names registers by byte offset: 0x8010 is 8196 * 4, the first status register. The
    // line count taken above is compared again further down, so a refusal that read the status
    // first would fail.
    EXPECT_NE(PRAVIK_RESET_ResetDevice(handle, 2, 0xFFF), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, 2, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(PRAVIK_RESET_GetStatus(handle, 2, 0, name, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(TraceLines("offset=0x8010 ").size(), reads);
    EXPECT_EQ(RegisterWrites(8200).size(), 0u);
}

// ---- Serial id

// A = 37 | (7 << 32) | (255 << 37): LOT "A ", WFR 07, WFRX 255; dword 78's bits above 17 are
// dropped. B: WFRY 12, FDRY 3, FAB 5, YR 9, WK 52, REV 4095, check bits 1 and 0.
nlohmann::json SerialIdBlock(bool done = true)
{
    // The value is cut into two 32-bit words, low word first: 0x30C00000 and 0x3FFFA48A. FAB
    // starts at bit 33 and so falls in the high word as 5 << 1. REV fills bits 60:49, with the
    // check bit that is 1 directly above it at bit 61.
    const std::uint64_t b = (12ull << 20) | (3ull << 28) | (5ull << 33) | (9ull << 39) |
                            (52ull << 43) | (4095ull << 49) | (1ull << 61);
    return {{"fuse_words", {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)}},
            {"fuses_never_done", !done}};
}

std::string Field(DeviceHandle handle, std::uint32_t field)
{
    // The buffer starts as zeros, so a failed call that stores nothing still yields a terminated
    // string. EXPECT is used because gtest's ASSERT macros return void and cannot stand in a
    // function that returns a string.
    char text[32] = {};
    EXPECT_EQ(PRAVIK_SID_GetFieldValue(handle, field, text, sizeof text), PRAVIK_RESULT_OK);
    return text;
}

TEST(SorlenSerialId, TheFieldsAndBytesOfBothWords)
{
    // Dword 78 becomes 0xFFFC1FE7. Its set bits 31:18 are noise that must reach neither the fields
    // nor the data bytes.
    const DeviceHandle handle = StartControlsBoard(
        kJostraId, {{"77", "37"}, {"78", std::to_string(0xFFFC0000u | 7u | 255u << 5)}},
        SerialIdBlock());
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 11u);
    // The number format differs by field: 7 is padded to two digits, 12 to three, 3 not at all. A
    // changed width would fail the comparison even with the right value.
    const std::vector<std::string> values = {"A ", "07", "255", "012", "3",   "05",
                                             "09", "52", "4095", "1",  "0"};
    for (std::uint32_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Field(handle, i), values[i]) << i;
    }
    char name[16] = {};
    ASSERT_EQ(PRAVIK_SID_GetFieldName(handle, 10, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "CHECKBIT1");
    std::uint8_t byte = 0;
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 5, &byte), PRAVIK_RESULT_OK);
    EXPECT_EQ(byte, 0x1Fu) << "bits 47:40 of A";
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 6, &byte), PRAVIK_RESULT_OK);
    // Unmasked, byte 6 would be 0xFC and byte 7 would be 0xFF, from the high bits of dword 78.
    EXPECT_EQ(byte, 0u) << "only bits 17:0 of 78";
    ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, 7, &byte), PRAVIK_RESULT_OK);
    EXPECT_EQ(byte, 0u);
    EXPECT_NE(PRAVIK_SID_GetSerialIDData(handle, 16, &byte), PRAVIK_RESULT_OK);
    // Each word: line bits, then the select, then the start bit.
    const std::vector<std::uint32_t> control = RegisterWrites(68);
    // Later calls may have repeated the sequence, so just the first six writes are compared. This
    // size check must come first, or begin() + 6 could run past the end.
    ASSERT_GE(control.size(), 6u);
    EXPECT_EQ(std::vector<std::uint32_t>(control.begin(), control.begin() + 6),
              (std::vector<std::uint32_t>{0x80, 0x80, 0x84, 0x100, 0x100, 0x104}));
}

TEST(SorlenSerialId, AFuseBlockThatNeverCompletesFailsTheRead)
{
    const DeviceHandle handle = StartControlsBoard(kJostraId, {{"77", "0"}}, SerialIdBlock(false));
    ASSERT_NE(handle, 0u);
    char text[8] = {};
    // LOT sits in dword 77 and not in the simulated fuse_words, yet its read fails too when
    // completion never arrives.
    EXPECT_NE(PRAVIK_SID_GetFieldValue(handle, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_EQ(TraceLines("READ direct offset=0x11C ").size(), 20u) << "20 reads of the completion flag";
}

// ---- Clock observation

TEST(FennicClockObservation, RoutesAClockToAnOutputPin)
{
    const DeviceHandle handle =
        StartControlsBoard(kIlvarId, {{"408", "0x0"}, {"532", "0xFFFFFFA8"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 0, 0x1F), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(408).back(), 0x8u);
    // The low byte goes from 0xA8 to 0x5F: bits 4:0 take 0x1F, bit 6 is set, bits 7 and 5 are
    // cleared. The upper 24 bits keep their ones.
    EXPECT_EQ(RegisterWrites(532).back(), 0xFFFFFF5Fu);
    EXPECT_EQ(RegisterWrites(439).back() & 0xF0, 0xF0u) << "clock 15";
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 2, 9), PRAVIK_RESULT_OK);
    // The low three bits of 9 are used, 9 & 7 = 1. The low byte goes from 0x5F to 0x49, so bit 4
    // is cleared as well.
    EXPECT_EQ(RegisterWrites(532).back(), 0xFFFFFF49u) << "bits 2:0 = 1, bit 6 set, bit 3 kept";
    const std::size_t writes = RegisterWrites(408).size();
    // Output 3 is refused with its arguments already logged, and register 408 gets no further
    // write.
    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(408).size(), writes);
    EXPECT_EQ(LogLines("SetCGClockOutputPinControl --  control = 3 val = 1").size(), 1u);

    char text[PRAVIK_CLOCK_TEXT_SIZE] = {};
    // The descriptions end sooner than the values the setter takes: output 2 accepted 9 above but
    // has no text for 6, and output 0 accepted 0x1F but has none for 13.
    ASSERT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 1, 9, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "VCLK (QVX PLL)");
    ASSERT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 2, 5, text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "Post divider B output");
    EXPECT_NE(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 2, 6, text), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 0, 13, text), PRAVIK_RESULT_OK);
}

TEST(FennicClockObservation, OnlyTheIlvarPartsHaveIt)
{
    ASSERT_NE(StartControlsBoard(kJostraId), 0u);
    // On a part without this control the device returns null, so code that fetches it directly has
    // to test the pointer.
    EXPECT_EQ(SorlenBoard::Device().GetClockObservationControl(), nullptr);
}

// ---- Display-controller counters

TEST(SorlenDCCounters, HardwareModeShowsTheStickyBitsUntilReset)
{
    const DeviceHandle handle = StartControlsBoard();
    ASSERT_NE(handle, 0u);
    // Raise takes byte offsets, hence index * 4. Bit 0 of 6985 feeds counter 0 of display 1 and
    // bit 0 of 7028 feeds counter 2. Display 0 has the same pair 512 lower, at 6473 and 6516.
    SorlenBoard::Registers().DisplayStatus().Raise(6985 * 4, 0x1);
    SorlenBoard::Registers().DisplayStatus().Raise(7028 * 4, 0x1);
    ASSERT_EQ(PRAVIK_DC_RefreshCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(6985).empty()) << "no acknowledge in hardware mode";
    std::uint32_t value = 0;
    for (const auto& [counter, expected] : {std::pair{0u, 1u}, {1u, 0u}, {2u, 1u}}) {
        ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 1, counter, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, expected) << counter;
    }
    ASSERT_EQ(PRAVIK_DC_ResetCounter(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 1, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 1, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 2, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 0, 3, &value), PRAVIK_RESULT_OK);
}

TEST(SorlenDCCounters, SoftwareModeCountsEachRefreshAndAcknowledges)
{
    const DeviceHandle handle = StartControlsBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 1), PRAVIK_RESULT_OK);
    char name[64] = {};
    ASSERT_EQ(PRAVIK_DC_GetCounterName(handle, 2, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "Scaler Underflow Counter");
    for (int refresh = 0; refresh < 2; ++refresh) {
        // Refresh acknowledges the bits it has counted, so they are raised again for the second
        // round to count. Two rounds of 0x3 bring counters 0 and 1 to 2 each.
        SorlenBoard::Registers().DisplayStatus().Raise(6473 * 4, 0x3);
        ASSERT_EQ(PRAVIK_DC_RefreshCounters(handle, 0), PRAVIK_RESULT_OK);
    }
    std::uint32_t value = 0;
    for (const auto& [counter, expected] : {std::pair{0u, 2u}, {1u, 2u}, {2u, 0u}}) {
        ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 0, counter, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, expected) << counter;
    }
    EXPECT_EQ(RegisterWrites(6516).size(), 4u) << "the scaler register is acknowledged too";
    ASSERT_EQ(PRAVIK_DC_ResetCounter(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
}

TEST(SorlenDCCounters, TheLatencyCounterIsSelectedBeforeEveryRead)
{
    // Register 6925 packs two values: 0x50 in the upper half for counter 0 and 0x10 in the lower
    // half for counter 1.
    const DeviceHandle handle =
        StartControlsBoard(kJostraId, {{"6925", "0x00500010"}, {"6957", "0x0"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DC_ReadCommonCounter(handle, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x50u);
    ASSERT_EQ(PRAVIK_DC_ReadCommonCounter(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x10u);
    EXPECT_NE(PRAVIK_DC_ReadCommonCounter(handle, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(6924), (std::vector<std::uint32_t>{0x8F, 0x8F, 0x8F}))
        << "also before the refused id";

    ASSERT_EQ(PRAVIK_DC_SetCommonCounterUrgentOnly(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterUrgentOnly(handle, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    // Urgent-only is bit 9 and enable is bit 8. Each call has to keep the other's bit, so enabling
    // turns 0x200 into 0x300, and the reset ends on 0x300 again.
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(6957), 0x200u);
    ASSERT_EQ(PRAVIK_DC_EnableCommonCounter(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(6957), 0x300u);
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(6957).back(), 0x300u);
    ASSERT_EQ(PRAVIK_DC_SetCommonCounterSource(handle, 7), PRAVIK_RESULT_OK);
}

// ---- EDC counters

sim::BankedRegisters& Monitor()
{
    // Each tile has its own bank, given as the first argument of Peek and Poke, so the tests reach
    // a tile's registers without touching the tile select in register 2048.
    return SorlenBoard::Registers().EdcMonitor();
}

// Byte offsets of the two event counts, which the exports present as counters 4 and 5.
constexpr std::uint32_t kCount0 = 2552 * 4;
constexpr std::uint32_t kCount1 = 2553 * 4;

TEST(SorlenEDC, TilesByPartAndTheTileSelectIsGivenBack)
{
    const DeviceHandle handle = StartControlsBoard(kIlvarId, {{"2048", "0x7"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 2u);
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetMCTileName(handle, 1, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MCDX");
    for (const std::uint32_t tile : {2u, 3u}) {
        EXPECT_NE(PRAVIK_EDC_GetMCTileName(handle, tile, text, sizeof text), PRAVIK_RESULT_OK);
        EXPECT_NE(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(2048), 0x7u);
    EXPECT_EQ(RegisterWrites(2048).back(), 0x7u);
    // The last two writes are the tile's select and then the old value 0x7. Without the second,
    // code that relied on the previous select would reach the wrong tile.
    EXPECT_EQ(RegisterWrites(2048).end()[-2], 18u) << "tile 1's select";
}

TEST(SorlenEDC, CountsAreFoldedBeforeTheyOverflow)
{
    const DeviceHandle handle = StartControlsBoard();
    ASSERT_NE(handle, 0u);
    // One below the fold limit of 0xC0000000, which is three quarters of the 32-bit range, so this
    // latch leaves the hardware count running.
    Monitor().Poke(1, kCount0, 0xBFFFFFFF);
    Monitor().Poke(1, kCount1, 5);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    std::uint64_t value = 0;
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xBFFFFFFFu);
    EXPECT_EQ(Monitor().Peek(1, kCount0), 0xBFFFFFFFu) << "not restarted";

    Monitor().Poke(1, kCount0, 0xC0000000);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Monitor().Peek(1, kCount0), 0u) << "restarted";
    EXPECT_EQ(LogLines("CSorlenEDCControl::LatchCounters(1 ) - overflow occurred").size(), 1u);
    // 3221225472 is 0xC0000000 in decimal. It is the present count alone and not its sum with the
    // earlier latch, which would be 0x17FFFFFFF: a latch below the limit must not be accumulated.
    EXPECT_EQ(LogLines("CSorlenEDCControl::LatchCounters(1) - event 0 accum = 3221225472").size(),
              1u);
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xC0000000u);
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 5, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 5u);
    // Counting on from the restart adds to the accumulators.
    Monitor().Poke(1, kCount0, 10);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xC000000Au);

    // The status counters, and a reset clears every tile.
    SorlenBoard::Registers().EdcEnables().Poke(2, 2599 * 4, 1u << 6);
    Monitor().Poke(2, 2547 * 4, 0x2);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    for (const auto& [counter, expected] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 1u}, {3u, 0u}}) {
        ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 2, counter, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, expected) << counter;
    }
    // The reset is asked for on tile 0, yet tiles 1 and 2 read 0 afterwards without another latch.
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 1, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(PRAVIK_EDC_ReadCounter(handle, 2, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
}

TEST(SorlenEDC, EventsAreAssignedToTheEventCountersOnly)
{
    const DeviceHandle handle = StartControlsBoard(kJostraId, {{"2048", "0x7"}});
    ASSERT_NE(handle, 0u);
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetCounterName(handle, 0, 4, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "EVENT ID = 0x0") << "an event select of 0 is no known event";
    // Id 4 is stored as select code 21 in the field at bit 18; counter 5's field starts at bit 24.
    // The id that callers pass and the code in the register can be different numbers, so the two
    // must not be mixed.
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 0, 4, 4), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_EDC_GetCounterName(handle, 0, 4, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "REDC_CH0");
    std::uint32_t property = 0;
    ASSERT_EQ(PRAVIK_EDC_GetCounterProperty(handle, 0, 4, &property), PRAVIK_RESULT_OK);
    EXPECT_EQ(property, 2u);
    EXPECT_EQ(Monitor().Peek(0, 2551 * 4), 21u << 18);
    EXPECT_EQ(RegisterWrites(2550), (std::vector<std::uint32_t>{0x1FFF000}));
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 0, 5, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Monitor().Peek(0, 2551 * 4), 21u << 18 | 2u << 24);
    std::uint32_t event = 0;
    ASSERT_EQ(PRAVIK_EDC_GetEventID(handle, 0, 5, &event), PRAVIK_RESULT_OK);
    EXPECT_EQ(event, 2u);
    ASSERT_EQ(PRAVIK_EDC_GetCounterProperty(handle, 0, 5, &property), PRAVIK_RESULT_OK);
    EXPECT_EQ(property, 6u);

    EXPECT_FALSE(SorlenBoard::Device().GetEDCControl()->SetEventID(0, 2, 4)) << "a status counter";
    EXPECT_NE(PRAVIK_EDC_SetEventID(handle, 0, 4, 8), PRAVIK_RESULT_OK) << "an unknown id";
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(2048), 0x7u);
    ASSERT_EQ(PRAVIK_EDC_GetCounterName(handle, 0, 2, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "REDC(0:DIS 1:EN)");
    EXPECT_EQ(RegisterWrites(2550).size(), 2u);
}

TEST(SorlenEDC, TheMaxSwitchTimeInReferenceTicks)
{
    // SMC RAM 264 holds the table base 0x40; MCLK_SWITCH_MAX is at 0x40 + 116.
    SorlenBoard board;
    // The image carries the reference clock, 2700 in units of 10 kHz. One tick is 1000 / 27 =
    // 37.04 ns, held as 37, so a stored 10 gives 370 and not 370.4.
    board.image = SorlenBoard::Image(kJostraId, 2700);
    board.block = {{"smc_ram", {{"264", "0x40"}, {"180", "10"}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t time = 0;
    std::uint32_t tick = 0;
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &tick), PRAVIK_RESULT_OK);
    EXPECT_EQ(tick, 37u);
    EXPECT_EQ(time, 370u);
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &tick), PRAVIK_RESULT_OK);
    EXPECT_EQ(time, 0u);
    std::uint32_t pattern = 0;
    std::uint32_t enable = 0;
    EXPECT_NE(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &pattern, &enable), PRAVIK_RESULT_OK)
        << "not a Tamsel-family chip";
}

}  // namespace
}  // namespace pravik::test
