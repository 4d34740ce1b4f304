#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/tamsel/tamsel_i2c_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/display_i2c_line.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Dword indices, as RegisterWrites and PeekIndex take them, not byte offsets.
constexpr std::uint32_t kGenericTransaction = 6201;
constexpr std::uint32_t kGenericSpeed = 6199;
// Export line numbers of the control's lines 9 (the synchronisation board's), 8 and 4 (DC).
constexpr std::uint8_t kBoardLine = 8;
constexpr std::uint8_t kRegulatorLine = 4;
constexpr std::uint8_t kDCLine = 3;
constexpr std::uint32_t kModeWhole = 0;

// A register-pointer chip at 0xE0 on line 9 whose register r holds r ^ 0xA5.
nlohmann::json ChipOnLine(const std::string& line, const std::string& address,
                          const nlohmann::json& faults = nlohmann::json::object())
{
    // The XOR keeps every preset value different from its register number: register 0x10 holds
    // 0xB5. A write of 0x5A to it, or a write that never arrived, can therefore be told from the
    // value at start.
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    // The extra braces around the chip make an array of one object, since a line carries a list of
    // chips. The "faults" entry is taken out again by StartWithChip before the board sees the
    // description.
    return {{line,
             {{"chips",
               {{{"chip", "register_pointer"}, {"address", address}, {"registers", registers}}}},
              {"faults", faults}}}};
}

// The trace lines of the start-up, in which the device probes the board's regulators and
// current monitors on its lines.
std::size_t g_StartUpLines = 0;

// Sets the faults of a line on the running machine. The three flags are assigned in every call, so
// one missing from the JSON is cleared; nakByte is touched only when "nak_byte" is present,
// because 0 would be a byte position rather than "no fault".
void ArmFaults(std::uint32_t line, const nlohmann::json& faults)
{
    sim::DisplayI2CLine::Faults& armed = TamselBoard::Registers().I2C().Line(line)->GetFaults();
    armed.nakAddress = faults.value("nak_address", false);
    armed.timeout = faults.value("timeout", false);
    armed.hang = faults.value("hang", false);
    if (faults.contains("nak_byte")) {
        armed.nakByte = faults["nak_byte"].get<std::uint32_t>();
    }
}

// The line faults are armed after the start-up, so that they meet the test's transfers alone.
DeviceHandle StartWithChip(const nlohmann::json& i2c,
                           const nlohmann::json& block = nlohmann::json::object())
{
    // The faults are moved out of the board's own copy of the description, so the caller's JSON
    // stays as it was. Each entry is copied into the faults object before it is erased, keyed by
    // the line number as text, which std::stoul turns back into a number after the start.
    TamselBoard board;
    board.i2c = i2c;
    nlohmann::json faults = nlohmann::json::object();
    for (auto& [line, description] : board.i2c.items()) {
        if (description.contains("faults")) {
            faults[line] = description["faults"];
            description.erase("faults");
        }
    }
    board.block = block;
    const DeviceHandle handle = board.Start();
    for (const auto& [line, lineFaults] : faults.items()) {
        ArmFaults(static_cast<std::uint32_t>(std::stoul(line)), lineFaults);
    }
    // Taken last, so that WritesAfterStart skips all that the start-up wrote. Tests that call
    // Start() on a board themselves leave this count stale and must not use WritesAfterStart.
    g_StartUpLines = TraceLines().size();
    return handle;
}

// The values the test's own transfers wrote to the register.
std::vector<std::uint32_t> WritesAfterStart(std::uint32_t index)
{
    return RegisterWrites(index, g_StartUpLines);
}

// The cast is to a reference, so a chip of another type at that address throws std::bad_cast and
// fails the test instead of giving a null pointer.
sim::RegisterPointerChip& ChipAt(std::uint32_t line, std::uint8_t address)
{
    return dynamic_cast<sim::RegisterPointerChip&>(
        *TamselBoard::Registers().I2C().ChipAt(line, address));
}

// The control behind the exports, reached directly for calls with its own line numbers and for
// results that the exports do not hand out in the same form.
CI2CControl& TamselI2c()
{
    return *TamselBoard::Device().GetI2CControl();
}

TEST(TamselI2C, ConstructionLogsItsListsAndSetDataItsBytes)
{
    const DeviceHandle handle = StartWithChip(ChipOnLine("9", "0xE0"));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_OK);
    // Address byte, register number, value: the chip at 0xE0 gets 0x5A in register 0x10. The
    // status starts at 99, so a call that leaves it unwritten cannot pass for the expected 0.
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(LogLines(" 0xe0 0x10 0x5a").size(), 1u);
    EXPECT_EQ(LogLines("(1,0)CTamselI2CControl::CTamselI2CControl(), pI2Clines size = 4, "
                       "pAllI2Clines size = 8")
                  .size(),
              1u);
}

TEST(TamselI2C, ControlNeedsAReferenceClock)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    CTamselGraphicsDevice& device = TamselBoard::Device();
    // The board starts with a valid clock, so the device's own control is already built. The clock
    // is cleared afterwards and a second control is constructed by hand to meet the check in the
    // constructor.
    device.SetReferenceClock(0);
    try {
        CTamselI2CControl control(&device, {8}, {8});
        FAIL() << "constructed without a reference clock";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "CTamselI2CControl() - Valid reference clock not available!");
    }
}

// One line fault with the status, the log text and the later fate of the line that it must lead
// to. Status bits add up: 1 is a NAK, 2 the engine's time-out and 4 the software time-out, so 6 is
// both time-outs together, and the warning then names both.
struct StatusCase {
    const char* name;
    nlohmann::json faults;
    // Whether the engine also reports done when it times out. With done the wait ends there and
    // the status is 2; without it the wait runs on to the software limit and the status becomes 6.
    bool timeoutWithDone;
    I2CResult status;
    const char* warning;
    // Follows bit 4 of the status: a NAK or an engine time-out that reports done leaves the line
    // in use.
    bool blacklisted;
};

void PrintTo(const StatusCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselI2CStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TamselI2CStatus, EngineStatusIsDecodedAndASoftwareTimeoutBlacklistsTheLine)
{
    const StatusCase& test = GetParam();
    const DeviceHandle handle = StartWithChip(ChipOnLine("9", "0xE0", test.faults),
                                              {{"engine_timeout_done", test.timeoutWithDone}});
    ASSERT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_OK);
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    I2CResult status = 99;
    // The start-up's probes of absent chips end in NAKs too.
    const std::string error =
        std::string("CTamselI2CControl::WriteI2CData() - I2C error occurred : ") + test.warning;
    // Counted before the transfer and compared as a difference, since the start-up can already
    // have logged the same text.
    const std::size_t before = LogLines(error).size();
    EXPECT_FALSE(TamselI2c().SetData(3, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, test.status);
    EXPECT_EQ(LogLines(error).size(), before + 1);

    // This selection is itself part of the check: when refused, it logs the blacklist message
    // counted further down.
    const bool refused = !TamselI2c().SetDDCLine(9);
    EXPECT_EQ(refused, test.blacklisted);
    EXPECT_EQ(
        LogLines(
            "I2C SW TIMEOUT occurred on write operation, on line = 9, removing it from the list")
            .size(),
        test.blacklisted ? 1u : 0u);
    EXPECT_EQ(
        LogLines("CTamselI2CControl::SetDDCLine - line = 9 blacklisted. I2C will not use this line")
            .size(),
        test.blacklisted ? 1u : 0u);
    EXPECT_EQ(DCI2C_SetLine(handle, kBoardLine),
              test.blacklisted ? PRAVIK_RESULT_FAILED : PRAVIK_RESULT_OK);
    // The debug selection takes the line in every case, blacklisted or not, which is what sets it
    // apart from DCI2C_SetLine.
    EXPECT_EQ(PRAVIK_I2C_SetLine_Debug(handle, kBoardLine), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TamselI2CStatus,
    ::testing::Values(
        StatusCase{"NakOnTheAddress", {{"nak_address", true}}, false, 1, "I2C_NAK ", false},
        StatusCase{"NakOnADataByte", {{"nak_byte", 1}}, false, 1, "I2C_NAK ", false},
        StatusCase{"EngineTimeoutWithDone", {{"timeout", true}}, true, 2, "I2C_TIMEOUT ", false},
        StatusCase{"EngineTimeoutWithoutDone",
                   {{"timeout", true}},
                   false,
                   6,
                   "I2C_TIMEOUT I2C_SW_TIMEOUT ",
                   true},
        StatusCase{"Hang", {{"hang", true}}, false, 4, "I2C_SW_TIMEOUT ", true}),
    [](const ::testing::TestParamInfo<StatusCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here and needs the names to be
        // unique, so the case names are written without spaces.
        return std::string(param.param.name);
    });

TEST(TamselI2C, HangOnAReadEndsAtTheSoftwareTimeLimitAndBlacklists)
{
    const DeviceHandle handle = StartWithChip(ChipOnLine("9", "0xE0", {{"hang", true}}));
    ASSERT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_OK);
    std::array<std::uint8_t, 4> buffer{};
    I2CResult status = 99;
    // 0xE1 is the chip's address 0xE0 with the read bit set. GetData is used rather than
    // ReadI2CData because the blacklisting happens at this level.
    EXPECT_FALSE(TamselI2c().GetData(0xE1, 4, buffer.data(), kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultSoftwareTimeout);
    // A single transaction shows that the read was started once and not tried again after the
    // time-out.
    EXPECT_EQ(WritesAfterStart(kGenericTransaction).size(), 1u);
    EXPECT_EQ(
        LogLines(
            "CTamselI2CControl::GENERIC_I2C_Received - TIMEOUT ERROR !!! (clocks_per_sec = 1000)")
            .size(),
        1u);
    EXPECT_EQ(
        LogLines(
            "I2C SW TIMEOUT occurred on read operation, on line = 9, removing it from the list")
            .size(),
        1u);
    EXPECT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_FAILED);
}

// An engine time-out ends a read as it ends a write, also when the engine reports done.
TEST(TamselI2C, EngineTimeoutEndsARead)
{
    StartWithChip(ChipOnLine("9", "0xE0", {{"timeout", true}}), {{"engine_timeout_done", true}});
    ASSERT_TRUE(TamselI2c().SetDDCLine(9));
    // Forty bytes are more than one FIFO load, so a read that carried on after the time-out would
    // show up as a second transaction write.
    std::array<std::uint8_t, 40> buffer{};
    EXPECT_EQ(TamselI2c().ReadI2CData(0xE1, buffer.data(), 40, kI2CWholeTransaction),
              kI2CResultTimeout);
    EXPECT_EQ(WritesAfterStart(kGenericTransaction), std::vector<std::uint32_t>{0x000F1301});
}

// Only the engine's own time-out ends a write early; after a software time-out the next
// FIFO load still goes out.
TEST(TamselI2C, SoftwareTimeoutDoesNotEndAWrite)
{
    StartWithChip(ChipOnLine("9", "0xE0", {{"hang", true}}));
    ASSERT_TRUE(TamselI2c().SetDDCLine(9));
    // One byte more than a FIFO load of 16. The two expected transactions carry 0xF and 0 in bits
    // 19:16, one less than the 16 bytes and the 1 byte they send.
    std::array<std::uint8_t, 17> bytes{};
    bytes[0] = 0xE0;
    // Tested as a bit, so that other error bits may be set beside it.
    EXPECT_NE(TamselI2c().WriteI2CData(bytes.data(), 17, kI2CWholeTransaction) &
                  kI2CResultSoftwareTimeout,
              0u);
    EXPECT_EQ(WritesAfterStart(kGenericTransaction),
              (std::vector<std::uint32_t>{0x000F1100, 0x00002100}));
    EXPECT_TRUE(TamselI2c().SetDDCLine(9));  // only SetData and GetData blacklist
}

// The flash utility does not look at the result of its line selection: after a refusal it
// must not reach the line selected before.
TEST(TamselI2C, RefusedLineSelectionLeavesNoLineSelected)
{
    const DeviceHandle handle = StartWithChip(ChipOnLine("9", "0xE0"));
    ASSERT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_OK);
    EXPECT_EQ(DCI2C_SetLine(handle, 7), PRAVIK_RESULT_FAILED);  // line 7: on no list

    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    I2CResult status = 99;
    EXPECT_FALSE(TamselI2c().SetData(3, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNoLine);
    EXPECT_FALSE(TamselI2c().FreeBus(&status));
    EXPECT_EQ(status, kI2CResultNoLine);
    EXPECT_TRUE(WritesAfterStart(kGenericTransaction).empty());
    EXPECT_EQ(ChipAt(9, 0xE0).Register(0x10), 0x10 ^ 0xA5);
}

// 400 kHz is no whole prescale of 100 MHz: the clock read back is the prescale's.
TEST(TamselI2C, ClockSettingReadsBackTheClockOfTheWholePrescale)
{
    // No chip is needed, because setting the clock starts no transfer.
    const DeviceHandle handle = StartWithChip(nlohmann::json::object());
    ASSERT_EQ(DCI2C_SetLine(handle, kRegulatorLine), PRAVIK_RESULT_OK);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_I2C_SetI2CClock(handle, 400, &clock), PRAVIK_RESULT_OK);
    // 400 kHz would need a prescale of 100000 / (4 * 400) = 62.5. It is cut to 62, which gives
    // 100000 / (4 * 62) = 403.2, read back as 403. The prescale sits in the upper half of the
    // speed register.
    EXPECT_EQ(clock, 403u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kGenericSpeed) >> 16, 62u);
    EXPECT_EQ(GetI2CClock(handle), 403u);
}

TEST(TamselI2C, TheEndOfTheLibraryLogsTheByteCounts)
{
    TamselBoard board;
    board.i2c = ChipOnLine("9", "0xE0");
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(DCI2C_SetLine(handle, kBoardLine), PRAVIK_RESULT_OK);
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    std::array<std::uint8_t, 4> buffer{};
    std::uint32_t status = 0;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    ASSERT_EQ(DCI2C_GetData(handle, 0xE1, 4, buffer.data(), kModeWhole, &status), PRAVIK_RESULT_OK);

    // The totals are written to the log when the library ends, so both calls must come before the
    // log is searched.
    ASSERT_EQ(PRAVIK_Configure(0x20), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    // The test's 4 and 3 bytes after the start-up's probes of the regulators and current
    // monitors (4 bytes read, 38 written) and of the thermal sensors (four addresses on each of
    // the four lines: 16 read, 32 written).
    EXPECT_EQ(LogLines("(1,0) Total No of I2C reads (bytes) = 24").size(), 1u);
    // 3 + 38 + 32 = 73 written, as 4 + 4 + 16 = 24 were read. A change to the start-up probes
    // changes both totals.
    EXPECT_EQ(LogLines("(1,0) Total No of I2C writes (bytes) = 73").size(), 1u);
}

// An OEM table in the video BIOS with the control lines it must yield and a log line it must
// leave.
struct OEMTableCase {
    const char* name;
    // The first two bytes are the table's size, low byte first and counting the 4-byte header:
    // {10, 0, ...} leaves 10 - 4 = 6 one-byte records.
    std::vector<std::uint8_t> table;
    std::vector<std::uint32_t> lines;
    const char* error;
};

void PrintTo(const OEMTableCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselOEMLines : public ::testing::TestWithParam<OEMTableCase> {};

TEST_P(TamselOEMLines, ComeFromTheVideoBiosTable)
{
    const OEMTableCase& test = GetParam();
    TamselBoard board;
    board.image = WithOEMTable(TamselBoard::Image(kOrlinId), test.table);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 99;
    ASSERT_EQ(PRAVIK_I2C_GetNumOEMI2CLines(handle, &count), PRAVIK_RESULT_OK);
    // Sized from the count the export reported; the assertion before it stops the test when the
    // call fails, so the initial 99 is never used as a size.
    std::vector<std::uint32_t> lines(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(TamselI2c().GetOEMI2CLine(i, &lines[i]));
    }
    EXPECT_EQ(lines, test.lines);
    if (test.error[0] != '\0') {
        EXPECT_EQ(LogLines(test.error).size(), 1u);
    }
}

// Records: bit 7 hardware capable, bits 6:4 engine, bits 3:0 line mux.
INSTANTIATE_TEST_SUITE_P(
    Tables, TamselOEMLines,
    ::testing::Values(OEMTableCase{"EngineOneRecordsOnly",
                                   {10, 0, 1, 1, 0x94, 0x96, 0x97, 0x92, 0x14, 0xA2},
                                   {8, 8, 9, 3},
                                   "OEM_INFO_PTR.Entries = 6"},
                      OEMTableCase{"HeaderOnly", {4, 0, 1, 1}, {}, "OEM_INFO_PTR.Entries = 0"},
                      OEMTableCase{"SizeBelowTheHeader",
                                   {2, 0, 1, 1, 0x94},
                                   {},
                                   "OEM I2C table size 2 does not fit the image"},
                      OEMTableCase{"SizePastTheImage",
                                   {0xFF, 0xFF, 1, 1, 0x94},
                                   {},
                                   "OEM I2C table size 65535 does not fit the image"}),
    [](const ::testing::TestParamInfo<OEMTableCase>& param) {
        return std::string(param.param.name);
    });

// With accesses that cost nothing only the line moves virtual time: exactly the transaction's
// bit times (START and address, 9 a byte, STOP) at the DC engine's clock.
TEST(TamselI2C, DCTransferTakesItsBitTimesAtTheLineClock)
{
    const DeviceHandle handle = StartWithChip(ChipOnLine("4", "0xA0"), {{"dc_i2c_khz", 25}});
    ASSERT_EQ(PRAVIK_I2C_SetLine_Debug(handle, kDCLine), PRAVIK_RESULT_OK);
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    // Set after the start and the line selection and before the clock is read, so that register
    // accesses add nothing to the measured time.
    clock.SetAccessNanoseconds(0);
    const std::uint64_t start = clock.Now();
    std::uint8_t bytes[] = {0xA0, 0x05, 0x77, 0x78};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 4, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    // 38 bit times of 400 units each, 15200 in all. A bit at 25 kHz lasts 40 microseconds, so a
    // unit is 100 ns.
    EXPECT_EQ(clock.Now() - start, (10 + 3 * 9 + 1) * 10'000 / 25);
}

TEST(TamselI2C, DCReceiveWithoutAcknowledgeFillsAtMost144Bytes)
{
    StartWithChip(ChipOnLine("4", "0xA0"));
    ASSERT_TRUE(TamselI2c().SetLine_Debug(4));
    // Zeroed first, so that bytes the control leaves alone read 0x00 and stand apart from the 0xFF
    // it fills in. No chip answers at 0xB1, as the one on the line sits at 0xA0.
    std::array<std::uint8_t, 200> buffer{};
    I2CResult status = 99;
    EXPECT_FALSE(TamselI2c().GetData(0xB1, 200, buffer.data(), kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNak);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], i < 144 ? 0xFF : 0x00) << "byte " << i;
    }
}

TEST(TamselI2C, DCHangEndsAtThePollLimit)
{
    StartWithChip(ChipOnLine("4", "0xA0", {{"hang", true}}));
    ASSERT_TRUE(TamselI2c().SetLine_Debug(4));
    std::uint8_t bytes[] = {0xA0, 0x05, 0x77};
    // The start-up may have read this register too, so the polls are counted as a difference.
    const std::size_t polls = TraceLines(" READ direct offset=0x6070 ").size();
    EXPECT_EQ(TamselI2c().WriteI2CData(bytes, 3, kI2CWholeTransaction), kI2CResultSoftwareTimeout);
    // done polled once and 5000 more times, then the NAK and time-out bits once each
    EXPECT_EQ(TraceLines(" READ direct offset=0x6070 ").size() - polls, 5003u);
}

}  // namespace
}  // namespace pravik::test
